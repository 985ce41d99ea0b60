/*
 * Runs libcurl's global set-up; threads arriving meanwhile wait for it.
 */
#include "CurlInit.h"

#include <curl/curl.h>

#include <mutex>

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

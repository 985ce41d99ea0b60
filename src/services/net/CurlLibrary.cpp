#include "CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

CurlLibrary s_curl{};

// The soname a program linked against libcurl would load: the same library
// the distribution ships, found the way the dynamic linker finds it.
constexpr const char *kSoname = "libcurl.so.4";

template<typename Function>
bool bind(void *library, const char *name, Function &into)
{
    into = reinterpret_cast<Function>(dlsym(library, name));
    return into != nullptr;
}

} // namespace

std::optional<QString> bindCurl(const char *fileName, CurlLibrary &into)
{
    void *library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return QStringLiteral("The HTTP library cannot be loaded (%1).").arg(QString::fromLocal8Bit(dlerror()));
    CurlLibrary bound{};
    const char *missing = nullptr;
    const auto need = [&](const char *name, auto &function) {
        if (!missing && !bind(library, name, function))
            missing = name;
    };
    need("curl_global_init", bound.global_init);
    need("curl_easy_init", bound.easy_init);
    need("curl_easy_cleanup", bound.easy_cleanup);
    need("curl_easy_setopt", bound.easy_setopt);
    need("curl_easy_getinfo", bound.easy_getinfo);
    need("curl_easy_strerror", bound.easy_strerror);
    need("curl_slist_append", bound.slist_append);
    need("curl_slist_free_all", bound.slist_free_all);
    need("curl_multi_init", bound.multi_init);
    need("curl_multi_cleanup", bound.multi_cleanup);
    need("curl_multi_setopt", bound.multi_setopt);
    need("curl_multi_add_handle", bound.multi_add_handle);
    need("curl_multi_remove_handle", bound.multi_remove_handle);
    need("curl_multi_perform", bound.multi_perform);
    need("curl_multi_poll", bound.multi_poll);
    need("curl_multi_wakeup", bound.multi_wakeup);
    need("curl_multi_info_read", bound.multi_info_read);
    need("curl_share_init", bound.share_init);
    need("curl_share_cleanup", bound.share_cleanup);
    need("curl_share_setopt", bound.share_setopt);
    if (missing) {
        dlclose(library);
        return QStringLiteral("The HTTP library %1 is too old: it has no %2.")
            .arg(QString::fromLocal8Bit(fileName), QString::fromLatin1(missing));
    }
    // Kept loaded to the end of the process, as a linked library would be.
    into = bound;
    return std::nullopt;
}

std::optional<QString> loadCurl()
{
    static std::once_flag once;
    static std::optional<QString> error;
    std::call_once(once, [] {
        error = bindCurl(kSoname, s_curl);
        if (!error && s_curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            error = QStringLiteral("The HTTP library could not set itself up.");
    });
    return error;
}

const CurlLibrary &curl()
{
    return s_curl;
}

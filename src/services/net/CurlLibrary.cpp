#include "CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

CurlLibrary s_curl{};

// The soname a program linked against libcurl would load: the same library
// the distribution ships, found the way the dynamic linker finds it.
constexpr const char *kSoname = "libcurl.so.4";
// The OpenSSL this libcurl must be built with; libcurl loads it itself, so
// opening it again gives that same library.
constexpr const char *kTlsSoname = "libssl.so.3";
constexpr const char *kTlsVersionPrefix = "OpenSSL/3.";

// Binds a library's functions one by one and keeps the name of the first missing one.
struct Binder
{
    void *library;
    const char *missing = nullptr;

    template<typename Function>
    void operator()(const char *name, Function &into)
    {
        if (!missing && !(into = reinterpret_cast<Function>(dlsym(library, name))))
            missing = name;
    }
};

// The OpenSSL functions, from the OpenSSL the bound libcurl is built with (a
// libcurl built on another TLS library is refused).
std::optional<QString> bindTls(const char *curlFileName, const CurlLibrary &curl, CurlLibrary::Tls &into)
{
    const curl_version_info_data *version = curl.version_info(CURLVERSION_NOW);
    const char *tlsName = version && version->ssl_version ? version->ssl_version : "no TLS library";
    if (!QByteArrayView(tlsName).startsWith(kTlsVersionPrefix))
        return QStringLiteral("The HTTP library %1 is built on %2, not on %3.")
            .arg(QString::fromLocal8Bit(curlFileName), QString::fromLatin1(tlsName), QString::fromLatin1(kTlsSoname));
    void *library = dlopen(kTlsSoname, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return QStringLiteral("The TLS library cannot be loaded (%1).").arg(QString::fromLocal8Bit(dlerror()));
    CurlLibrary::Tls bound{};
    Binder need{library};
    need("X509_STORE_new", bound.store_new);
    need("X509_STORE_free", bound.store_free);
    need("X509_STORE_up_ref", bound.store_up_ref);
    need("X509_STORE_add_cert", bound.store_add_cert);
    need("X509_STORE_set_flags", bound.store_set_flags);
    need("d2i_X509", bound.d2i_X509);
    need("X509_free", bound.X509_free);
    need("SSL_CTX_set_cert_store", bound.ctx_set_cert_store);
    if (need.missing) {
        dlclose(library);
        return QStringLiteral("The TLS library %1 is too old: it has no %2.")
            .arg(QString::fromLatin1(kTlsSoname), QString::fromLatin1(need.missing));
    }
    // Kept loaded to the end of the process, as libcurl keeps it.
    into = bound;
    return std::nullopt;
}

} // namespace

std::optional<QString> bindCurl(const char *fileName, CurlLibrary &into)
{
    void *library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return QStringLiteral("The HTTP library cannot be loaded (%1).").arg(QString::fromLocal8Bit(dlerror()));
    CurlLibrary bound{};
    Binder need{library};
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
    need("curl_version_info", bound.version_info);
    if (need.missing) {
        dlclose(library);
        return QStringLiteral("The HTTP library %1 is too old: it has no %2.")
            .arg(QString::fromLocal8Bit(fileName), QString::fromLatin1(need.missing));
    }
    if (std::optional<QString> error = bindTls(fileName, bound, bound.tls)) {
        dlclose(library);
        return error;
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

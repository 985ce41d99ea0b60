#pragma once

#include <QString>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <optional>

// libcurl, bound when the first transfer starts instead of when the console
// starts: the library brings two dozen of its own (Kerberos, LDAP, SSH, RTMP,
// GnuTLS, OpenSSL, …) whose loading the first frame need not wait for.
struct CurlLibrary
{
    // The few OpenSSL functions the trust store handed to libcurl needs, from
    // the OpenSSL libcurl itself loaded: a store made by another copy of the
    // library could not be used by libcurl's TLS contexts.
    struct Tls
    {
        decltype(&::X509_STORE_new) store_new;
        decltype(&::X509_STORE_free) store_free;
        decltype(&::X509_STORE_up_ref) store_up_ref;
        decltype(&::X509_STORE_add_cert) store_add_cert;
        decltype(&::X509_STORE_set_flags) store_set_flags;
        decltype(&::d2i_X509) d2i_X509;
        decltype(&::X509_free) X509_free;
        decltype(&::SSL_CTX_set_cert_store) ctx_set_cert_store;
    };

    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_setopt) multi_setopt;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_share_init) share_init;
    decltype(&::curl_share_cleanup) share_cleanup;
    decltype(&::curl_share_setopt) share_setopt;
    decltype(&::curl_version_info) version_info;
    Tls tls;
};

// Loads libcurl and runs its global set-up, once for the process; later calls
// give the first call's answer. The error text says why libcurl cannot be used
// (not installed, or missing a function this program needs).
std::optional<QString> loadCurl();

// The bound functions; only after loadCurl() succeeded.
const CurlLibrary &curl();

// For the loading itself: binds the library of this file name (no set-up).
std::optional<QString> bindCurl(const char *fileName, CurlLibrary &into);

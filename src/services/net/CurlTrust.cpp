#include "CurlTrust.h"

#include "CurlLibrary.h"

#include <QSslConfiguration>

namespace {

X509_STORE *storeOf(const QList<QSslCertificate> &authorities)
{
    const CurlLibrary::Tls &tls = curl().tls;
    X509_STORE *store = tls.store_new();
    for (const QSslCertificate &authority : authorities) {
        const QByteArray der = authority.toDer();
        const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
        if (X509 *certificate = tls.d2i_X509(nullptr, &bytes, long(der.size()))) {
            tls.store_add_cert(store, certificate);
            tls.X509_free(certificate);
        }
    }
    // As libcurl sets up its own stores: a trusted intermediate may end a chain.
    tls.store_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    return store;
}

} // namespace

CurlTrust::CurlTrust(QList<QSslCertificate> authorities)
    : m_madeFrom(std::move(authorities)),
      m_store(storeOf(m_madeFrom.isEmpty() ? QSslConfiguration::systemCaCertificates() : m_madeFrom))
{
}

CurlTrust::~CurlTrust()
{
    curl().tls.store_free(m_store);
}

bool CurlTrust::isMadeFrom(const QList<QSslCertificate> &authorities)
{
    // The same list object compares at once; an equal copy takes its place so
    // that the next comparison is quick again.
    if (m_madeFrom != authorities)
        return false;
    m_madeFrom = authorities;
    return true;
}

void CurlTrust::applyTo(CURL *handle) const
{
    // Nothing from libcurl's own defaults: no CA file or folder is read, and
    // no store of libcurl's own is kept per multi handle (in this libcurl it
    // would be put on each new connection after the callback, in place of
    // this one).
    curl().easy_setopt(handle, CURLOPT_CAINFO, nullptr);
    curl().easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    curl().easy_setopt(handle, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    curl().easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, &CurlTrust::useStore);
    curl().easy_setopt(handle, CURLOPT_SSL_CTX_DATA, m_store);
}

CURLcode CurlTrust::useStore(CURL *, void *sslContext, void *store)
{
    auto *shared = static_cast<X509_STORE *>(store);
    curl().tls.store_up_ref(shared); // the context releases its reference when it goes
    curl().tls.ctx_set_cert_store(static_cast<SSL_CTX *>(sslContext), shared);
    return CURLE_OK;
}

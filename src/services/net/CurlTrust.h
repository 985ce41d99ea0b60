#pragma once

#include <QList>
#include <QSslCertificate>

#include <curl/curl.h>

struct x509_store_st;

// The authorities the process trusts as one OpenSSL certificate store, made
// once and handed to every TLS connection libcurl opens with it: parsing the
// system's roots again for each connection costs tens of milliseconds of
// processor time.
class CurlTrust
{
public:
    // `authorities` as TrustStore::trustedCertificates() gives them (empty:
    // the system's roots).
    explicit CurlTrust(QList<QSslCertificate> authorities);
    ~CurlTrust();
    CurlTrust(const CurlTrust &) = delete;
    CurlTrust &operator=(const CurlTrust &) = delete;

    // True when the store holds exactly `authorities`.
    bool isMadeFrom(const QList<QSslCertificate> &authorities);

    // Makes a transfer verify the server against this store alone.
    void applyTo(CURL *handle) const;

private:
    static CURLcode useStore(CURL *handle, void *sslContext, void *store);

    QList<QSslCertificate> m_madeFrom;
    x509_store_st *m_store;
};

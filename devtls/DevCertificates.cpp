/*
 * Builds a private certificate authority and the server certificates it signs, passing both around
 * as PEM text. makeAuthority() and issueServerCertificate() share the same steps: make a key, fill
 * in a certificate, set its issuer, add extensions and sign last. The OpenSSL objects live in
 * owning pointers for the length of one call, and check() turns a failed step into an exception.
 */
#include "DevCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace DevCertificates {
namespace {

// The free function is a template argument, so the pointer stores nothing extra. It must return
// void, which is why BioPtr uses BIO_free_all and not BIO_free.
template <typename T, void (*Free)(T *)>
struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string("certificate generation failed: ") + what);
}

KeyPtr newKey()
{
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "EC key");
    return key;
}

// The memory still belongs to the BIO; the returned array is a copy, so it outlives it.
QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

QByteArray certificatePem(X509 *cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(bio.get(), cert) == 1, "write certificate");
    return bioBytes(bio.get());
}

QByteArray keyPem(EVP_PKEY *key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher or passphrase is given, so the key is written unencrypted and readKey() can load
    // it without one.
    check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "write key");
    return bioBytes(bio.get());
}

KeyPtr readKey(const QByteArray &pem)
{
    // The BIO reads the caller's bytes in place, so pem must stay alive until parsing ends.
    BioPtr bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    KeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    check(key != nullptr, "read key");
    return key;
}

CertPtr readCertificate(const QByteArray &pem)
{
    BioPtr bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    CertPtr cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    check(cert != nullptr, "read certificate");
    return cert;
}

void addExtension(X509 *cert, X509 *issuer, int nid, const QByteArray &value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Gives OpenSSL the certificates from which it works out values such as "hash" and "keyid".
    // The subject's public key must therefore be set before this is called.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData());
    check(ext != nullptr, "extension");
    // The certificate takes its own copy, appended at the end by -1, so ext is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Leaves the certificate without issuer, extensions or signature; the caller adds those.
CertPtr newCertificate(EVP_PKEY *key, const QString &commonName, long days)
{
    CertPtr cert(X509_new());
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial positive and within 16 bytes when encoded.
    serial[0] &= 0x7f;
    BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starting an hour in the past lets a client with a slightly slow clock accept a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME *name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    return cert;
}

} // namespace

KeyPair makeAuthority(const QString &commonName)
{
    KeyPtr key = newKey();
    CertPtr cert = newCertificate(key.get(), commonName, 3650);
    // Naming itself as issuer is what makes this a root; the signature below uses its own key too.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    addExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // The identifier is a hash of the public key; certificates issued later refer to it through
    // "keyid".
    addExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
    check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign CA");
    return {certificatePem(cert.get()), keyPem(key.get())};
}

KeyPair issueServerCertificate(const KeyPair &authority, const QStringList &dnsNames,
                               const QStringList &ipAddresses)
{
    KeyPtr caKey = readKey(authority.privateKeyPem);
    CertPtr caCert = readCertificate(authority.certificatePem);
    KeyPtr key = newKey();
    // Falls back to the first IP address when there is no DNS name, and to an empty text when both
    // lists are empty.
    const QString cn = dnsNames.isEmpty() ? ipAddresses.value(0) : dnsNames.first();
    CertPtr cert = newCertificate(key.get(), cn, 730);
    X509_set_issuer_name(cert.get(), X509_get_subject_name(caCert.get()));

    QStringList alt;
    for (const QString &dns : dnsNames)
        alt << QStringLiteral("DNS:") + dns;
    for (const QString &ip : ipAddresses)
        alt << QStringLiteral("IP:") + ip;
    addExtension(cert.get(), caCert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), caCert.get(), NID_key_usage, "critical,digitalSignature,keyAgreement");
    addExtension(cert.get(), caCert.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), caCert.get(), NID_subject_alt_name, alt.join(u',').toUtf8());
    addExtension(cert.get(), caCert.get(), NID_authority_key_identifier, "keyid");
    // Signed with the authority's key, while the certificate carries the new one. Signing comes
    // last because the signature covers all the fields set above.
    check(X509_sign(cert.get(), caKey.get(), EVP_sha256()) > 0, "sign server certificate");
    return {certificatePem(cert.get()), keyPem(key.get())};
}

} // namespace DevCertificates

/*
 * Builds a self-signed CA certificate in the constructor and signs leaf certificates for TLS
 * servers with the CA's key, handing both back as PEM text. OpenSSL keys and certificates are held
 * by unique_ptrs with deleters that free them, and the checked OpenSSL steps throw
 * std::runtime_error prefixed "test CA: " when they fail. Keys holds the CA key, the CA
 * certificate and the next serial number; the CA takes serial 1, so leaves get 2, 3 and so on, one
 * per issue() call.
 */
#include "test_ca.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace terrix::testing {
namespace {

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test CA: ") + what);
}

KeyPtr new_key() {
  KeyPtr key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key generation failed");
  return key;
}

// X509V3_set_ctx names the issuer and subject so that values such as "hash" and "keyid:always" can
// be computed from them. X509_add_ext stores a copy, so the local extension is freed here.
void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  check(extension != nullptr, "bad extension");
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

CertPtr new_certificate(EVP_PKEY* key, const std::string& common_name, long serial) {
  CertPtr cert(X509_new());
  // Versions count from zero, so 2 is X.509 v3, the version that allows the extensions added
  // below.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Valid from an hour ago until two days ahead, so a small clock difference cannot make a fresh
  // certificate not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                             0);
  return cert;
}

// The write callback must return 1. data points into the BIO's own memory, so it is copied into
// pem before BIO_free releases it.
template <typename Write>
std::string to_pem(Write write) {
  BIO* bio = BIO_new(BIO_s_mem());
  check(write(bio) == 1, "PEM output failed");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<std::size_t>(size));
  BIO_free(bio);
  return pem;
}

std::string certificate_to_pem(X509* cert) {
  return to_pem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
}

}  // namespace

struct TestCa::Keys {
  KeyPtr key;
  CertPtr certificate;
  // Mutable so the const issue() can advance it, which gives every leaf from one CA a distinct
  // serial.
  mutable long next_serial = 2;
};

TestCa::TestCa(const std::string& common_name) : keys_(std::make_unique<Keys>()) {
  keys_->key = new_key();
  keys_->certificate = new_certificate(keys_->key.get(), common_name, 1);
  X509* cert = keys_->certificate.get();
  // The issuer name equals the subject name, which makes this a self-signed root.
  X509_set_issuer_name(cert, X509_get_subject_name(cert));
  // CA:TRUE and keyCertSign let clients accept leaves signed by this key. The subject key
  // identifier is what a leaf's "keyid:always" authority key identifier copies.
  add_extension(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
  add_extension(cert, cert, NID_subject_key_identifier, "hash");
  check(X509_sign(cert, keys_->key.get(), EVP_sha256()) > 0, "CA signing failed");
  certificate_pem_ = certificate_to_pem(cert);
}

TestCa::~TestCa() = default;

IssuedCertificate TestCa::issue(const std::vector<std::string>& dns_names) const {
  check(!dns_names.empty(), "a leaf needs a name");
  KeyPtr key = new_key();
  CertPtr cert = new_certificate(key.get(), dns_names.front(), keys_->next_serial++);
  X509* issuer = keys_->certificate.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer));
  std::string names;
  // For {"a", "b"} this yields "DNS:a,DNS:b". The first name also becomes the common name above.
  for (const auto& name : dns_names) names += (names.empty() ? "DNS:" : ",DNS:") + name;
  add_extension(cert.get(), issuer, NID_subject_alt_name, names);
  add_extension(cert.get(), issuer, NID_basic_constraints, "CA:FALSE");
  add_extension(cert.get(), issuer, NID_ext_key_usage, "serverAuth");
  add_extension(cert.get(), issuer, NID_authority_key_identifier, "keyid:always");
  check(X509_sign(cert.get(), keys_->key.get(), EVP_sha256()) > 0, "leaf signing failed");
  return {certificate_to_pem(cert.get()), to_pem([&](BIO* bio) {
            return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
          })};
}

void TestCa::write_certificate(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary);
  out << certificate_pem_;
  check(static_cast<bool>(out), "cannot write the CA certificate");
}

}  // namespace terrix::testing

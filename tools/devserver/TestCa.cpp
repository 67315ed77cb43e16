/*
 * Builds X.509 certificates in memory with OpenSSL and writes them as PEM files. The constructor
 * makes a P-256 key and a certificate that is its own issuer; issue() then signs with that key.
 * Both paths share newKey(), newCert() and addExtension(), and sign last because the signature
 * covers every field and extension set before it. A failure caught by check() reaches the caller
 * as std::runtime_error.
 */
#include "tools/devserver/TestCa.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace kb::devserver {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate authority: ") + what);
}

Key newKey() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "cannot make a key");
  return key;
}

// The context ties the value text to real certificates: "hash" is computed from the subject's
// public key, and "keyid:always" copies the issuer's key identifier. So the public key must be set
// first, and the authority needs its own identifier before it issues.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  check(ext != nullptr, "bad extension");
  // Adds a copy at the end of the list, so ext still belongs to this function and is freed below.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

Cert newCert(EVP_PKEY* key, const std::string& commonName) {
  Cert cert(X509_new());
  check(cert != nullptr, "cannot make a certificate");
  // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  serial[0] &= 0x7F;  // a positive serial number
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Starting an hour back lets a client whose clock runs slightly behind accept the certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  return cert;
}

void writePem(const std::filesystem::path& file, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(file.c_str(), "wb");
  check(f != nullptr, "cannot write a file");
  // The result is kept until the file is closed, so a failed write does not leak the handle when
  // check() throws.
  const bool ok = cert != nullptr ? PEM_write_X509(f, cert) == 1
                                  : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  std::fclose(f);
  check(ok, "cannot write PEM");
}

bool isAddress(const std::string& name) {
  return !name.empty() && name.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

struct TestCa::Impl {
  Key key;
  Cert cert;
};

TestCa::TestCa(const std::string& name) : impl_(std::make_unique<Impl>()) {
  impl_->key = newKey();
  impl_->cert = newCert(impl_->key.get(), name);
  X509* c = impl_->cert.get();
  X509_set_issuer_name(c, X509_get_subject_name(c));
  addExtension(c, c, NID_basic_constraints, "critical,CA:TRUE");
  addExtension(c, c, NID_key_usage, "critical,keyCertSign,cRLSign");
  addExtension(c, c, NID_subject_key_identifier, "hash");
  check(X509_sign(c, impl_->key.get(), EVP_sha256()) > 0, "cannot sign the authority");
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
TestCa::~TestCa() = default;

void TestCa::writeCertificate(const std::filesystem::path& file) const {
  writePem(file, impl_->cert.get(), nullptr);
}

CertFiles TestCa::issue(const std::vector<std::string>& names, const std::filesystem::path& stem) const {
  check(!names.empty(), "a server certificate needs a name");
  Key key = newKey();
  Cert cert = newCert(key.get(), names.front());
  X509* c = cert.get();
  X509_set_issuer_name(c, X509_get_subject_name(impl_->cert.get()));
  std::string alt;
  for (const auto& n : names) {
    if (!alt.empty()) alt += ',';
    alt += (isAddress(n) ? "IP:" : "DNS:") + n;
  }
  addExtension(c, impl_->cert.get(), NID_basic_constraints, "critical,CA:FALSE");
  addExtension(c, impl_->cert.get(), NID_key_usage, "critical,digitalSignature");
  addExtension(c, impl_->cert.get(), NID_ext_key_usage, "serverAuth");
  addExtension(c, impl_->cert.get(), NID_subject_alt_name, alt);
  addExtension(c, impl_->cert.get(), NID_authority_key_identifier, "keyid:always");
  check(X509_sign(c, impl_->key.get(), EVP_sha256()) > 0, "cannot sign the server certificate");
  // += appends to the path's text without a separator: "work/server" becomes "work/server.crt".
  CertFiles files{stem, stem};
  files.cert += ".crt";
  files.key += ".key";
  writePem(files.cert, c, nullptr);
  writePem(files.key, nullptr, key.get());
  return files;
}

}  // namespace kb::devserver

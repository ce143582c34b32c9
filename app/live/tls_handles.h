#pragma once
// Owners of OpenSSL's certificates and keys, freed by OpenSSL's own functions.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace live {

struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Certificate = std::unique_ptr<X509, CertificateFree>;
using PrivateKey = std::unique_ptr<EVP_PKEY, KeyFree>;

}  // namespace live

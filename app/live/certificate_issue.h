#pragma once
// Makes the keys and certificates of the live class's https: the school's
// certificate authority and the certificate it gives the teacher's laptop.
// ECDSA on P-256 with SHA-256, which every school device takes.
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/live/tls_handles.h"

namespace live {

// An X.509v3 extension as OpenSSL's configuration writes it: its NID and
// value, e.g. {NID_basic_constraints, "critical,CA:TRUE,pathlen:0"}.
using Extensions = std::vector<std::pair<int, std::string>>;

struct CertificateOrder {
  std::string commonName;
  std::time_t notAfter;
  Extensions extensions;  // the key identifiers come with every certificate
};

// A new key pair; null when OpenSSL cannot make one.
PrivateKey newKey();

// A certificate for `key`, valid from an hour ago (a tablet's clock may be
// behind) to the order's end, signed by `issuerKey` as `issuer`, or by
// `key` itself when `issuer` is null. Null when OpenSSL refuses it.
Certificate issueCertificate(EVP_PKEY* key, const CertificateOrder& order, X509* issuer, EVP_PKEY* issuerKey);

}  // namespace live

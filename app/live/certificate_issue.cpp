/*
 * Makes P-256 keys and X.509 certificates with OpenSSL. issueCertificate fills a new certificate
 * with its names, dates, key and extensions, and signs it last, because the signature covers all
 * of them. Any step that fails makes the result null, so no partial certificate gets out.
 */
#include "app/live/certificate_issue.h"

#include <openssl/bn.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace live {
namespace {

// A random serial of 127 bits: positive, and never the same twice.
bool setRandomSerial(X509* certificate) {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
  // Clears the top bit, which would be the sign: a first byte of 0xff becomes 0x7f.
  bytes[0] &= 0x7f;
  BIGNUM* number = BN_bin2bn(bytes, sizeof bytes, nullptr);
  const bool set = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
  BN_free(number);
  return set;
}

bool addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  // X509_add_ext() puts a copy at the end (-1), so the extension is freed here in either case.
  const bool added = extension && X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
  return added;
}

}  // namespace

PrivateKey newKey() { return PrivateKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")); }

Certificate issueCertificate(EVP_PKEY* key, const CertificateOrder& order, X509* issuer, EVP_PKEY* issuerKey) {
  Certificate made(X509_new());
  X509* certificate = made.get();
  // Self-signed: the certificate stands as its own issuer in the steps below.
  if (!issuer) {
    issuer = certificate;
    issuerKey = key;
  }
  X509_NAME* subject = X509_get_subject_name(certificate);
  const auto* name = reinterpret_cast<const unsigned char*>(order.commonName.c_str());
  std::time_t now = std::time(nullptr);
  // The first failing step stops the rest. Both dates are offsets from the same now: an end one
  // day away gives 86400 seconds.
  bool ok = X509_set_version(certificate, X509_VERSION_3) && setRandomSerial(certificate) &&
            X509_NAME_add_entry_by_NID(subject, NID_commonName, MBSTRING_UTF8, name, -1, -1, 0) &&
            X509_set_issuer_name(certificate, X509_get_subject_name(issuer)) &&
            X509_time_adj_ex(X509_getm_notBefore(certificate), 0, -3600, &now) &&
            X509_time_adj_ex(X509_getm_notAfter(certificate), 0, long(order.notAfter - now), &now) &&
            X509_set_pubkey(certificate, key);
  // These go in after the public key, from which "hash" is computed, and the subject's identifier
  // comes first so that a self-signed certificate already has it when the authority's is made.
  Extensions extensions = {{NID_subject_key_identifier, "hash"}, {NID_authority_key_identifier, "keyid:always"}};
  extensions.insert(extensions.end(), order.extensions.begin(), order.extensions.end());
  for (const auto& [nid, value] : extensions) ok = ok && addExtension(certificate, issuer, nid, value);
  ok = ok && X509_sign(certificate, issuerKey, EVP_sha256()) > 0;
  if (!ok) made.reset();
  return made;
}

}  // namespace live

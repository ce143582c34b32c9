/*
 * Provides the live class's https certificate, signed by the school's CA and kept in a tls folder
 * under the class's data. classCertificate first asks stillServes about the pair on disk and
 * issues a new one only when that no longer fits the CA, the names or the dates. The caller gets
 * the paths of the two files, not their contents.
 */
#include "app/live/class_certificate.h"

#include <sys/stat.h>

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <filesystem>

#include "app/live/certificate_files.h"
#include "app/live/certificate_issue.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace live {
namespace {

namespace fs = std::filesystem;

// Whether the kept certificate and key still serve: a pair, from this CA,
// for every name, valid now and for longer than the margin.
bool stillServes(const SchoolCa& ca, const ClassCertificate& files, const std::vector<std::string>& addresses,
                 const std::vector<std::string>& hosts) {
  // The reason does not matter here: whatever is wrong with the kept pair leads to a new one.
  std::string ignored;
  Certificate certificate = readCertificate(files.certificatePath, ignored);
  // The permissions are looked at before the key is read, so a key open to others counts as no
  // key.
  PrivateKey key = certificate && ownedPrivately(files.keyPath, ignored) ? readKey(files.keyPath, ignored) : nullptr;
  if (!key || X509_check_private_key(certificate.get(), key.get()) != 1) return false;
  // X509_check_issued() compares names and identifiers but not the signature, which X509_verify()
  // checks with the CA's public key.
  if (X509_check_issued(ca.certificate.get(), certificate.get()) != X509_V_OK ||
      X509_verify(certificate.get(), X509_get0_pubkey(ca.certificate.get())) != 1)
    return false;
  std::time_t renewAt = std::time(nullptr) + kReissueBeforeEnd;
  // Both comparisons give 0 for a time they cannot read, and the signs are chosen so that 0 means
  // a new certificate.
  if (X509_cmp_current_time(X509_get0_notBefore(certificate.get())) >= 0 ||
      X509_cmp_time(X509_get0_notAfter(certificate.get()), &renewAt) <= 0)
    return false;
  return std::all_of(addresses.begin(), addresses.end(),
                     [&](const std::string& a) { return X509_check_ip_asc(certificate.get(), a.c_str(), 0) == 1; }) &&
         std::all_of(hosts.begin(), hosts.end(), [&](const std::string& h) {
           return X509_check_host(certificate.get(), h.data(), h.size(), X509_CHECK_FLAG_NO_WILDCARDS, nullptr) == 1;
         });
}

// The fields are in UTC, hence timegm() and not mktime(); an unreadable time gives 0.
std::time_t endOf(const ASN1_TIME* time) {
  std::tm when{};
  return ASN1_TIME_to_tm(time, &when) == 1 ? ::timegm(&when) : 0;
}

}  // namespace

// There must be at least one address, since the first becomes the common name.
std::optional<ClassCertificate> classCertificate(const SchoolCa& ca, const std::vector<std::string>& addresses,
                                                 const std::vector<std::string>& hosts, const std::string& dataDir,
                                                 std::string& error) {
  const fs::path folder = fs::path(dataDir) / "tls";
  ClassCertificate files{(folder / "server.pem").string(), (folder / "server.key").string()};
  std::error_code made;
  fs::create_directories(folder, made);
  // A folder that was already there is no error, so its mode is set again on each call.
  if (!made) ::chmod(folder.c_str(), 0700);
  const bool kept = !made && stillServes(ca, files, addresses, hosts);
  // Failed reads and checks leave entries in OpenSSL's error queue, which later calls should not
  // find.
  ERR_clear_error();
  if (kept) return files;

  std::string names;
  for (const std::string& address : addresses) names += (names.empty() ? "IP:" : ",IP:") + address;
  for (const std::string& host : hosts) names += (names.empty() ? "DNS:" : ",DNS:") + host;
  const std::time_t now = std::time(nullptr);
  // Never beyond the CA's own end, after which clients would refuse the chain anyway.
  const std::time_t end = std::min(now + kClassCertificateLifetime, endOf(X509_get0_notAfter(ca.certificate.get())));
  // The names are in the certificate's alternative names, which the clients read; the common name
  // (64 characters at most) is only shown.
  const CertificateOrder order{addresses.front(), end,
                               {{NID_basic_constraints, "critical,CA:FALSE"},
                                {NID_key_usage, "critical,digitalSignature"},
                                {NID_ext_key_usage, "serverAuth"},
                                {NID_subject_alt_name, names}}};
  PrivateKey key = newKey();
  Certificate certificate = key ? issueCertificate(key.get(), order, ca.certificate.get(), ca.key.get()) : nullptr;
  std::string why = made ? made.message() : _("OpenSSL cannot make it");
  // The tests run from left to right, and a failing write replaces why with its own reason. If the
  // key is written but the certificate is not, the two files no longer match, and stillServes
  // refuses them next time.
  if (made || !certificate || !writeKey(files.keyPath, key.get(), why) ||
      !writeCertificate(files.certificatePath, certificate.get(), why)) {
    error = messages::filled(_("cannot issue the class's https certificate in {0} ({1})"),
                             {session::escapedForMessage(folder.string()), why});
    ERR_clear_error();
    return std::nullopt;
  }
  return files;
}

}  // namespace live

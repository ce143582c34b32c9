/*
 * Makes a certificate authority as a key and certificate pair in one folder, and loads such a pair
 * back only after a chain of checks. The making side carries one error string through its steps
 * and prints it once at the end; any text in it means exit code 1. The loading side stops at its
 * first failed check through refused(). Folder and file paths are escaped before they go into a
 * message.
 */
#include "app/live/school_ca.h"

#include <sys/stat.h>

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <filesystem>

#include "app/files/data_folder.h"
#include "app/live/certificate_files.h"
#include "app/live/certificate_issue.h"
#include "app/live/lan_address.h"
#include "app/live/make_school_ca.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace live {
namespace {

namespace fs = std::filesystem;

// The devices keep trusting the CA as long as it is valid: ten years, so
// that the school installs it once for a generation of devices.
constexpr std::time_t kCaLifetime = std::time_t(3653) * 24 * 3600;

std::string escaped(const std::string& text) { return session::escapedForMessage(text); }

// The name the devices show in their list of trusted certificates: whose
// it is and since when.
std::string caName(std::time_t now) {
  // The longest name is 21 characters of fixed text, 2 + 24 for the host and 2 + 10 for the date:
  // 59 in all. Lengthening the fixed text or the cut at 24 uses up the 5 that are left.
  const std::vector<std::string> hosts = hostNames();
  char date[16];
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
  // Within the 64 characters of a common name.
  return "Equidistant school CA" + (hosts.empty() ? std::string() : ", " + hosts.front().substr(0, 24)) + ", " + date;
}

// Puts the reason in the caller's `error` and empties OpenSSL's error queue for this thread, so
// that a later OpenSSL call is not blamed for what failed here.
std::optional<SchoolCa> refused(std::string& error, std::string why) {
  error = std::move(why);
  ERR_clear_error();
  return std::nullopt;
}

}  // namespace

std::string dateOf(const ASN1_TIME* time) {
  std::tm when{};
  // The broken-down time is in GMT already, so it is formatted with no time zone step. A time that
  // OpenSSL cannot parse shows as "?" and the message still goes out.
  if (ASN1_TIME_to_tm(time, &when) != 1) return "?";
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &when);
  return date;
}

std::string defaultSchoolCaFolder(std::string& error) {
  return app::dataFolderPath("school-ca", _("the school CA"), error);
}

int makeSchoolCa(const std::string& given, std::ostream& out, std::ostream& errors) {
  std::string error;
  const std::string dir = given.empty() ? defaultSchoolCaFolder(error) : given;
  if (dir.empty()) {
    errors << messages::fromProgram(error) << '\n';
    return 1;
  }
  // These two fixed names are what the check for an existing CA looks for and what is written
  // below; the three must stay in step.
  const std::string certificatePath = (fs::path(dir) / "ca.pem").string();
  const std::string keyPath = (fs::path(dir) / "ca.key").string();
  std::error_code made;
  // False also when the folder was there before, which is no error: its permissions are then left
  // as they are.
  const bool madeNow = fs::create_directories(dir, made);
  // The folder holds the key: its owner's alone when it is made here.
  if (madeNow) ::chmod(dir.c_str(), 0700);
  if (made) {
    error = messages::filled(_("cannot make the folder {0} ({1})"), {escaped(dir), made.message()});
  } else if (fs::exists(certificatePath) || fs::exists(keyPath)) {
    // Either file alone is enough to refuse, so half of an old pair is never overwritten.
    error = messages::filled(_("{0} holds a school CA already: the devices trust that one; remove its ca.pem "
                               "and ca.key first to make another"),
                             {escaped(dir)});
  } else {
    // Read once, so that the date in the CA's name and the end of its validity count from the same
    // moment.
    const std::time_t now = std::time(nullptr);
    PrivateKey key = newKey();
    // With pathlen:0 the CA may sign certificates for servers but no further CA beneath it; the
    // key usage limits it to signing certificates and revocation lists. Both are critical, so
    // software that does not understand them must reject the certificate.
    Certificate certificate =
        key ? issueCertificate(key.get(),
                               {caName(now), now + kCaLifetime,
                                {{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                                 {NID_key_usage, "critical,keyCertSign,cRLSign"}}},
                               nullptr, nullptr)
            : nullptr;
    // The reason shown when the key or the certificate could not be made, as those calls hand back
    // none; the two writers are given `why` to put their own in.
    std::string why = _("OpenSSL cannot make it");
    // The order matters: the key is written first, and the certificate only once that succeeded,
    // so this run leaves no ca.pem to install without its key.
    if (!certificate || !writeKey(keyPath, key.get(), why) ||
        !writeCertificate(certificatePath, certificate.get(), why))
      error = messages::filled(_("cannot make the school CA in {0} ({1})"), {escaped(dir), why});
  }
  if (!error.empty()) {
    errors << messages::fromProgram(error) << '\n';
    return 1;
  }
  // The paths are made absolute so that the command shown works from any folder, even when DIR was
  // given as a relative one.
  out << messages::filled(_("The school's certificate authority is made:\n"
                            "  {0}  install it on the pupils' devices, as a trusted root certificate\n"
                            "  {1}  keep it on the teacher's computer alone, readable by its owner only:\n"
                            "      it can sign for any site\n"
                            "Start the class with: equidistant --live --tls-ca {0} --tls-ca-key {1}\n"),
                          {escaped(fs::absolute(certificatePath).string()), escaped(fs::absolute(keyPath).string())});
  if (given.empty()) out << _("equidistant --live with no --tls-ca serves https with this CA.\n");
  return 0;
}

std::optional<SchoolCa> loadSchoolCa(const std::string& certificatePath, const std::string& keyPath,
                                     std::string& error) {
  std::string why;
  // Asked before the key file is read. A false answer has two meanings, told apart by `why`: with
  // text, the file could not be examined; empty, it was examined and others can read it.
  if (!ownedPrivately(keyPath, why)) {
    if (!why.empty())
      return refused(error, messages::filled(_("cannot read the school CA's key {0} ({1})"), {escaped(keyPath), why}));
    return refused(error, messages::filled(_("the school CA's key {0} can be read by other users, so it is not used: "
                                             "a key that signs for any site must be its owner's alone (chmod 600 {0})"),
                                           {escaped(keyPath)}));
  }
  SchoolCa ca;
  ca.certificate = readCertificate(certificatePath, why);
  if (!ca.certificate)
    return refused(error, messages::filled(_("cannot read the school CA's certificate {0} ({1})"),
                                           {escaped(certificatePath), why}));
  // The result is 0 for a certificate that is no CA's and one of several positive numbers for the
  // kinds of CA, hence the comparison with 1 from below.
  if (X509_check_ca(ca.certificate.get()) < 1)
    return refused(error, messages::filled(_("{0} is not a certificate authority's certificate"),
                                           {escaped(certificatePath)}));
  const ASN1_TIME* notAfter = X509_get0_notAfter(ca.certificate.get());
  // The comparison gives a negative number for a time past, a positive one for a time to come and
  // 0 when the time cannot be read. Here 0 counts as expired, and below, for the start of
  // validity, as not yet valid, so an unreadable date is refused both times.
  if (X509_cmp_current_time(notAfter) <= 0)
    return refused(error, messages::filled(_("the school CA's certificate {0} expired on {1}: make a new CA with "
                                             "--make-school-ca and install it on the devices"),
                                           {escaped(certificatePath), dateOf(notAfter)}));
  const ASN1_TIME* notBefore = X509_get0_notBefore(ca.certificate.get());
  if (X509_cmp_current_time(notBefore) >= 0)
    return refused(error, messages::filled(_("the school CA's certificate {0} is valid only from {1}: is this "
                                             "computer's clock right?"),
                                           {escaped(certificatePath), dateOf(notBefore)}));
  ca.key = readKey(keyPath, why);
  if (!ca.key)
    return refused(error, messages::filled(_("cannot read the school CA's key {0} ({1})"), {escaped(keyPath), why}));
  // Two good files may still come from different CAs. What such a key signed would not verify
  // against the certificate installed on the devices.
  if (X509_check_private_key(ca.certificate.get(), ca.key.get()) != 1)
    return refused(error, messages::filled(_("the key {0} is not the key of the school CA's certificate {1}"),
                                           {escaped(keyPath), escaped(certificatePath)}));
  return ca;
}

}  // namespace live

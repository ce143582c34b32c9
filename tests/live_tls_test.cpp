// The live class's https: the school's CA as --make-school-ca writes it and
// what using it refuses, and the class's certificate, kept while it serves
// and issued anew when it does not.
#include <gtest/gtest.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/live/certificate_files.h"
#include "app/live/certificate_issue.h"
#include "app/live/class_certificate.h"
#include "app/live/make_school_ca.h"
#include "app/live/school_ca.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so that two versions of a PEM file compare byte for byte. A file that cannot be
// opened gives an empty string, not a failure.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t modeOf(const fs::path& path) {
  // Zeroed first, so a failed stat leaves mode 0, which matches none of the modes the tests
  // expect.
  struct stat status {};
  ::stat(path.c_str(), &status);
  // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
  return status.st_mode & 0777;
}

class LiveTlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("live_tls_test." + std::to_string(::getpid()));
    // Leftovers under the same process id have to go first, since makeSchoolCa refuses a directory
    // that already holds a CA.
    fs::remove_all(dir_);
    makeCa("ca");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void makeCa(const std::string& name) {
    std::ostringstream out, errors;
    ASSERT_EQ(live::makeSchoolCa((dir_ / name).string(), out, errors), 0) << errors.str();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // ASSERT needs a function returning void, so a failed load is noted with EXPECT and an empty
  // SchoolCa is returned, rather than reading an optional that holds nothing.
  live::SchoolCa ca(const std::string& name = "ca") const {
    std::string error;
    std::optional<live::SchoolCa> loaded = live::loadSchoolCa(path(name + "/ca.pem"), path(name + "/ca.key"), error);
    EXPECT_TRUE(loaded) << error;
    return loaded ? std::move(*loaded) : live::SchoolCa{};
  }
  // A certificate the CA signs for `key`, as the tests need one the program would not make.
  void writeIssued(const std::string& name, const live::CertificateOrder& order, live::PrivateKey& key) {
    const live::SchoolCa signer = ca();
    // The key goes back to the caller, who has to write it beside the certificate to get a
    // matching pair.
    key = live::newKey();
    live::Certificate made = live::issueCertificate(key.get(), order, signer.certificate.get(), signer.key.get());
    std::string error;
    ASSERT_TRUE(made && live::writeCertificate(path(name), made.get(), error)) << error;
  }

  fs::path dir_;
};

TEST_F(LiveTlsTest, TheSchoolCaIsWrittenForItsOwnerAndNeverOverwritten) {
  EXPECT_EQ(modeOf(dir_ / "ca"), 0700u);
  EXPECT_EQ(modeOf(dir_ / "ca/ca.key"), 0600u);
  EXPECT_EQ(modeOf(dir_ / "ca/ca.pem"), 0644u);
  // Kept to compare after the second run: a refusal that had still replaced the key would show as
  // a difference.
  const std::string key = contents(dir_ / "ca/ca.key");
  EXPECT_NE(key.find("PRIVATE KEY"), std::string::npos);
  std::ostringstream out, errors;
  EXPECT_EQ(live::makeSchoolCa(path("ca"), out, errors), 1);
  EXPECT_NE(errors.str().find("holds a school CA already"), std::string::npos) << errors.str();
  EXPECT_EQ(contents(dir_ / "ca/ca.key"), key);
  EXPECT_TRUE(out.str().empty());
}

TEST_F(LiveTlsTest, ACaThatCannotBeUsedIsRefusedWithWhy) {
  makeCa("other");
  fs::copy_file(dir_ / "ca/ca.key", dir_ / "shared.key");
  ::chmod(path("shared.key").c_str(), 0644);
  // A certificate where the key should be. With mode 0600 the refusal has to come from what the
  // file holds, not from who can read it.
  fs::copy_file(dir_ / "ca/ca.pem", dir_ / "certificate.key");
  ::chmod(path("certificate.key").c_str(), 0600);
  const std::time_t now = std::time(nullptr);
  live::PrivateKey expiredKey, leafKey;
  // Signed by the CA and valid for another hour, so CA:FALSE is what makes it unusable.
  writeIssued("leaf.pem", {"not a CA", now + 3600, {{NID_basic_constraints, "critical,CA:FALSE"}}}, leafKey);
  // Self-signed, valid from an hour ago to a minute ago.
  expiredKey = live::newKey();
  live::Certificate expired = live::issueCertificate(
      expiredKey.get(), {"old CA", now - 60, {{NID_basic_constraints, "critical,CA:TRUE"}}}, nullptr, nullptr);
  std::string error;
  ASSERT_TRUE(live::writeCertificate(path("expired.pem"), expired.get(), error) &&
              live::writeKey(path("expired.key"), expiredKey.get(), error) &&
              live::writeKey(path("leaf.key"), leafKey.get(), error));
  // Each row pairs a certificate with a key and gives a part of the message that must come back.
  const struct {
    std::string certificate, key, refusal;
  } cases[] = {
      {"ca/ca.pem", "shared.key", "can be read by other users, so it is not used"},
      {"ca/ca.pem", "other/ca.key", "is not the key of the school CA's certificate"},
      {"none.pem", "ca/ca.key", "cannot read the school CA's certificate"},
      {"ca/ca.key", "ca/ca.key", "holds no certificate in PEM"},
      {"ca/ca.pem", "certificate.key", "holds no private key"},
      {"ca/ca.pem", "none.key", "cannot read the school CA's key"},
      {"expired.pem", "expired.key", "expired on"},
      {"leaf.pem", "leaf.key", "is not a certificate authority's certificate"},
  };
  for (const auto& c : cases) {
    // Cleared so that the message of the row before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(live::loadSchoolCa(path(c.certificate), path(c.key), error)) << c.certificate << ' ' << c.key;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
  }
}

TEST_F(LiveTlsTest, TheClassCertificateIsKeptWhileItServesAndIssuedAnewOtherwise) {
  const live::SchoolCa school = ca();
  const std::string data = path("class");
  std::string error;
  // Returns the text of server.pem after the call: the same text as before means the certificate
  // was kept, another text that it was issued anew.
  const auto issue = [&](const live::SchoolCa& by, const std::vector<std::string>& addresses) {
    const auto files = live::classCertificate(by, addresses, {"teacher-pc", "teacher-pc.local"}, data, error);
    EXPECT_TRUE(files) << error;
    return contents(dir_ / "class/tls/server.pem");
  };
  const std::string first = issue(school, {"192.168.1.20"});
  EXPECT_EQ(modeOf(dir_ / "class/tls/server.key"), 0600u);
  EXPECT_EQ(modeOf(dir_ / "class/tls/"), 0700u);
  std::string ignored;
  live::Certificate leaf = live::readCertificate(path("class/tls/server.pem"), ignored);
  ASSERT_TRUE(leaf);
  // Checks the signature alone, against the CA's public key; names, purpose and dates are checked
  // below.
  EXPECT_EQ(X509_verify(leaf.get(), X509_get0_pubkey(school.certificate.get())), 1);
  // The X509_check functions for addresses and names return 1 for a match, 0 for none and a
  // negative number on error, hence the comparisons with 1.
  EXPECT_EQ(X509_check_ip_asc(leaf.get(), "192.168.1.20", 0), 1);
  EXPECT_EQ(X509_check_host(leaf.get(), "teacher-pc.local", 0, 0, nullptr), 1);
  EXPECT_NE(X509_check_ip_asc(leaf.get(), "127.0.0.1", 0), 1);
  EXPECT_EQ(X509_check_purpose(leaf.get(), X509_PURPOSE_SSL_SERVER, 0), 1);
  EXPECT_EQ(X509_check_ca(leaf.get()), 0);
  // The minute's margin covers the clock being read here after the certificate was issued.
  std::time_t longest = std::time(nullptr) + live::kClassCertificateLifetime + 60;
  // X509_cmp_time returns 0 on error, so asking for less than 0 also fails on a date it cannot
  // read.
  EXPECT_LT(X509_cmp_time(X509_get0_notAfter(leaf.get()), &longest), 0);

  EXPECT_EQ(issue(school, {"192.168.1.20"}), first) << "the same names again";
  const std::string moved = issue(school, {"10.0.0.5"});
  EXPECT_NE(moved, first) << "another address";
  makeCa("other");
  EXPECT_NE(issue(ca("other"), {"10.0.0.5"}), moved) << "another CA";
  // Back to the first CA and the same address, so the certificate planted next differs from a good
  // one in its remaining time.
  const std::string again = issue(school, {"10.0.0.5"});
  // Near its end: 20 days left of a certificate otherwise good.
  live::PrivateKey key;
  writeIssued("class/tls/server.pem",
              {"teacher-pc", std::time(nullptr) + 20 * 24 * 3600,
               {{NID_subject_alt_name, "IP:10.0.0.5,DNS:teacher-pc,DNS:teacher-pc.local"}}},
              key);
  // The planted certificate needs its own key beside it; with the old one, a mismatch could be the
  // reason for issuing anew.
  ASSERT_TRUE(live::writeKey(path("class/tls/server.key"), key.get(), error));
  const std::string nearEnd = contents(dir_ / "class/tls/server.pem");
  EXPECT_NE(issue(school, {"10.0.0.5"}), nearEnd) << "near its end";
  // Shows that the planted certificate really replaced the one before it.
  EXPECT_NE(again, nearEnd);
}

}  // namespace

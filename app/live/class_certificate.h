#pragma once
// The certificate the live class serves https with: issued by the school's
// CA for the laptop's addresses and names, kept in the class's folder
// (tls/server.pem, and tls/server.key for its owner alone) and issued anew
// when it no longer covers them, is near its end, or is another CA's.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/live/school_ca.h"

namespace live {

struct ClassCertificate {
  std::string certificatePath, keyPath;
};

// Ninety days: well inside the 398 days that Apple's and Chrome's clients
// take from any CA, and short enough that a copied key soon stops working;
// the program issues the next one by itself 30 days before the end.
inline constexpr std::time_t kClassCertificateLifetime = std::time_t(90) * 24 * 3600;
inline constexpr std::time_t kReissueBeforeEnd = std::time_t(30) * 24 * 3600;

// The class's certificate for `addresses` (IPv4, as text) and `hosts`, in
// `dataDir`. Nothing, with `error` saying why, when it cannot be written.
std::optional<ClassCertificate> classCertificate(const SchoolCa& ca, const std::vector<std::string>& addresses,
                                                 const std::vector<std::string>& hosts, const std::string& dataDir,
                                                 std::string& error);

}  // namespace live

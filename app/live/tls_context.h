#pragma once
// The https of the live class: the school's CA checked, the class's
// certificate kept or issued, and the TLS context that serves it.
#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>
#include <vector>

namespace live {

// Null, with `error` saying why, when the CA is not usable or the
// certificate cannot be issued. `addresses` holds one at least.
std::unique_ptr<boost::asio::ssl::context> classTlsContext(const std::string& caCertificate, const std::string& caKey,
                                                           const std::vector<std::string>& addresses,
                                                           const std::vector<std::string>& hosts,
                                                           const std::string& dataDir, std::string& error);

}  // namespace live

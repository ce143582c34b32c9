#pragma once
// A pupil joining over https: the class server's certificate is always
// verified, against the school's CA when one is given, else against the
// system's trust store, and it must name the host the pupil dialled.
#include <openssl/ssl.h>

#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <string>

namespace app {

// Null, with `error` saying why, when `caFile` (empty: the system's trust
// store) cannot be read.
std::unique_ptr<boost::asio::ssl::context> joinTlsContext(const std::string& caFile, std::string& error);

// Makes `ssl`'s handshake name `host` to the server and accept only a
// certificate for it: a DNS name, or an IP address as the certificate's IP entry.
void expectServer(SSL* ssl, const std::string& host);

// Why the server's certificate was refused in `ssl`'s handshake; "" when it was not.
std::string certificateRefusal(SSL* ssl);

}  // namespace app

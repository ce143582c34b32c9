/*
 * Sets up and checks a pupil's side of TLS. The context decides which authorities are trusted;
 * expectServer() must then run on a connection before its handshake, since the context alone does
 * not tie a certificate to a host. After a failed handshake, certificateRefusal() tells whether
 * the certificate was the cause.
 */
#include "app/live_pupil/join_tls.h"

#include <openssl/x509v3.h>

#include <boost/asio/ip/address.hpp>

#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {

namespace ssl = boost::asio::ssl;

std::unique_ptr<ssl::context> joinTlsContext(const std::string& caFile, std::string& error) {
  auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
  SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
  context->set_verify_mode(ssl::verify_peer);
  boost::system::error_code failed;
  if (caFile.empty())
    context->set_default_verify_paths(failed);
  else
    context->load_verify_file(caFile, failed);
  if (failed) {
    error = messages::filled(_("cannot read the certificate authority {0} ({1})"),
                             {caFile.empty() ? std::string(_("the system's trust store")) : session::escapedForMessage(caFile),
                              failed.message()});
    return nullptr;
  }
  return context;
}

void expectServer(SSL* ssl, const std::string& host) {
  boost::system::error_code notAddress;
  boost::asio::ip::make_address(host, notAddress);
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
  if (!notAddress) {
    X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str());
    return;
  }
  // Only a name goes in the handshake's server name; an address may not.
  SSL_set_tlsext_host_name(ssl, host.c_str());
  // A wildcard must stand for a whole label: "*.example.org" can match, "w*.example.org" cannot.
  X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
}

std::string certificateRefusal(SSL* ssl) {
  const long verdict = SSL_get_verify_result(ssl);
  // A handshake can also fail with the verdict still X509_V_OK, for instance when the connection
  // drops; "" then means the certificate was not the reason.
  return verdict == X509_V_OK ? "" : X509_verify_cert_error_string(verdict);
}

}  // namespace app

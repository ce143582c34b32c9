/*
 * Builds the server's TLS context in steps that each need the one before: the CA is loaded, a
 * certificate for the class's addresses and hosts is obtained with it, and the resulting files go
 * into a new context. The first step to fail ends the work with null.
 */
#include "app/live/tls_context.h"

#include <openssl/ssl.h>

#include "app/live/class_certificate.h"
#include "app/live/school_ca.h"
#include "messages/messages.h"
#include "session/message_escape.h"

namespace live {

namespace ssl = boost::asio::ssl;

std::unique_ptr<ssl::context> classTlsContext(const std::string& caCertificate, const std::string& caKey,
                                              const std::vector<std::string>& addresses,
                                              const std::vector<std::string>& hosts, const std::string& dataDir,
                                              std::string& error) {
  const std::optional<SchoolCa> ca = loadSchoolCa(caCertificate, caKey, error);
  if (!ca) return nullptr;
  const std::optional<ClassCertificate> files = classCertificate(*ca, addresses, hosts, dataDir, error);
  if (!files) return nullptr;
  auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
  // TLS 1.2 and 1.3 alone: what the school's devices speak, none of the broken older ones.
  SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
  context->set_options(ssl::context::default_workarounds);
  boost::system::error_code failed;
  context->use_certificate_chain_file(files->certificatePath, failed);
  // The key follows the chain because OpenSSL compares it with the certificate already loaded, so
  // a pair that does not match fails here and not in a handshake.
  if (!failed) context->use_private_key_file(files->keyPath, ssl::context::pem, failed);
  if (failed) {
    error = messages::filled(_("cannot serve https with {0} ({1})"),
                             {session::escapedForMessage(files->certificatePath), failed.message()});
    return nullptr;
  }
  return context;
}

}  // namespace live

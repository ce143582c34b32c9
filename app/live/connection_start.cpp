/*
 * Decides how an accepted socket is served. Without a TLS context it becomes a plain HttpSession
 * at once; otherwise FirstBytes looks at the opening bytes, so that one port takes both http and
 * https, and starts the session that fits. Stream, bytes already read and slot are moved along to
 * that session. When detection or the handshake fails, the handler just returns and the last
 * reference to them goes with it.
 */
#include "app/live/connection_start.h"

#include <boost/beast/core/detect_ssl.hpp>

#include "app/live/http_session.h"

namespace live {
namespace {

namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;

// The first bytes and the TLS handshake must come within this.
constexpr auto kHandshakeDeadline = std::chrono::seconds(15);

// Its pending handlers keep it alive through shared_from_this, so it must be made by make_shared
// before detect is called.
class FirstBytes : public std::enable_shared_from_this<FirstBytes> {
 public:
  FirstBytes(boost::asio::ip::tcp::socket&& socket, ServerContext& context, std::shared_ptr<char> slot)
      : stream_(std::move(socket)), context_(context), slot_(std::move(slot)) {}

  void detect() {
    // handshake() sets no deadline of its own, so detection and handshake share these 15 seconds.
    stream_.expires_after(kHandshakeDeadline);
    beast::async_detect_ssl(stream_, buffer_, [self = shared_from_this()](const beast::error_code& error, bool tls) {
      if (error) return;
      if (tls) return self->handshake();
      std::make_shared<HttpSession<PlainStream>>(std::move(self->stream_), std::move(self->buffer_), self->context_,
                                                 std::move(self->slot_))
          ->start();
    });
  }

 private:
  void handshake() {
    // Shared so that the handler keeps the stream alive until the handshake ends.
    auto tls = std::make_shared<TlsStream>(std::move(stream_), *context_.tls);
    // The ClientHello already read is the handshake's first bytes.
    tls->async_handshake(ssl::stream_base::server, buffer_.data(),
                         [self = shared_from_this(), tls](const beast::error_code& error, std::size_t used) {
                           if (error) return;
                           // Drops only what the handshake took; bytes left over belong to the
                           // session and move on with the buffer.
                           self->buffer_.consume(used);
                           std::make_shared<HttpSession<TlsStream>>(std::move(*tls), std::move(self->buffer_),
                                                                    self->context_, std::move(self->slot_))
                               ->start();
                         });
  }

  PlainStream stream_;
  ServerContext& context_;
  std::shared_ptr<char> slot_;
  beast::flat_buffer buffer_;
};

}  // namespace

void startConnection(boost::asio::ip::tcp::socket&& socket, ServerContext& context, std::shared_ptr<char> slot) {
  // Small messages, each waited for (an acknowledgement, a TLS handshake's
  // flights): each goes out at once rather than after the peer's delayed ACK.
  boost::system::error_code ignored;
  // A socket that refuses the option is served all the same, only with more delay.
  socket.set_option(boost::asio::ip::tcp::no_delay(true), ignored);
  if (!context.tls)
    return std::make_shared<HttpSession<PlainStream>>(PlainStream(std::move(socket)), beast::flat_buffer(), context,
                                                      std::move(slot))
        ->start();
  std::make_shared<FirstBytes>(std::move(socket), context, std::move(slot))->detect();
}

}  // namespace live

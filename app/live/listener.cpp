#include "app/live/listener.h"

#include <boost/asio/steady_timer.hpp>

#include "app/live/connection_start.h"

namespace live {

namespace asio = boost::asio;
using asio::ip::tcp;

Listener::Listener(asio::io_context& io, ServerContext& context, unsigned short port)
    : io_(io), acceptor_(io), context_(context) {
  const tcp::endpoint endpoint(tcp::v4(), port);
  acceptor_.open(endpoint.protocol());
  // A restarted server takes its port again at once.
  acceptor_.set_option(asio::socket_base::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen(asio::socket_base::max_listen_connections);
}

void Listener::accept() {
  acceptor_.async_accept(io_, [self = shared_from_this()](const boost::system::error_code& error, tcp::socket socket) {
    if (error == asio::error::operation_aborted) return;
    if (error) {
      // Out of descriptors: a moment for connections to end before the next.
      auto timer = std::make_shared<asio::steady_timer>(self->io_, std::chrono::milliseconds(100));
      return timer->async_wait([self, timer](const boost::system::error_code&) { self->accept(); });
    }
    // Past the most connections, a new one is closed at once.
    if (self->context_.connections.use_count() <= kMostConnections)
      startConnection(std::move(socket), self->context_, self->context_.connections);
    self->accept();
  });
}

}  // namespace live

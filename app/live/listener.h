#pragma once
// Accepts the live server's connections on every IPv4 address (the pupils
// come over the school's network), each started as a connection of its own.
#include <boost/asio/ip/tcp.hpp>
#include <memory>

#include "app/live/server_context.h"

namespace live {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Binds `port` (0: any free one); throws boost::system::system_error.
  Listener(boost::asio::io_context& io, ServerContext& context, unsigned short port);
  unsigned short port() const { return acceptor_.local_endpoint().port(); }
  void start() { accept(); }

 private:
  void accept();

  boost::asio::io_context& io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  ServerContext& context_;
};

}  // namespace live

#pragma once
// One connection of a pupil's link: its WebSocket, on TLS for an https
// class or plain, and what waits to be written on it. The link's handlers
// keep it alive until they have run, after a break too.
#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <string>
#include <variant>

namespace app {

using PlainSocket = boost::beast::websocket::stream<boost::beast::tcp_stream>;
using TlsSocket = boost::beast::websocket::stream<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

struct Connection {
  // On TLS when given its context.
  Connection(boost::asio::io_context& io, boost::asio::ssl::context* tls) {
    if (tls)
      ws.emplace<TlsSocket>(io, *tls);
    else
      ws.emplace<PlainSocket>(io);
  }
  // Calls `use` with the WebSocket, whichever it is.
  template <class Use>
  decltype(auto) with(Use use) {
    if (auto* tls = std::get_if<TlsSocket>(&ws)) return use(*tls);
    return use(std::get<PlainSocket>(ws));
  }
  boost::beast::tcp_stream& tcp() {
    return with([](auto& socket) -> boost::beast::tcp_stream& { return boost::beast::get_lowest_layer(socket); });
  }
  std::variant<std::monostate, PlainSocket, TlsSocket> ws;
  boost::beast::flat_buffer in;
  std::deque<std::string> outbox;
  bool writing = false;
  bool broken = false;
};

}  // namespace app

#pragma once
// An accepted connection of the live server, started: as plain HTTP when
// the class serves no https; otherwise its first bytes tell a TLS
// ClientHello from plain HTTP, so that one port serves both (the teacher's
// view on http://127.0.0.1, the pupils on https), and TLS is set up before
// the HTTP session.
#include <boost/asio/ip/tcp.hpp>
#include <memory>

#include "app/live/server_context.h"

namespace live {

void startConnection(boost::asio::ip::tcp::socket&& socket, ServerContext& context, std::shared_ptr<char> slot);

}  // namespace live

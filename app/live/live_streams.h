#pragma once
// The two kinds of connection the live server takes on its one port: plain
// HTTP (the teacher's view, on the loopback) and HTTP over TLS (the pupils,
// when the class serves https).
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

namespace live {

using PlainStream = boost::beast::tcp_stream;
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

}  // namespace live

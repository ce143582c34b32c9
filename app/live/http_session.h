#pragma once
// One HTTP connection to the live server: reads a request (its header and
// body within limits and a deadline), answers it, and reads the next while
// the connection is kept alive. The pupils' WebSocket upgrade hands the
// connection over to a PupilSocket. The same over plain TCP and over TLS.
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>

#include "app/live/live_streams.h"
#include "app/live/server_context.h"
#include "app/live/static_files.h"

namespace live {

template <class Stream>  // PlainStream or TlsStream
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;

  // `buffer`: what was read of the connection before it came here.
  HttpSession(Stream&& stream, boost::beast::flat_buffer&& buffer, ServerContext& context,
              std::shared_ptr<char> slot);
  void start() { read(); }

 private:
  void read();
  void onRead(const boost::beast::error_code& error);
  void route(Request request);
  void pupilPost(const Request& request);
  void teacher(const Request& request);
  void pageFile(const Request& request);
  void serveFile(const Request& request, const std::optional<PageFile>& file);
  // A short answer; `close` ends the connection after it.
  void answer(const Request& request, boost::beast::http::status status, std::string body,
              const char* type = "text/plain; charset=utf-8", const std::string& generation = {});
  template <class Body>
  void send(boost::beast::http::response<Body>&& response);

  void end();

  Stream stream_;
  ServerContext& context_;
  std::shared_ptr<char> slot_;
  bool fromLoopback_ = false;
  std::string peer_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<void> response_;  // the answer being written
};

}  // namespace live

/*
 * Serves one request at a time on a plain or TLS stream. Control goes in a ring: read parses a
 * request, onRead turns away what cannot be served or hands an upgrade on, route picks a handler
 * by path and method, and the handler's answer goes through send, which starts the next read or
 * ends the connection. The pupil and teacher handlers may answer later, from a callback. Each
 * pending callback holds a shared pointer to the session, so it lives until none is left, and must
 * be owned by a shared_ptr before start is called.
 */
#include "app/live/http_session.h"

#include <boost/beast/websocket.hpp>

#include "app/live/protocol.h"
#include "app/live/pupil_socket.h"
#include "app/live/static_files.h"
#include "app/live/teacher_routes.h"

namespace live {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// A request's header must come in whole within this, and so must its body.
constexpr auto kRequestDeadline = std::chrono::seconds(15);
// Passed to the parser as its header limit; a longer header ends the read with header_limit, which
// onRead answers with 413.
constexpr std::uint32_t kLongestHeader = 8 * 1024;

using Request = http::request<http::string_body>;

// A view into the request's own storage: valid only while that request lives and its target is
// unchanged.
std::string_view targetOf(const Request& request) {
  return {request.target().data(), request.target().size()};
}

}  // namespace

template <class Stream>
HttpSession<Stream>::HttpSession(Stream&& stream, beast::flat_buffer&& buffer, ServerContext& context,
                                 std::shared_ptr<char> slot)
    : stream_(std::move(stream)), context_(context), slot_(std::move(slot)), buffer_(std::move(buffer)) {
  beast::error_code ignored;
  const auto address = beast::get_lowest_layer(stream_).socket().remote_endpoint(ignored).address();
  peer_ = address.to_string();
  fromLoopback_ = address.is_v4() && address.to_v4() == boost::asio::ip::address_v4::loopback();
}

template <class Stream>
void HttpSession<Stream>::read() {
  // A parser serves one message only, so each request gets a fresh one. buffer_ stays, as it may
  // already hold the first bytes of the next request.
  parser_.emplace();
  parser_->header_limit(kLongestHeader);
  parser_->body_limit(kLongestMessage);
  // The clock starts before the first byte, so it also bounds how long a kept-alive connection may
  // idle between requests.
  beast::get_lowest_layer(stream_).expires_after(kRequestDeadline);
  http::async_read(stream_, buffer_, *parser_,
                   [self = this->shared_from_this()](const beast::error_code& error, std::size_t) {
                     self->onRead(error);
                   });
}

template <class Stream>
void HttpSession<Stream>::onRead(const beast::error_code& error) {
  // The rest of an oversized request is still unread, so the start of a next one could not be
  // found: the answer turns keep-alive off, and send then ends the connection.
  if (error == http::error::body_limit || error == http::error::header_limit) {
    http::response<http::string_body> refused{http::status::payload_too_large, 11};
    refused.set(http::field::content_type, "text/plain; charset=utf-8");
    refused.body() = "too large\n";
    refused.keep_alive(false);
    refused.prepare_payload();
    return send(std::move(refused));
  }
  if (error) return;  // gone, timed out, or not HTTP: nothing to answer
  Request request = parser_->release();
  if (beast::websocket::is_upgrade(request)) {
    const auto origin = request.find(http::field::origin);
    // A client that sends no Origin is let through; one that is sent must be among the context's
    // origins.
    const bool originOk = origin == request.end() || context_.origins.count(std::string(origin->value()));
    if (targetOf(request) != kPupilPath || !originOk)
      return answer(request, http::status::forbidden, "forbidden\n");
    // The stream moves to the PupilSocket, so nothing here may read or write afterwards. No new
    // callback is started, and the session goes when this one returns.
    std::make_shared<PupilSocket<Stream>>(std::move(stream_), context_, slot_)->accept(std::move(request));
    return;
  }
  route(std::move(request));
}

template <class Stream>
void HttpSession<Stream>::route(Request request) {
  const std::string_view target = targetOf(request);
  // Tested before the method check, so teacher paths take every method and the teacher handler
  // tells POST from the rest.
  if (target.rfind("/teacher/", 0) == 0) return teacher(request);
  // The query is cut off before comparing; without a '?' find gives npos and substr keeps the
  // whole target.
  if (target.substr(0, target.find('?')) == kPupilPath) {
    if (request.method() == http::verb::post) return pupilPost(request);
    return answer(request, http::status::upgrade_required, "WebSocket or POST\n");
  }
  if (request.method() != http::verb::get && request.method() != http::verb::head)
    return answer(request, http::status::method_not_allowed, "method not allowed\n");
  pageFile(request);
}

template <class Stream>
void HttpSession<Stream>::pupilPost(const Request& request) {
  // The null link marks a pupil without a socket. Nothing can be pushed to it, so the class's
  // state goes at the end of each reply instead.
  context_.live.handlePupil(request.body(), peer_, nullptr,
                            [self = this->shared_from_this(), request](PupilReply reply) {
                              std::string body = "[";
                              // The comma after each message is right because the state always
                              // follows: messages a and b give [a,b,state], and none gives
                              // [state].
                              for (const std::string& message : reply.messages) body += message + ',';
                              body += self->context_.live.stateMessage() + "]";
                              // The copy exists so that keep-alive can be turned off on it; answer
                              // takes the connection's fate from the request it is given.
                              Request answered = request;
                              if (reply.close) answered.keep_alive(false);
                              self->answer(answered, http::status::ok, body, "application/json");
                            });
}

template <class Stream>
void HttpSession<Stream>::teacher(const Request& request) {
  const auto origin = request.find(http::field::origin);
  const bool originOk = origin == request.end() || origin->value() == context_.teacherOrigin;
  // Both conditions must hold: a loopback peer, and an Origin that is absent or the teacher's own.
  // Otherwise the path looks like one that does not exist.
  if (!fromLoopback_ || !originOk) return answer(request, http::status::not_found, "not found\n");
  answerTeacher(context_, request.method() == http::verb::post, targetOf(request),
                [self = this->shared_from_this(), request](TeacherAnswer reply) {
                  if (reply.file) return self->serveFile(request, reply.file);
                  self->answer(request, reply.status, std::move(reply.body), reply.type, reply.generation);
                });
}

template <class Stream>
void HttpSession<Stream>::pageFile(const Request& request) {
  serveFile(request, findPageFile(context_.pageDir, targetOf(request)));
}

template <class Stream>
void HttpSession<Stream>::serveFile(const Request& request, const std::optional<PageFile>& file) {
  http::file_body::value_type body;
  beast::error_code error;
  if (file) body.open(file->path.c_str(), beast::file_mode::scan, error);
  if (!file || error) return answer(request, http::status::not_found, "not found\n");
  // Read before the body is moved into the response, since the moved-from body no longer has the
  // file.
  const auto size = body.size();
  http::response<http::file_body> response{std::piecewise_construct, std::make_tuple(std::move(body)),
                                           std::make_tuple(http::status::ok, request.version())};
  response.set(http::field::content_type, file->mimeType);
  // The page may change between lessons: the browser asks again each time.
  response.set(http::field::cache_control, "no-cache");
  response.set("X-Content-Type-Options", "nosniff");
  response.content_length(size);
  response.keep_alive(request.keep_alive());
  if (request.method() == http::verb::head) {
    // Only the status and fields are copied, so a HEAD answer states the file's length without
    // sending it.
    http::response<http::empty_body> head{response.base()};
    return send(std::move(head));
  }
  send(std::move(response));
}

template <class Stream>
void HttpSession<Stream>::answer(const Request& request, http::status status, std::string body, const char* type,
                         const std::string& generation) {
  http::response<http::string_body> response{status, request.version()};
  response.set(http::field::content_type, type);
  if (!generation.empty()) response.set("X-Generation", generation);
  response.set(http::field::cache_control, "no-store");
  response.set("X-Content-Type-Options", "nosniff");
  response.keep_alive(request.keep_alive());
  response.body() = request.method() == http::verb::head ? std::string() : std::move(body);
  // Comes after the body is set, since it works out Content-Length from it.
  response.prepare_payload();
  send(std::move(response));
}

template <class Stream>
template <class Body>
void HttpSession<Stream>::send(http::response<Body>&& response) {
  // async_write keeps only a reference, so the response must outlive this call. response_ holds it
  // as shared_ptr<void>, which fits every body type, until the write completes.
  auto held = std::make_shared<http::response<Body>>(std::move(response));
  response_ = held;
  beast::get_lowest_layer(stream_).expires_after(kRequestDeadline);
  http::async_write(stream_, *held, [self = this->shared_from_this(), close = held->need_eof()](
                                        const beast::error_code& error, std::size_t) {
    self->response_.reset();
    if (error) return;
    // need_eof was true when the response does not keep the connection alive. Otherwise the next
    // read begins only now, so answers never overlap on the stream.
    if (close) return self->end();
    self->read();
  });
}

template <class Stream>
void HttpSession<Stream>::end() {
  // Chosen at compile time, so each stream type needs only the calls of its own branch.
  if constexpr (std::is_same_v<Stream, TlsStream>) {
    // TLS's own close first, within the deadline the write set.
    stream_.async_shutdown([self = this->shared_from_this()](const beast::error_code&) {});
  } else {
    // Only the sending side is shut: the peer can still read the whole answer and then sees the
    // end.
    beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
  }
}

// The member templates are defined in this .cpp, so other files can link only against the streams
// instantiated here.
template class HttpSession<PlainStream>;
template class HttpSession<TlsStream>;

}  // namespace live

#include "app/live/pupil_socket.h"

#include "app/live/protocol.h"

namespace live {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

// Messages of one pupil handed to the class and not answered yet, at most:
// a few appends in the writer's next group, with the clocks between them.
// Before a join is answered, one: tries of class codes wait one by one.
constexpr int kMostUnanswered = 8;

}  // namespace

template <class Stream>
PupilSocket<Stream>::PupilSocket(Stream&& stream, ServerContext& context, std::shared_ptr<char> slot)
    : socket_(std::move(stream)), context_(context), slot_(std::move(slot)) {
  beast::error_code ignored;
  peer_ = beast::get_lowest_layer(socket_).socket().remote_endpoint(ignored).address().to_string();
}

template <class Stream>
void PupilSocket<Stream>::accept(beast::http::request<beast::http::string_body> request) {
  // The WebSocket's own timeouts from here on: a handshake, and pings to a
  // silent peer, which is dropped when it does not answer.
  beast::get_lowest_layer(socket_).expires_never();
  websocket::stream_base::timeout timeout{};
  timeout.handshake_timeout = std::chrono::seconds(10);
  timeout.idle_timeout = std::chrono::seconds(30);
  timeout.keep_alive_pings = true;
  socket_.set_option(timeout);
  socket_.read_message_max(kLongestMessage);
  socket_.text(true);
  socket_.async_accept(request, [self = this->shared_from_this()](const beast::error_code& error) {
    if (error) return;
    self->context_.live.attach(self);
    self->readOn();
  });
}

template <class Stream>
void PupilSocket<Stream>::readOn() {
  if (reading_ || closing_ || unanswered_ >= (joined.empty() ? 1 : kMostUnanswered)) return;
  reading_ = true;
  read();
}

template <class Stream>
void PupilSocket<Stream>::read() {
  socket_.async_read(buffer_, [self = this->shared_from_this()](const beast::error_code& error, std::size_t) {
    self->onRead(error);
  });
}

template <class Stream>
void PupilSocket<Stream>::onRead(const beast::error_code& error) {
  reading_ = false;
  if (error) {
    // Gone, timed out, or too long a message: the class no longer counts it.
    joined.clear();
    return;
  }
  std::string text = beast::buffers_to_string(buffer_.data());
  buffer_.consume(buffer_.size());
  if (closing_) return;  // read ahead of an answer that closes the socket
  if (!socket_.got_text()) text.clear();  // a binary frame is no message
  ++unanswered_;
  context_.live.handlePupil(text, peer_, this->shared_from_this(), [self = this->shared_from_this()](PupilReply reply) {
    --self->unanswered_;
    for (std::string& message : reply.messages) self->push(std::move(message));
    if (reply.close) return self->closeAfterWrites();
    self->readOn();
  });
  readOn();
}

template <class Stream>
void PupilSocket<Stream>::push(std::string message) {
  if (closing_) return;
  outbox_.push_back(std::move(message));
  if (!writing_) writeNext();
}

template <class Stream>
void PupilSocket<Stream>::writeNext() {
  if (outbox_.empty()) {
    writing_ = false;
    if (closing_) {
      joined.clear();
      socket_.async_close(websocket::close_code::policy_error, [self = this->shared_from_this()](beast::error_code) {});
    }
    return;
  }
  writing_ = true;
  socket_.async_write(boost::asio::buffer(outbox_.front()),
                      [self = this->shared_from_this()](const beast::error_code& error, std::size_t) {
                        if (error) {
                          self->joined.clear();
                          self->outbox_.clear();
                          self->writing_ = false;
                          return;
                        }
                        self->outbox_.pop_front();
                        self->writeNext();
                      });
}

template <class Stream>
void PupilSocket<Stream>::closeAfterWrites() {
  closing_ = true;
  if (!writing_) writeNext();
}

template class PupilSocket<PlainStream>;
template class PupilSocket<TlsStream>;

}  // namespace live

#pragma once
// A pupil's WebSocket at /live/pupil: reads one message at a time and hands
// it to the class, reading on while a few are still unanswered once it has
// joined (an append waits for its commit, and the lines and the clock
// behind it should not), and no more, so a pupil cannot pile up work; what
// the class pushes (pause, resume, end) goes out in order with the answers.
// The same over plain TCP (ws://) and over TLS (wss://).
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>
#include <string>

#include "app/live/live_streams.h"
#include "app/live/server_context.h"

namespace live {

template <class Stream>  // PlainStream or TlsStream
class PupilSocket : public PupilLink, public std::enable_shared_from_this<PupilSocket<Stream>> {
 public:
  PupilSocket(Stream&& stream, ServerContext& context, std::shared_ptr<char> slot);
  // Takes the upgrade request the HTTP connection read.
  void accept(boost::beast::http::request<boost::beast::http::string_body> request);
  void push(std::string message) override;

 private:
  void read();
  // Reads the next message unless one is being read, too many wait for
  // their answer, or the socket closes.
  void readOn();
  void onRead(const boost::beast::error_code& error);
  void writeNext();
  void closeAfterWrites();

  boost::beast::websocket::stream<Stream> socket_;
  ServerContext& context_;
  std::shared_ptr<char> slot_;
  std::string peer_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  bool writing_ = false;
  bool closing_ = false;
  bool reading_ = false;
  int unanswered_ = 0;
};

}  // namespace live

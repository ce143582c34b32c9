#pragma once
// A pupil's link to the class server over a WebSocket, on TLS for an https
// address (the server's certificate verified by the context given): joins the class,
// sends the session's recording as it grows, each chunk of whole lines at its
// byte offset, and keeps what the server has acknowledged (stored). After any
// break it joins again with backoff, with its token, and sends from what the
// server says it has. Everything runs on the link's own event loop, which
// runs only inside runUntil(), so the lesson and the link share one thread.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/live_pupil/class_address.h"

namespace boost::asio::ssl {
class context;
}

namespace app {

// Who joins: the pupil's name, this session's own id, and this program.
struct PupilJoin {
  std::string pupil;
  std::string session;
  std::string fingerprint;
  std::string version;
};

class LiveLink {
 public:
  using Clock = std::chrono::steady_clock;

  // `tls` verifies the server of an https address; it outlives the link.
  LiveLink(ClassAddress address, PupilJoin join, boost::asio::ssl::context* tls = nullptr);
  ~LiveLink();

  // Starts joining; the loop does it.
  void start();
  // Runs the loop until `until`: the link's waits are the lesson's waits.
  void runUntil(Clock::time_point until);
  // More of the recording, in whole lines.
  void append(std::string_view lines);
  // Where the lesson is, in ms: told to the server now and then.
  void noteClock(double lessonMs);

  std::size_t recorded() const;
  std::size_t acknowledged() const;
  // The teacher paused the class (until resume, or a break of the link).
  bool paused() const;
  // The teacher ended the class.
  bool endedByTeacher() const;
  // Why the server refused this pupil ("code", "closed", ...); "" if it did not.
  const std::string& refusal() const;
  // Why the server's certificate was not trusted (OpenSSL's words); "" if it was.
  const std::string& untrustedServer() const;
  // Refused or not trusted: the link tries no more.
  bool givenUp() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace app

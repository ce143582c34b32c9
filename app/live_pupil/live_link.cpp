/*
 * Drives the link as a chain of asynchronous steps: resolve, connect, TLS if needed, WebSocket
 * handshake, join, then a read loop beside a write queue. The recording stays in memory, and two
 * offsets into it say what the server has stored and what has been sent, so a new connection can
 * continue from the server's word. Failures lead to breakOff(), which drops the connection and
 * either schedules another or leaves the link at rest. Handlers run on the thread that calls
 * runUntil(), so the state needs no lock.
 */
#include "app/live_pupil/live_link.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "app/live/json_message.h"
#include "app/live/protocol.h"
#include "app/live_pupil/join_tls.h"
#include "app/live_pupil/link_connection.h"

namespace app {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

namespace {

constexpr auto kClockEvery = 250ms;
// Backoff after a break: from the first delay, doubled per failure up to the
// last, each drawn between half and all of it so a class does not come back
// all at once.
constexpr auto kFirstRetry = 100ms;
constexpr auto kLastRetry = 2000ms;
constexpr auto kConnectTimeout = 5s;

using Fields = std::vector<std::pair<std::string_view, std::string>>;

// A message: its type, then fields whose values are JSON already.
std::string message(std::string_view type, const Fields& fields) {
  // Values go in as they are, so callers must pass strings through jsonString() and numbers
  // through jsonNumber() first.
  std::string json = "{\"t\":" + live::jsonString(type);
  for (const auto& [name, value] : fields) json += ',' + live::jsonString(name) + ':' + value;
  return json + '}';
}

// In JSON's form whatever the locale.
std::string jsonNumber(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : "0";
}

}  // namespace

struct LiveLink::Impl {
  Impl(ClassAddress address, PupilJoin join, ssl::context* tls)
      : address(std::move(address)), join(std::move(join)), tls(tls) {}

  // Declared first, so destroyed after the guard, resolver, timer and connection that are built on
  // it.
  net::io_context io;
  // Without this guard the loop would return at once when nothing is pending, and runUntil() would
  // no longer last until its time.
  net::executor_work_guard<net::io_context::executor_type> work = net::make_work_guard(io);
  tcp::resolver resolver{io};
  net::steady_timer retry{io};
  std::shared_ptr<Connection> connection;
  ClassAddress address;
  PupilJoin join;
  ssl::context* tls;
  std::minstd_rand random{std::random_device{}()};

  // The whole recording from its start, not trimmed after an ack, so that the server can ask again
  // from a lower offset.
  std::string bytes;
  // With whole lines in `bytes`, acked <= sentTo <= bytes.size() holds; sendPending() subtracts
  // these unsigned values and relies on it.
  std::size_t acked = 0;
  std::size_t sentTo = 0;
  std::string token;
  bool joined = false;
  int failures = 0;
  bool paused = false;
  bool ended = false;
  std::string refusal;
  std::string untrusted;
  double lessonMs = 0;
  Clock::time_point clockSentAt;

  void connect();
  void secure(const std::shared_ptr<Connection>& c);
  void handshake(const std::shared_ptr<Connection>& c);
  void onOpen(const std::shared_ptr<Connection>& c);
  void read(const std::shared_ptr<Connection>& c);
  void onMessage(const live::JsonMessage& message);
  void send(std::string json);
  void write(const std::shared_ptr<Connection>& c);
  void sendPending();
  void sendClock();
  void breakOff(const std::shared_ptr<Connection>& c, bool retry);
  bool givenUp() const { return !refusal.empty() || !untrusted.empty(); }
};

void LiveLink::Impl::connect() {
  // Each attempt has its own Connection, held by its handlers, so a late handler of an old one
  // finds that one broken and leaves the new one alone.
  auto c = std::make_shared<Connection>(io, address.tls ? tls : nullptr);
  connection = c;
  resolver.async_resolve(address.host, address.port, [this, c](beast::error_code ec, tcp::resolver::results_type found) {
    if (ec || c->broken) return breakOff(c, true);
    c->tcp().expires_after(kConnectTimeout);
    c->tcp().async_connect(found, [this, c](beast::error_code ec, const tcp::endpoint&) {
      if (ec || c->broken) return breakOff(c, true);
      if (std::holds_alternative<TlsSocket>(c->ws)) return secure(c);
      // The WebSocket sets its own timeouts in handshake(); the TCP deadline left running would
      // cut a working connection.
      c->tcp().expires_never();
      handshake(c);
    });
  });
}

// TLS first, within the connection's deadline; a certificate that is not
// trusted ends the link, since trying again cannot make it trusted.
void LiveLink::Impl::secure(const std::shared_ptr<Connection>& c) {
  auto& stream = std::get<TlsSocket>(c->ws).next_layer();
  expectServer(stream.native_handle(), address.host);
  stream.async_handshake(ssl::stream_base::client, [this, c, &stream](beast::error_code ec) {
    if (c->broken) return;
    if (ec) {
      // An empty reason means the handshake failed for something other than the certificate, and
      // that is tried again.
      untrusted = certificateRefusal(stream.native_handle());
      return breakOff(c, untrusted.empty());
    }
    c->tcp().expires_never();
    handshake(c);
  });
}

void LiveLink::Impl::handshake(const std::shared_ptr<Connection>& c) {
  c->with([&](auto& ws) {
    // Pings keep a dead server from holding the link open unnoticed.
    websocket::stream_base::timeout timeout{kConnectTimeout, 10s, true};
    ws.set_option(timeout);
    ws.async_handshake(address.host + ':' + address.port, std::string(live::kPupilPath),
                       [this, c](beast::error_code ec) {
                         if (ec || c->broken) return breakOff(c, true);
                         onOpen(c);
                       });
  });
}

void LiveLink::Impl::onOpen(const std::shared_ptr<Connection>& c) {
  c->with([](auto& ws) { ws.text(true); });
  Fields fields{{"code", live::jsonString(address.code)},
                {"pupil", live::jsonString(join.pupil)},
                {"session", live::jsonString(join.session)},
                {"fingerprint", live::jsonString(join.fingerprint)},
                {"version", live::jsonString(join.version)}};
  if (!token.empty()) fields.emplace_back("token", live::jsonString(token));
  // The join goes out first: `joined` is still false, which holds back recording and clock until
  // the server answers.
  send(message("join", fields));
  read(c);
}

void LiveLink::Impl::read(const std::shared_ptr<Connection>& c) {
  auto received = [this, c](beast::error_code ec, std::size_t) {
    if (ec || c->broken) return breakOff(c, true);
    const std::string text = beast::buffers_to_string(c->in.data());
    c->in.consume(c->in.size());
    // A message this client cannot read says nothing it can act on.
    if (const std::optional<live::JsonMessage> message = live::parseJsonMessage(text)) onMessage(*message);
    // onMessage() may have given up this connection, and then reading must not go on.
    if (c == connection) read(c);
  };
  c->with([&](auto& ws) { ws.async_read(c->in, received); });
}

void LiveLink::Impl::onMessage(const live::JsonMessage& message) {
  const std::string t = message.text("t");
  // What the server says it has is its word (it stores before it says so),
  // kept within what was recorded.
  const double said = message.number(t == "joined" ? "acked" : "offset").value_or(0);
  // Brings the offset into the recording: with 500 bytes recorded, 800 becomes 500, and -3 or a
  // missing number becomes 0.
  const std::size_t offset = said > 0 ? std::min(std::size_t(said), bytes.size()) : 0;
  if (t == "joined") {
    if (const std::string given = message.text("token"); !given.empty()) token = given;
    joined = true;
    failures = 0;
    paused = false;
    // Taken even when lower than before: what was under way when the old connection broke is sent
    // again.
    acked = sentTo = offset;
    sendPending();
  } else if (t == "ack") {
    // An ack moves forward only, so a late, lower one changes nothing. Raising sentTo with it
    // keeps sentTo - acked from wrapping below zero.
    acked = std::max(acked, offset);
    sentTo = std::max(sentTo, acked);
    sendPending();
  } else if (t == "resend") {
    acked = sentTo = offset;
    sendPending();
  } else if (t == "refused") {
    // The "?" keeps refusal non-empty, as givenUp() tests just that.
    refusal = message.text("reason").empty() ? "?" : message.text("reason");
    breakOff(connection, false);
  } else if (t == "pause") {
    paused = true;
  } else if (t == "resume") {
    paused = false;
  } else if (t == "end") {
    ended = true;
  }
}

void LiveLink::Impl::send(std::string json) {
  if (!connection) return;
  connection->outbox.push_back(std::move(json));
  // A WebSocket stream allows one write at a time; while one runs, its handler takes the next
  // message from the outbox. Adding to the back of a deque leaves the front, which is being
  // written, in place.
  if (!connection->writing) write(connection);
}

void LiveLink::Impl::write(const std::shared_ptr<Connection>& c) {
  if (c->outbox.empty() || c->broken) {
    c->writing = false;
    return;
  }
  c->writing = true;
  c->with([&](auto& ws) {
    ws.async_write(net::buffer(c->outbox.front()), [this, c](beast::error_code ec, std::size_t) {
      if (ec || c->broken) return breakOff(c, true);
      c->outbox.pop_front();
      write(c);
    });
  });
}

// Chunks of whole lines from where the server is, up to the window.
void LiveLink::Impl::sendPending() {
  if (!joined) return;
  // The window is checked before a chunk is cut, so the last chunk may reach past it.
  while (sentTo < bytes.size() && sentTo - acked < live::kClientWindow) {
    std::size_t end = bytes.size();
    if (end - sentTo > live::kClientChunk) {
      // If the limit were 100 and sentTo 0, newlines at 40 and 90 would give end 91. With the
      // first newline at 130, no line fits and the whole line goes, with end 131. That search
      // needs a newline ahead, which append()'s whole lines provide.
      const std::size_t lastLine = bytes.rfind('\n', sentTo + live::kClientChunk - 1);
      end = lastLine != std::string::npos && lastLine >= sentTo ? lastLine + 1 : bytes.find('\n', sentTo) + 1;
    }
    send(message("append", {{"session", live::jsonString(join.session)},
                            {"token", live::jsonString(token)},
                            {"offset", jsonNumber(double(sentTo))},
                            {"bytes", live::jsonString(std::string_view(bytes).substr(sentTo, end - sentTo))}}));
    sentTo = end;
  }
}

void LiveLink::Impl::sendClock() {
  if (!joined || Clock::now() - clockSentAt < kClockEvery) return;
  clockSentAt = Clock::now();
  send(message("clock", {{"session", live::jsonString(join.session)},
                         {"token", live::jsonString(token)},
                         {"ms", jsonNumber(lessonMs)}}));
}

// The connection is given up; unless the server refused, another follows
// after the backoff.
void LiveLink::Impl::breakOff(const std::shared_ptr<Connection>& c, bool again) {
  // Several handlers of one connection can fail after a break; the first to come here counts, so a
  // single retry is scheduled.
  if (!c || c->broken) return;
  c->broken = true;
  beast::error_code ignored;
  c->tcp().socket().close(ignored);
  if (c != connection) return;
  connection.reset();
  joined = false;
  paused = false;
  if (!again || givenUp()) return;
  // The longest wait goes 100, 200, 400, 800, 1600 ms and then 2000, as 3200 is cut; the first
  // retry is thus drawn from 50 to 100 ms. The limit of 5 keeps the shift small however many
  // failures there are.
  const auto longest = std::min<Clock::duration>(kLastRetry, kFirstRetry * (1 << std::min(failures, 5)));
  ++failures;
  const auto wait = std::uniform_int_distribution<Clock::rep>(longest.count() / 2, longest.count())(random);
  retry.expires_after(Clock::duration(wait));
  retry.async_wait([this](beast::error_code ec) {
    if (!ec) connect();
  });
}

LiveLink::LiveLink(ClassAddress address, PupilJoin join, ssl::context* tls)
    : impl_(std::make_unique<Impl>(std::move(address), std::move(join), tls)) {}

// Handlers still queued hold their connections; the loop goes with them.
LiveLink::~LiveLink() {
  if (impl_->connection) impl_->breakOff(impl_->connection, false);
}

void LiveLink::start() { impl_->connect(); }

void LiveLink::runUntil(Clock::time_point until) {
  impl_->io.run_until(until);
  // When `until` has already passed, run_until() runs nothing; poll() still gives ready handlers
  // their turn, so a late lesson does not starve the link.
  impl_->io.poll();
}

void LiveLink::append(std::string_view lines) {
  // Before the join is answered the lines are just kept; the "joined" message starts sending them.
  impl_->bytes += lines;
  impl_->sendPending();
}

void LiveLink::noteClock(double lessonMs) {
  impl_->lessonMs = lessonMs;
  impl_->sendClock();
}

std::size_t LiveLink::recorded() const { return impl_->bytes.size(); }
// Can go down, since a join or a resend takes the server's offset as it is.
std::size_t LiveLink::acknowledged() const { return impl_->acked; }
bool LiveLink::paused() const { return impl_->paused; }
// Stays true once set, while paused() is cleared by a break or a new join.
bool LiveLink::endedByTeacher() const { return impl_->ended; }
const std::string& LiveLink::refusal() const { return impl_->refusal; }
const std::string& LiveLink::untrustedServer() const { return impl_->untrusted; }
bool LiveLink::givenUp() const { return impl_->givenUp(); }

}  // namespace app

/*
 * Runs the class: answers the pupils' messages, carries out the teacher's actions and has the
 * report written at the end. A message is checked first, then its work goes to the StoreWriter,
 * and the answer waits for the commit, whose outcome is posted back to io_. The maps and settings
 * here have no lock: the completions that change them are run through io_, and new callers must
 * keep to that too. The view is fed at once, ahead of the store. Sockets and POST pupils share
 * these paths; a null link means POST.
 */
#include "app/live/live_class.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cmath>

#include "app/live/class_keys.h"
#include "app/live/protocol.h"
#include "app/run/replay_fingerprint.h"
#include "session/script.h"

namespace live {
namespace {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

// A POST pupil counts as connected this long after its last message.
constexpr auto kPostConnected = std::chrono::seconds(10);
// A wrong code is answered this much later for every wrong one before it
// from the same address, up to the most.
constexpr auto kWrongCodeDelay = std::chrono::seconds(1);
// The third wrong code is answered after 3 seconds, and the tenth and all later ones after 10.
constexpr int kMostWrongCodeDelays = 10;
// At the end, the pupils' last lines (their close) are waited for this long,
// looked for this often.
constexpr auto kLastLinesWait = std::chrono::seconds(5);
constexpr auto kLastLinesPoll = std::chrono::milliseconds(100);

// The type goes in unescaped, so it must be a plain word without quotes or backslashes.
std::string message(const std::string& type) { return "{\"t\":\"" + type + "\"}"; }

std::string refused(const std::string& reason) { return "{\"t\":\"refused\",\"reason\":\"" + reason + "\"}"; }

// A session refused for its own sake is named: a client sending several may
// go on with the others.
std::string refusedSession(const std::string& reason, const std::string& session) {
  // The session is text from the pupil, so it is escaped; the reason is not.
  return "{\"t\":\"refused\",\"reason\":\"" + reason + "\",\"session\":" + jsonString(session) + "}";
}

// For type ack, session s1 and offset 120 this gives {"t":"ack","session":"s1","offset":120}.
std::string atOffset(const std::string& type, const std::string& session, long long offset) {
  return "{\"t\":\"" + type + "\",\"session\":" + jsonString(session) + ",\"offset\":" + std::to_string(offset) +
         "}";
}

// A field a pupil names itself by: there, and of a sensible length.
bool goodField(const std::string& value) { return !value.empty() && value.size() <= kLongestField; }

}  // namespace

// Rebuilds the view from the stored sessions, so that a restarted class shows them. Each session
// is admitted before its feed is asked for, since the feed is used without a null check; its bytes
// go in as one piece from offset 0.
LiveClass::LiveClass(asio::io_context& io, StoreWriter& writer, ClassSettings settings,
                     std::vector<StoredSession> stored, const std::string& dataDir)
    : io_(io), writer_(writer), settings_(std::move(settings)), view_(io), report_(dataDir) {
  for (const StoredSession& session : stored) {
    view_.admit(session.session, session.token, session.pupil);
    view_.feed(session.session, session.token)->append(0, session.bytes);
  }
}

std::string LiveClass::stateMessage() const { return message(settings_.state); }

// The work is handed to the writer, and `then` is posted to io_ wherever the writer calls back
// from. Both lambdas rely on this object, which must outlive any work still queued.
void LiveClass::store(StoreWriter::Work work, std::function<void(bool)> then) {
  writer_.submit(std::move(work), [this, then = std::move(then)](bool committed) {
    asio::post(io_, [then, committed] { then(committed); });
  });
}

// Links are held weakly, so the list keeps no socket alive; the expired ones are swept out
// whenever a new one comes.
void LiveClass::attach(const std::shared_ptr<PupilLink>& link) {
  std::erase_if(links_, [](const std::weak_ptr<PupilLink>& l) { return l.expired(); });
  links_.push_back(link);
}

void LiveClass::handlePupil(const std::string& text, const std::string& peer, const std::shared_ptr<PupilLink>& link,
                            std::function<void(PupilReply)> answer) {
  const std::optional<JsonMessage> parsed = parseJsonMessage(text);
  // Text that does not parse gets an empty type, and so ends at the refusal below, which also
  // closes the connection.
  const std::string type = parsed ? parsed->text("t") : "";
  if (type == "join") return join(*parsed, peer, link, std::move(answer));
  if (type == "append") return append(*parsed, link, std::move(answer));
  if (type == "clock") {
    clock(*parsed, link);
    return answer({});
  }
  answer({{refused("bad")}, true});
}

// Not stored: it tells the live replay how far it may run.
void LiveClass::clock(const JsonMessage& m, const std::shared_ptr<PupilLink>& link) {
  const std::string session = m.text("session");
  // Only a session that has joined by POST has an entry, so messages naming unknown sessions do
  // not make the map grow.
  if (!link && lastPost_.count(session)) lastPost_[session] = Clock::now();
  const std::optional<double> ms = m.number("ms");
  LiveFeed* feed = view_.feed(session, m.text("token"));
  if (!feed || !ms || !(*ms >= 0)) return;
  // Capped before the conversion, so a huge number cannot overflow the integer. Milliseconds
  // become microseconds: 1500 gives 1500000.
  feed->noteClock(runtime::Micros(std::llround(std::min(*ms, double(session::kLatestScriptMs)) * 1000)));
}

void LiveClass::join(const JsonMessage& m, const std::string& peer, const std::shared_ptr<PupilLink>& link,
                     std::function<void(PupilReply)> answer) {
  // The checks go from the class code to the fields to the fingerprint, and only a request that
  // passes them all reaches the store.
  if (m.text("code") != settings_.code) {
    // Slowed down, so that trying codes takes long.
    const int wrong = std::min(++wrongCodes_[peer], kMostWrongCodeDelays);
    // The timer's own handler holds it, which keeps it alive until it fires. Only this answer
    // waits; other messages go on meanwhile.
    auto timer = std::make_shared<asio::steady_timer>(io_, kWrongCodeDelay * wrong);
    timer->async_wait([timer, answer](const boost::system::error_code&) { answer({{refused("code")}, false}); });
    return;
  }
  // A right code clears the address's count, so its next mistake waits 1 second again.
  wrongCodes_.erase(peer);
  JoinRequest request{m.text("session"), m.text("pupil"), m.text("version"), m.text("fingerprint"), m.text("token")};
  if (!goodField(request.session) || !goodField(request.pupil) || request.version.size() > kLongestField ||
      request.token.size() > kLongestField)
    return answer({{refused("bad")}, true});
  if (request.fingerprint != app::replayFingerprint()) return answer({{refusedSession("version", request.session)}, false});
  // Shared by the store's work, which fills it in, and the completion, which reads it after this
  // method has returned.
  auto outcome = std::make_shared<JoinOutcome>();
  // Only a proposal to the store: the view and the reply use outcome->token.
  const std::string token = newSecret();
  store([request, token, outcome](ClassStore& s) { *outcome = s.join(request, token, std::time(nullptr)); },
        [this, request, outcome, link, answer](bool committed) {
          // Without a commit nothing is claimed: the reply has no message and asks for the
          // connection to close.
          if (!committed) return answer({{}, true});
          if (!outcome->refused.empty()) return answer({{refusedSession(outcome->refused, request.session)}, false});
          view_.admit(request.session, outcome->token, request.pupil);
          // The two ways of being present, as connected looks for them: a socket lists its
          // sessions, a POST pupil has the time of its last message.
          if (link) link->joined.insert(request.session);
          else lastPost_[request.session] = Clock::now();
          PupilReply reply;
          reply.messages.push_back("{\"t\":\"joined\",\"session\":" + jsonString(request.session) +
                                   ",\"token\":" + jsonString(outcome->token) +
                                   ",\"acked\":" + std::to_string(outcome->acked) + "}");
          // Told only when it differs from "resume". A POST pupil gets no message here, as its
          // reply carries the state anyway.
          if (link && settings_.state != "resume") reply.messages.push_back(stateMessage());
          answer(std::move(reply));
        });
}

void LiveClass::append(const JsonMessage& m, const std::shared_ptr<PupilLink>& link,
                       std::function<void(PupilReply)> answer) {
  const std::string session = m.text("session"), token = m.text("token"), bytes = m.text("bytes");
  const std::optional<double> offset = m.number("offset");
  // The number arrives as a double, so 2.5 is refused, and so is anything above 1e15, below which
  // a double holds every whole number exactly and the cast to long long loses nothing.
  if (!offset || *offset < 0 || *offset != std::floor(*offset) || *offset > 1e15 || !goodField(session))
    return answer({{refused("bad")}, true});
  if (!link && lastPost_.count(session)) lastPost_[session] = Clock::now();
  const long long at = static_cast<long long>(*offset);
  // The replay is for the teacher's eyes: it takes the chunk now, by the
  // store's own rules, so the teacher's view need not wait for the commit
  // (the acknowledgement does). Should the commit fail, the pupil sends the
  // same bytes again, which the feed has.
  if (LiveFeed* feed = view_.feed(session, token); feed && bytes.size() <= kLongestChunk) feed->append(at, bytes);
  auto outcome = std::make_shared<AppendOutcome>();
  store([session, token, at, bytes, outcome](ClassStore& s) { *outcome = s.append(session, token, at, bytes); },
        [this, session, at, bytes, outcome, answer](bool committed) {
          // No acknowledgement without a commit: the reply is empty and closes the connection.
          if (!committed) return answer({{}, true});
          switch (outcome->kind) {
            case AppendOutcome::Kind::kRefused:
              return answer({{refusedSession("token", session)}, true});
            case AppendOutcome::Kind::kAck:
              // An accepted chunk wipes the memory of an earlier refused one, so the count of two
              // starts afresh.
              refusedChunk_.erase(session);
              return answer({{atOffset("ack", session, outcome->offset)}, false});
            case AppendOutcome::Kind::kResend:
              break;
          }
          // The same refused chunk twice: the client will not mend it.
          const std::string chunk = std::to_string(at) + ' ' + bytes;
          // The first bad chunk is remembered and answered with resend; the same offset and bytes
          // again get "limit" and a close. A session with nothing remembered compares as empty,
          // which no chunk equals, since each begins with its offset.
          if (outcome->badChunk && refusedChunk_[session] == chunk) return answer({{refusedSession("limit", session)}, true});
          if (outcome->badChunk) refusedChunk_[session] = chunk;
          answer({{atOffset("resend", session, outcome->offset)}, false});
        });
}

// A live socket that joined the session is enough; failing that, a POST message within the last 10
// seconds.
bool LiveClass::connected(const std::string& session) {
  for (const std::weak_ptr<PupilLink>& weak : links_)
    if (const auto link = weak.lock(); link && link->joined.count(session)) return true;
  const auto post = lastPost_.find(session);
  return post != lastPost_.end() && Clock::now() - post->second < kPostConnected;
}

std::string LiveClass::pupilsJson() {
  const auto connectedNow = [this](const std::string& session) { return connected(session); };
  return std::string("{\"joining\":") + (settings_.joiningOpen ? "true" : "false") +
         ",\"state\":" + jsonString(settings_.state) + ",\"code\":" + jsonString(settings_.code) +
         ",\"pupilsUrl\":" + jsonString(pupilsUrl_) + ",\"serial\":" + std::to_string(view_.serial()) +
         ",\"pupils\":" + view_.pupilsJson(connectedNow) + "}";
}

// Ending also closes joining, before the settings are saved, so both changes are stored together.
void LiveClass::setState(const std::string& state) {
  settings_.state = state;
  if (state == "end") settings_.joiningOpen = false;
  broadcast(stateMessage());
  saveSettings();
}

// False means an unknown action, with nothing changed. "end" is not taken here: it goes through
// endClass, which also has the report written.
bool LiveClass::teacherAction(const std::string& action) {
  if (action == "pause" || action == "resume") {
    setState(action);
  } else if (action == "close-joining") {
    settings_.joiningOpen = false;
    saveSettings();
  } else {
    return false;
  }
  return true;
}

void LiveClass::endClass(std::function<void(std::string)> done) {
  setState("end");
  // The deadline is fixed once and passed along, so the repeated looks do not extend it.
  reportWhenClosed(Clock::now() + kLastLinesWait, std::move(done));
}

void LiveClass::reportWhenClosed(Clock::time_point deadline, std::function<void(std::string)> done) {
  const bool closed = view_.allClosed([this](const std::string& session) { return connected(session); });
  // Goes on as soon as the view calls every session closed, or after 5 seconds regardless; until
  // then it looks again every 100 ms.
  if (!closed && Clock::now() < deadline) {
    auto timer = std::make_shared<asio::steady_timer>(io_, kLastLinesPoll);
    timer->async_wait([this, timer, deadline, done](const boost::system::error_code&) {
      reportWhenClosed(deadline, done);
    });
    return;
  }
  // Every acknowledged line is committed before the report reads the store.
  store([](ClassStore&) {}, [this, done](bool) {
    // The report's callback is posted to io_, so `done` runs there like the other completions.
    report_.write([this, done](std::string stamp) { asio::post(io_, [done, stamp] { done(stamp); }); });
  });
}

void LiveClass::saveSettings() {
  // The settings are copied into the work, so a later change does not alter a save still queued.
  store([settings = settings_](ClassStore& s) { s.saveSettings(settings); }, [](bool) {});
}

void LiveClass::broadcast(const std::string& text) {
  std::erase_if(links_, [](const std::weak_ptr<PupilLink>& l) { return l.expired(); });
  // Sockets on which no session has joined yet are passed over; join tells them the state when
  // they do.
  for (const std::weak_ptr<PupilLink>& weak : links_)
    if (const auto link = weak.lock(); link && !link->joined.empty()) link->push(text);
}

}  // namespace live

#include "app/live/live_class.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cmath>

#include "app/live/class_keys.h"
#include "app/live/protocol.h"
#include "app/replay_fingerprint.h"

namespace live {
namespace {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

// A POST pupil counts as connected this long after its last message.
constexpr auto kPostConnected = std::chrono::seconds(10);
// A wrong code is answered this much later for every wrong one before it
// from the same address, up to the most.
constexpr auto kWrongCodeDelay = std::chrono::seconds(1);
constexpr int kMostWrongCodeDelays = 10;

std::string message(const std::string& type) { return "{\"t\":\"" + type + "\"}"; }

std::string refused(const std::string& reason) { return "{\"t\":\"refused\",\"reason\":\"" + reason + "\"}"; }

std::string atOffset(const std::string& type, const std::string& session, long long offset) {
  return "{\"t\":\"" + type + "\",\"session\":" + jsonString(session) + ",\"offset\":" + std::to_string(offset) +
         "}";
}

// A field a pupil names itself by: there, and of a sensible length.
bool goodField(const std::string& value) { return !value.empty() && value.size() <= kLongestField; }

}  // namespace

LiveClass::LiveClass(asio::io_context& io, StoreWriter& writer, ClassSettings settings)
    : io_(io), writer_(writer), settings_(std::move(settings)) {}

std::string LiveClass::stateMessage() const { return message(settings_.state); }

void LiveClass::store(StoreWriter::Work work, std::function<void(bool)> then) {
  writer_.submit(std::move(work), [this, then = std::move(then)](bool committed) {
    asio::post(io_, [then, committed] { then(committed); });
  });
}

void LiveClass::attach(const std::shared_ptr<PupilLink>& link) {
  std::erase_if(links_, [](const std::weak_ptr<PupilLink>& l) { return l.expired(); });
  links_.push_back(link);
}

void LiveClass::handlePupil(const std::string& text, const std::string& peer, const std::shared_ptr<PupilLink>& link,
                            std::function<void(PupilReply)> answer) {
  const std::optional<JsonMessage> parsed = parseJsonMessage(text);
  const std::string type = parsed ? parsed->text("t") : "";
  if (type == "join") return join(*parsed, peer, link, std::move(answer));
  if (type == "append") return append(*parsed, link, std::move(answer));
  if (type == "clock") {
    // Not stored: only who is there, until the live replay needs the time.
    const std::string session = parsed->text("session");
    if (!link && lastPost_.count(session)) lastPost_[session] = Clock::now();
    return answer({});
  }
  answer({{refused("bad")}, true});
}

void LiveClass::join(const JsonMessage& m, const std::string& peer, const std::shared_ptr<PupilLink>& link,
                     std::function<void(PupilReply)> answer) {
  if (m.text("code") != settings_.code) {
    // Slowed down, so that trying codes takes long.
    const int wrong = std::min(++wrongCodes_[peer], kMostWrongCodeDelays);
    auto timer = std::make_shared<asio::steady_timer>(io_, kWrongCodeDelay * wrong);
    timer->async_wait([timer, answer](const boost::system::error_code&) { answer({{refused("code")}, false}); });
    return;
  }
  wrongCodes_.erase(peer);
  JoinRequest request{m.text("session"), m.text("pupil"), m.text("version"), m.text("fingerprint"), m.text("token")};
  if (!goodField(request.session) || !goodField(request.pupil) || request.version.size() > kLongestField ||
      request.token.size() > kLongestField)
    return answer({{refused("bad")}, true});
  if (request.fingerprint != app::replayFingerprint()) return answer({{refused("version")}, false});
  auto outcome = std::make_shared<JoinOutcome>();
  const std::string token = newSecret();
  store([request, token, outcome](ClassStore& s) { *outcome = s.join(request, token, std::time(nullptr)); },
        [this, request, outcome, link, answer](bool committed) {
          if (!committed) return answer({{}, true});
          if (!outcome->refused.empty()) return answer({{refused(outcome->refused)}, false});
          if (link) link->joined.insert(request.session);
          else lastPost_[request.session] = Clock::now();
          PupilReply reply;
          reply.messages.push_back("{\"t\":\"joined\",\"session\":" + jsonString(request.session) +
                                   ",\"token\":" + jsonString(outcome->token) +
                                   ",\"acked\":" + std::to_string(outcome->acked) + "}");
          if (link && settings_.state != "resume") reply.messages.push_back(stateMessage());
          answer(std::move(reply));
        });
}

void LiveClass::append(const JsonMessage& m, const std::shared_ptr<PupilLink>& link,
                       std::function<void(PupilReply)> answer) {
  const std::string session = m.text("session"), token = m.text("token"), bytes = m.text("bytes");
  const std::optional<double> offset = m.number("offset");
  if (!offset || *offset < 0 || *offset != std::floor(*offset) || *offset > 1e15 || !goodField(session))
    return answer({{refused("bad")}, true});
  if (!link && lastPost_.count(session)) lastPost_[session] = Clock::now();
  const long long at = static_cast<long long>(*offset);
  auto outcome = std::make_shared<AppendOutcome>();
  store([session, token, at, bytes, outcome](ClassStore& s) { *outcome = s.append(session, token, at, bytes); },
        [this, session, at, bytes, outcome, answer](bool committed) {
          if (!committed) return answer({{}, true});
          switch (outcome->kind) {
            case AppendOutcome::Kind::kRefused:
              return answer({{refused("token")}, true});
            case AppendOutcome::Kind::kAck:
              refusedChunk_.erase(session);
              return answer({{atOffset("ack", session, outcome->offset)}, false});
            case AppendOutcome::Kind::kResend:
              break;
          }
          // The same refused chunk twice: the client will not mend it.
          const std::string chunk = std::to_string(at) + ' ' + bytes;
          if (outcome->badChunk && refusedChunk_[session] == chunk) return answer({{refused("limit")}, true});
          if (outcome->badChunk) refusedChunk_[session] = chunk;
          answer({{atOffset("resend", session, outcome->offset)}, false});
        });
}

bool LiveClass::connected(const std::string& session) {
  for (const std::weak_ptr<PupilLink>& weak : links_)
    if (const auto link = weak.lock(); link && link->joined.count(session)) return true;
  const auto post = lastPost_.find(session);
  return post != lastPost_.end() && Clock::now() - post->second < kPostConnected;
}

void LiveClass::listPupils(std::function<void(std::string)> answer) {
  auto rows = std::make_shared<std::vector<PupilRow>>();
  store([rows](ClassStore& s) { *rows = s.pupils(); },
        [this, rows, answer](bool) {
          std::string json = "[";
          for (const PupilRow& row : *rows) {
            if (json.size() > 1) json += ',';
            json += "{\"name\":" + jsonString(row.name) + ",\"connected\":" +
                    (connected(row.session) ? "true" : "false") + ",\"lines\":" + std::to_string(row.lines) +
                    ",\"bytes\":" + std::to_string(row.bytes) + "}";
          }
          answer(json + "]");
        });
}

bool LiveClass::teacherAction(const std::string& action) {
  if (action == "pause" || action == "resume" || action == "end") {
    settings_.state = action;
    if (action == "end") settings_.joiningOpen = false;
    broadcast(stateMessage());
  } else if (action == "close-joining") {
    settings_.joiningOpen = false;
  } else {
    return false;
  }
  saveSettings();
  return true;
}

void LiveClass::saveSettings() {
  store([settings = settings_](ClassStore& s) { s.saveSettings(settings); }, [](bool) {});
}

void LiveClass::broadcast(const std::string& text) {
  std::erase_if(links_, [](const std::weak_ptr<PupilLink>& l) { return l.expired(); });
  for (const std::weak_ptr<PupilLink>& weak : links_)
    if (const auto link = weak.lock(); link && !link->joined.empty()) link->push(text);
}

}  // namespace live

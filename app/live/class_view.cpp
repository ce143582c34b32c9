/*
 * Turns the running replays into what the teacher's view asks for: a JSON list, screens and a
 * class picture. admit files a session under its token's pupil and starts its replay, which posts
 * each move to the io_context, where changed raises the serial and cancels the waits now due. A
 * cancelled timer still runs its handler, so one handler answers both a change and a timeout.
 * Nothing here is locked, so the methods belong on the thread that runs io_, and the view must
 * outlive the handlers holding `this`.
 */
#include "app/live/class_view.h"

#include <boost/asio/post.hpp>

#include "app/class_report/class_picture.h"
#include "app/class_report/pupil_rows.h"
#include "app/class_report/search_verdict.h"
#include "app/live/json_message.h"
#include "app/live/live_png.h"
#include "session/pointer_mark.h"

namespace live {
namespace {

namespace asio = boost::asio;

// A screen's wait for its next generation ends after this, with it as it is.
constexpr auto kLongestWait = std::chrono::seconds(10);
// Waits held at once for one pupil's screen, or for a change in the class;
// an older one ends at once.
constexpr std::size_t kMostWaiters = 16;
// A wait for a change in the class ends after this, with the class as it is.
constexpr auto kLongestClassWait = std::chrono::seconds(1);
// The class picture is drawn again at most this often while points come in.
constexpr auto kClassPictureEvery = std::chrono::seconds(1);

// The help case leaves the switch for the last return, which also covers a value outside the enum.
const char* statusWord(app::SearchVerdict verdict) {
  switch (verdict) {
    case app::SearchVerdict::kFound: return "found";
    case app::SearchVerdict::kNear: return "near";
    case app::SearchVerdict::kHelp: break;
  }
  return "help";
}

}  // namespace

// Pupils and sessions are only ever added, so the indices kept in the two maps and in the replay's
// callback stay right. The first pupil has index 0 and key p1.
void ClassView::admit(const std::string& session, const std::string& token, const std::string& pupil) {
  if (bySession_.count(session)) return;
  auto [found, isNew] = byToken_.try_emplace(token, pupils_.size());
  if (isNew) {
    pupils_.push_back(std::make_unique<Pupil>());
    pupils_.back()->key = "p" + std::to_string(pupils_.size());
  }
  const std::size_t index = found->second;
  Pupil& own = *pupils_[index];
  // Cancelling only queues the waiting handlers, so they run after the session is filled in below.
  noteChange();
  own.name = pupil;
  // Taken before the push_back, so the size is the index the new session is about to get.
  bySession_[session] = {index, own.sessions.size()};
  // The replay's thread tells this one, which looks at it in its own time.
  own.sessions.push_back({session, token, std::make_unique<SessionReplay>(pupil, [this, index] {
                            asio::post(io_, [this, index] { changed(index); });
                          })});
}

LiveFeed* ClassView::feed(const std::string& session, const std::string& token) {
  const auto found = bySession_.find(session);
  if (found == bySession_.end()) return nullptr;
  Session& own = pupils_[found->second.first]->sessions[found->second.second];
  return own.token == token ? &own.replay->feed() : nullptr;
}

std::uint64_t ClassView::generationOf(const Pupil& pupil) const {
  // Each session's grows, and a new session's adds to the older ones'.
  std::uint64_t sum = 0;
  for (const Session& session : pupil.sessions) sum += session.replay->generation();
  return sum;
}

// A pupil is online when one of its sessions is, and the verdict is drawn from the rows of all of
// them, but lines, bytes and pointer are the latest session's. Taking back() and front() relies on
// each pupil having a session, which admit sees to.
std::string ClassView::pupilsJson(const std::function<bool(const std::string&)>& connected) const {
  std::string json = "[";
  for (const std::unique_ptr<Pupil>& pupil : pupils_) {
    bool online = false;
    std::vector<app::ReportRow> rows;
    for (const Session& session : pupil->sessions) {
      online = online || connected(session.id);
      rows.push_back(session.replay->row());
      rows.back().pupil = pupil->name;  // one row for all of them
    }
    const SessionReplay& latest = *pupil->sessions.back().replay;
    const runtime::PointerState pointer = latest.pointer();
    const char* status = online ? statusWord(app::searchVerdict(app::pupilRows(rows).front())) : "offline";
    if (json.size() > 1) json += ',';
    json += "{\"key\":\"" + pupil->key + "\",\"name\":" + jsonString(pupil->name) +
            ",\"connected\":" + (online ? "true" : "false") + ",\"status\":\"" + status +
            "\",\"lines\":" + std::to_string(latest.feed().lines()) +
            ",\"bytes\":" + std::to_string(latest.feed().size()) +
            ",\"generation\":" + std::to_string(generationOf(*pupil)) +
            ",\"pointer\":{\"x\":" + std::to_string(pointer.x) +
            ",\"y\":" + std::to_string(session::screenRowOf(pointer.y)) +
            ",\"buttons\":" + std::to_string(pointer.buttons) + "}}";
  }
  return json + "]";
}

ScreenPng ClassView::pngOf(Pupil& pupil) {
  // Read before the screen is copied: if the replay moves on in between, the picture is newer than
  // its number and the next call draws it again, where the other order could keep an old picture
  // under a new number.
  const std::uint64_t generation = generationOf(pupil);
  // The flag is needed because an undrawn picture already has generation 0, which a new pupil's
  // may equal.
  if (pupil.pngMade && pupil.png.generation == generation) return pupil.png;
  // On the heap: a screen is large for a stack.
  auto screen = std::make_unique<runtime::Screen>();
  pupil.sessions.back().replay->copyScreen(*screen);
  pupil.png = {screenPng(*screen), generation};
  pupil.pngMade = true;
  return pupil.png;
}

// With generation 5, an `after` of 4 is answered at once and one of 5 waits. `answer` may thus run
// before this returns.
void ClassView::screen(const std::string& key, std::optional<std::uint64_t> after,
                       std::function<void(std::optional<ScreenPng>)> answer) {
  std::size_t index = 0;
  while (index < pupils_.size() && pupils_[index]->key != key) ++index;
  if (index == pupils_.size()) return answer(std::nullopt);
  Pupil& pupil = *pupils_[index];
  if (!after || generationOf(pupil) > *after) return answer(pngOf(pupil));
  // A timer is owned by its own handler, so an expired pointer means that wait has been answered.
  std::erase_if(pupil.waiters, [](const Waiter& w) { return w.timer.expired(); });
  if (pupil.waiters.size() >= kMostWaiters) {
    if (const auto oldest = pupil.waiters.front().timer.lock()) oldest->cancel();
    pupil.waiters.erase(pupil.waiters.begin());
  }
  auto timer = std::make_shared<asio::steady_timer>(io_, kLongestWait);
  pupil.waiters.push_back({*after, timer});
  // Woken early (cancelled) or not, it answers with the screen as it is then.
  timer->async_wait([this, index, timer, answer](const boost::system::error_code&) {
    answer(pngOf(*pupils_[index]));
  });
}

// `then` is not told whether the class changed or the time ran out, so it has to read the serial
// anew.
void ClassView::afterChange(std::uint64_t after, std::function<void()> then) {
  if (serial_ > after) return then();
  std::erase_if(classWaiters_, [](const std::weak_ptr<asio::steady_timer>& w) { return w.expired(); });
  if (classWaiters_.size() >= kMostWaiters) {
    if (const auto oldest = classWaiters_.front().lock()) oldest->cancel();
    classWaiters_.erase(classWaiters_.begin());
  }
  auto timer = std::make_shared<asio::steady_timer>(io_, kLongestClassWait);
  classWaiters_.push_back(timer);
  timer->async_wait([timer, then](const boost::system::error_code&) { then(); });
}

// The list keeps no serial for its waits, so each change ends them all.
void ClassView::noteChange() {
  ++serial_;
  for (const std::weak_ptr<asio::steady_timer>& waiter : classWaiters_)
    if (const auto timer = waiter.lock()) timer->cancel();
  classWaiters_.clear();
}

void ClassView::changed(std::size_t index) {
  noteChange();
  Pupil& pupil = *pupils_[index];
  const std::uint64_t generation = generationOf(pupil);
  // At generation 6 a wait past 5 is cancelled and dropped, and one past 6 stays. The handlers run
  // later and share the one PNG that pngOf keeps.
  std::erase_if(pupil.waiters, [generation](const Waiter& w) {
    const auto timer = w.timer.lock();
    if (timer && w.after < generation) timer->cancel();
    return !timer || w.after < generation;
  });
}

std::string ClassView::classPng() {
  // The 1 for each session makes a new one count before it has any points: one session at 4 gives
  // 5, and a second at 0 makes it 6.
  std::uint64_t serial = 0;
  for (const std::unique_ptr<Pupil>& pupil : pupils_)
    for (const Session& session : pupil->sessions) serial += session.replay->probesSerial() + 1;
  const auto now = std::chrono::steady_clock::now();
  // Before the first drawing the kept serial is empty and equals no sum, not even the 0 of a class
  // without pupils, so a picture is always made then.
  if (classPngSerial_ == serial || (classPngSerial_ && now - classPngAt_ < kClassPictureEvery)) return classPng_;
  // About 1 MB of counts: not for the stack.
  auto picture = std::make_unique<app::ClassPicture>();
  for (const std::unique_ptr<Pupil>& pupil : pupils_)
    for (const Session& session : pupil->sessions) {
      const std::vector<std::uint8_t> probes = session.replay->probes();
      if (!probes.empty()) picture->add(probes);
    }
  classPng_ = rgbPng(picture->render(), app::kClassPictureWidth, app::kClassPictureHeight);
  // This is the sum from before the points were read, so points that came in meanwhile still make
  // the next sum differ.
  classPngSerial_ = serial;
  classPngAt_ = now;
  return classPng_;
}

// Sessions without a link are passed over, so a class with no links at all counts as closed.
bool ClassView::allClosed(const std::function<bool(const std::string&)>& connected) const {
  for (const std::unique_ptr<Pupil>& pupil : pupils_)
    for (const Session& session : pupil->sessions)
      if (connected(session.id) && !session.replay->feed().closed()) return false;
  return true;
}

}  // namespace live

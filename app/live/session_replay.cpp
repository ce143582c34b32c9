/*
 * Runs the lesson over one pupil's feed on a thread of its own and copies out what other threads
 * may ask for. The lesson's events pass through a counter into the facts, while the player calls
 * back with frames and resting points; each callback stores its copy under the mutex, then calls
 * changed_ with the mutex released. A run whose player diverged is thrown away and begun again
 * with fresh facts.
 */
#include "app/live/session_replay.h"

#include "app/class_report/facts_gathering.h"
#include "app/class_report/pupil_facts.h"
#include "app/run/lesson_run.h"

namespace live {
namespace {

// The lesson's events to the facts, counted, so that the probe points are
// copied out only when they may have changed.
class CountedEvents final : public lesson::LessonEvents {
 public:
  CountedEvents(lesson::LessonEvents& to, std::atomic<std::uint64_t>& count) : to_(to), count_(count) {}
  // Counts, then passes the event on. Choosing an item and erasing a probe are passed on
  // uncounted, so they alone do not make the probe points be copied again.
  void verticesAt(lesson::Point a, lesson::Point b, lesson::Point c) override { ++count_, to_.verticesAt(a, b, c); }
  void itemChosen(int item) override { to_.itemChosen(item); }
  void probePlaced(lesson::Point at) override { ++count_, to_.probePlaced(at); }
  void probeErased(lesson::Point at) override { to_.probeErased(at); }
  void distanceTested(runtime::Wide spread, bool beeped) override { ++count_, to_.distanceTested(spread, beeped); }

 private:
  lesson::LessonEvents& to_;
  std::atomic<std::uint64_t>& count_;
};

}  // namespace

// The thread starts inside the initializer list and uses the other members at once, so thread_
// must stay the last member declared.
SessionReplay::SessionReplay(std::string pupil, std::function<void()> changed)
    : pupil_(std::move(pupil)), changed_(std::move(changed)), thread_([this] { run(); }) {}

SessionReplay::~SessionReplay() {
  // The stop must come before the join, which would otherwise wait for a run that nobody told to
  // end.
  feed_.stop();
  thread_.join();
}

void SessionReplay::run() {
  while (!runOnce()) {
  }
}

bool SessionReplay::runOnce() {
  app::PupilFacts facts;
  facts.file = pupil_;
  facts.versionOk = true;  // the join let only this program's sessions in
  // Points at a local of this call, so publishFacts() may run only while this run lasts.
  facts_ = &facts;
  app::FactsGathering gathering(facts);
  CountedEvents events(gathering, events_);
  lesson::Lesson lesson;
  lesson.events = &events;
  // On the heap: the player holds the reader's buffer.
  ReplayWatcher& watcher = *this;
  auto player = std::make_unique<LivePlayer>(feed_, watcher, pupil_);
  const app::RunResult result = app::runLesson(lesson, *player, nullptr, &gathering);
  // A stopped run publishes nothing more and does not set ended_: the object is being destroyed.
  if (feed_.stopped()) return true;
  if (player->diverged()) {
    // The count goes on across runs instead of returning to 0. If 5 was published last, it is now
    // at least 6, so the new run's first publication replaces the old run's probes even before any
    // counted event.
    ++events_;  // the facts start again
    ++restarts_;
    return false;
  }
  facts.durationS = double(result.endedAt) / 1e6;
  facts.unfinished = !feed_.closed();
  // The screen as the run left it, as the pupil's own program shows it last.
  if (feed_.closed()) frame(result.screen);
  // Needs facts_ still set, and comes before ended_ is: whoever sees ended() true finds the final
  // row in place.
  publishFacts(player->pointer());
  facts_ = nullptr;
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
  }
  changed_();
  return true;
}

void SessionReplay::frame(const runtime::Screen& screen) {
  {
    const std::lock_guard lock(mutex_);
    screen_ = screen;
    ++generation_;
  }
  // Called after the lock is released, since a callback that asks for the screen or the row takes
  // the same mutex, which is not recursive.
  changed_();
}

void SessionReplay::atRest(const runtime::PointerState& pointer) { publishFacts(pointer); }

void SessionReplay::publishFacts(const runtime::PointerState& pointer) {
  // Built before the lock is taken, to hold it briefly; the facts themselves are touched by the
  // replay's thread alone.
  app::ReportRow row = app::rowOf(*facts_);
  const std::uint64_t events = events_;
  {
    const std::lock_guard lock(mutex_);
    row_ = std::move(row);
    pointer_ = pointer;
    // publishedEvents_ starts at the largest 64-bit value, so the first publication copies the
    // probes even with a count of 0.
    if (events != publishedEvents_) {
      probes_ = facts_->probes;
      ++probesSerial_;
    }
  }
  publishedEvents_ = events;
  changed_();
}

std::uint64_t SessionReplay::generation() const {
  const std::lock_guard lock(mutex_);
  return generation_;
}

std::uint64_t SessionReplay::copyScreen(runtime::Screen& into) const {
  const std::lock_guard lock(mutex_);
  // Copied under the same lock as the number returned, so the two belong together; asking
  // generation() separately could straddle a new frame.
  into = screen_;
  return generation_;
}

app::ReportRow SessionReplay::row() const {
  const std::lock_guard lock(mutex_);
  return row_;
}

std::uint64_t SessionReplay::probesSerial() const {
  // A caller that reads this before probes() may get points newer than the number, and then merely
  // copies them once more; the other way round it could miss a change.
  const std::lock_guard lock(mutex_);
  return probesSerial_;
}

std::vector<std::uint8_t> SessionReplay::probes() const {
  const std::lock_guard lock(mutex_);
  return probes_;
}

bool SessionReplay::ended() const {
  const std::lock_guard lock(mutex_);
  return ended_;
}

runtime::PointerState SessionReplay::pointer() const {
  const std::lock_guard lock(mutex_);
  return pointer_;
}

}  // namespace live

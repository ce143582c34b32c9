// The pacer's promises, without the lesson: each row is one check (how far
// the lesson is ahead of real time, what it did lately, its screen against
// the frame on show) and the step the pacer must answer with.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "session/pacer.h"

namespace {

using runtime::Micros;
using session::LessonTime;
using session::Pacer;
using session::PaceStep;
using session::RealTime;
using session::ScreenState;

constexpr Micros k60Hz = 16'667;
constexpr RealTime kTie{5'000'000'000};  // lesson time 0 is due here
constexpr LessonTime kNow{60'000'000};  // the lesson clock at the check

struct Expect {
  PaceStep::Kind kind;
  Micros by = 0;  // a wait: its length in real time; a catch-up: the lesson time it makes up
  bool quiet = false;
};
constexpr Expect kRunOn{PaceStep::Kind::kRunOn};
constexpr Expect waitFor(Micros span) { return {PaceStep::Kind::kWait, span}; }
constexpr Expect kQuietWait{PaceStep::Kind::kWait, session::kQuietWake, true};
constexpr Expect catchUp(Micros span) { return {PaceStep::Kind::kCatchUp, span}; }

struct Row {
  const char* promise;
  Micros lead;  // the lesson's time is due this long after real time (< 0: behind)
  ScreenState screen;
  std::optional<Micros> sinceInput;  // lesson time since the last input reached the pointer
  Micros sinceActivity;              // since anything happened, that input included
  int replay;                        // a replay's speed; 0: the user's input drives the lesson
  Micros refresh;
  Expect expect;
};

PaceStep decide(const Row& row, RealTime& real) {
  Pacer pacer;
  pacer.tie(LessonTime{0}, kTie, std::max(row.replay, 1));
  if (row.sinceInput) pacer.noteInput(kNow - *row.sinceInput);
  pacer.noteActivity(kNow - row.sinceActivity);
  real = pacer.clock().dueAt(kNow) - row.lead;
  return pacer.decide(
      {.now = kNow, .real = real, .refresh = row.refresh, .screen = row.screen, .mayFallQuiet = row.replay == 0});
}

using enum ScreenState;
using session::kInputLead, session::kMaxLead, session::kMaxOverrun, session::kQuietAfter, session::kQuietWake;
constexpr std::nullopt_t kNo = std::nullopt;
constexpr std::optional<Micros> kNoInput;
constexpr Micros k120Hz = 8'333;
constexpr Micros kOverrun = k60Hz + kMaxOverrun;  // as far as a begun frame runs

const Row kRows[] = {
  // promise                    lead          screen     input           activity         replay refresh expect
  {"runs on at its time",       0,            kOnShow,   kNo,            0,               0,     k60Hz,  kRunOn},
  {"a refresh ahead is enough", k60Hz - 1,    kOnShow,   kNo,            0,               0,     k60Hz,  kRunOn},
  {"then waits until its time", k60Hz,        kOnShow,   kNo,            0,               0,     k60Hz,  waitFor(k60Hz)},
  {"a finished frame waits",    k60Hz,        kFinished, kNo,            0,               0,     k60Hz,  waitFor(k60Hz)},
  {"after an input, runs on",   kMaxLead - 1, kOnShow,   0,              0,               0,     k60Hz,  kRunOn},
  {"never kMaxLead ahead",      kMaxLead,     kOnShow,   0,              0,               0,     k60Hz,  waitFor(kMaxLead)},
  {"for kInputLead of lesson",  k60Hz,        kOnShow,   kInputLead - 1, 0,               0,     k60Hz,  kRunOn},
  {"and no longer",             k60Hz,        kOnShow,   kInputLead,     0,               0,     k60Hz,  waitFor(k60Hz)},
  {"kMaxLead at 120 Hz",        kMaxLead - 1, kOnShow,   0,              0,               0,     k120Hz, kRunOn},
  {"its refresh lead there",    k120Hz,       kOnShow,   kNo,            0,               0,     k120Hz, waitFor(k120Hz)},
  {"a begun frame runs on",     kOverrun - 1, kDrawing,  kNo,            0,               0,     k60Hz,  kRunOn},
  {"up to kMaxOverrun more",    kOverrun,     kDrawing,  kNo,            0,               0,     k60Hz,  waitFor(kOverrun)},
  {"with an input as well",     kOverrun,     kDrawing,  0,              0,               0,     k60Hz,  waitFor(kOverrun)},
  {"behind, it catches up",     -1,           kOnShow,   kNo,            0,               0,     k60Hz,  catchUp(1)},
  {"2x catches up twice",       -100'000,     kOnShow,   kNo,            0,               2,     k60Hz,  catchUp(200'000)},
  {"2x waits in real time",     k60Hz,        kOnShow,   kNo,            0,               2,     k60Hz,  waitFor(k60Hz)},
  {"quiet, stands still",       0,            kOnShow,   kNo,            kQuietAfter,     0,     k60Hz,  kQuietWait},
  {"not quiet yet",             0,            kOnShow,   kNo,            kQuietAfter - 1, 0,     k60Hz,  kRunOn},
  {"nor while a frame waits",   0,            kFinished, kNo,            kQuietAfter,     0,     k60Hz,  kRunOn},
  {"nor while one is drawn",    0,            kDrawing,  kNo,            kQuietAfter,     0,     k60Hz,  kRunOn},
  {"a replay is never quiet",   0,            kOnShow,   kNo,            kQuietAfter,     1,     k60Hz,  kRunOn},
  {"woken late, catches up",    -kQuietWake,  kOnShow,   kNo,            kQuietAfter,     0,     k60Hz,  catchUp(kQuietWake)},
};

TEST(Pacer, EachCheckGetsTheStepItsPromisesSay) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.promise);
    RealTime real;
    const PaceStep step = decide(row, real);
    switch (row.expect.kind) {
      case PaceStep::Kind::kRunOn: EXPECT_EQ(step, PaceStep::runOn()); break;
      case PaceStep::Kind::kWait: EXPECT_EQ(step, PaceStep::wait(real + row.expect.by, row.expect.quiet)); break;
      case PaceStep::Kind::kCatchUp: EXPECT_EQ(step, PaceStep::catchUp(kNow + row.expect.by)); break;
    }
  }
}

// Over every lead, screen and input: the lesson runs on at most kMaxLead (or
// a refresh, if longer) ahead of real time, and a frame it has begun at most
// kMaxOverrun past the refresh; where it waits, it waits for its time.
TEST(Pacer, TheLeadStaysWithinItsBoundsAtEveryCheck) {
  for (const Micros refresh : {Micros{8'333}, k60Hz, Micros{33'333}})
    for (const ScreenState screen : {kOnShow, kDrawing, kFinished})
      for (const std::optional<Micros> sinceInput : {kNoInput, {0}, {kInputLead / 2}})
        for (Micros lead = 0; lead < 2 * (refresh + kMaxOverrun); lead += 250) {
          RealTime real;
          const PaceStep step = decide({"", lead, screen, sinceInput, 0, 0, refresh, kRunOn}, real);
          const Micros bound = screen == kDrawing ? refresh + kMaxOverrun : std::max(refresh, kMaxLead);
          if (step.kind == PaceStep::Kind::kRunOn)
            EXPECT_LT(lead, bound) << "refresh " << refresh << ", screen " << int(screen);
          else
            EXPECT_EQ(step, PaceStep::wait(real + lead, false));
          if (lead < refresh) {
            EXPECT_EQ(step.kind, PaceStep::Kind::kRunOn);
          }
        }
}

// A quiet lesson stands still for kQuietWake; woken, it is that far behind
// and catches up at full speed, seeing no clock until it gets there.
TEST(Pacer, AQuietLessonWaitsThenCatchesUpToRealTime) {
  Pacer pacer;
  pacer.tie(LessonTime{0}, kTie, 1);
  const LessonTime quietAt = LessonTime{0} + kQuietAfter;
  const auto check = [&](RealTime real) { return pacer.decide({.now = quietAt, .real = real, .refresh = k60Hz}); };
  const RealTime real = pacer.clock().dueAt(quietAt);
  const PaceStep wait = check(real);
  ASSERT_EQ(wait, PaceStep::wait(real + session::kQuietWake, true));

  const PaceStep woken = check(wait.until);
  ASSERT_EQ(woken, PaceStep::catchUp(quietAt + session::kQuietWake));
  pacer.catchUpTo(woken.to);
  EXPECT_TRUE(pacer.catchingUp(quietAt));
  EXPECT_TRUE(pacer.catchingUp(woken.to - 1));
  EXPECT_FALSE(pacer.catchingUp(woken.to));
}

TEST(Pacer, LooksForInputOncePerPollInterval) {
  Pacer pacer;
  pacer.notePoll(kTie);
  EXPECT_FALSE(pacer.pollDue(kTie + session::kPollInterval - 1));
  EXPECT_TRUE(pacer.pollDue(kTie + session::kPollInterval));
}

}  // namespace

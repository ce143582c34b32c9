#include "app/files/abrupt_end.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <string>

#include "messages/messages.h"

namespace app {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};

// A run has a few files open at most: a trace, a screenshot, a recording,
// and the class report's one at a time. Slots, not a container, so that a
// signal handler can walk them while they change.
std::atomic<AbruptEndCleanup*> cleanups[8];
static_assert(std::atomic<AbruptEndCleanup*>::is_always_lock_free);

void cleanUpAll() {
  for (std::atomic<AbruptEndCleanup*>& slot : cleanups)
    if (AbruptEndCleanup* cleanup = slot.exchange(nullptr)) cleanup->cleanUpAbruptly();
}

// What the handler says for each ending signal, in the user's language: made
// before any handler is set, as a handler may not allocate.
std::string stoppedLines[std::size(kEndingSignals)];

const std::string& stoppedLine(int signal) {
  std::size_t i = 0;
  while (i + 1 < std::size(kEndingSignals) && kEndingSignals[i] != signal) ++i;
  return stoppedLines[i];
}

// Runs with the ending signals held back (sa_mask) and its own reset to the
// default, so that raising it again ends the process by it as soon as the
// handler returns.
extern "C" void onEndingSignal(int signal) {
  sayOnAbruptEnd(stoppedLine(signal));
  cleanUpAll();
  ::raise(signal);
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void sayOnAbruptEnd(std::string_view text) noexcept {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(std::size_t(n));
  }
}

void cleanUpOnAbruptEnd(AbruptEndCleanup* cleanup) {
  for (std::atomic<AbruptEndCleanup*>& slot : cleanups) {
    AbruptEndCleanup* empty = nullptr;
    if (slot.compare_exchange_strong(empty, cleanup)) return;
  }
}

void withdrawFromAbruptEnd(AbruptEndCleanup* cleanup) {
  for (std::atomic<AbruptEndCleanup*>& slot : cleanups) {
    AbruptEndCleanup* expected = cleanup;
    slot.compare_exchange_strong(expected, nullptr);
  }
}

void endAbruptlyOnSignals() {
  constexpr const char* kNames[] = {"SIGTERM", "SIGHUP", "SIGQUIT", "SIGINT"};
  static_assert(std::size(kNames) == std::size(kEndingSignals));
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    stoppedLines[i] =
        messages::fromProgram(messages::filled(_("stopped by {0} before the lesson ended"), {kNames[i]})) + "\n";
  struct sigaction action{};
  action.sa_handler = onEndingSignal;
  action.sa_mask = endingSignals();
  action.sa_flags = SA_RESETHAND;
  for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
}

void endAbruptly(const char* why, int exitCode) {
  sayOnAbruptEnd(messages::kProgramName);
  sayOnAbruptEnd(": ");
  sayOnAbruptEnd(why);
  sayOnAbruptEnd("\n");
  cleanUpAll();
  ::_exit(exitCode);
}

SignalsHeld::SignalsHeld() {
  const sigset_t ending = endingSignals();
  pthread_sigmask(SIG_BLOCK, &ending, &saved_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace app

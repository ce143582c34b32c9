#include "app/abrupt_end.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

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

const char* signalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    default: return "SIGINT";
  }
}

// Runs with the ending signals held back (sa_mask) and its own reset to the
// default, so that raising it again ends the process by it as soon as the
// handler returns.
extern "C" void onEndingSignal(int signal) {
  sayOnAbruptEnd("equidistant: stopped by ");
  sayOnAbruptEnd(signalName(signal));
  sayOnAbruptEnd(" before the lesson ended\n");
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
  struct sigaction action{};
  action.sa_handler = onEndingSignal;
  action.sa_mask = endingSignals();
  action.sa_flags = SA_RESETHAND;
  for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
}

void endAbruptly(const char* why, int exitCode) {
  sayOnAbruptEnd("equidistant: ");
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

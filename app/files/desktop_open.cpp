/*
 * Hands a target to the desktop by running xdg-open, in two ways. openOnDesktop returns as soon as
 * the process has started and never learns how it ended, while openDataFolder waits for it and
 * turns its exit status into its own result.
 */
#include "app/files/desktop_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "app/files/data_folder.h"
#include "messages/messages.h"
#include "session/message_escape.h"

extern char** environ;

namespace app {
namespace {

// xdg-open's pid, or 0 when it could not be started.
pid_t startXdgOpen(const std::string& target) {
  const char* argv[] = {"xdg-open", target.c_str(), nullptr};
  pid_t child;
  if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return 0;
  return child;
}

}  // namespace

bool openOnDesktop(const std::string& target) {
  const pid_t child = startXdgOpen(target);
  if (child == 0) return false;
  // Someone has to wait for the child, or it stays a zombie after it ends; a detached thread does
  // so without holding up the caller.
  std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
  return true;
}

int openDataFolder(const std::string& kind, std::ostream& errors) {
  std::string error;
  const std::string folder =
      dataFolder(kind, kind == "pictures" ? _("the pictures folder") : _("the recordings folder"), error);
  if (folder.empty()) {
    errors << messages::fromProgram(error) << '\n';
    return 1;
  }
  // The file manager outlives xdg-open, which ends once it has handed over.
  int status = 0;
  const pid_t child = startXdgOpen(folder);
  // The order matters: status means something only after waitpid returned this child, and
  // WEXITSTATUS only after a normal exit. An xdg-open ended by a signal counts as failed.
  if (child == 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    errors << messages::fromProgram(
                  messages::filled(_("cannot open {0} (xdg-open failed)"), {session::escapedForMessage(folder)}))
           << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app

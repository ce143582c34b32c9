// The build for Node checks the page's arithmetic on the headless player; a
// window is not in it.
#include "app/hosts/window_host.h"
#include "messages/messages.h"

namespace app {

std::unique_ptr<session::Backend> openLessonWindow(const WindowChoice&, const std::string&, std::string& error) {
  error = _("this build has no window: run it with --headless --input SCRIPT");
  return nullptr;
}

}  // namespace app

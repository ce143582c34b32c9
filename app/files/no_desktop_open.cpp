// The build for Node checks the page's arithmetic on the headless player;
// it has no desktop to open folders on.
#include "app/files/desktop_open.h"
#include "messages/messages.h"

namespace app {

bool openOnDesktop(const std::string&) { return false; }

int openDataFolder(const std::string&, std::ostream& errors) {
  errors << messages::fromProgram(_("this build opens no folders")) << '\n';
  return 1;
}

}  // namespace app

// The build for Node checks the page's arithmetic on the headless player; the
// live class, its server and its store are not in it.
#include "app/live/live_export.h"
#include "app/live/live_main.h"
#include "app/live/make_school_ca.h"
#include "messages/messages.h"

namespace live {

int runLiveClass(const LiveSetup&, std::ostream&, std::ostream& errors) {
  errors << messages::fromProgram(_("this build serves no live class")) << '\n';
  return 1;
}

int makeSchoolCa(const std::string&, std::ostream&, std::ostream& errors) {
  errors << messages::fromProgram(_("this build serves no live class")) << '\n';
  return 1;
}

int exportClass(const std::string&, const std::string&, std::ostream& errors) {
  errors << messages::fromProgram(_("this build serves no live class")) << '\n';
  return 1;
}

}  // namespace live

// The build for Node checks the page's arithmetic on the headless player; the
// class report, which draws its pictures with libpng, is not in it.
#include "app/class_report/class_report.h"
#include "messages/messages.h"

namespace app {

int makeClassReport(const std::string&, const std::vector<std::string>&, std::ostream& errors) {
  errors << messages::fromProgram(_("this build makes no class report")) << '\n';
  return 1;
}

}  // namespace app

// The build for Node checks the page's arithmetic on the headless player; the
// simulated pupil, which needs the network, is not in it.
#include "app/live_pupil/live_pupil.h"

#include <iostream>

#include "messages/messages.h"

namespace app {

int runLivePupil(const LivePupilOptions&) {
  std::cerr << messages::fromProgram(_("this build takes no part in a live class")) << '\n';
  return 1;
}

}  // namespace app

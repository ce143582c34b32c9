#pragma once
// A simulated pupil: the headless player's script played at a pupil's pace,
// its session sent to the class server as the pupil's page sends one, and
// recorded with --record into the file the same bytes go to the server as.
#include <string>

namespace app {

// What the simulated pupil plays, where it joins, as whom, where its own
// recording goes (empty: nowhere), and the CA that an https server's
// certificate must come from (empty: the system's trust store).
struct LivePupilOptions {
  std::string input, join, pupil, record, joinCa;
};

// The run's exit code: the lesson's, or non-zero when the server refused the
// pupil or did not acknowledge the whole session before the deadline.
int runLivePupil(const LivePupilOptions& options);

}  // namespace app

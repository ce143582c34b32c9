#pragma once
// `equidistant --live`: the class served from the teacher's laptop.
#include <ostream>
#include <string>

namespace live {

struct LiveSetup {
  int port = 0;
  std::string dataDir;  // empty: today's folder under the data folder's classes/
  std::string pageDir;  // empty: the installed page
  bool openBrowser = true;
  // The school's CA (its certificate and key): with them the pupils' page is
  // served over https, with a certificate the program issues from the CA.
  // Empty: the one --make-school-ca made in the default place, if it is there.
  std::string tlsCa, tlsCaKey;
};

// Prints the pupils' and the teacher's URLs on `out` first, then serves until
// the process is ended. The exit code: 1 when the class cannot start (also
// when the CA cannot be used), said before any URL.
int runLiveClass(const LiveSetup& setup, std::ostream& out, std::ostream& errors);

}  // namespace live

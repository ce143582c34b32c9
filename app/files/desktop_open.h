#pragma once
// Opening a folder or an address the way the desktop does (xdg-open): in the
// file manager, or in the browser.
#include <ostream>
#include <string>

namespace app {

// Starts xdg-open on `target`, given as one word (no shell reads it), and
// lets it run on its own. False when it could not be started.
bool openOnDesktop(const std::string& target);

// The data folder of `kind` ("recordings" or "pictures"), made if needed and
// opened in the file manager; the exit code, with what went wrong said on
// `errors`.
int openDataFolder(const std::string& kind, std::ostream& errors);

}  // namespace app

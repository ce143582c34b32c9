#pragma once
// Bytes that come from outside (a script's words, a file name, a recording's
// header) as a message shows them on a terminal or in a title: printable
// UTF-8 stays as it is; C0 and C1 controls, DEL and bytes that are not UTF-8
// become \xNN, and a backslash becomes \\, so that no byte can move the
// cursor, clear the screen or pass for an escape that was not there.
#include <string>
#include <string_view>

namespace session {

std::string escapedForMessage(std::string_view bytes);

}  // namespace session

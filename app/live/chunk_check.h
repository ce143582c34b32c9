#pragma once
// A chunk of a session is checked by the script reader as the whole session
// would be, without reading what is stored again: its lines, read after the
// stored session's last meaningful line (its tail), must go on from it as a
// script does: times never decreasing, nothing after `close`.
#include <optional>
#include <string>
#include <string_view>

namespace live {

// The session's tail after `chunk`, when the chunk is whole lines that go on
// from `tail` (the stored session's last step or close line, "" for none);
// nothing when it does not. `atStart`: nothing is stored yet (only there may
// a byte order mark start it).
std::optional<std::string> tailAfterChunk(std::string_view tail, bool atStart, std::string_view chunk);

}  // namespace live

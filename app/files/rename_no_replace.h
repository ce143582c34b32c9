#pragma once
// A rename that never replaces a file: recordings are never overwritten.
#include <string>

namespace app {

// 0, or the errno of the failure (EEXIST when `to` exists). Where the file
// system (or the C library: Emscripten's has no renameat2) cannot refuse to
// replace in the rename itself, a hard link does it. Only system calls, for
// an abrupt ending.
int renameNoReplace(const std::string& from, const std::string& to) noexcept;

}  // namespace app

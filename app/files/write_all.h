#pragma once
// Writes every byte to a file descriptor, on past short writes and
// interruptions.
#include <cstddef>

namespace app {

// 0, or the errno of the write that failed; EIO for a write that took
// nothing without saying why.
int writeAll(int fd, const char* data, std::size_t size);

}  // namespace app

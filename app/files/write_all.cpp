/*
 * Loops over write(), with `done` as both the count written and the offset of the next byte.
 */
#include "app/files/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace app {

int writeAll(int fd, const char* data, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Trying again here could loop forever.
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace app

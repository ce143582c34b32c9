#include "platform/sdl/surface_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

void SurfacePages::prepare(const SDL_Surface* surface) {
  wait();
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const auto start = reinterpret_cast<std::uintptr_t>(surface->pixels);
  const std::uintptr_t first = start & ~std::uintptr_t(page - 1);
  const std::size_t bytes = std::size_t(surface->pitch) * std::size_t(surface->h) + (start - first);
  // Where the kernel cannot (before Linux 5.14), the first frame takes the
  // faults as before.
  thread_ = std::thread([first, bytes] { ::madvise(reinterpret_cast<void*>(first), bytes, MADV_POPULATE_WRITE); });
}

void SurfacePages::wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace platform

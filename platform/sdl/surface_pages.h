#pragma once
// The memory of a new window surface made ready on a thread of its own. The
// first frame is the first to write into the surface's 4 MB or more (shared
// with the X server), and would take a page fault every 4 KB as it paints;
// made ready while the lesson draws that frame, the pages are there when it
// is painted.
#include <SDL.h>

#include <thread>

namespace platform {

class SurfacePages {
 public:
  SurfacePages() = default;
  SurfacePages(const SurfacePages&) = delete;
  SurfacePages& operator=(const SurfacePages&) = delete;
  ~SurfacePages() { wait(); }

  // Starts making the pixels of `surface` ready, which must stay until wait().
  void prepare(const SDL_Surface* surface);
  // Returns once they are ready (at once when nothing is under way).
  void wait();

 private:
  std::thread thread_;
};

}  // namespace platform

#pragma once
// The frame on show in the window, 640 x 400 RGB, brought up to the screen
// over the rows the screen changed since it was last composed alone: a frame
// where one figure moves composes and compares only the rows it covers.
#include <cstdint>
#include <vector>

#include "platform/sdl/frame_changes.h"
#include "runtime/screen.h"

namespace platform {

class ShownFrame {
 public:
  // Makes the frame show `screen`; the changes say where it now differs
  // from before (none: it looks the same). The first frame changes all.
  const FrameChanges& update(const runtime::Screen& screen);
  const std::vector<std::uint8_t>& pixels() const { return frame_; }

 private:
  std::vector<std::uint8_t> frame_ = std::vector<std::uint8_t>(runtime::kRgbFrameBytes);
  // A few rows composed anew, to compare with the frame's: small enough to
  // stay in the cache, where a whole frame would be written to memory.
  static constexpr int kBandRows = 16;
  std::vector<std::uint8_t> band_ = std::vector<std::uint8_t>(runtime::kRgbRowBytes * kBandRows);
  FrameChanges changes_;
  runtime::Screen::ChangeMark mark_;  // of the screen the frame shows; none at first
};

}  // namespace platform

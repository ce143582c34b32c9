#pragma once
// The frame on show in the window, 640 x 400 RGB, brought up to the screen
// over the rows the screen changed since: a frame where one figure moves
// touches only the rows it covers, and of those, where the text stayed, only
// the pixels whose palette index changed are composed.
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
  // Rows where the text changed: composed whole, compared in colour.
  void updateRows(const runtime::Screen& screen, int top, int bottom, bool first);
  // A row where only the plane changed: compared by palette index.
  void updatePlaneRow(const runtime::Screen& screen, int y);

  std::vector<std::uint8_t> frame_ = std::vector<std::uint8_t>(runtime::kRgbFrameBytes);
  // The palette indices the frame shows.
  std::vector<std::uint8_t> plane_ = std::vector<std::uint8_t>(std::size_t{runtime::kScreenWidth} * runtime::kScreenHeight);
  // A few rows composed anew, to compare with the frame's: small enough to
  // stay in the cache, where a whole frame would be written to memory.
  static constexpr int kBandRows = 16;
  std::vector<std::uint8_t> band_ = std::vector<std::uint8_t>(runtime::kRgbRowBytes * kBandRows);
  FrameChanges changes_;
  runtime::Screen::ChangeMark mark_;  // of the screen the frame shows; none at first
};

}  // namespace platform

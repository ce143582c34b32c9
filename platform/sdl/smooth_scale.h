#pragma once
// The picture between whole factors: as if drawn at the next whole factor up
// (each screen pixel a block) and sampled down linearly to the window's
// size, so every screen pixel shows the same size and edges stay smooth.
// Worked out by tables: for each window column and row, the two screen
// pixels it samples and how much of each. A window row depends on two screen
// rows alone, so a change to a few rows repaints only the window rows over
// them.
#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class SmoothScale {
 public:
  // A picture of `width` x `height` window pixels.
  void layOut(int width, int height);
  // Paints into `target` at (left, top) the window rows that show screen
  // rows [firstRow, lastRow) of `rgb`; returns the window rows painted
  // [first, last), relative to the picture's top.
  std::pair<int, int> paintRows(const std::uint8_t* rgb, int firstRow, int lastRow, SDL_Surface* target, int left,
                                int top) const;

 private:
  struct Tap {
    int from, to;        // the two screen pixels sampled
    std::uint16_t near;  // of 256, the weight of `from`
  };
  static std::vector<Tap> taps(int windowPixels, int screenPixels);
  std::vector<Tap> columns_, rows_;
};

}  // namespace platform

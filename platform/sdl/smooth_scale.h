#pragma once
// The picture between whole factors: as if drawn at the next whole factor up
// (each screen pixel a block) and sampled down linearly to the window's
// size, so every screen pixel shows the same size and edges stay smooth.
// Worked out by tables: for each window column and row, the two screen
// pixels it samples and how much of each. A window pixel depends on four
// screen pixels alone, so a change repaints only the window pixels over the
// screen pixels that changed.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/frame_changes.h"
#include "runtime/screen.h"

namespace platform {

class SmoothScale {
 public:
  // A picture of `width` x `height` window pixels, at least the screen's size.
  void layOut(int width, int height);
  // Paints into `target` at (left, top) the window pixels over the `changes`
  // of `rgb` (640 x 400 RGB).
  void paint(const std::uint8_t* rgb, const FrameChanges& changes, SDL_Surface* target, int left, int top);
  // The window pixels over a box of screen pixels, relative to the
  // picture's top left.
  SDL_Rect windowRect(const FrameChanges::Box& box) const;

 private:
  struct Tap {
    int from, to;        // the two screen pixels sampled
    std::uint16_t near;  // of 256, the weight of `from`
  };
  // Window pixels [first, last) along one axis.
  struct Span {
    int first, last;
  };
  static std::vector<Tap> taps(int windowPixels, int screenPixels);
  // For each screen pixel along an axis, the window pixels that sample it.
  static std::vector<Span> reach(const std::vector<Tap>& taps, int screenPixels);
  // Adds the window columns over the screen pixels `run` to the end of
  // merged_ (it starts no sooner than the last span there), joined to the
  // last span where they overlap or lie close.
  void join(FrameChanges::Run run);
  void paintSpan(const std::uint8_t* rgb, int windowRow, Span columns, SDL_Surface* target, int left, int top);

  std::vector<Tap> columns_, rows_;
  std::vector<Span> columnReach_, rowReach_;
  // While painting a window row: the window columns over the changes of the
  // two screen rows it samples.
  std::vector<Span> merged_;
  // While painting a span: for each screen pixel of the row it samples, the
  // two screen rows mixed, RGB, 256 times the colour.
  std::vector<std::uint16_t> mixed_ = std::vector<std::uint16_t>(std::size_t{runtime::kScreenWidth} * 3);
};

}  // namespace platform

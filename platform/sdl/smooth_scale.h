#pragma once
// The picture between whole factors: as if drawn at the next whole factor up
// (each screen pixel a block) and sampled down linearly to the window's
// size, so every screen pixel shows the same size and edges stay smooth.
// Worked out by tables: for each window column and row, the two screen
// pixels it samples and how much of each. A window pixel depends on four
// screen pixels alone, so a change repaints only the window pixels over the
// screen pixels that changed: while vertex A moves, its lines cross the whole
// picture, but touch a few pixels of each row.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

class SmoothScale {
 public:
  // A picture of `width` x `height` window pixels.
  void layOut(int width, int height);
  // Paints all of `rgb` (640 x 400 RGB) into `target` at (left, top).
  void paintAll(const std::uint8_t* rgb, SDL_Surface* target, int left, int top) const;
  // Paints into `target` at (left, top) the window pixels that show a pixel
  // of screen rows [firstRow, lastRow) in which `rgb` differs from `shown`,
  // the frame painted there last; returns the part of the picture that
  // holds them (empty if none), relative to the picture's top left.
  SDL_Rect paintChanges(const std::uint8_t* rgb, const std::uint8_t* shown, int firstRow, int lastRow,
                        SDL_Surface* target, int left, int top);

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
  // Adds `span` at the end of `spans` (it starts no sooner than the last
  // one), joined to the last one where they overlap or lie close, unless
  // that one lies before `start`.
  static void join(std::vector<Span>& spans, std::size_t start, Span span);
  void findChangedSpans(const std::uint8_t* rgb, const std::uint8_t* shown, int row);
  void paintSpan(const std::uint8_t* rgb, int windowRow, Span columns, SDL_Surface* target, int left, int top) const;

  std::vector<Tap> columns_, rows_;
  std::vector<Span> columnReach_, rowReach_;
  // While painting changes: the window columns over the changed pixels of
  // each screen row, rows [firstRow, lastRow) in order, from rowSpans_[row];
  // and those of the two rows a window row samples, merged.
  std::vector<Span> spans_;
  std::vector<std::size_t> rowSpans_;
  std::vector<Span> merged_;
};

}  // namespace platform

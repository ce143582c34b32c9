#pragma once
// The picture in the lesson window: the 640 x 400 frame drawn straight into
// the window's surface, as large as the window allows with its aspect kept,
// on a border that can light up. Only the pixels that changed are painted
// and go out to the display, so a click shows in the time it takes to send
// what it changed.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/frame_changes.h"
#include "platform/sdl/smooth_scale.h"
#include "platform/sdl/surface_pages.h"

namespace platform {

// Where the picture lies in a window, in window pixels, and the height of
// the band under it (a replay's), as wide as the picture.
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  int bandHeight = 0;
  // The whole factor it is drawn at, or 0 between whole factors.
  int wholeScale() const;
};

// The largest picture with the screen's aspect that the window holds with a
// band of `bandRows` screen rows under it, scaled alike, the two centred;
// with `wholeScalesOnly`, the largest at a whole factor (at least 1).
PictureRect fitPicture(int windowWidth, int windowHeight, bool wholeScalesOnly, int bandRows = 0);

// The screen pixel shown at window pixel (x, y). Pixels of the border map
// past the picture's edges (the pointer clamps them to the edge).
SDL_Point windowToScreen(const PictureRect& picture, int x, int y);
// The window pixel in the middle of those that show screen pixel (x, y).
SDL_Point screenToWindow(const PictureRect& picture, int x, int y);

class SdlView {
 public:
  // `bandRows`: the height of a band under the picture, in screen rows (0: none).
  SdlView(SDL_Window* window, bool wholeScalesOnly, int bandRows)
      : window_(window), wholeScalesOnly_(wholeScalesOnly), bandRows_(bandRows) {
    all_.markAll();
  }
  SdlView(const SdlView&) = delete;
  SdlView& operator=(const SdlView&) = delete;
  ~SdlView();

  // False, with the reason, where the window's pixels are not the 32-bit ones
  // this view draws (a display of 16-bit colour). Else its surface gets ready
  // for the first frame meanwhile.
  bool canDraw(std::string& why);
  // Draws the `changes` of the frame (640 x 400 RGB) from the frame on show,
  // and shows them.
  void drawChanges(const std::uint8_t* rgb, const FrameChanges& changes);
  // Lays the picture out for the window's size and shows all of it: after
  // the window changed its size or lost its contents.
  void redraw(const std::uint8_t* rgb);
  // Lights the border around the picture, or darkens it again.
  void lightBorder(bool lit);
  // Shows the band under the picture: 640 x bandRows RGB, kept for redraws.
  void showBand(const std::vector<std::uint8_t>& rgb);
  // The band pixel at window pixel (x, y), if it lies in the band.
  std::optional<SDL_Point> windowToBand(int x, int y) const;

  const PictureRect& picture() const { return picture_; }

 private:
  bool layOut();
  int fillBorder(SDL_Rect (&bands)[4]);
  void paint(const std::uint8_t* rgb, const FrameChanges& changes);
  void paintBlocks(const std::uint8_t* rgb, const FrameChanges& changes, int scale);
  SDL_Rect windowRect(const FrameChanges::Box& box) const;
  SDL_Rect bandRect() const;
  void paintBand();

  SDL_Window* window_;
  bool wholeScalesOnly_;
  int bandRows_;
  std::vector<std::uint8_t> band_;  // its pixels, empty until shown
  SDL_Surface* surface_ = nullptr;  // the window's, owned by SDL
  SurfacePages pages_;              // of the first surface, made ready
  PictureRect picture_;
  // Between whole factors: sampled down smoothly from the next whole factor up.
  SmoothScale smooth_;
  FrameChanges all_;  // all of the screen, for a redraw
  std::vector<SDL_Rect> sent_;  // what drawChanges() sends
  bool borderLit_ = false;
};

}  // namespace platform

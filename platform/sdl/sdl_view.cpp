/*
 * Lays the lesson's frame and the band out in the window, converts between window and screen
 * pixels, and paints both into the window's surface. A redraw fetches the surface, fits the
 * picture to it, then fills the border and paints everything; the other drawing calls reuse that
 * surface and layout to touch only their own part. Painting only writes to the surface's memory,
 * so each path ends by telling SDL which rectangles, or the whole window, to show. Band pixels and
 * border state that arrive while there is no surface are kept for the next redraw.
 */
#include "platform/sdl/sdl_view.h"

#include <algorithm>

#include "messages/messages.h"
#include "runtime/screen.h"

namespace platform {
namespace {

using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr Uint8 kBorderLit[3] = {0x40, 0xE8, 0xF8};  // the lesson's highlight, cyan

// Rounds down, also for negative numerators.
int floorDiv(long long a, long long b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }

// An RGB pixel as the surface holds it.
Uint32 packed(const SDL_PixelFormat* f, const std::uint8_t* p) {
  // Each channel loses the low bits the format has no room for, then moves to its place; Amask
  // sets all the alpha bits, if the format has them.
  return (Uint32(p[0] >> f->Rloss) << f->Rshift) | (Uint32(p[1] >> f->Gloss) << f->Gshift) |
         (Uint32(p[2] >> f->Bloss) << f->Bshift) | f->Amask;
}

}  // namespace

// Both sides must match exactly: 1280 x 800 gives 2, but 1000 x 625 gives 0, which callers read as
// "scale smoothly".
int PictureRect::wholeScale() const {
  const int scale = w / kScreenWidth;
  return scale >= 1 && w == scale * kScreenWidth && h == scale * kScreenHeight ? scale : 0;
}

PictureRect fitPicture(int windowWidth, int windowHeight, bool wholeScalesOnly, int bandRows) {
  // 64 bits wide, so that the products with the window's size below don't overflow an int.
  const std::int64_t rows = kScreenHeight + bandRows;  // of the picture and the band
  PictureRect p;
  int height;  // of the two
  if (wholeScalesOnly) {
    const int scale = std::max(1, std::min<int>(windowWidth / kScreenWidth, windowHeight / rows));
    p.w = kScreenWidth * scale;
    p.h = kScreenHeight * scale;
    height = int(rows) * scale;
  } else if (windowWidth * rows <= std::int64_t{windowHeight} * kScreenWidth) {
    // The width is the limit: a 1000 x 1000 window without a band gets a 1000 x 625 picture, with
    // y = 187.
    p.w = windowWidth;
    p.h = int(std::int64_t{windowWidth} * kScreenHeight / kScreenWidth);
    height = int(windowWidth * rows / kScreenWidth);
  } else {
    // The height is the limit, shared between picture and band: at 1000 x 550 with 40 band rows,
    // rows is 440, so the picture is 800 x 500 and the band gets the other 50.
    p.h = int(windowHeight * std::int64_t{kScreenHeight} / rows);
    p.w = int(windowHeight * std::int64_t{kScreenWidth} / rows);
    height = windowHeight;
  }
  // Taken as the remainder, so rounding leaves no gap between the picture and the band.
  p.bandHeight = height - p.h;
  p.x = (windowWidth - p.w) / 2;
  p.y = (windowHeight - height) / 2;
  return p;
}

SDL_Point windowToScreen(const PictureRect& picture, int x, int y) {
  // Before the first layout the picture has no size, and the divisions below would be by zero.
  if (picture.w <= 0 || picture.h <= 0) return {0, 0};
  // Rounding down keeps the border outside: one pixel left of a 1280 wide picture is -640 / 1280,
  // which gives -1, where plain division would give column 0.
  return {floorDiv(std::int64_t{x - picture.x} * kScreenWidth, picture.w),
          floorDiv(std::int64_t{y - picture.y} * kScreenHeight, picture.h)};
}

SDL_Point screenToWindow(const PictureRect& picture, int x, int y) {
  // Doubling allows for the half pixel to the centre: in a picture 1920 wide, x = 1 gives 3 * 1920
  // / 1280 = 4, the middle of window pixels 3 to 5.
  return {picture.x + int((2 * std::int64_t{x} + 1) * picture.w / (2 * kScreenWidth)),
          picture.y + int((2 * std::int64_t{y} + 1) * picture.h / (2 * kScreenHeight))};
}

SdlView::~SdlView() = default;

bool SdlView::canDraw(std::string& why) {
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {
    why = SDL_GetError();
    return false;
  }
  // The painters write whole Uint32 pixels and divide the pitch by 4, so no other pixel size will
  // do.
  if (surface->format->BytesPerPixel == 4) {
    pages_.prepare(surface);
    return true;
  }
  why = messages::filled(_("its pixels are {0}-bit ({1}); the lesson needs a display of 24-bit colour"),
                         {std::to_string(surface->format->BitsPerPixel), SDL_GetPixelFormatName(surface->format->format)});
  return false;
}

// Sets surface_ only once the layout is whole: until then drawChanges()
// draws all of the frame, and lightBorder() does nothing.
bool SdlView::layOut() {
  surface_ = nullptr;
  pages_.wait();  // SDL may free the surface they are in, for one of a new size
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  // A failure here leaves surface_ null, so the next drawChanges() tries the layout again.
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  picture_ = fitPicture(surface->w, surface->h, wholeScalesOnly_, bandRows_);
  if (!picture_.wholeScale()) smooth_.layOut(picture_.w, picture_.h);
  surface_ = surface;
  return true;
}

// Nearest sampling: each screen pixel of the changes becomes a scale x scale
// block of the window's surface.
void SdlView::paintBlocks(const std::uint8_t* rgb, const FrameChanges& changes, int scale) {
  const SDL_PixelFormat* f = surface_->format;
  // The pitch is in bytes and may exceed the visible width, so lines are stepped by it and not by
  // the surface's width.
  const std::size_t pitch = std::size_t(surface_->pitch) / 4;
  for (int row = changes.firstRow(); row < changes.lastRow(); ++row) {
    const std::uint8_t* in = rgb + std::size_t(row) * runtime::kRgbRowBytes;
    Uint32* const line = static_cast<Uint32*>(surface_->pixels) + std::size_t(picture_.y + row * scale) * pitch;
    for (const FrameChanges::Run& run : changes.row(row)) {
      Uint32* const first = line + picture_.x + run.first * scale;
      Uint32* out = first;
      for (const std::uint8_t* p = in + run.first * 3; p < in + run.last * 3; p += 3) {
        // fill_n returns the end of what it filled, so after the loop `out` marks the end of the
        // run's first line, which is then copied to the scale - 1 lines below.
        out = std::fill_n(out, scale, packed(f, p));
      }
      for (int copy = 1; copy < scale; ++copy) std::copy(first, out, first + copy * pitch);
    }
  }
}

// Paints the changes of the frame into the window's surface.
void SdlView::paint(const std::uint8_t* rgb, const FrameChanges& changes) {
  if (const int scale = picture_.wholeScale())
    paintBlocks(rgb, changes, scale);
  else
    smooth_.paint(rgb, changes, surface_, picture_.x, picture_.y);
}

// The window pixels over a box of screen pixels.
SDL_Rect SdlView::windowRect(const FrameChanges::Box& box) const {
  // Must choose between the two scalings as paint() does, or the rectangle sent would not cover
  // the pixels painted.
  if (const int scale = picture_.wholeScale())
    return {picture_.x + box.x * scale, picture_.y + box.y * scale, box.w * scale, box.h * scale};
  const SDL_Rect rect = smooth_.windowRect(box);
  return {picture_.x + rect.x, picture_.y + rect.y, rect.w, rect.h};
}

void SdlView::drawChanges(const std::uint8_t* rgb, const FrameChanges& changes) {
  if (!surface_) {
    redraw(rgb);
    return;
  }
  paint(rgb, changes);
  sent_.clear();
  for (const FrameChanges::Box& box : changes.boxes()) sent_.push_back(windowRect(box));
  if (!sent_.empty()) SDL_UpdateWindowSurfaceRects(window_, sent_.data(), int(sent_.size()));
}

void SdlView::redraw(const std::uint8_t* rgb) {
  if (!layOut()) return;
  SDL_Rect bands[4];
  // The rectangles go unused here, as the whole window is sent at the end.
  fillBorder(bands);
  paint(rgb, all_);
  paintBand();
  SDL_UpdateWindowSurface(window_);
}

void SdlView::showBand(const std::vector<std::uint8_t>& rgb) {
  // Kept before the surface is checked, so a band that comes too early is painted by the first
  // redraw.
  band_ = rgb;
  if (!surface_) return;
  paintBand();
  const SDL_Rect band = bandRect();
  SDL_UpdateWindowSurfaceRects(window_, &band, 1);
}

SDL_Rect SdlView::bandRect() const { return {picture_.x, picture_.y + picture_.h, picture_.w, picture_.bandHeight}; }

std::optional<SDL_Point> SdlView::windowToBand(int x, int y) const {
  const SDL_Rect band = bandRect();
  // The right and bottom edges are exclusive; an empty band is turned away first, which also keeps
  // the divisions below from dividing by zero.
  if (band.h <= 0 || x < band.x || x >= band.x + band.w || y < band.y || y >= band.y + band.h) return std::nullopt;
  return SDL_Point{int(std::int64_t{x - band.x} * kScreenWidth / band.w), int(std::int64_t{y - band.y} * bandRows_ / band.h)};
}

// Nearest sampling, sharp at a whole factor; the band's text needs no more.
void SdlView::paintBand() {
  const SDL_Rect band = bandRect();
  if (band_.empty() || band.h <= 0) return;
  const std::size_t pitch = std::size_t(surface_->pitch) / 4;
  for (int y = 0; y < band.h; ++y) {
    // Rows and columns are picked with the same arithmetic as in windowToBand(), so a click finds
    // the band pixel drawn under it.
    const std::uint8_t* in = band_.data() + std::size_t(y * bandRows_ / band.h) * runtime::kRgbRowBytes;
    Uint32* const line = static_cast<Uint32*>(surface_->pixels) + std::size_t(band.y + y) * pitch + band.x;
    for (int x = 0; x < band.w; ++x) line[x] = packed(surface_->format, in + std::size_t(x * kScreenWidth / band.w) * 3);
  }
}

void SdlView::lightBorder(bool lit) {
  if (lit == borderLit_) return;
  // Recorded even without a surface: the next redraw fills the border in this state.
  borderLit_ = lit;
  if (!surface_) return;
  SDL_Rect bands[4];
  const int count = fillBorder(bands);
  if (count) SDL_UpdateWindowSurfaceRects(window_, bands, count);
}

// The border: the bands above, below, left and right of the picture that the
// window has room for. Returns how many there are.
int SdlView::fillBorder(SDL_Rect (&bands)[4]) {
  // The bottom lies below the band, so filling the border never paints over it.
  const int right = picture_.x + picture_.w, bottom = picture_.y + picture_.h + picture_.bandHeight;
  // The upper and lower bands span the full width and take the corners; the side ones fill only
  // the height between, so none overlap.
  const SDL_Rect sides[] = {{0, 0, surface_->w, picture_.y},
                            {0, bottom, surface_->w, surface_->h - bottom},
                            {0, picture_.y, picture_.x, bottom - picture_.y},
                            {right, picture_.y, surface_->w - right, bottom - picture_.y}};
  const Uint32 colour = borderLit_ ? SDL_MapRGB(surface_->format, kBorderLit[0], kBorderLit[1], kBorderLit[2])
                                   : SDL_MapRGB(surface_->format, 0, 0, 0);
  int count = 0;
  for (const SDL_Rect& side : sides) {
    // A fitted picture often touches two sides of the window. Empty bands are skipped and the rest
    // packed at the front of the array, where the returned count finds them.
    if (side.w <= 0 || side.h <= 0) continue;
    SDL_FillRect(surface_, &side, colour);
    bands[count++] = side;
  }
  return count;
}

}  // namespace platform

#include "platform/sdl/sdl_view.h"

#include <algorithm>
#include <cstring>

#include "messages/messages.h"
#include "runtime/screen.h"

namespace platform {
namespace {

using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr Uint8 kBorderLit[3] = {0x40, 0xE8, 0xF8};  // the lesson's highlight, cyan

// Rounds down, also for negative numerators.
int floorDiv(long long a, long long b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }

}  // namespace

int PictureRect::wholeScale() const {
  const int scale = w / kScreenWidth;
  return scale >= 1 && w == scale * kScreenWidth && h == scale * kScreenHeight ? scale : 0;
}

PictureRect fitPicture(int windowWidth, int windowHeight, bool wholeScalesOnly) {
  PictureRect p;
  if (wholeScalesOnly) {
    const int scale = std::max(1, std::min(windowWidth / kScreenWidth, windowHeight / kScreenHeight));
    p.w = kScreenWidth * scale;
    p.h = kScreenHeight * scale;
  } else if (std::int64_t{windowWidth} * kScreenHeight <= std::int64_t{windowHeight} * kScreenWidth) {
    p.w = windowWidth;
    p.h = int(std::int64_t{windowWidth} * kScreenHeight / kScreenWidth);
  } else {
    p.h = windowHeight;
    p.w = int(std::int64_t{windowHeight} * kScreenWidth / kScreenHeight);
  }
  p.x = (windowWidth - p.w) / 2;
  p.y = (windowHeight - p.h) / 2;
  return p;
}

SDL_Point windowToScreen(const PictureRect& picture, int x, int y) {
  if (picture.w <= 0 || picture.h <= 0) return {0, 0};
  return {floorDiv(std::int64_t{x - picture.x} * kScreenWidth, picture.w),
          floorDiv(std::int64_t{y - picture.y} * kScreenHeight, picture.h)};
}

SDL_Point screenToWindow(const PictureRect& picture, int x, int y) {
  return {picture.x + int((2 * std::int64_t{x} + 1) * picture.w / (2 * kScreenWidth)),
          picture.y + int((2 * std::int64_t{y} + 1) * picture.h / (2 * kScreenHeight))};
}

SdlView::~SdlView() = default;

bool SdlView::canDraw(std::string& why) const {
  const SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {
    why = SDL_GetError();
    return false;
  }
  if (surface->format->BytesPerPixel == 4) return true;
  why = messages::filled(_("its pixels are {0}-bit ({1}); the lesson needs a display of 24-bit colour"),
                         {std::to_string(surface->format->BitsPerPixel), SDL_GetPixelFormatName(surface->format->format)});
  return false;
}

// Sets surface_ only once the layout is whole: until then drawChanges()
// draws all of the frame, and lightBorder() does nothing.
bool SdlView::layOut() {
  surface_ = nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  picture_ = fitPicture(surface->w, surface->h, wholeScalesOnly_);
  if (!picture_.wholeScale()) smooth_.layOut(picture_.w, picture_.h);
  surface_ = surface;
  return true;
}

// Nearest sampling: each screen pixel becomes a scale x scale block of
// `target` from (left, top).
void SdlView::scaleRowsInto(SDL_Surface* target, int left, int top, int scale, const std::uint8_t* rgb, int firstRow,
                            int lastRow) {
  const SDL_PixelFormat* f = target->format;
  std::vector<Uint32> line(std::size_t(kScreenWidth) * scale);
  for (int row = firstRow; row < lastRow; ++row) {
    const std::uint8_t* in = rgb + std::size_t(row) * kScreenWidth * 3;
    for (int x = 0; x < kScreenWidth; ++x, in += 3) {
      const Uint32 pixel = (Uint32(in[0] >> f->Rloss) << f->Rshift) | (Uint32(in[1] >> f->Gloss) << f->Gshift) |
                           (Uint32(in[2] >> f->Bloss) << f->Bshift) | f->Amask;
      std::fill_n(&line[std::size_t(x) * scale], scale, pixel);
    }
    for (int copy = 0; copy < scale; ++copy) {
      auto* out = static_cast<std::uint8_t*>(target->pixels) + std::size_t(top + row * scale + copy) * target->pitch;
      std::memcpy(out + std::size_t(left) * 4, line.data(), line.size() * 4);
    }
  }
}

// Paints the frame into the window's surface where it differs from `shown`
// in rows [firstRow, lastRow); returns the part of the window painted. At a
// whole factor the changed rows are copied whole, which costs less than
// finding what changed in them.
SDL_Rect SdlView::paintChanges(const std::uint8_t* rgb, const std::uint8_t* shown, int firstRow, int lastRow) {
  if (const int scale = picture_.wholeScale()) {
    scaleRowsInto(surface_, picture_.x, picture_.y, scale, rgb, firstRow, lastRow);
    return {picture_.x, picture_.y + firstRow * scale, picture_.w, (lastRow - firstRow) * scale};
  }
  SDL_Rect painted = smooth_.paintChanges(rgb, shown, firstRow, lastRow, surface_, picture_.x, picture_.y);
  painted.x += picture_.x;
  painted.y += picture_.y;
  return painted;
}

void SdlView::drawChanges(const std::uint8_t* rgb, const std::uint8_t* shown, int firstRow, int lastRow) {
  if (!surface_) {
    redraw(rgb);
    return;
  }
  const SDL_Rect painted = paintChanges(rgb, shown, firstRow, lastRow);
  if (painted.w > 0) SDL_UpdateWindowSurfaceRects(window_, &painted, 1);
}

void SdlView::redraw(const std::uint8_t* rgb) {
  if (!layOut()) return;
  SDL_Rect bands[4];
  fillBorder(bands);
  if (const int scale = picture_.wholeScale())
    scaleRowsInto(surface_, picture_.x, picture_.y, scale, rgb, 0, kScreenHeight);
  else
    smooth_.paintAll(rgb, surface_, picture_.x, picture_.y);
  SDL_UpdateWindowSurface(window_);
}

void SdlView::lightBorder(bool lit) {
  if (lit == borderLit_) return;
  borderLit_ = lit;
  if (!surface_) return;
  SDL_Rect bands[4];
  const int count = fillBorder(bands);
  if (count) SDL_UpdateWindowSurfaceRects(window_, bands, count);
}

// The border: the bands above, below, left and right of the picture that the
// window has room for. Returns how many there are.
int SdlView::fillBorder(SDL_Rect (&bands)[4]) {
  const int right = picture_.x + picture_.w, bottom = picture_.y + picture_.h;
  const SDL_Rect sides[] = {{0, 0, surface_->w, picture_.y},
                            {0, bottom, surface_->w, surface_->h - bottom},
                            {0, picture_.y, picture_.x, picture_.h},
                            {right, picture_.y, surface_->w - right, picture_.h}};
  const Uint32 colour = borderLit_ ? SDL_MapRGB(surface_->format, kBorderLit[0], kBorderLit[1], kBorderLit[2])
                                   : SDL_MapRGB(surface_->format, 0, 0, 0);
  int count = 0;
  for (const SDL_Rect& side : sides) {
    if (side.w <= 0 || side.h <= 0) continue;
    SDL_FillRect(surface_, &side, colour);
    bands[count++] = side;
  }
  return count;
}

}  // namespace platform

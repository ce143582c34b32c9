#include "platform/sdl/smooth_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

#include "runtime/screen.h"

namespace platform {
namespace {

using runtime::kRgbRowBytes;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

// Spans of window pixels closer than this are painted as one: painting a few
// unchanged pixels again costs less than another span.
constexpr int kSpanGap = 8;

}  // namespace

std::vector<SmoothScale::Tap> SmoothScale::taps(int windowPixels, int screenPixels) {
  // The whole factor up that is sampled down: its blocks make the edges.
  const int up = (windowPixels + screenPixels - 1) / screenPixels;
  const int upPixels = screenPixels * up;
  std::vector<Tap> out(static_cast<std::size_t>(windowPixels));
  for (int i = 0; i < windowPixels; ++i) {
    // Pixel centres are mapped, hence the halves. From 640 to 960, up is 2 and upPixels 1280:
    // window pixel 1 lands at 1.5 * 1280 / 960 - 0.5 = 1.5, between two blocks, and takes 128 of
    // 256 from each of screen pixels 0 and 1. Pixels 0 and 2 fall inside one block, so from equals
    // to.
    const double at = std::max(0.0, (i + 0.5) * upPixels / windowPixels - 0.5);
    const int left = std::min(int(at), upPixels - 1), right = std::min(left + 1, upPixels - 1);
    const double weight = at - left;
    out[std::size_t(i)] = {left / up, right / up, std::uint16_t(std::lround((1 - weight) * 256))};
  }
  return out;
}

// The samples run in order, so the window pixels of each screen pixel lie
// side by side. The picture is at least the screen's size: every screen pixel
// has some.
std::vector<SmoothScale::Span> SmoothScale::reach(const std::vector<Tap>& taps, int screenPixels) {
  // The start value is an empty span that any first sample replaces, through min and max alike.
  std::vector<Span> out(static_cast<std::size_t>(screenPixels), Span{INT_MAX, 0});
  for (int i = 0; i < int(taps.size()); ++i)
    for (const int pixel : {taps[std::size_t(i)].from, taps[std::size_t(i)].to}) {
      Span& span = out[std::size_t(pixel)];
      span = {std::min(span.first, i), std::max(span.last, i + 1)};
    }
  return out;
}

void SmoothScale::layOut(int width, int height) {
  columns_ = taps(width, kScreenWidth);
  rows_ = taps(height, kScreenHeight);
  columnReach_ = reach(columns_, kScreenWidth);
  rowReach_ = reach(rows_, kScreenHeight);
}

void SmoothScale::join(FrameChanges::Run run) {
  const Span span{columnReach_[std::size_t(run.first)].first, columnReach_[std::size_t(run.last) - 1].last};
  // With a gap of 8, [0, 12) and [20, 30) become [0, 30), while a span from 21 stands alone. The
  // max matters because a later run may end inside the last span.
  if (!merged_.empty() && span.first <= merged_.back().last + kSpanGap)
    merged_.back().last = std::max(merged_.back().last, span.last);
  else
    merged_.push_back(span);
}

void SmoothScale::paint(const std::uint8_t* rgb, const FrameChanges& changes, SDL_Surface* target, int left,
                        int top) {
  if (changes.none()) return;
  const int firstRow = rowReach_[std::size_t(changes.firstRow())].first;
  const int lastRow = rowReach_[std::size_t(changes.lastRow()) - 1].last;
  for (int windowRow = firstRow; windowRow < lastRow; ++windowRow) {
    const Tap& row = rows_[std::size_t(windowRow)];
    const std::span<const FrameChanges::Run> upper = changes.row(row.from);
    // Where both samples fall in one screen row, its runs are taken once.
    const std::span<const FrameChanges::Run> lower =
        row.to != row.from ? changes.row(row.to) : std::span<const FrameChanges::Run>{};
    merged_.clear();
    for (std::size_t i = 0, j = 0; i < upper.size() || j < lower.size();) {
      // Merges the two ordered lists by their starts, which gives join the order it relies on.
      const bool fromUpper = j == lower.size() || (i < upper.size() && upper[i].first <= lower[j].first);
      join(fromUpper ? upper[i++] : lower[j++]);
    }
    for (const Span& columns : merged_) paintSpan(rgb, windowRow, columns, target, left, top);
  }
}

SDL_Rect SmoothScale::windowRect(const FrameChanges::Box& box) const {
  // The box needs a width and height of at least 1, as its last pixel is looked up. Rectangles of
  // neighbouring boxes can overlap, since a window pixel may sample both.
  const Span columns{columnReach_[std::size_t(box.x)].first, columnReach_[std::size_t(box.x + box.w) - 1].last};
  const Span rows{rowReach_[std::size_t(box.y)].first, rowReach_[std::size_t(box.y + box.h) - 1].last};
  return {columns.first, rows.first, columns.last - columns.first, rows.last - rows.first};
}

// Bilinear sampling is separable, and exact in integers either way round:
// the two screen rows are mixed first, once for each screen pixel the span
// samples, and the window pixels then mix two of those.
void SmoothScale::paintSpan(const std::uint8_t* rgb, int windowRow, Span columns, SDL_Surface* target, int left,
                            int top) {
  const Tap& row = rows_[std::size_t(windowRow)];
  const std::uint8_t* upper = rgb + std::size_t(row.from) * kRgbRowBytes;
  const std::uint8_t* lower = rgb + std::size_t(row.to) * kRgbRowBytes;
  const unsigned above = row.near, below = 256u - row.near;
  const int first = columns_[std::size_t(columns.first)].from * 3, last = columns_[std::size_t(columns.last) - 1].to * 3 + 3;
  std::uint16_t* const mixed = mixed_.data();
  for (int i = first; i < last; ++i) mixed[i] = std::uint16_t(upper[i] * above + lower[i] * below);
  // Read once: a pixel stored could be the format's, as far as the compiler knows.
  const SDL_PixelFormat f = *target->format;
  auto* out = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(target->pixels) +
                                        std::size_t(top + windowRow) * target->pitch) +
              left + columns.first;
  for (int x = columns.first; x < columns.last; ++x) {
    const Tap& column = columns_[std::size_t(x)];
    const std::uint16_t* a = mixed + column.from * 3;
    const std::uint16_t* b = mixed + column.to * 3;
    const unsigned near = column.near, far = 256u - column.near;
    Uint32 channel[3];
    for (int c = 0; c < 3; ++c) channel[c] = (a[c] * near + b[c] * far + (1u << 15)) >> 16;
    *out++ = (channel[0] >> f.Rloss << f.Rshift) | (channel[1] >> f.Gloss << f.Gshift) |
             (channel[2] >> f.Bloss << f.Bshift) | f.Amask;
  }
}

}  // namespace platform

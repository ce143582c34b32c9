#include "platform/sdl/smooth_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <span>

#include "runtime/screen.h"

namespace platform {
namespace {

using runtime::kScreenHeight;
using runtime::kScreenWidth;

constexpr std::size_t kRowBytes = std::size_t{kScreenWidth} * 3;
// Pixels compared at once when looking for changes: most of a row is the
// same, and a block that is the same is passed over in one comparison.
constexpr int kCompareBlock = 8;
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

void SmoothScale::join(std::vector<Span>& spans, std::size_t start, Span span) {
  if (spans.size() > start && span.first <= spans.back().last + kSpanGap)
    spans.back().last = std::max(spans.back().last, span.last);
  else
    spans.push_back(span);
}

void SmoothScale::findChangedSpans(const std::uint8_t* rgb, const std::uint8_t* shown, int row) {
  const std::uint8_t* now = rgb + std::size_t(row) * kRowBytes;
  const std::uint8_t* before = shown + std::size_t(row) * kRowBytes;
  const std::size_t start = spans_.size();
  for (int x = 0; x < kScreenWidth; x += kCompareBlock) {
    if (std::memcmp(now + x * 3, before + x * 3, kCompareBlock * 3) == 0) continue;
    for (int pixel = x; pixel < x + kCompareBlock; ++pixel)
      if (std::memcmp(now + pixel * 3, before + pixel * 3, 3) != 0)
        join(spans_, start, columnReach_[std::size_t(pixel)]);
  }
}

void SmoothScale::paintAll(const std::uint8_t* rgb, SDL_Surface* target, int left, int top) const {
  for (int row = 0; row < int(rows_.size()); ++row) paintSpan(rgb, row, {0, int(columns_.size())}, target, left, top);
}

SDL_Rect SmoothScale::paintChanges(const std::uint8_t* rgb, const std::uint8_t* shown, int firstRow, int lastRow,
                                   SDL_Surface* target, int left, int top) {
  if (firstRow >= lastRow) return {0, 0, 0, 0};
  spans_.clear();
  rowSpans_.resize(std::size_t(kScreenHeight) + 1);
  for (int row = firstRow; row < lastRow; ++row) {
    rowSpans_[std::size_t(row)] = spans_.size();
    findChangedSpans(rgb, shown, row);
  }
  rowSpans_[std::size_t(lastRow)] = spans_.size();
  const auto spansOf = [&](int row) -> std::span<const Span> {
    if (row < firstRow || row >= lastRow) return {};
    return {spans_.data() + rowSpans_[std::size_t(row)], spans_.data() + rowSpans_[std::size_t(row) + 1]};
  };
  SDL_Rect painted{INT_MAX, INT_MAX, 0, 0};
  int right = 0, bottom = 0;
  for (int windowRow = rowReach_[std::size_t(firstRow)].first; windowRow < rowReach_[std::size_t(lastRow) - 1].last;
       ++windowRow) {
    const Tap& row = rows_[std::size_t(windowRow)];
    const std::span<const Span> upper = spansOf(row.from);
    const std::span<const Span> lower = row.to != row.from ? spansOf(row.to) : std::span<const Span>{};
    merged_.clear();
    for (std::size_t i = 0, j = 0; i < upper.size() || j < lower.size();) {
      const bool fromUpper = j == lower.size() || (i < upper.size() && upper[i].first <= lower[j].first);
      join(merged_, 0, fromUpper ? upper[i++] : lower[j++]);
    }
    for (const Span& columns : merged_) {
      paintSpan(rgb, windowRow, columns, target, left, top);
      painted.x = std::min(painted.x, columns.first);
      right = std::max(right, columns.last);
    }
    if (merged_.empty()) continue;
    painted.y = std::min(painted.y, windowRow);
    bottom = windowRow + 1;
  }
  if (right == 0) return {0, 0, 0, 0};
  painted.w = right - painted.x;
  painted.h = bottom - painted.y;
  return painted;
}

void SmoothScale::paintSpan(const std::uint8_t* rgb, int windowRow, Span columns, SDL_Surface* target, int left,
                            int top) const {
  const Tap& row = rows_[std::size_t(windowRow)];
  const SDL_PixelFormat* f = target->format;
  const std::uint8_t* upper = rgb + std::size_t(row.from) * kRowBytes;
  const std::uint8_t* lower = rgb + std::size_t(row.to) * kRowBytes;
  auto* out = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(target->pixels) +
                                        std::size_t(top + windowRow) * target->pitch) +
              left + columns.first;
  for (int x = columns.first; x < columns.last; ++x) {
    const Tap& column = columns_[std::size_t(x)];
    Uint32 channel[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned a = upper[column.from * 3 + c], b = upper[column.to * 3 + c];
      const unsigned d = lower[column.from * 3 + c], e = lower[column.to * 3 + c];
      const unsigned above = a * column.near + b * (256u - column.near);
      const unsigned below = d * column.near + e * (256u - column.near);
      channel[c] = (above * row.near + below * (256u - row.near) + (1u << 15)) >> 16;
    }
    *out++ = (channel[0] >> f->Rloss << f->Rshift) | (channel[1] >> f->Gloss << f->Gshift) |
             (channel[2] >> f->Bloss << f->Bshift) | f->Amask;
  }
}

}  // namespace platform

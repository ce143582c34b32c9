#include "platform/sdl/smooth_scale.h"

#include <algorithm>
#include <cmath>

#include "runtime/screen.h"

namespace platform {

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

void SmoothScale::layOut(int width, int height) {
  columns_ = taps(width, runtime::kScreenWidth);
  rows_ = taps(height, runtime::kScreenHeight);
}

std::pair<int, int> SmoothScale::paintRows(const std::uint8_t* rgb, int firstRow, int lastRow, SDL_Surface* target,
                                           int left, int top) const {
  const auto touches = [&](const Tap& row) {
    return (row.from >= firstRow && row.from < lastRow) || (row.to >= firstRow && row.to < lastRow);
  };
  const auto first = std::find_if(rows_.begin(), rows_.end(), touches);
  if (first == rows_.end()) return {0, 0};
  const auto last = std::find_if(rows_.rbegin(), rows_.rend(), touches).base();
  const SDL_PixelFormat* f = target->format;
  const std::size_t stride = std::size_t(runtime::kScreenWidth) * 3;
  for (auto row = first; row != last; ++row) {
    const std::uint8_t* upper = rgb + std::size_t(row->from) * stride;
    const std::uint8_t* lower = rgb + std::size_t(row->to) * stride;
    auto* out = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(target->pixels) +
                                          std::size_t(top + (row - rows_.begin())) * target->pitch) + left;
    for (const Tap& column : columns_) {
      Uint32 channel[3];
      for (int c = 0; c < 3; ++c) {
        const unsigned a = upper[column.from * 3 + c], b = upper[column.to * 3 + c];
        const unsigned d = lower[column.from * 3 + c], e = lower[column.to * 3 + c];
        const unsigned above = a * column.near + b * (256u - column.near);
        const unsigned below = d * column.near + e * (256u - column.near);
        channel[c] = (above * row->near + below * (256u - row->near) + (1u << 15)) >> 16;
      }
      *out++ = (channel[0] >> f->Rloss << f->Rshift) | (channel[1] >> f->Gloss << f->Gshift) |
               (channel[2] >> f->Bloss << f->Bshift) | f->Amask;
    }
  }
  return {int(first - rows_.begin()), int(last - rows_.begin())};
}

}  // namespace platform

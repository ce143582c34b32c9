#include "app/pictures/print_picture.h"

#include <algorithm>

namespace app {

std::vector<std::uint8_t> printPicture(std::span<const std::uint8_t> shown) {
  std::vector<std::uint8_t> rgb(std::size_t(kPrintWidth) * kPrintHeight * 3);
  for (int y = 0; y < runtime::kScreenHeight; ++y) {
    // One row of the picture, then the same row kPrintScale - 1 times more.
    std::uint8_t* const row = &rgb[std::size_t(y) * kPrintScale * kPrintWidth * 3];
    for (int x = 0; x < runtime::kScreenWidth; ++x) {
      const std::uint8_t* p = &shown[(std::size_t(y) * runtime::kScreenWidth + std::size_t(x)) * 3];
      const runtime::Rgb paper = runtime::shownOnPaper({p[0], p[1], p[2]});
      for (int i = 0; i < kPrintScale; ++i) {
        std::uint8_t* out = row + (std::size_t(x) * kPrintScale + std::size_t(i)) * 3;
        out[0] = paper.r, out[1] = paper.g, out[2] = paper.b;
      }
    }
    for (int i = 1; i < kPrintScale; ++i)
      std::copy(row, row + std::size_t(kPrintWidth) * 3, row + std::size_t(i) * kPrintWidth * 3);
  }
  return rgb;
}

}  // namespace app

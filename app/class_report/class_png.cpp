#include "app/class_report/class_png.h"

#include <algorithm>
#include <sstream>
#include <thread>

#include "app/pictures/rgb_png.h"

namespace app {

std::string pngOf(const std::vector<std::uint8_t>& rgb, int width, int height) {
  std::ostringstream out;
  writeRgbPng(out, rgb, width, height);
  return out.str();
}

std::string pngOnEveryCore(const std::vector<std::uint8_t>& rgb, int width, int height) {
  // Bands of some rows at least, so that a band's row above costs little.
  const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(1, height / 16));
  std::vector<std::vector<std::uint8_t>> chosen(static_cast<std::size_t>(bands));
  {
    std::vector<std::jthread> threads;
    for (int band = 0; band < bands; ++band) {
      const int first = height * band / bands, last = height * (band + 1) / bands;
      threads.emplace_back([&, band, first, last] { chosen[std::size_t(band)] = pngRowFilters(rgb, width, first, last - first); });
    }
  }
  std::vector<std::uint8_t> filters;
  for (const std::vector<std::uint8_t>& band : chosen) filters.insert(filters.end(), band.begin(), band.end());
  std::ostringstream out;
  writeRgbPng(out, rgb, width, height, filters.size() == std::size_t(height) ? filters : std::vector<std::uint8_t>{});
  return out.str();
}

}  // namespace app

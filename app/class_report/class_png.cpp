#include "app/class_report/class_png.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <sstream>
#include <thread>

#include "app/files/abrupt_end.h"
#include "app/pictures/rgb_png.h"

namespace app {
namespace {

// Runs `band` on the bands of `rows` rows [first, last), a thread each,
// bands of some rows at least, so that a band's row above costs little.
void inBands(int rows, const std::function<void(int first, int last)>& band) {
  const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(1, rows / 16));
  std::vector<std::jthread> threads;
  // As the replays' workers, they leave the ending signals to the main thread.
  const SignalsHeld held;
  for (int n = 0; n < bands; ++n) threads.emplace_back(band, rows * n / bands, rows * (n + 1) / bands);
}

}  // namespace

std::string pngOf(const std::vector<std::uint8_t>& rgb, int width, int height) {
  std::ostringstream out;
  writeRgbPng(out, rgb, width, height);
  return out.str();
}

std::string pngOnEveryCore(const std::vector<std::uint8_t>& rgb, int width, int height) {
  std::vector<std::uint8_t> filters(static_cast<std::size_t>(height), 0);
  std::atomic<bool> chosen = true;
  inBands(height, [&](int first, int last) {
    const std::vector<std::uint8_t> band = pngRowFilters(rgb, width, first, last - first);
    if (band.empty()) chosen = false;  // libpng fails alike on every band
    else std::copy(band.begin(), band.end(), filters.begin() + first);
  });
  std::ostringstream out;
  writeRgbPng(out, rgb, width, height, chosen ? filters : std::vector<std::uint8_t>{});
  return out.str();
}

std::string classPicturePng(const ClassPicture& picture) {
  const runtime::Screen figure = classFigure();
  std::vector<std::uint8_t> rgb(std::size_t(kClassPictureWidth) * kClassPictureHeight * 3);
  inBands(kClassPictureHeight, [&](int first, int last) { picture.renderRows(rgb, first, last, figure); });
  return pngOnEveryCore(rgb, kClassPictureWidth, kClassPictureHeight);
}

}  // namespace app

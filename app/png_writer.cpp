/*
 * Composes the screen into a buffer of three bytes a pixel and writes it with writeRgbPng, whose
 * result it returns.
 */
#include <vector>

#include "app/rgb_png.h"
#include "app/screenshot_writer.h"

namespace app {

bool writeScreenshot(std::ostream& out, const runtime::Screen& screen) {
  constexpr std::size_t kBytes = std::size_t{runtime::kScreenWidth} * runtime::kScreenHeight * 3;
  std::vector<std::uint8_t> rgb(kBytes);
  screen.compose(std::span<std::uint8_t, kBytes>(rgb));
  return writeRgbPng(out, rgb, runtime::kScreenWidth, runtime::kScreenHeight);
}

}  // namespace app

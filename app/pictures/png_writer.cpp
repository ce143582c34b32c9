/*
 * Provides writePicture as PNG, with the filters left to libpng.
 */
#include "app/pictures/rgb_png.h"
#include "app/pictures/screenshot_writer.h"

namespace app {

bool writePicture(std::ostream& out, std::span<const std::uint8_t> rgb, int width, int height) {
  return writeRgbPng(out, rgb, width, height);
}

}  // namespace app

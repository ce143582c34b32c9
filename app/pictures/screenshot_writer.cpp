/*
 * Composes the screen into an RGB buffer and hands it to writePicture, either as it is or first
 * turned into a print picture.
 */
#include "app/pictures/screenshot_writer.h"

#include <vector>

#include "app/pictures/print_picture.h"

namespace app {
namespace {

using runtime::kRgbFrameBytes;

std::vector<std::uint8_t> composed(const runtime::Screen& screen) {
  std::vector<std::uint8_t> rgb(kRgbFrameBytes);
  screen.compose(std::span<std::uint8_t, kRgbFrameBytes>(rgb));
  return rgb;
}

}  // namespace

bool writeScreenshot(std::ostream& out, const runtime::Screen& screen) {
  return writePicture(out, composed(screen), runtime::kScreenWidth, runtime::kScreenHeight);
}

bool writePrintPicture(std::ostream& out, const runtime::Screen& screen, std::string_view caption) {
  // The height must come from the same caption as the pixels, since a caption makes the picture
  // taller.
  return writePicture(out, printPicture(composed(screen), caption), kPrintWidth, printHeight(caption));
}

}  // namespace app

/*
 * Composes a screen into RGB bytes and hands them to the picture writer, at screen size or first
 * converted to print size.
 */
#include "app/screenshot_writer.h"

#include <vector>

#include "app/print_picture.h"

namespace app {
namespace {

constexpr std::size_t kScreenBytes = std::size_t{runtime::kScreenWidth} * runtime::kScreenHeight * 3;

std::vector<std::uint8_t> composed(const runtime::Screen& screen) {
  std::vector<std::uint8_t> rgb(kScreenBytes);
  // The span's fixed extent must match the vector's size; both come from kScreenBytes.
  screen.compose(std::span<std::uint8_t, kScreenBytes>(rgb));
  return rgb;
}

}  // namespace

bool writeScreenshot(std::ostream& out, const runtime::Screen& screen) {
  return writePicture(out, composed(screen), runtime::kScreenWidth, runtime::kScreenHeight);
}

bool writePrintPicture(std::ostream& out, const runtime::Screen& screen) {
  return writePicture(out, printPicture(composed(screen)), kPrintWidth, kPrintHeight);
}

}  // namespace app

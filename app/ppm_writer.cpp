/*
 * Composes the screen into an RGB buffer and writes it as binary PPM, header first; the stream's
 * final state tells whether it worked.
 */
#include "app/screenshot_writer.h"

#include <vector>

namespace app {

bool writeScreenshot(std::ostream& out, const runtime::Screen& screen) {
  constexpr int kSize = runtime::kScreenWidth * runtime::kScreenHeight * 3;
  std::vector<std::uint8_t> rgb(kSize);
  screen.compose(std::span<std::uint8_t, kSize>(rgb));
  out << "P6\n" << runtime::kScreenWidth << ' ' << runtime::kScreenHeight << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), kSize);
  return bool(out);
}

}  // namespace app

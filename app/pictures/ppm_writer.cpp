/*
 * Provides writePicture as binary PPM: a short text header, then the pixel bytes unchanged.
 */
#include "app/pictures/screenshot_writer.h"

namespace app {

bool writePicture(std::ostream& out, std::span<const std::uint8_t> rgb, int width, int height) {
  out << "P6\n" << width << ' ' << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(std::size_t(width) * height * 3));
  return bool(out);
}

}  // namespace app

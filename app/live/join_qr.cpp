/*
 * Encodes a text as a QR code and draws its dark modules as one SVG path, a rectangle for each
 * horizontal run.
 */
#include "app/live/join_qr.h"

#include <qrencode.h>

#include <memory>

namespace live {
namespace {

// The white border readers need, in modules.
constexpr int kQuietZone = 4;

}  // namespace

std::string qrSvg(const std::string& text) {
  const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
  // A null code means the encoding failed; the caller gets an empty string.
  if (!code) return {};
  const int width = code->width, side = width + 2 * kQuietZone;
  std::string path;
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      // The lowest bit of a module's byte says whether it is dark.
      if (!(code->data[y * width + x] & 1)) continue;
      // A run of dark modules on the row: one rectangle.
      int run = 1;
      while (x + run < width && (code->data[y * width + x + run] & 1)) ++run;
      const std::string length = std::to_string(run);
      // A run of 7 at x 0, y 0 becomes "M4 4h7v1h-7z", shifted by the quiet zone.
      path.append("M").append(std::to_string(x + kQuietZone)).append(" ").append(std::to_string(y + kQuietZone));
      path.append("h").append(length).append("v1h-").append(length).append("z");
      // The loop's own ++x adds the last step.
      x += run - 1;
    }
  }
  const std::string size = std::to_string(side);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + size + " " + size +
         "\" shape-rendering=\"crispEdges\"><rect width=\"" + size + "\" height=\"" + size +
         "\" fill=\"#fff\"/><path fill=\"#000\" d=\"" + path + "\"/></svg>\n";
}

}  // namespace live

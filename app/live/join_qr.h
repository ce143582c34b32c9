#pragma once
// The QR code of the pupils' address, for the projector: an SVG of black
// modules on white with the quiet zone around them (libqrencode).
#include <string>

namespace live {

// Empty when `text` is too long for any QR code.
std::string qrSvg(const std::string& text);

}  // namespace live

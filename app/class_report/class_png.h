#pragma once
// The report's pictures as PNG bytes: a thumbnail on the thread that asks,
// the class picture drawn and its rows' filters chosen in bands on every
// core first, the same bytes either way (app/pictures/rgb_png.h). The class
// picture is made once all the replays have ended, when its time is the
// report's alone.
#include <cstdint>
#include <string>
#include <vector>

#include "app/class_report/class_picture.h"

namespace app {

std::string pngOf(const std::vector<std::uint8_t>& rgb, int width, int height);

// pngOf, with the rows' filters chosen on every core.
std::string pngOnEveryCore(const std::vector<std::uint8_t>& rgb, int width, int height);

// pngOf(picture.render(), ...), drawn on every core.
std::string classPicturePng(const ClassPicture& picture);

}  // namespace app

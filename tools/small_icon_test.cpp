// The icon at 16, 22 and 24 pixels: the files the build installs show the
// figure in bright colours on the black tile rather than a mostly black
// square, and the figure drawn for a small size puts its dots where A, B, C
// and the centre are, on a circle through the three.
#include "tools/small_icon.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/screen.h"

namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel at(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

double luminance(const Pixel& p) { return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b; }

bool near(const Pixel& p, const runtime::Rgb& colour) {
  return std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 60;
}

std::vector<std::uint8_t> readPng(const std::string& path, int& size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return {};
  }
  size = static_cast<int>(image.width);
  return rgba;
}

TEST(SmallIcon, InstalledSmallIconsAreNotMostlyOneColour) {
  for (const int size : {16, 22, 24}) {
    const std::string path = std::string(ICON_DIR) + "/" + std::to_string(size) + "x" + std::to_string(size) +
                             "/apps/equidistant.png";
    SCOPED_TRACE(path);
    int width = 0;
    const std::vector<std::uint8_t> rgba = readPng(path, width);
    ASSERT_EQ(width, size);
    int tile = 0, dark = 0, bright = 0;
    bool white = false, yellow = false, cyan = false;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Pixel p = at(rgba, size, x, y);
        if (p.a < 128) continue;
        ++tile;
        dark += luminance(p) < 48;
        bright += luminance(p) >= 128;
        white = white || near(p, runtime::kPalette[7]);
        yellow = yellow || near(p, runtime::kPalette[6]);
        cyan = cyan || near(p, runtime::kPalette[5]);
      }
    }
    // The lesson's picture scaled down to these sizes is three quarters dark
    // and a tenth bright.
    EXPECT_LE(dark, tile * 7 / 10);
    EXPECT_GE(bright, tile / 5);
    EXPECT_TRUE(white && yellow && cyan) << "white " << white << ", yellow " << yellow << ", cyan " << cyan;
  }
}

TEST(SmallIcon, DotsSitWhereTheFigureHasItsPointsOnTheCircle) {
  // A right above the centre, B and C level with it: the circle's radius is 210.
  const tools::IconFigure figure{{300, 75}, {90, 285}, {510, 285}, {300, 285}};
  constexpr int kSize = 24;
  const std::vector<std::uint8_t> icon = tools::renderSmallIcon(figure, kSize);
  const double radius = 0.34 * kSize;  // the circle as the icon draws it
  const int middle = kSize / 2;
  auto pixelAt = [&](double x, double y) { return at(icon, kSize, static_cast<int>(x), static_cast<int>(y)); };

  EXPECT_TRUE(near(pixelAt(middle, middle - radius), runtime::kPalette[6])) << "A";
  EXPECT_TRUE(near(pixelAt(middle - radius, middle), runtime::kPalette[6])) << "B";
  EXPECT_TRUE(near(pixelAt(middle + radius, middle), runtime::kPalette[6])) << "C";
  EXPECT_TRUE(near(pixelAt(middle, middle), runtime::kPalette[5])) << "the centre";
  // The circle runs on below, where no point is, and leaves black around the centre.
  EXPECT_TRUE(near(pixelAt(middle, middle + radius), runtime::kPalette[7])) << "the circle";
  EXPECT_TRUE(near(pixelAt(middle + radius / 2, middle + radius / 2), runtime::kPalette[0])) << "inside";
  EXPECT_LT(at(icon, kSize, 0, 0).a, 128) << "the tile's corner, which its curve crosses";
}

}  // namespace

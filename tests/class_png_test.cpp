// The class picture's PNG, its rows' filters chosen on every core, is the
// very PNG that libpng writes choosing them as it goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "app/class_report/class_picture.h"
#include "app/class_report/class_png.h"

namespace {

struct Picture {
  const char* what;
  int width, height;
  std::vector<std::uint8_t> rgb;
};

std::vector<Picture> pictures() {
  std::vector<Picture> all;
  app::ClassPicture classPicture;
  std::vector<std::uint8_t> probes(runtime::kScreenWidth * runtime::kScreenHeight);
  std::mt19937 random(7);
  for (int pupil = 0; pupil < 5; ++pupil) {
    for (int n = 0; n < 300; ++n) probes[random() % probes.size()] = std::uint8_t(random() % 3);
    classPicture.add(probes);
  }
  all.push_back({"a class picture", app::kClassPictureWidth, app::kClassPictureHeight, classPicture.render()});
  for (const auto& [width, height] : {std::pair{97, 61}, {40, 1}, {1, 40}, {5, 2}}) {
    Picture noise{"noise", width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (std::uint8_t& byte : noise.rgb) byte = std::uint8_t(random() % 4 == 0 ? random() : 200);
    all.push_back(std::move(noise));
  }
  return all;
}

TEST(ClassPng, FiltersChosenOnEveryCoreGiveTheSameBytes) {
  for (const Picture& picture : pictures()) {
    const std::string alone = app::pngOf(picture.rgb, picture.width, picture.height);
    EXPECT_GT(alone.size(), 50u) << picture.what;
    // Not EXPECT_EQ: the bytes would fill the log.
    EXPECT_TRUE(app::pngOnEveryCore(picture.rgb, picture.width, picture.height) == alone)
        << picture.what << " " << picture.width << " x " << picture.height;
  }
}

TEST(ClassPng, TheClassPictureDrawnInBandsIsTheWholeDrawnAtOnce) {
  app::ClassPicture picture;
  // Dots at the screen's edges and on the rows where bands meet.
  std::vector<std::uint8_t> probes(runtime::kScreenWidth * runtime::kScreenHeight);
  for (int y = 0; y < runtime::kScreenHeight; y += 13)
    for (int x : {0, 1, 320, 638, 639}) probes[std::size_t(y) * runtime::kScreenWidth + std::size_t(x)] = std::uint8_t(1 + y % 2);
  picture.add(probes);
  picture.add(probes);
  EXPECT_TRUE(app::classPicturePng(picture) == app::pngOf(picture.render(), app::kClassPictureWidth, app::kClassPictureHeight));
}

}  // namespace

// The band under a replay's picture: it changes with what it shows, and a
// click on a key's name gives that key, for each of the keys a replay takes.
#include "platform/sdl/replay_band.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using session::Key;
using session::ReplayPosition;

// The keys met from left to right along the band's line of text, each once
// where it lies in one stretch.
std::vector<Key> keysAlongTheLine(const platform::ReplayBand& band) {
  std::vector<Key> keys;
  std::optional<Key> last;
  for (int x = 0; x < 640; ++x) {
    const std::optional<Key> key = band.keyAt(x, 14);
    if (key && key != last) keys.push_back(*key);
    last = key;
  }
  return keys;
}

TEST(ReplayBand, ClicksOnTheKeysNamesGiveTheKeys) {
  platform::ReplayBand band;
  band.show({.at = 83'000'000, .end = 296'000'000, .speed = 2});
  EXPECT_EQ(keysAlongTheLine(band), (std::vector{Key::kSpace, Key::kSpace, Key::kDigit1, Key::kDigit2, Key::kDigit4,
                                                 Key::kLeft, Key::kRight, Key::kHome}));
  EXPECT_EQ(band.keyAt(300, -1), std::nullopt);
  EXPECT_EQ(band.keyAt(300, platform::ReplayBand::kRows), std::nullopt);
  // At the end there is nothing to pause.
  band.show({.at = 296'000'000, .end = 296'000'000, .finished = true});
  EXPECT_EQ(keysAlongTheLine(band),
            (std::vector{Key::kDigit1, Key::kDigit2, Key::kDigit4, Key::kLeft, Key::kRight, Key::kHome}));
}

TEST(ReplayBand, ChangesWithWhatItShows) {
  const ReplayPosition start{.at = 5'000'000, .end = 60'000'000};
  struct Case {
    const char* what;
    ReplayPosition position;
  };
  for (const auto& [what, position] : {
           Case{"a second on", {.at = 6'000'000, .end = 60'000'000}},
           Case{"paused", {.at = 5'000'000, .end = 60'000'000, .paused = true}},
           Case{"at twice the speed", {.at = 5'000'000, .end = 60'000'000, .speed = 2}},
           Case{"with the end not known", {.at = 5'000'000, .end = std::nullopt}},
       }) {
    platform::ReplayBand band;
    EXPECT_TRUE(band.show(start));
    const std::vector<std::uint8_t> before = band.pixels();
    EXPECT_FALSE(band.show(start)) << "shown again";
    EXPECT_TRUE(band.show(position)) << what;
    EXPECT_NE(band.pixels(), before) << what;
  }
}

}  // namespace

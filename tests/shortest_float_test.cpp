// The trace's own float writer, for libraries without to_chars for floats,
// against the standard library's to_chars.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/files/shortest_float.h"

namespace {

std::string standard(float value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string own(float value) {
  char text[32];
  return std::string(text, app::shortestFloat(text, value));
}

TEST(ShortestFloat, WritesWhatToCharsWrites) {
  std::vector<float> values = {0.0f, -0.0f, 1, -1, 0.1f, 0.3f, 100, 9999.5f, 1e-5f, 1e-4f, 0.001f, 0.00012345f,
                               123456792.0f, 16777216, 1e7f, 1e10f, 9.999999e14f,
                               std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::min(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  // Around every power of two, where a float's rounding interval is lopsided.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, 2 * p)});
  }
  // The probe points: every pointer y over 1.09, as the lesson divides it.
  for (int y = 0; y < 440; ++y) values.push_back(float(y / 1.09L));
  // Floats of every size, from their bits.
  std::mt19937 bits(20240601);
  for (int i = 0; i < 300'000; ++i) values.push_back(std::bit_cast<float>(std::uint32_t(bits())));
  for (const float value : values) {
    if (std::isnan(value)) continue;  // to_chars writes NaN's sign as it finds it
    ASSERT_EQ(own(value), standard(value)) << "bits " << std::bit_cast<std::uint32_t>(value);
  }
  EXPECT_EQ(own(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_EQ(own(-std::numeric_limits<float>::quiet_NaN()), "-nan");
}

}  // namespace

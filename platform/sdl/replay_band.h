#pragma once
// The band under a replay's picture in the window: how far the replay is (a
// bar, and its clock against its end), whether it plays, and the keys that
// steer it with the speed it plays at, in the lesson's own font. Drawn at the
// screen's width, 640 x kRows RGB; the view scales it with the picture. A
// click on a key's name in the band does what the key does.
#include <cstdint>
#include <optional>
#include <vector>

#include "session/backend.h"
#include "session/key_pointer.h"

namespace platform {

class ReplayBand {
 public:
  // Its height in screen pixels: a line of 16-pixel glyphs, and the bar
  // above it.
  static constexpr int kRows = 24;

  ReplayBand();

  // Draws the band for `position`; false if that changed nothing.
  bool show(const session::ReplayPosition& position);
  // 640 x kRows RGB.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // The key whose name is shown at band pixel (x, y), if any.
  std::optional<session::Key> keyAt(int x, int y) const;

  // Where a key's name lies in the band, in columns [first, last).
  struct KeySpot {
    int first, last;
    session::Key key;
  };

 private:
  std::vector<std::uint8_t> pixels_;
  std::vector<KeySpot> spots_;
};

}  // namespace platform

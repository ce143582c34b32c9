#include "platform/sdl/replay_band.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "runtime/glyphs.h"
#include "runtime/screen.h"
#include "runtime/utf8.h"
#include "session/clock_text.h"

namespace platform {
namespace {

using runtime::kScreenWidth;
using runtime::Rgb;
using session::Key;
using Spots = std::vector<ReplayBand::KeySpot>;

constexpr int kRows = ReplayBand::kRows;
constexpr int kMargin = 8;   // at either end of the band
constexpr int kGap = 8;      // between the controls
constexpr int kBarTop = 1, kBarRows = 2;
constexpr int kTextTop = 6;  // the line's glyphs, under the bar
constexpr int kSignWidth = 16;  // of the sign that shows whether it plays
// The lesson's cyan for what can be pressed, grey for what it does.
constexpr Rgb kBackground{0x18, 0x18, 0x18}, kTrack{0x48, 0x48, 0x48}, kCyan{0x40, 0xE8, 0xF8},
    kWhite{0xFF, 0xFF, 0xFF}, kGrey{0xB0, 0xB0, 0xB0};

// A key's name in a control's text, and whether it is the one in force.
struct KeyName {
  std::string_view name;
  Key key;
  bool chosen = false;
};
struct Control {
  std::string text;
  std::vector<KeyName> keys;
};

// The controls of a replay at `position`, left to right; a finished replay
// has nothing to pause.
std::vector<Control> controlsOf(const session::ReplayPosition& position) {
  std::vector<Control> controls;
  if (!position.finished)
    controls.push_back({position.paused ? _("Space: resume") : _("Space: pause"), {{"Space", Key::kSpace}}});
  controls.push_back({_("1 2 4: speed"),
                      {{"1", Key::kDigit1, position.speed == 1},
                       {"2", Key::kDigit2, position.speed == 2},
                       {"4", Key::kDigit4, position.speed == 4}}});
  controls.push_back({_("← →: skip 5 s"), {{"←", Key::kLeft}, {"→", Key::kRight}}});
  controls.push_back({_("Home: to the start"), {{"Home", Key::kHome}}});
  return controls;
}

// Draws into a band's pixels, or with none only measures.
class Canvas {
 public:
  explicit Canvas(std::vector<std::uint8_t>* rgb) : rgb_(rgb) {}

  void fill(int left, int top, int width, int height, Rgb colour) {
    for (int y = std::max(0, top); y < std::min(kRows, top + height); ++y)
      for (int x = std::max(0, left); x < std::min(kScreenWidth, left + width); ++x) put(x, y, colour);
  }

  // Writes `text` from column `left`, what does not fit the band left off; a
  // character the font has no glyph for leaves a half-width gap. Returns the
  // column after it.
  int write(int left, std::string_view text, Rgb colour) {
    for (std::size_t pos = 0; pos < text.size();) {
      const std::optional<runtime::Glyph> glyph = runtime::findGlyph(runtime::nextCodePoint(text, pos));
      const int width = glyph ? glyph->width : 8;
      for (int y = 0; glyph && rgb_ && y < 16; ++y)
        for (int x = 0; x < width && left + x < kScreenWidth; ++x)
          if (glyph->pixel(x, y)) put(left + x, kTextTop + y, colour);
      left += width;
    }
    return left;
  }

  // A control's text with its key names in cyan (the one in force in dark
  // on cyan); notes in `spots` where the names lie, or all of the control
  // where it has one key.
  int writeControl(int left, const Control& control, Spots& spots) {
    const int first = left;
    std::size_t from = 0;
    for (const KeyName& key : control.keys) {
      const std::size_t at = control.text.find(key.name, from);
      if (at == std::string::npos) continue;  // a translation without the key's name
      left = write(left, std::string_view(control.text).substr(from, at - from), kGrey);
      const int end = Canvas(nullptr).write(left, key.name, kGrey);
      if (key.chosen) fill(left - 1, kTextTop - 1, end - left + 2, 18, kCyan);
      write(left, key.name, key.chosen ? kBackground : kCyan);
      spots.push_back({left, end, key.key});
      left = end;
      from = at + key.name.size();
    }
    left = write(left, std::string_view(control.text).substr(from), kGrey);
    if (control.keys.size() == 1 && !spots.empty()) spots.back() = {first, left, spots.back().key};
    return left;
  }

  // Playing: a triangle; paused: two bars; at the end: a square.
  void drawState(int left, const session::ReplayPosition& position) {
    const int top = kTextTop + 2;
    if (position.finished) {
      fill(left + 2, top + 1, 10, 10, kWhite);
    } else if (position.paused) {
      fill(left + 2, top, 4, 12, kWhite);
      fill(left + 8, top, 4, 12, kWhite);
    } else {
      for (int y = 0; y < 12; ++y) fill(left + 2, top + y, 1 + std::min(y, 11 - y) * 2, 1, kWhite);
    }
  }

 private:
  void put(int x, int y, Rgb colour) {
    if (!rgb_) return;
    std::uint8_t* p = &(*rgb_)[(std::size_t(y) * kScreenWidth + std::size_t(x)) * 3];
    p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
  }
  std::vector<std::uint8_t>* rgb_;
};

}  // namespace

ReplayBand::ReplayBand() : pixels_(std::size_t{kScreenWidth} * kRows * 3) {}

bool ReplayBand::show(const session::ReplayPosition& position) {
  std::vector<std::uint8_t> rgb(pixels_.size());
  Canvas canvas(&rgb);
  canvas.fill(0, 0, kScreenWidth, kRows, kBackground);
  if (position.end && *position.end > 0) {
    const int track = kScreenWidth - 2 * kMargin;
    canvas.fill(kMargin, kBarTop, track, kBarRows, kTrack);
    canvas.fill(kMargin, kBarTop, int(std::clamp<runtime::Micros>(position.at * track / *position.end, 0, track)),
                kBarRows, kCyan);
  }
  canvas.drawState(kMargin, position);
  std::string clock = session::minutes(position.at);
  if (position.end) clock += " / " + session::minutes(*position.end);
  const int clockEnd = canvas.write(kMargin + kSignWidth + kGap, clock, kWhite);

  // The controls keep to the right of the band, and to the right of the clock.
  const std::vector<Control> controls = controlsOf(position);
  Spots spots, measured;
  int width = kGap * int(controls.size() - 1);
  for (const Control& control : controls) width += Canvas(nullptr).writeControl(0, control, measured);
  // The state's sign pauses and resumes, as Space does.
  if (!position.finished) spots.push_back({kMargin, kMargin + kSignWidth, Key::kSpace});
  int left = std::max(clockEnd + 2 * kGap, kScreenWidth - kMargin - width);
  for (const Control& control : controls) left = canvas.writeControl(left, control, spots) + kGap;

  if (rgb == pixels_) return false;
  pixels_ = std::move(rgb);
  spots_ = std::move(spots);
  return true;
}

std::optional<Key> ReplayBand::keyAt(int x, int y) const {
  if (y < 0 || y >= kRows) return std::nullopt;
  for (const KeySpot& spot : spots_)
    if (x >= spot.first && x < spot.last) return spot.key;
  return std::nullopt;
}

}  // namespace platform

#include "platform/browser/page_protocol.h"

#include <array>
#include <string_view>
#include <utility>

#include "runtime/paper_colours.h"
#include "session/beep_tone.h"
#include "session/key_pointer.h"

namespace platform {
namespace {

using session::Key;

constexpr std::array<std::pair<std::string_view, Key>, 20> kKeyCodes{{
    {"ArrowLeft", Key::kLeft}, {"ArrowRight", Key::kRight}, {"ArrowUp", Key::kUp}, {"ArrowDown", Key::kDown},
    {"Space", Key::kSpace}, {"Enter", Key::kEnter}, {"NumpadEnter", Key::kEnter},
    {"Backspace", Key::kBackspace}, {"Delete", Key::kDelete},
    {"Digit1", Key::kDigit1}, {"Digit2", Key::kDigit2}, {"Digit3", Key::kDigit3}, {"Digit4", Key::kDigit4},
    {"Digit5", Key::kDigit5}, {"Digit6", Key::kDigit6}, {"Digit7", Key::kDigit7}, {"Digit8", Key::kDigit8},
    {"Digit9", Key::kDigit9}, {"Digit0", Key::kDigit0},
    {"Home", Key::kHome},
}};

// A JSON string of text with no quote, backslash or control character in it.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The palette's colours, each as [r, g, b], as `colourOf` gives them.
template <typename ColourOf>
std::string colours(ColourOf colourOf) {
  std::string list;
  for (int colour = 0; colour < runtime::kPaletteSize; ++colour) {
    const runtime::Rgb c = colourOf(std::uint8_t(colour));
    list += std::string(colour ? "," : "") + "[" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
            std::to_string(c.b) + "]";
  }
  return "[" + list + "]";
}

}  // namespace

std::string pageProtocolJson() {
  std::string keys;
  for (const auto& [name, key] : kKeyCodes)
    keys += (keys.empty() ? "" : ",") + quoted(name) + ":" + std::to_string(static_cast<int>(key));
  return "{\"eventFields\":" + std::to_string(kEventFields) + ",\"pointerEvent\":" + std::to_string(kPointerEvent) +
         ",\"keyEvent\":" + std::to_string(kKeyEvent) +
         ",\"jumpEvent\":" + std::to_string(kJumpEvent) + ",\"keyDown\":" + std::to_string(kKeyDown) +
         ",\"keyRepeat\":" + std::to_string(kKeyRepeat) + ",\"keyShift\":" + std::to_string(kKeyShift) +
         ",\"keys\":{" + keys + "},\"beepHz\":" + std::to_string(int(session::kBeepHz)) +
         ",\"beepMs\":" + std::to_string(session::kBeepMs) + ",\"beepRampMs\":" + std::to_string(session::kBeepRampMs) +
         ",\"requestLesson\":" + std::to_string(kRequestLesson) +
         ",\"requestRecording\":" + std::to_string(kRequestRecording) +
         ",\"palette\":" + colours([](std::uint8_t c) { return runtime::kPalette[c]; }) +
         ",\"onPaper\":" + colours(runtime::onPaper) + ",\"printScale\":" + std::to_string(runtime::kPrintScale) + "}";
}

}  // namespace platform

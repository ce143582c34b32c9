#include "platform/browser/page_protocol.h"

#include <array>
#include <string>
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

// The protocol's numbers, by the names the page reads them by.
constexpr std::array<std::pair<std::string_view, int>, 16> kNumbers{{
    {"eventFields", kEventFields}, {"pointerEvent", kPointerEvent}, {"keyEvent", kKeyEvent},
    {"jumpEvent", kJumpEvent}, {"keyDown", kKeyDown}, {"keyRepeat", kKeyRepeat}, {"keyShift", kKeyShift},
    {"beepHz", int(session::kBeepHz)}, {"beepMs", session::kBeepMs}, {"beepRampMs", session::kBeepRampMs},
    {"requestLesson", kRequestLesson}, {"requestRecording", kRequestRecording}, {"printScale", runtime::kPrintScale},
    {"printCaptionRows", runtime::kPrintCaptionRows}, {"printCaptionTop", runtime::kPrintCaptionTop},
    {"printCaptionLeft", runtime::kPrintCaptionLeft},
}};

// Adds ,"name":value to the fields of a JSON object, `value` being JSON
// already and `name` a text with no quote, backslash or control character.
void addField(std::string& fields, std::string_view name, std::string_view value) {
  fields += ",\"";
  fields += name;
  fields += "\":";
  fields += value;
}

// `items`, each after a comma, as a JSON array or object: `open` in place
// of the first comma, and `close` after the last item.
std::string enclosed(std::string items, char open, char close) {
  items[0] = open;
  return items += close;
}

// The palette's colours, each as [r, g, b], as `colourOf` gives them.
std::string colours(runtime::Rgb (*colourOf)(std::uint8_t)) {
  std::string list;
  for (int colour = 0; colour < runtime::kPaletteSize; ++colour) {
    const runtime::Rgb c = colourOf(std::uint8_t(colour));
    std::string rgb;
    for (const int part : {c.r, c.g, c.b}) {
      rgb += ',';
      rgb += std::to_string(part);
    }
    list += ',';
    list += enclosed(std::move(rgb), '[', ']');
  }
  return enclosed(std::move(list), '[', ']');
}

}  // namespace

std::string pageProtocolJson() {
  std::string keys;
  for (const auto& [name, key] : kKeyCodes) addField(keys, name, std::to_string(static_cast<int>(key)));
  std::string fields;
  for (const auto& [name, value] : kNumbers) addField(fields, name, std::to_string(value));
  addField(fields, "keys", enclosed(std::move(keys), '{', '}'));
  addField(fields, "palette", colours([](std::uint8_t c) { return runtime::kPalette[c]; }));
  addField(fields, "onPaper", colours(runtime::onPaper));
  return enclosed(std::move(fields), '{', '}');
}

}  // namespace platform

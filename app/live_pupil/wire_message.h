#pragma once
// The class server's messages as the simulated pupil writes and reads them:
// one flat JSON object per message, whose values are strings and numbers.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A message to send: the fields in order, each a string or a number.
class WireMessage {
 public:
  explicit WireMessage(std::string_view type) { add("t", type); }
  WireMessage& add(std::string_view name, std::string_view text);
  WireMessage& add(std::string_view name, double number);
  std::string json() const { return json_ + '}'; }

 private:
  void name(std::string_view name);
  std::string json_ = "{";
};

// A message received: its fields by name, numbers kept as their text.
using WireFields = std::map<std::string, std::string, std::less<>>;

// The object's fields; nothing when `json` is not one flat JSON object.
std::optional<WireFields> parseWireMessage(std::string_view json);
// A field as a byte offset; nothing when absent or not a whole number >= 0.
std::optional<std::size_t> wireOffset(const WireFields& fields, std::string_view name);

}  // namespace app

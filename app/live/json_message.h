#pragma once
// The protocol's messages are flat JSON objects of strings and numbers:
// read into a map, and written back with their strings escaped.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace live {

struct JsonMessage {
  std::map<std::string, std::string> strings;
  std::map<std::string, double> numbers;

  // The field as a string, or "" when it is missing or not a string.
  std::string text(const std::string& key) const;
  std::optional<double> number(const std::string& key) const;
};

// Nothing for anything but one object of string, number, true, false or
// null members (booleans and nulls are skipped), or for a string that is not
// valid UTF-8 once its escapes are decoded.
std::optional<JsonMessage> parseJsonMessage(std::string_view text);

// `text` as a JSON string, quotes included.
std::string jsonString(std::string_view text);

}  // namespace live

#pragma once
// The Japanese forms of the messages, from po/ja.po (po/make_table.py writes
// them into messages/japanese_table.inc of the build), for the page, which
// speaks Japanese alone. Each message is looked up as the code is compiled,
// so only the Japanese of the messages a module uses goes into it.
#include <string_view>

namespace messages {

struct Translation {
  std::string_view english;
  const char* japanese;
};

inline constexpr Translation kJapanese[] = {
#include "messages/japanese_table.inc"
};

// `english` in Japanese, or `english` itself where po/ja.po has no Japanese
// for it (the test messages_in_japanese names those).
consteval const char* builtInJapanese(const char* english) {
  for (const Translation& translation : kJapanese)
    if (translation.english == english) return translation.japanese;
  return english;
}

}  // namespace messages

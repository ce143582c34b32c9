#pragma once
// The Japanese forms of the messages, sorted by their English, as
// po/make_table.py writes them from po/ja.po.
#include <cstddef>

namespace messages {

struct Translation {
  const char* english;
  const char* japanese;
};

extern const Translation kJapanese[];
extern const std::size_t kJapaneseCount;

}  // namespace messages

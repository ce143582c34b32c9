#pragma once
// Short texts that the page hands the lesson: a name, a time, a file's name.
#include <string>

namespace platform {

inline constexpr int kLongestPageText = 1023;  // bytes of UTF-8

// The text that `copy`, an import (page_imports.h), writes: it fills `into`
// with at most `size` bytes, its terminating zero included, as stringToUTF8
// does, which writes whole characters only.
std::string pageText(void (*copy)(char* into, int size));

}  // namespace platform

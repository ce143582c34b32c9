#pragma once
// Which files of a folder given to the class report are recordings, alike
// for the native report and the page's: NAME.txt, and NAME.txt.partial while
// its session is still open (or was never closed).
#include <string_view>

namespace app {

inline bool isRecordingName(std::string_view fileName) {
  return fileName.ends_with(".txt") || fileName.ends_with(".txt.partial");
}

}  // namespace app

/*
 * Lends the page's copy function a zeroed stack buffer and returns the text written there.
 */
#include "platform/browser/page_text.h"

namespace platform {

std::string pageText(void (*copy)(char* into, int size)) {
  char text[kLongestPageText + 1] = {};
  copy(text, static_cast<int>(sizeof text));
  return text;
}

}  // namespace platform

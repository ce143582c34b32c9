/*
 * Escapes text for HTML and pairs each name with its number.
 */
#include "app/class_report/html_text.h"

namespace app {

std::string htmlEscaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Each input character is replaced once, so the ampersands put in are not escaped again.
    // Single quotes pass unchanged: attributes need double quotes.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string hideableName(const std::string& name, const std::string& number) {
  return "<span class=name>" + htmlEscaped(name) + "</span><span class=number>" + htmlEscaped(number) + "</span>";
}

}  // namespace app

#pragma once
// Text in the class report's page: escaped for HTML, and a pupil's name as
// the page shows it, or its number while 「名前を隠す」 is on (the page's
// style switches between them, on the screen and on paper).
#include <string>

namespace app {

std::string htmlEscaped(const std::string& text);

// `name` and, in its place while names are hidden, `number`.
std::string hideableName(const std::string& name, const std::string& number);

}  // namespace app

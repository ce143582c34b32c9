// The native program's messages come from the gettext catalog installed
// beside it: share/locale/LANG/LC_MESSAGES/equidistant.mo under the prefix
// the program runs from (/usr for the package, the build folder for a build).
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>

#include "messages/messages.h"

namespace messages {
namespace {

constexpr const char* kDomain = kProgramName;

std::filesystem::path catalogFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return program.parent_path().parent_path() / "share" / "locale";
}

}  // namespace

// Only the messages and the character type follow the locale: numbers the
// program writes (the trace, the CSV) stay as they are everywhere.
void useUserLanguage() {
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  if (const std::filesystem::path folder = catalogFolder(); !folder.empty())
    bindtextdomain(kDomain, folder.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* translated(const char* english) { return dgettext(kDomain, english); }

}  // namespace messages

#include "app/files/pupil.h"

#include <pwd.h>
#include <unistd.h>

#include <string_view>

namespace app {

std::string accountPupilName() {
  const passwd* account = ::getpwuid(::getuid());
  if (!account) return {};
  const std::string fullName = account->pw_gecos ? std::string(account->pw_gecos) : std::string();
  const std::string first = fullName.substr(0, fullName.find(','));
  if (!first.empty()) return first;
  return account->pw_name ? account->pw_name : "";
}

std::string localTimeWithZone(std::time_t at) {
  std::tm local{};
  ::localtime_r(&at, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  // strftime writes +0900; ISO 8601's extended form has +09:00.
  const std::string_view written = text;
  if (written.size() < 5) return std::string(written);
  std::string out(written.substr(0, written.size() - 2));
  out += ':';
  out += written.substr(written.size() - 2);
  return out;
}

}  // namespace app

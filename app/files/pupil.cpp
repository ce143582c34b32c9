/*
 * Looks up the real user ID's entry in the password database for a name to show.
 */
#include "app/files/pupil.h"

#include <pwd.h>
#include <unistd.h>

namespace app {

std::string accountPupilName() {
  const passwd* account = ::getpwuid(::getuid());
  if (!account) return {};
  const std::string fullName = account->pw_gecos ? std::string(account->pw_gecos) : std::string();
  // Without a comma, npos keeps the whole field.
  const std::string first = fullName.substr(0, fullName.find(','));
  if (!first.empty()) return first;
  return account->pw_name ? account->pw_name : "";
}

}  // namespace app

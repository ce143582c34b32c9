#include "app/live_pupil/class_address.h"

#include <algorithm>

#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {

std::optional<ClassAddress> parseClassAddress(std::string_view url, std::string& error) {
  error = messages::filled(_("--join takes the pupils' address, http://ADDRESS:PORT/?class=CODE, not '{0}'"),
                           {session::escapedForMessage(std::string(url))});
  constexpr std::string_view kScheme = "http://";
  if (!url.starts_with(kScheme)) return std::nullopt;
  url.remove_prefix(kScheme.size());
  const std::size_t slash = std::min(url.find_first_of("/?"), url.size());
  const std::string_view authority = url.substr(0, slash);
  const std::size_t colon = authority.rfind(':');
  ClassAddress address;
  address.host = authority.substr(0, colon);
  address.port = colon == std::string_view::npos ? "80" : authority.substr(colon + 1);
  // The code is the query's class field.
  std::string_view query = url.substr(std::min(url.find('?'), url.size()));
  while (!query.empty()) {
    query.remove_prefix(1);
    const std::string_view field = query.substr(0, query.find('&'));
    if (field.starts_with("class=")) address.code = field.substr(6);
    query.remove_prefix(field.size());
  }
  if (address.host.empty() || address.port.empty() || address.code.empty()) return std::nullopt;
  error.clear();
  return address;
}

}  // namespace app

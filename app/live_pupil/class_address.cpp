#include "app/live_pupil/class_address.h"

#include <algorithm>

#include "messages/messages.h"
#include "session/message_escape.h"

namespace app {

std::optional<ClassAddress> parseClassAddress(std::string_view url, std::string& error) {
  // Set first because the early returns below share this message; success clears it at the end.
  error = messages::filled(_("--join takes the pupils' address, http(s)://ADDRESS:PORT/?class=CODE, not '{0}'"),
                           {session::escapedForMessage(std::string(url))});
  ClassAddress address;
  address.tls = url.starts_with("https://");
  if (!address.tls && !url.starts_with("http://")) return std::nullopt;
  url.remove_prefix(url.find("://") + 3);
  const std::size_t slash = std::min(url.find_first_of("/?"), url.size());
  const std::string_view authority = url.substr(0, slash);
  const std::size_t colon = authority.rfind(':');
  address.host = authority.substr(0, colon);
  address.port = colon != std::string_view::npos ? authority.substr(colon + 1) : address.tls ? "443" : "80";
  // The code is the query's class field.
  std::string_view query = url.substr(std::min(url.find('?'), url.size()));
  while (!query.empty()) {
    // Drops the '?' or '&' in front of the field, so the loop advances even over an empty one. If
    // class= is repeated, the last one counts.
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

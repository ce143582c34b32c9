/*
 * Asks the operating system for this machine's IPv4 addresses and its host name, and keeps those
 * another device could use.
 */
#include "app/live/lan_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace live {

std::vector<std::string> lanAddresses() {
  std::vector<std::string> found;
  ifaddrs* interfaces = nullptr;
  // A failed query gives the same fallback as finding no interface.
  if (::getifaddrs(&interfaces) != 0) return {"127.0.0.1"};
  for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
    // An interface may have no address at all, so the pointer is tested before its family.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    char text[INET_ADDRSTRLEN];
    const auto* address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) found.push_back(text);
  }
  ::freeifaddrs(interfaces);
  if (found.empty()) found.push_back("127.0.0.1");
  return found;
}

std::vector<std::string> hostNames() {
  char name[HOST_NAME_MAX + 1] = {};
  // One byte is held back and the array starts zeroed, so even a cut-off name ends in a null.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  const std::string host = name;
  // The loopback's own names reach no laptop from a tablet.
  if (host.empty() || host.rfind("localhost", 0) == 0) return {};
  // Only a name a certificate can hold as it is.
  const auto dnsCharacter = [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; };
  if (!std::all_of(host.begin(), host.end(), dnsCharacter)) return {};
  // "desk" gives desk and desk.local; "desk.school" is returned alone.
  if (host.find('.') != std::string::npos) return {host};
  return {host, host + ".local"};
}

}  // namespace live

#pragma once
// The laptop's addresses on the school's network, for the pupils' URL and
// the class's certificate. Read from the interfaces alone; nothing is
// connected to.
#include <string>
#include <vector>

namespace live {

// The IPv4 address of every interface that is up and not the loopback, in
// the interfaces' order (the pupils' URL names the first), else 127.0.0.1.
std::vector<std::string> lanAddresses();
// The names a tablet may reach the laptop by: its host name and, when it has
// no domain, the same in .local (the name the school's devices find by mDNS).
std::vector<std::string> hostNames();

}  // namespace live

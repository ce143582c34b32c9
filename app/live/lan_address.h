#pragma once
// The laptop's address on the school's network, for the pupils' URL: the
// first IPv4 address of an interface that is up and not the loopback, else
// 127.0.0.1. Read from the interfaces alone; nothing is connected to.
#include <string>

namespace live {

std::string lanAddress();

}  // namespace live

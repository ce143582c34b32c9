#pragma once
// Who a recording is of, for its header.
#include <string>

namespace app {

// The account's full name (the first field of its GECOS entry), else its
// login name; empty if neither is known.
std::string accountPupilName();

}  // namespace app

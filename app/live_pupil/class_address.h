#pragma once
// The pupils' address as the teacher's program tells it.
#include <optional>
#include <string>
#include <string_view>

namespace app {

// Where the class is: from the pupils' address, http://ADDR:PORT/?class=CODE
// or https://ADDR:PORT/?class=CODE.
struct ClassAddress {
  bool tls = false;
  std::string host;
  std::string port;
  std::string code;
};
// Nothing, with the reason in `error`, for an address of another form.
std::optional<ClassAddress> parseClassAddress(std::string_view url, std::string& error);

}  // namespace app

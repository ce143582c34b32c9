#pragma once
// What every connection of the live server shares: the class, the page's
// folder, the class's data folder, the origins a pupil's page may come from
// and, when the class serves https, its TLS context.
#include <memory>
#include <set>
#include <string>

#include "app/live/live_class.h"

namespace boost::asio::ssl {
class context;
}

namespace live {

struct ServerContext {
  LiveClass& live;
  std::string pageDir;  // canonical
  std::string dataDir;
  std::set<std::string> origins;  // "http://ADDR:PORT" (and "https://…") for each address the page is served at
  std::string teacherOrigin;      // "http://127.0.0.1:PORT"
  boost::asio::ssl::context* tls = nullptr;  // null: plain http alone
  // Held by every open connection: its use count tells how many there are,
  // with no connection needing the context when it goes.
  std::shared_ptr<char> connections = std::make_shared<char>();
};

// More connections at once than a class makes, reconnecting: past it a new
// one is closed at once, so a flood cannot take the memory or the files.
inline constexpr long kMostConnections = 512;

}  // namespace live

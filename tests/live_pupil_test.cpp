// The pupils' address as the simulated pupil reads it.
#include <gtest/gtest.h>

#include "app/live_pupil/class_address.h"

namespace {

TEST(ClassAddress, IsTheHostThePortAndTheClassField) {
  struct Case {
    const char* url;
    bool tls;
    const char* host;
    const char* port;
    const char* code;
  };
  // Where the address names no port, the scheme decides it: 80 for http and 443 for https. The
  // slash before the question mark may be missing, and class is found by name among other fields,
  // so lang=ja before it and x=1 after it change nothing.
  for (const Case& c : {Case{"http://127.0.0.1:8080/?class=K7Q2", false, "127.0.0.1", "8080", "K7Q2"},
                        Case{"http://127.0.0.1:8080?class=K7Q2", false, "127.0.0.1", "8080", "K7Q2"},
                        Case{"http://laptop.local/?lang=ja&class=AB12&x=1", false, "laptop.local", "80", "AB12"},
                        Case{"https://10.0.0.5:8765/?class=K7Q2", true, "10.0.0.5", "8765", "K7Q2"},
                        Case{"https://laptop.local/?class=AB12", true, "laptop.local", "443", "AB12"}}) {
    std::string error;
    const auto address = app::parseClassAddress(c.url, error);
    ASSERT_TRUE(address) << c.url << ": " << error;
    EXPECT_EQ(address->tls, c.tls) << c.url;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
    EXPECT_EQ(address->code, c.code);
  }
  // A colon with no port after it is refused, not given the default 80. An empty host, an empty
  // class and a near miss such as klass fail as well.
  for (const char* bad : {"", "127.0.0.1:8080/?class=K7Q2", "ftp://127.0.0.1:8080/?class=K7Q2",
                          "https:/127.0.0.1:8080/?class=K7Q2", "wss://127.0.0.1:8080/?class=K7Q2",
                          "http://127.0.0.1:8080/", "http://127.0.0.1:8080/?class=", "http://:8080/?class=K7Q2",
                          "http://127.0.0.1:/?class=K7Q2", "http://127.0.0.1:8080/?klass=K7Q2"}) {
    std::string error;
    EXPECT_FALSE(app::parseClassAddress(bad, error)) << bad;
    // A refusal has to fill in the message too, with --join in it.
    EXPECT_NE(error.find("--join"), std::string::npos) << bad;
  }
}

}  // namespace

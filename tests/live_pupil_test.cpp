// The pupils' address as the simulated pupil reads it.
#include <gtest/gtest.h>

#include "app/live_pupil/class_address.h"

namespace {

TEST(ClassAddress, IsTheHostThePortAndTheClassField) {
  struct Case {
    const char* url;
    const char* host;
    const char* port;
    const char* code;
  };
  for (const Case& c : {Case{"http://127.0.0.1:8080/?class=K7Q2", "127.0.0.1", "8080", "K7Q2"},
                        Case{"http://127.0.0.1:8080?class=K7Q2", "127.0.0.1", "8080", "K7Q2"},
                        Case{"http://laptop.local/?lang=ja&class=AB12&x=1", "laptop.local", "80", "AB12"}}) {
    std::string error;
    const auto address = app::parseClassAddress(c.url, error);
    ASSERT_TRUE(address) << c.url << ": " << error;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
    EXPECT_EQ(address->code, c.code);
  }
  for (const char* bad : {"", "127.0.0.1:8080/?class=K7Q2", "https://127.0.0.1:8080/?class=K7Q2",
                          "http://127.0.0.1:8080/", "http://127.0.0.1:8080/?class=", "http://:8080/?class=K7Q2",
                          "http://127.0.0.1:/?class=K7Q2", "http://127.0.0.1:8080/?klass=K7Q2"}) {
    std::string error;
    EXPECT_FALSE(app::parseClassAddress(bad, error)) << bad;
    EXPECT_NE(error.find("--join"), std::string::npos) << bad;
  }
}

}  // namespace

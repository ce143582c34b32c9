// What the simulated pupil reads and writes: the pupils' address, and the
// class server's messages both ways.
#include <gtest/gtest.h>

#include "app/live_pupil/live_link.h"
#include "app/live_pupil/wire_message.h"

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

TEST(WireMessage, WhatIsWrittenReadsBackWithItsBytes) {
  const std::string bytes = "# pupil: 1組01 \"速水\" \\\n500 300 311 1\n\x01\t";
  const std::string json =
      app::WireMessage("append").add("session", "s-1").add("offset", 1234).add("ms", 12.5).add("bytes", bytes).json();
  const auto fields = app::parseWireMessage(json);
  ASSERT_TRUE(fields) << json;
  EXPECT_EQ(fields->at("t"), "append");
  EXPECT_EQ(fields->at("bytes"), bytes);
  EXPECT_EQ(app::wireOffset(*fields, "offset"), 1234u);
  EXPECT_EQ(fields->at("ms"), "12.5");
}

TEST(WireMessage, TheServersRepliesAreReadAsTheyCome) {
  const auto joined = app::parseWireMessage(R"( {"t": "joined", "session":"a\u00e9\u3042", "token":"T", "acked":42} )");
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->at("session"), "a\xc3\xa9\xe3\x81\x82");
  EXPECT_EQ(app::wireOffset(*joined, "acked"), 42u);
  EXPECT_EQ(app::wireOffset(*joined, "offset"), std::nullopt);
  EXPECT_EQ(app::parseWireMessage(R"({})")->size(), 0u);
  for (const char* bad : {"", "[]", R"({"t":"ack")", R"({"t":"ack"} x)", R"({"t" "ack"})", R"({"t":"a\q"})",
                          R"({"t":})", R"({"t":"ack",})"})
    EXPECT_FALSE(app::parseWireMessage(bad)) << bad;
  // An offset is a whole number of bytes, nothing else.
  for (const auto& [json, offset] : {std::pair{R"({"offset":7})", std::optional<std::size_t>(7)},
                                     std::pair{R"({"offset":-1})", std::optional<std::size_t>()},
                                     std::pair{R"({"offset":1.5})", std::optional<std::size_t>()},
                                     std::pair{R"({"offset":true})", std::optional<std::size_t>()}})
    EXPECT_EQ(app::wireOffset(*app::parseWireMessage(json), "offset"), offset) << json;
}

}  // namespace

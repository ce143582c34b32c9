// The command speaks the user's language: Japanese under a ja_JP.UTF-8
// locale, English under C, with the equidistant: prefix and the FILE:LINE
// form either way, and a library's English (SDL's) kept in brackets in a
// Japanese sentence. The locale is generated for the test (localedef into a
// folder of its own, read through LOCPATH), as machines often lack it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/cli_harness.h"

namespace {

using testing_support::Cli;
using testing_support::run;
using testing_support::shell;

class CliLanguage : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    const auto made = shell("localedef -i ja_JP -f UTF-8 " + path("ja_JP.UTF-8"));
    if (!testing_support::fs::exists(path("ja_JP.UTF-8"))) GTEST_SKIP() << "no ja_JP locale here: " << made.out;
  }
  std::string japanese() const { return "LOCPATH=" + path("") + " LC_ALL=ja_JP.UTF-8 LANGUAGE="; }
};

TEST_F(CliLanguage, MessagesAreJapaneseUnderAJapaneseLocaleAndEnglishUnderC) {
  const std::string bad = file("bad.txt", "100 1 1 1\n50 1 1 0\n");
  const std::string sharedKey = file("ca.key", "");
  ::chmod(sharedKey.c_str(), 0644);
  const struct {
    std::string args, env;
    std::string japanese, english;
  } cases[] = {
      {"--help", "", "使い方: equidistant", "Usage: equidistant"},
      {"--bogus", "", "equidistant: 知らないオプション「--bogus」です", "equidistant: unknown option '--bogus'"},
      {"--headless --input " + bad, "", bad + ":2: 時刻 50 が前の行の 100 より前です", bad + ":2: time 50 is before 100"},
      {"--headless --input " + path("none.txt"), "", "equidistant: " + path("none.txt") + " を読めません（",
       "equidistant: cannot read " + path("none.txt") + ": "},
      {"--no-record", "-u DISPLAY -u WAYLAND_DISPLAY",
       "equidistant: 教材のウィンドウを開けません（x11 not available）。画面がありません：DISPLAY が設定されていません",
       "equidistant: cannot open the lesson window: x11 not available (no display: DISPLAY is not set)"},
      {"--live --port 0 --no-browser --data " + path("class") + " --page " + path("") + " --tls-ca " +
           path("ca.pem") + " --tls-ca-key " + sharedKey,
       "", "equidistant: 学校の認証局の鍵 " + sharedKey + " はほかのユーザーも読めるので、使いません",
       "equidistant: the school CA's key " + sharedKey + " can be read by other users, so it is not used"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(run(c.args, c.env + " " + japanese()).out.find(c.japanese), std::string::npos) << c.args;
    EXPECT_NE(run(c.args, c.env + " LC_ALL=C LANGUAGE=ja").out.find(c.english), std::string::npos) << c.args;
  }
}

}  // namespace

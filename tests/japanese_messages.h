#pragma once
// Switches this test process's messages to Japanese while it lives, and back
// to the C locale's English after. The ja_JP.UTF-8 locale is made for it
// (localedef into a folder of its own, read through LOCPATH), as machines
// often lack it; made() is false where it cannot be made.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "messages/messages.h"

namespace testing_support {

class JapaneseMessages {
 public:
  JapaneseMessages()
      : dir_(std::filesystem::temp_directory_path() / ("equidistant-ja-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    const std::string locale = (dir_ / "ja_JP.UTF-8").string();
    if (std::system(("localedef -i ja_JP -f UTF-8 " + locale + " >/dev/null 2>&1").c_str()) != 0 &&
        !std::filesystem::exists(locale))
      return;
    made_ = true;
    ::setenv("LOCPATH", dir_.c_str(), 1);
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    ::setenv("LANGUAGE", "", 1);
    messages::useUserLanguage();
  }
  ~JapaneseMessages() {
    ::setenv("LC_ALL", "C", 1);
    messages::useUserLanguage();
    ::unsetenv("LOCPATH");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  JapaneseMessages(const JapaneseMessages&) = delete;
  JapaneseMessages& operator=(const JapaneseMessages&) = delete;

  bool made() const { return made_; }

 private:
  std::filesystem::path dir_;
  bool made_ = false;
};

}  // namespace testing_support

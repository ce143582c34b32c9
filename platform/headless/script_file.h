#pragma once
// A script file as the headless player reads it: twice, once to check every
// line before anything runs and once to play it. A pipe cannot be read twice,
// so its bytes go to an unnamed temporary file on the first reading.
#include <memory>
#include <string>

#include "platform/headless/rewindable_source.h"

namespace platform {

class ScriptFile : public RewindableSource {
 public:
  // Opens `path`; nothing (and `error` set) when it cannot be read.
  static std::unique_ptr<ScriptFile> open(const std::string& path, std::string& error);
  ~ScriptFile() override;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  long read(char* into, std::size_t size) override;
  std::string error() const override { return error_; }
  bool rewind() override;

 private:
  ScriptFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  bool fail(const std::string& what);

  std::string path_;
  int fd_;
  int copy_ = -1;  // the pipe's bytes, read so far
  std::string error_;
};

}  // namespace platform

#pragma once
// A script file as the headless player and the replay read it. A file is
// read twice, once to check every line before anything runs and once to play
// it. A pipe cannot be read twice: it is played as it comes, and nothing of
// it is kept but the first bytes, peeked at for a recording's header.
#include <memory>
#include <string>

#include "recording/rewindable_source.h"

namespace platform {

class ScriptFile : public recording::RewindableSource {
 public:
  // Opens `path`; nothing (and `error` set) when it cannot be read.
  static std::unique_ptr<ScriptFile> open(const std::string& path, std::string& error);
  // Opens `path` only if it is a regular file, without waiting for a pipe's
  // writer or a device: for reading many files that no one feeds by hand.
  static std::unique_ptr<ScriptFile> openRegular(const std::string& path, std::string& error);
  ~ScriptFile() override;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  // Hands out what peek() held first, then the rest.
  long read(char* into, std::size_t size) override;
  std::string error() const override { return error_; }
  // The first `size` bytes, fewer if the script is shorter; before any read().
  const std::string& peek(std::size_t size);
  // A file can start over from its first byte; a pipe cannot.
  bool rewindable() const { return rewindable_; }
  bool rewind() override;

 private:
  ScriptFile(std::string path, int fd, bool rewindable) : path_(std::move(path)), fd_(fd), rewindable_(rewindable) {}
  long readFile(char* into, std::size_t size);
  bool fail(const std::string& what);

  std::string path_;
  int fd_;
  bool rewindable_;
  std::string held_;  // what peek() read
  std::size_t heldOut_ = 0;  // how much of it read() has handed out
  std::string error_;
};

}  // namespace platform

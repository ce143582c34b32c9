#pragma once
// A file the program writes, complete or not at all. open() runs before the
// lesson starts, so a missing or unwritable folder is found up front: it
// creates a temporary file beside the target, which stream() fills; commit()
// moves it into place only once everything is written, so a full disk or a
// crash never leaves a truncated file and never destroys a good one. An
// output that is not committed is removed again. A file it replaces keeps
// its permissions; the new file is another one all the same, so hard links
// to the old one still show the old contents.
//
// A target that already exists and is not a regular file (/dev/null, a
// terminal, a pipe) is written directly: there is nothing to replace.
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/files/abrupt_end.h"

namespace app {

// An abrupt ending (app/files/abrupt_end.h) removes the temporary file.
class OutputFile : private AbruptEndCleanup {
 public:
  OutputFile();
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Returns an empty string, or what stands in the way (naming the path).
  std::string open(const std::string& path);
  std::ostream& stream() { return *stream_; }
  // Writes out what is buffered and puts the file in place. Returns an empty
  // string, or what went wrong; the target is then as it was.
  std::string commit();

 private:
  class FdBuffer;
  void discard();
  void cleanUpAbruptly() noexcept override;

  std::string path_;
  std::string temporary_;  // empty when writing to the target directly
  std::string notWrittenNote_;  // what an abrupt ending says of it
  std::unique_ptr<FdBuffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
};

// Refuses a set of files in which two are one: an output onto the input, or
// two outputs onto one file (by path after resolving links, and by device and
// inode when the file exists). Each entry is (what it is, e.g. "--trace";
// its path). Returns an empty string, or a message naming both.
std::string findSameFile(const std::vector<std::pair<std::string, std::string>>& files);

// Makes the folder an output goes into, with its parents: an empty string,
// or the message that says why it could not.
std::string makeOutputFolder(const std::string& dir);

}  // namespace app

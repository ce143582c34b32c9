#pragma once
// A folder of outputs that appears whole or not at all (the class report).
// Its files are written into a hidden folder of their own: beside the folder
// when that is new, and the hidden folder then takes its name in one rename;
// inside it when it is there already (it may hold other things of the
// user's, and has its own permissions), and the files then take the place of
// the old ones, one rename each, with the ending signals held back.
//
// The hidden folder holds a lock while its run goes on. The next run into
// the same folder removes those whose lock no run holds, left by a run that
// was killed, and the temporary files that such a run of an earlier version
// left in the folder. An abrupt ending (app/files/abrupt_end.h) removes it.
#include <string>
#include <vector>

#include "app/files/abrupt_end.h"

namespace app {

class StagedFolder : private AbruptEndCleanup {
 public:
  StagedFolder() = default;
  // What was written goes unless it was put in place.
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  // Makes the hidden folder for the files `names` of `dir` (and `dir`'s
  // parents); "" or what stands in the way.
  std::string open(const std::string& dir, const std::vector<std::string>& names);
  // Writes the file `name`, one of those named; "" or what went wrong.
  std::string write(const std::string& name, const std::string& bytes);
  // Puts every file in place; "" or what went wrong.
  std::string commit();

 private:
  void cleanUpAbruptly() noexcept override;
  // Removes the hidden folder and what it holds. Only system calls.
  void discard() noexcept;

  std::string dir_;
  std::string staging_;
  std::vector<std::string> names_;
  std::vector<std::string> stagedPaths_;  // of each name, made ahead for an abrupt ending
  bool dirIsNew_ = false;
  int lock_ = -1;
  std::string notWrittenNote_;
};

}  // namespace app

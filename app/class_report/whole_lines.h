#pragma once
// A recording read up to its last whole line: a session still open when its
// file was copied, or cut off by a crash, may end in the middle of a line,
// which is left out. Tells, once the reading reached the end, whether the
// recording ended cut or without its close line: a session not finished.
#include <memory>
#include <string>

#include "recording/rewindable_source.h"

namespace app {

class WholeLines final : public recording::RewindableSource {
 public:
  explicit WholeLines(std::unique_ptr<recording::RewindableSource> source) : source_(std::move(source)) {}

  long read(char* into, std::size_t size) override;
  std::string error() const override { return source_->error(); }
  bool rewind() override;

  // After a read to the end: whether the recording closed the run with its
  // last line (a last line without its newline counts when it is the close).
  bool closed() const { return closed_; }

 private:
  // Reads on from the source until a whole line is ready or the source ends.
  // False after a read error.
  bool fill();
  void judgeLines(std::size_t from, std::size_t to);

  std::unique_ptr<recording::RewindableSource> source_;
  std::string chunk_;
  std::string pending_;      // read from the source, not handed out yet
  std::size_t ready_ = 0;    // of pending_, the whole lines (judged already)
  bool atEnd_ = false;
  bool closesSoFar_ = false;  // the latest line that says anything is the close
  bool closed_ = false;
};

}  // namespace app

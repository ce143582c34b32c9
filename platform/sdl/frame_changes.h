#pragma once
// Where two frames of the screen (640 x 400 RGB) differ: for each row, the
// runs of pixels that changed, left to right. The window repaints and sends
// only those: a new line across the picture touches a few pixels of each
// row, and a menu item's highlight a few rows.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class FrameChanges {
 public:
  // Screen pixels [first, last) of a row.
  struct Run {
    int first, last;
  };

  // Finds where `now` differs from `before`.
  void find(const std::uint8_t* now, const std::uint8_t* before);
  // Marks all of the screen changed, as for a frame with nothing before it.
  void markAll();

  bool none() const { return firstRow_ == lastRow_; }
  // The rows [firstRow(), lastRow()) hold every change.
  int firstRow() const { return firstRow_; }
  int lastRow() const { return lastRow_; }
  // The runs of `row` (none outside [firstRow(), lastRow())), after find()
  // or markAll().
  std::span<const Run> row(int row) const {
    return {runs_.data() + rowStart_[std::size_t(row)], runs_.data() + rowStart_[std::size_t(row) + 1]};
  }

 private:
  std::vector<Run> runs_;
  std::vector<std::size_t> rowStart_;  // rows' runs from here, and one past the last row's
  int firstRow_ = 0, lastRow_ = 0;
};

}  // namespace platform

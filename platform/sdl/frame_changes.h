#pragma once
// Where two frames of the screen (640 x 400 RGB) differ: for each row, the
// runs of pixels that changed, left to right, and boxes around them, a few
// to each band of rows. The window repaints the runs and sends the boxes: a
// new line across the picture touches a few pixels of each row, and one box
// around it would hold most of the picture.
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
  // Screen pixels [x, x + w) x [y, y + h).
  struct Box {
    int x, y, w, h;
  };

  // Finds where `now` differs from `before`.
  void find(const std::uint8_t* now, const std::uint8_t* before);
  // Or row by row: startFinding(), compareRow() for rows top to bottom (a
  // row left out is the same), finishFinding().
  void startFinding();
  // Compares row `y` of two frames, `now` and `before` its pixels of
  // `pixelBytes` bytes each (RGB, or 1 for palette indices); returns the
  // row's runs (none where they are the same).
  std::span<const Run> compareRow(int y, const std::uint8_t* now, const std::uint8_t* before, int pixelBytes = 3);
  void finishFinding();
  // Marks all of the screen changed, as for a frame with nothing before it.
  void markAll();

  bool none() const { return firstRow_ == lastRow_; }
  // The rows [firstRow(), lastRow()) hold every change.
  int firstRow() const { return firstRow_; }
  int lastRow() const { return lastRow_; }
  // The runs of `row` (none outside [firstRow(), lastRow())), after find(),
  // finishFinding() or markAll().
  std::span<const Run> row(int row) const {
    return {runs_.data() + rowStart_[std::size_t(row)], runs_.data() + rowStart_[std::size_t(row) + 1]};
  }
  // Boxes that hold every change, none of them overlapping.
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  std::vector<Run> runs_;
  void findBoxes();

  std::vector<std::size_t> rowStart_;  // rows' runs from here, and one past the last row's
  std::vector<Box> boxes_;
  int rowsFound_ = 0;  // while finding: the rows before this one are done
  std::vector<Run> band_;  // while finding boxes: the runs of a band of rows, in order
  int firstRow_ = 0, lastRow_ = 0;
};

}  // namespace platform

#include "platform/sdl/frame_changes.h"

#include <algorithm>
#include <cstring>

#include "runtime/screen.h"

namespace platform {
namespace {

using runtime::kRgbRowBytes;
using runtime::kScreenHeight;
using runtime::kScreenWidth;

// Pixels compared at once: most of a changed row is the same, and a block
// that is the same is passed over in one comparison.
constexpr int kCompareBlock = 8;
// Runs this close are taken as one: painting a few unchanged pixels again
// costs less than another run.
constexpr int kRunGap = 4;
// A box holds the runs of this many rows at most, joined where they lie this
// close: sending a few unchanged pixels costs less than another box.
constexpr int kBandRows = 8;
constexpr int kBoxGap = 16;

// Adds to `runs` those of a row that differs between `a` and `b`, pixels of
// kBytes bytes each; the sizes known, the comparisons are a few instructions.
template <std::size_t kBytes>
void findRuns(const std::uint8_t* a, const std::uint8_t* b, std::vector<FrameChanges::Run>& runs) {
  const std::size_t start = runs.size();
  for (int x = 0; x < kScreenWidth; x += kCompareBlock) {
    if (std::memcmp(a + x * kBytes, b + x * kBytes, kCompareBlock * kBytes) == 0) continue;
    for (int pixel = x; pixel < x + kCompareBlock; ++pixel) {
      if (std::memcmp(a + pixel * kBytes, b + pixel * kBytes, kBytes) == 0) continue;
      if (runs.size() > start && pixel <= runs.back().last + kRunGap)
        runs.back().last = pixel + 1;
      else
        runs.push_back({pixel, pixel + 1});
    }
  }
}

}  // namespace

void FrameChanges::find(const std::uint8_t* now, const std::uint8_t* before) {
  startFinding();
  for (int y = 0; y < kScreenHeight; ++y)
    compareRow(y, now + std::size_t(y) * kRgbRowBytes, before + std::size_t(y) * kRgbRowBytes);
  finishFinding();
}

void FrameChanges::startFinding() {
  runs_.clear();
  rowStart_.resize(std::size_t(kScreenHeight) + 1);
  firstRow_ = lastRow_ = 0;
  rowsFound_ = 0;
}

std::span<const FrameChanges::Run> FrameChanges::compareRow(int y, const std::uint8_t* a, const std::uint8_t* b,
                                                            int pixelBytes) {
  for (; rowsFound_ <= y; ++rowsFound_) rowStart_[std::size_t(rowsFound_)] = runs_.size();
  if (std::memcmp(a, b, kScreenWidth * std::size_t(pixelBytes)) == 0) return {};
  const std::size_t start = runs_.size();
  if (pixelBytes == 1)
    findRuns<1>(a, b, runs_);
  else
    findRuns<3>(a, b, runs_);
  if (firstRow_ == lastRow_) firstRow_ = y;
  lastRow_ = y + 1;
  return {runs_.begin() + std::ptrdiff_t(start), runs_.end()};
}

void FrameChanges::finishFinding() {
  for (; rowsFound_ <= kScreenHeight; ++rowsFound_) rowStart_[std::size_t(rowsFound_)] = runs_.size();
  findBoxes();
}

void FrameChanges::findBoxes() {
  boxes_.clear();
  for (int top = firstRow_ - firstRow_ % kBandRows; top < lastRow_; top += kBandRows) {
    band_.clear();
    int first = -1, last = 0;
    for (int y = top; y < std::min(top + kBandRows, kScreenHeight); ++y) {
      const std::span<const Run> runs = row(y);
      if (runs.empty()) continue;
      if (first < 0) first = y;
      last = y + 1;
      band_.insert(band_.end(), runs.begin(), runs.end());
    }
    if (first < 0) continue;
    std::sort(band_.begin(), band_.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
    Run joined = band_.front();
    for (const Run& run : band_) {
      if (run.first <= joined.last + kBoxGap) {
        joined.last = std::max(joined.last, run.last);
        continue;
      }
      boxes_.push_back({joined.first, first, joined.last - joined.first, last - first});
      joined = run;
    }
    boxes_.push_back({joined.first, first, joined.last - joined.first, last - first});
  }
}

void FrameChanges::markAll() {
  runs_.assign(std::size_t(kScreenHeight), Run{0, kScreenWidth});
  rowStart_.resize(std::size_t(kScreenHeight) + 1);
  for (std::size_t y = 0; y < rowStart_.size(); ++y) rowStart_[y] = y;
  firstRow_ = 0;
  lastRow_ = kScreenHeight;
  boxes_.assign(1, Box{0, 0, kScreenWidth, kScreenHeight});
}

}  // namespace platform

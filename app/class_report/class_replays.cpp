#include "app/class_report/class_replays.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

#include "app/class_report/class_png.h"
#include "app/class_report/pupil_facts.h"
#include "app/files/abrupt_end.h"
#include "app/run/replay_fingerprint.h"
#include "platform/headless/script_file.h"

namespace app {
namespace {

// Replays the recording found, read from its file as it plays.
PupilFacts factsOf(const FoundRecording& found, const std::string& fingerprint) {
  std::string error = found.error;
  std::unique_ptr<platform::ScriptFile> file;
  if (error.empty()) file = platform::ScriptFile::openRegular(found.path, error);
  if (file) return gatherFacts(std::move(file), found.path, fingerprint);
  PupilFacts facts;
  facts.file = found.path;
  facts.error = error;
  return facts;
}

// The files' places, largest first: a replay takes about as long as its
// file is large, so that the last ones to start are short and the cores end
// together rather than waiting on one long replay begun late.
std::vector<std::size_t> largestFirst(const std::vector<FoundRecording>& files) {
  std::vector<std::uintmax_t> sizes(files.size(), 0);
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(files[i].path, error);
    if (!error) sizes[i] = size;
  }
  std::vector<std::size_t> order(files.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  return order;
}

// A last screen to make the thumbnail of: its row, and its pixels in print colours.
struct Thumbnail {
  std::size_t row;
  std::vector<std::uint8_t> rgb;
  int width, height;
};

class Replays {
 public:
  Replays(const std::vector<FoundRecording>& files, std::size_t workers, ClassPicture& picture,
          const std::function<void()>& pictureDone)
      : files_(files),
        order_(largestFirst(files)),
        rows_(files.size()),
        mostWaiting_(2 * workers),
        picture_(picture),
        pictureDone_(pictureDone) {}

  // Takes tasks until none is left.
  void work() {
    for (;;) {
      std::unique_lock lock(tasks_);
      if (!waiting_.empty() && (waiting_.size() >= mostWaiting_ || next_ == files_.size())) {
        Thumbnail thumbnail = std::move(waiting_.back());
        waiting_.pop_back();
        lock.unlock();
        rows_[thumbnail.row].thumbnailPng = pngOf(thumbnail.rgb, thumbnail.width, thumbnail.height);
      } else if (next_ < files_.size()) {
        const std::size_t i = order_[next_++];
        lock.unlock();
        replay(i);
      } else {
        return;
      }
    }
  }

  std::vector<ReportRow> rows() && { return std::move(rows_); }

 private:
  void replay(std::size_t i) {
    const PupilFacts facts = factsOf(files_[i], fingerprint_);
    ReportRow row = rowOf(facts);
    Thumbnail thumbnail{i, {}, 0, 0};
    if (row.error.empty()) thumbnail.rgb = printThumbnail(facts.lastScreen, thumbnail.width, thumbnail.height);
    std::unique_lock lock(tasks_);
    if (facts.error.empty()) picture_.add(facts.probes);
    rows_[i] = std::move(row);
    if (!thumbnail.rgb.empty()) waiting_.push_back(std::move(thumbnail));
    const bool last = ++replayed_ == files_.size();
    lock.unlock();
    if (last) pictureDone_();
  }

  const std::vector<FoundRecording>& files_;
  const std::string fingerprint_ = replayFingerprint();
  const std::vector<std::size_t> order_;
  // Each row is written by one task at a time: its replay, then its thumbnail.
  std::vector<ReportRow> rows_;
  const std::size_t mostWaiting_;
  ClassPicture& picture_;
  const std::function<void()>& pictureDone_;
  std::mutex tasks_;  // guards what follows, and the picture
  std::size_t next_ = 0;  // in order_
  std::size_t replayed_ = 0;
  std::vector<Thumbnail> waiting_;
};

}  // namespace

std::vector<ReportRow> replayClass(const std::vector<FoundRecording>& files, ClassPicture& picture,
                                   const std::function<void()>& pictureDone) {
  // One at least, also for a class of no recordings.
  const std::size_t workers =
      std::max<std::size_t>(1, std::min<std::size_t>(std::thread::hardware_concurrency(), files.size()));
  Replays replays(files, workers, picture, pictureDone);
  if (files.empty()) pictureDone();
  {
    std::vector<std::jthread> threads;
    {
      // The workers hold the ending signals back all along, so that a signal
      // finds this thread, never one in the middle of another's file.
      const SignalsHeld held;
      for (std::size_t t = 1; t < workers; ++t) threads.emplace_back([&] { replays.work(); });
    }
    replays.work();
  }
  return std::move(replays).rows();
}

}  // namespace app

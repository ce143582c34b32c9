#pragma once
// The one writer of the class's store, on a thread of its own: the work
// handed to it is done in groups, one transaction about every 50 ms, and
// each piece is told whether its group was committed only after the commit
// (so an acknowledgement never runs ahead of the disk).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/live/class_store.h"

namespace live {

class StoreWriter {
 public:
  using Work = std::function<void(ClassStore&)>;
  using Committed = std::function<void(bool committed)>;

  explicit StoreWriter(ClassStore& store, std::chrono::milliseconds group = std::chrono::milliseconds(50));
  // Does what was handed in, then stops.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // `work` runs on the writer's thread inside the group's transaction (a
  // SqliteError rolls the whole group back); `committed` on the same thread
  // after the commit or the rollback.
  void submit(Work work, Committed committed);

 private:
  struct Piece {
    Work work;
    Committed committed;
  };
  void run();
  void writeGroup(std::vector<Piece>& group);

  ClassStore& store_;
  const std::chrono::milliseconds group_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Piece> waiting_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace live

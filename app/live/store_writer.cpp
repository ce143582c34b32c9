/*
 * Pieces are queued under the mutex, and one thread takes the whole queue at once, runs it in a
 * single transaction and then tells the pieces how it ended. The lock is released while a group is
 * written, so what is submitted meanwhile forms the next group. On destruction the thread writes
 * what is still queued, then ends.
 */
#include "app/live/store_writer.h"

namespace live {

// The thread starts in the initializer, so thread_ is declared last: run() uses the other members
// at once.
StoreWriter::StoreWriter(ClassStore& store, std::chrono::milliseconds group)
    : store_(store), group_(group), thread_([this] { run(); }) {}

StoreWriter::~StoreWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void StoreWriter::submit(Work work, Committed committed) {
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back({std::move(work), std::move(committed)});
  }
  wake_.notify_one();
}

void StoreWriter::run() {
  auto lastCommit = std::chrono::steady_clock::now() - group_;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    // An empty queue here means stopping_ is set and nothing is left to write.
    if (waiting_.empty()) return;
    // What comes in within a group's time shares its commit (and its fsync).
    if (!stopping_) wake_.wait_until(lock, lastCommit + group_, [&] { return stopping_; });
    std::vector<Piece> group;
    group.swap(waiting_);
    lock.unlock();
    lastCommit = std::chrono::steady_clock::now();
    writeGroup(group);
    lock.lock();
  }
}

void StoreWriter::writeGroup(std::vector<Piece>& group) {
  bool committed = true;
  try {
    store_.begin();
    for (Piece& piece : group) piece.work(store_);
    store_.commit();
  } catch (const SqliteError&) {
    committed = false;
    try {
      store_.rollback();
    } catch (const SqliteError&) {
      // The transaction is gone already: SQLite rolled it back itself.
    }
  }
  for (Piece& piece : group) piece.committed(committed);
}

}  // namespace live

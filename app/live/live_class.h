#pragma once
// The class as the server runs it, on the network's thread: it admits
// pupils, hands their chunks to the store writer and answers once they are
// committed, feeds the chunks (as they arrive, ahead of the commit) and the
// pupils' clocks to the live replays (class_view.h), and carries the teacher's pause, resume and end to
// every pupil's WebSocket. Nothing here is touched from another thread: the
// writer's answers come back through the io_context.
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/live/class_end_report.h"
#include "app/live/class_store.h"
#include "app/live/class_view.h"
#include "app/live/json_message.h"
#include "app/live/store_writer.h"

namespace live {

// A pupil's open WebSocket, as the class pushes to it.
class PupilLink {
 public:
  virtual ~PupilLink() = default;
  virtual void push(std::string message) = 0;
  // The sessions joined on it, for the teacher's list of who is connected.
  std::set<std::string> joined;
};

// What a pupil's message is answered with; `close`: end the connection after it.
struct PupilReply {
  std::vector<std::string> messages;
  bool close = false;
};

class LiveClass {
 public:
  // `stored`: the sessions the store holds already, replayed from the start;
  // `dataDir`: where the class report goes at the end.
  LiveClass(boost::asio::io_context& io, StoreWriter& writer, ClassSettings settings,
            std::vector<StoredSession> stored, const std::string& dataDir);

  const ClassSettings& settings() const { return settings_; }
  ClassView& view() { return view_; }
  // The address the pupils join at, for the teacher's join panel.
  void setPupilsUrl(std::string url) { pupilsUrl_ = std::move(url); }
  const std::string& pupilsUrl() const { return pupilsUrl_; }

  // Handles one message of a pupil at `peer` (its address); `link` is its
  // WebSocket, or null for a POST. `answer` is called once, later.
  void handlePupil(const std::string& text, const std::string& peer, const std::shared_ptr<PupilLink>& link,
                   std::function<void(PupilReply)> answer);
  void attach(const std::shared_ptr<PupilLink>& link);
  // The class's state as a message: {"t":"pause"}, {"t":"resume"} or {"t":"end"}.
  std::string stateMessage() const;

  // The teacher's pupils.json: the class's state and every pupil's.
  std::string pupilsJson();
  // "pause", "resume" or "close-joining"; false for any other word.
  bool teacherAction(const std::string& action);
  // Ends every pupil's lesson, waits a little for their last lines, and
  // writes the class report: `done` gets its folder's name under
  // DATA/reports, or "" when it could not be written.
  void endClass(std::function<void(std::string stamp)> done);

 private:
  void join(const JsonMessage& message, const std::string& peer, const std::shared_ptr<PupilLink>& link,
            std::function<void(PupilReply)> answer);
  void append(const JsonMessage& message, const std::shared_ptr<PupilLink>& link,
              std::function<void(PupilReply)> answer);
  // Runs `work` in the writer's next group and `then` back on this thread,
  // after the commit (committed or not).
  void store(StoreWriter::Work work, std::function<void(bool committed)> then);
  void clock(const JsonMessage& message, const std::shared_ptr<PupilLink>& link);
  void saveSettings();
  void setState(const std::string& state);
  // Writes the report once the connected sessions closed, or at `deadline`.
  void reportWhenClosed(std::chrono::steady_clock::time_point deadline, std::function<void(std::string)> done);
  void broadcast(const std::string& message);
  bool connected(const std::string& session);

  boost::asio::io_context& io_;
  StoreWriter& writer_;
  ClassSettings settings_;
  std::vector<std::weak_ptr<PupilLink>> links_;
  std::map<std::string, int> wrongCodes_;  // by peer address
  std::map<std::string, std::chrono::steady_clock::time_point> lastPost_;  // by session
  std::map<std::string, std::string> refusedChunk_;  // by session: its offset and bytes
  std::string pupilsUrl_;
  ClassView view_;
  ClassEndReport report_;
};

}  // namespace live

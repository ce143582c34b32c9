#pragma once
// The class as stored in DATA/class.sqlite: its code, secret and state, and
// every pupil's session as the bytes appended under the offset rules of
// app/live/protocol.h: those of every session's sink
// (recording/session_sink.h), comparing what a chunk repeats. One thread
// uses it (the store writer), within the transactions it begins and commits;
// readers elsewhere open the file on their own (WAL: they never wait for the
// writer).
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/live/sqlite_db.h"

namespace live {

struct ClassSettings {
  std::string code;
  std::string secret;
  bool joiningOpen = true;
  std::string state = "resume";  // "pause", "resume" or "end"
};

struct JoinRequest {
  std::string session;  // the client's own id for it
  std::string pupil;
  std::string version;
  std::string fingerprint;
  std::string token;  // "" on a first join
};

struct JoinOutcome {
  std::string refused;  // the reason, or "" when joined
  std::string token;
  long long acked = 0;
};

struct AppendOutcome {
  enum class Kind { kAck, kResend, kRefused } kind = Kind::kAck;
  long long offset = 0;
  bool badChunk = false;  // refused for what it holds, not for where it goes
};

// A stored session whole, to replay it.
struct StoredSession {
  std::string session;  // the client's id
  std::string token;
  std::string pupil;
  std::string bytes;
};

class ClassStore {
 public:
  // Opens or makes the store; throws SqliteError.
  explicit ClassStore(const std::string& path);

  void begin();
  void commit();
  void rollback();

  // The stored settings; `fresh` ones are stored first when there are none.
  ClassSettings settings(const ClassSettings& fresh);
  void saveSettings(const ClassSettings& settings);

  // Admits a session under the class's rules; `newToken` is the token a
  // first join gets.
  JoinOutcome join(const JoinRequest& request, const std::string& newToken, std::time_t now);
  AppendOutcome append(const std::string& session, const std::string& token, long long offset,
                       const std::string& bytes);
  // Whether `token` may speak for `session`.
  bool owns(const std::string& session, const std::string& token);
  // Every session, in the order they joined.
  std::vector<StoredSession> sessions();

  // The statements every append runs, made once (after the schema).
  struct AppendStatements {
    explicit AppendStatements(SqliteDb& db);
    SqliteStatement findSession;
    SqliteStatement insertChunk;
    SqliteStatement updateSession;
  };

 private:
  std::optional<ClassSettings> storedSettings();
  SqliteDb db_;
  std::optional<AppendStatements> appending_;
};

}  // namespace live

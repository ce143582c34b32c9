/*
 * Keeps a class in SQLite: settings as key and value rows, sessions with their length and tail,
 * and each session's bytes as chunks keyed by their starting offset. An append looks the session
 * up, checks token and size, and passes the bytes to StoredChunks, whose base class works from
 * what held, holdsAlike and add tell it. The writing methods open no transaction themselves, so
 * the caller groups them between begin and commit.
 */
#include "app/live/class_store.h"

#include <algorithm>

#include "app/live/chunk_check.h"
#include "app/live/protocol.h"
#include "recording/session_sink.h"

namespace live {
namespace {

// WITHOUT ROWID keeps the chunks in primary key order, so one session's bytes lie together by
// offset, as holdsAlike and sessions read them. The index on token serves the count in join.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS class(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(
  id INTEGER PRIMARY KEY, client_id TEXT NOT NULL UNIQUE, pupil TEXT NOT NULL, token TEXT NOT NULL,
  version TEXT NOT NULL, fingerprint TEXT NOT NULL, joined INTEGER NOT NULL,
  length INTEGER NOT NULL DEFAULT 0, lines INTEGER NOT NULL DEFAULT 0, tail TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS sessions_by_token ON sessions(token);
CREATE TABLE IF NOT EXISTS chunks(
  session INTEGER NOT NULL REFERENCES sessions(id), offset INTEGER NOT NULL, bytes BLOB NOT NULL,
  PRIMARY KEY(session, offset)) WITHOUT ROWID;
)";

long long sizeOf(std::string_view bytes) { return static_cast<long long>(bytes.size()); }

// The session's row as append read it. StoredChunks::add moves length and tail on after its
// writes, so append can acknowledge the new length without another query.
struct SessionState {
  long long id = 0;
  std::string token;
  long long length = 0;
  std::string tail;
};

// One stored session as the sink its chunks are appended through: the
// offset rules are the sink's; what arrives is compared with the stored
// chunks where it repeats them, and its new lines checked before they go in.
class StoredChunks final : public recording::SessionSink {
 public:
  StoredChunks(SqliteDb& db, ClassStore::AppendStatements& statements, SessionState& stored)
      : db_(db), statements_(statements), stored_(stored) {}

 protected:
  std::uint64_t held(std::string_view) const override { return std::uint64_t(stored_.length); }

  // Starts at the last chunk beginning at or before `offset` and joins chunks until the range is
  // covered. With chunks of 100 bytes at 0 and 50 at 100, a repeat of 20 bytes at 90 joins both
  // and compares bytes 90 to 109. `offset` must not lie past the stored end, or compare throws.
  bool holdsAlike(std::string_view, std::uint64_t offset, std::string_view bytes) const override {
    const long long from = static_cast<long long>(offset), to = from + sizeOf(bytes);
    SqliteStatement read(db_,
                         "SELECT offset, bytes FROM chunks WHERE session = ?1 AND offset >= coalesce("
                         "(SELECT max(offset) FROM chunks WHERE session = ?1 AND offset <= ?2), 0) ORDER BY offset");
    read.bind(stored_.id).bind(from);
    std::string held;
    long long heldFrom = -1;
    while (read.step()) {
      if (heldFrom < 0) heldFrom = read.integer(0);
      if (heldFrom + sizeOf(held) < to) held += read.text(1);
    }
    return heldFrom >= 0 && held.compare(std::size_t(from - heldFrom), bytes.size(), bytes) == 0;
  }

  // Refuses lines that do not go on from the stored ones, and a session
  // grown past its limit; a failing write throws SqliteError.
  bool add(std::string_view, std::string_view bytes) override {
    if (stored_.length + sizeOf(bytes) > kLongestSession) return false;
    const std::optional<std::string> tail = tailAfterChunk(stored_.tail, stored_.length == 0, bytes);
    if (!tail) return false;
    // The chunk's key is the length before it grows, which leaves no holes: after 100 bytes, a
    // chunk of 50 goes in at 100 and the length becomes 150. The stored state moves on last, so a
    // write that throws leaves it as it was.
    statements_.insertChunk.reset().bind(stored_.id).bind(stored_.length).bindBlob(bytes).run();
    SqliteStatement& update = statements_.updateSession.reset();
    update.bind(stored_.length + sizeOf(bytes)).bind(std::count(bytes.begin(), bytes.end(), '\n'));
    update.bind(*tail).bind(stored_.id).run();
    stored_.length += sizeOf(bytes);
    stored_.tail = *tail;
    return true;
  }

 private:
  SqliteDb& db_;
  ClassStore::AppendStatements& statements_;
  SessionState& stored_;
};

}  // namespace

ClassStore::ClassStore(const std::string& path) : db_(path, false) {
  // Every commit is on the disk before its acknowledgement goes out.
  db_.exec("PRAGMA journal_mode=WAL");
  db_.exec("PRAGMA synchronous=FULL");
  // SQLite does not enforce foreign keys by default, and the setting belongs to the connection, so
  // it is made at each opening.
  db_.exec("PRAGMA foreign_keys=ON");
  db_.exec(kSchema);
  // Preparing a statement fails while its table does not exist, so these wait for the schema; that
  // is why the member is an optional.
  appending_.emplace(db_);
}

ClassStore::AppendStatements::AppendStatements(SqliteDb& db)
    : findSession(db, "SELECT id, token, length, tail FROM sessions WHERE client_id = ?"),
      insertChunk(db, "INSERT INTO chunks(session, offset, bytes) VALUES (?, ?, ?)"),
      updateSession(db, "UPDATE sessions SET length = ?, lines = lines + ?, tail = ? WHERE id = ?") {}

// IMMEDIATE takes the write lock here, so a clash with another writer shows before any work is
// done rather than at the first write.
void ClassStore::begin() { db_.exec("BEGIN IMMEDIATE"); }
void ClassStore::commit() { db_.exec("COMMIT"); }
// SQLite ends the transaction by itself on some errors, and a ROLLBACK outside one is an error
// too; autocommit is off only while a transaction is open.
void ClassStore::rollback() {
  if (!sqlite3_get_autocommit(db_.handle())) db_.exec("ROLLBACK");
}

// Rows without a code or a secret count as no settings, and settings() then stores the fresh ones.
// A missing joining or state row leaves the struct's default.
std::optional<ClassSettings> ClassStore::storedSettings() {
  SqliteStatement read(db_, "SELECT key, value FROM class");
  ClassSettings stored;
  bool any = false;
  while (read.step()) {
    any = true;
    const std::string key = read.text(0), value = read.text(1);
    if (key == "code") stored.code = value;
    else if (key == "secret") stored.secret = value;
    else if (key == "joining") stored.joiningOpen = value == "1";
    else if (key == "state") stored.state = value;
  }
  if (!any || stored.code.empty() || stored.secret.empty()) return std::nullopt;
  return stored;
}

ClassSettings ClassStore::settings(const ClassSettings& fresh) {
  if (std::optional<ClassSettings> stored = storedSettings()) return *stored;
  saveSettings(fresh);
  return fresh;
}

// Four separate statements: they take effect together only inside a transaction of the caller's.
void ClassStore::saveSettings(const ClassSettings& s) {
  SqliteStatement write(db_, "INSERT OR REPLACE INTO class(key, value) VALUES (?, ?)");
  write.bind("code").bind(s.code).run();
  write.bind("secret").bind(s.secret).run();
  write.bind("joining").bind(s.joiningOpen ? "1" : "0").run();
  write.bind("state").bind(s.state).run();
}

// A known session id with its own token rejoins and learns the stored length to go on from; with
// another token it is refused. A new id with a token needs an earlier session of that token and
// room under the limit. Only a new id without a token is held back by closed joining, and missing
// settings count as open.
JoinOutcome ClassStore::join(const JoinRequest& request, const std::string& newToken, std::time_t now) {
  SqliteStatement find(db_, "SELECT token, length FROM sessions WHERE client_id = ?");
  find.bind(request.session);
  if (find.step()) {
    JoinOutcome known;
    if (find.text(0) != request.token) known.refused = "token";
    else known.token = find.text(0), known.acked = find.integer(1);
    // Runs the query to its end; the id is unique, so no second row comes.
    find.step();
    return known;
  }
  JoinOutcome made;
  made.token = newToken;
  if (!request.token.empty()) {
    // A new session of a pupil who joined before: while joining is closed too.
    SqliteStatement count(db_, "SELECT count(*) FROM sessions WHERE token = ?");
    count.bind(request.token).step();
    const long long sessions = count.integer(0);
    count.step();
    if (sessions == 0) return {"token", {}, 0};
    if (sessions >= kMostSessionsPerPupil) return {"limit", {}, 0};
    made.token = request.token;
  } else if (const std::optional<ClassSettings> stored = storedSettings(); stored && !stored->joiningOpen) {
    return {"closed", {}, 0};
  }
  SqliteStatement insert(db_,
                         "INSERT INTO sessions(client_id, pupil, token, version, fingerprint, joined) "
                         "VALUES (?, ?, ?, ?, ?, ?)");
  insert.bind(request.session).bind(request.pupil).bind(made.token).bind(request.version).bind(request.fingerprint);
  insert.bind(static_cast<long long>(now)).run();
  return made;
}

// An unknown session gives false, just as a wrong token does.
bool ClassStore::owns(const std::string& session, const std::string& token) {
  SqliteStatement find(db_, "SELECT token FROM sessions WHERE client_id = ?");
  find.bind(session);
  const bool owned = find.step() && find.text(0) == token;
  while (find.step()) {
  }
  return owned;
}

// An unknown session and a wrong token get the same refusal. A resend carries the length held
// before the call, and an acknowledgement the length after it: with 100 bytes stored, 50 more at
// offset 100 acknowledge 150, while a gap asks for 100 again. An oversized chunk is marked bad
// before its offset is looked at.
AppendOutcome ClassStore::append(const std::string& session, const std::string& token, long long offset,
                                 const std::string& bytes) {
  std::optional<SessionState> stored;
  {
    SqliteStatement& find = appending_->findSession.reset();
    find.bind(session);
    if (find.step()) stored = SessionState{find.integer(0), find.text(1), find.integer(2), find.text(3)};
    while (find.step()) {
    }
  }
  if (!stored || stored->token != token) return {AppendOutcome::Kind::kRefused, 0, false};
  const long long length = stored->length;
  if (bytes.size() > kLongestChunk) return {AppendOutcome::Kind::kResend, length, true};
  // Must come before the cast to unsigned below, which would turn -1 into an enormous offset.
  if (offset < 0) return {AppendOutcome::Kind::kResend, length, false};
  StoredChunks chunks(db_, *appending_, *stored);
  switch (chunks.append(session, std::uint64_t(offset), bytes)) {
    case recording::SessionSink::Appended::kAppended:
    case recording::SessionSink::Appended::kHadThem:
      return {AppendOutcome::Kind::kAck, stored->length, false};
    case recording::SessionSink::Appended::kGap:
    case recording::SessionSink::Appended::kDiffers:
      return {AppendOutcome::Kind::kResend, length, false};
    case recording::SessionSink::Appended::kFailed:
      break;
  }
  return {AppendOutcome::Kind::kResend, length, true};
}

// Joins each session's chunks by offset into one string, so the whole class is in memory at once.
// A session without chunks comes with empty bytes.
std::vector<StoredSession> ClassStore::sessions() {
  SqliteStatement read(db_, "SELECT id, client_id, token, pupil FROM sessions ORDER BY id");
  SqliteStatement chunks(db_, "SELECT bytes FROM chunks WHERE session = ? ORDER BY offset");
  std::vector<StoredSession> all;
  while (read.step()) {
    StoredSession session{read.text(1), read.text(2), read.text(3), {}};
    chunks.bind(read.integer(0));
    while (chunks.step()) session.bytes += chunks.text(0);
    all.push_back(std::move(session));
  }
  return all;
}

}  // namespace live

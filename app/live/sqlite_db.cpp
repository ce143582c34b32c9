/*
 * Turns SQLite's result codes for opening, executing, preparing, binding and stepping into
 * exceptions, and frees handles in destructors. A statement keeps a reference to its connection,
 * which must outlive it. The usual round is to bind in order, then step until false; that last
 * step resets the statement for the next round.
 */
#include "app/live/sqlite_db.h"

namespace live {

SqliteDb::SqliteDb(const std::string& path, bool readOnly) {
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // NOMUTEX leaves out the connection's own lock, so a connection and its statements may be used
  // by one thread at a time only.
  if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open usually still yields a handle, which carries the message and must be closed.
    // The destructor does not run when the constructor throws.
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(path + ": " + why);
  }
  // A reader meets the writer's checkpoint now and then: it waits, briefly.
  sqlite3_busy_timeout(db_, 5000);
}

// SQLite refuses to close a connection that still has unfinalized statements, so they must be
// destroyed first.
SqliteDb::~SqliteDb() { sqlite3_close(db_); }

void SqliteDb::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
}

// The message is that of the connection's latest call, so this must come directly after the
// failure.
void SqliteDb::fail(const char* what) const { throw SqliteError(std::string(sqlite3_errmsg(db_)) + " (" + what + ")"); }

SqliteStatement::SqliteStatement(SqliteDb& db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v2(db.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK) db.fail(sql);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::reset() {
  sqlite3_reset(statement_);
  // sqlite3_reset alone keeps the old values; cleared, a parameter that is not bound again is
  // NULL.
  sqlite3_clear_bindings(statement_);
  nextBind_ = 1;
  return *this;
}

SqliteStatement& SqliteStatement::bind(long long value) {
  if (sqlite3_bind_int64(statement_, nextBind_++, value) != SQLITE_OK) db_.fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind(std::string_view text) {
  // SQLITE_TRANSIENT has SQLite copy the bytes at once, so the view need not last until step().
  if (sqlite3_bind_text(statement_, nextBind_++, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    db_.fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::bindBlob(std::string_view bytes) {
  if (sqlite3_bind_blob(statement_, nextBind_++, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    db_.fail("bind");
  return *this;
}

bool SqliteStatement::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  // The message is copied before the reset, which may replace it. The reset comes before the
  // throw, so the statement can be used again after a failure, but its bindings are gone.
  const std::string why = result == SQLITE_DONE ? "" : std::string(sqlite3_errmsg(db_.handle()));
  const std::string sql = why.empty() ? "" : sqlite3_sql(statement_);
  reset();
  if (!why.empty()) throw SqliteError(why + " (" + sql + ")");
  return false;
}

void SqliteStatement::run() {
  while (step()) {
  }
}

// Columns count from 0, though bindings count from 1.
long long SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteStatement::text(int column) const {
  // The pointer is asked for before the size, so that the size is that of the bytes returned. NULL
  // and an empty value both give an empty string.
  const void* bytes = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::string(static_cast<const char*>(bytes), std::size_t(size)) : std::string();
}

}  // namespace live

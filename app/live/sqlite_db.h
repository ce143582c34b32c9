#pragma once
// A thin hold on SQLite: a connection and its prepared statements, freed
// with them. Every failure throws SqliteError with SQLite's own message.
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace live {

struct SqliteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SqliteDb {
 public:
  // Opens (read-only, or made if missing) the database at `path`.
  SqliteDb(const std::string& path, bool readOnly);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  void exec(const char* sql);
  sqlite3* handle() const { return db_; }
  [[noreturn]] void fail(const char* what) const;

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement(SqliteDb& db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Binds from 1 on, in order, after a reset.
  SqliteStatement& bind(long long value);
  SqliteStatement& bind(std::string_view text);
  SqliteStatement& bindBlob(std::string_view bytes);
  // The next row; false when there is none (the statement is then reset).
  bool step();
  // Steps to the end, for a statement that returns no rows.
  void run();
  long long integer(int column) const;
  std::string text(int column) const;  // the blob's bytes too
  // Starts again, with no bindings: for a statement kept to be run again.
  SqliteStatement& reset();

 private:
  SqliteDb& db_;
  sqlite3_stmt* statement_ = nullptr;
  int nextBind_ = 1;
};

}  // namespace live

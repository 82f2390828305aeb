#pragma once
// RAII owners for an SQLite connection and its prepared statements. Every
// failure comes back as an SQLite error carrying SQLite's own text.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "supervisor_error.hpp"

namespace tovena::supervisor {

class SqliteStatement {
 public:
  // True when a row is ready, false when the statement has finished.
  Result<bool> step();
  Outcome bind_text(int index, std::string_view text);
  Outcome bind_int64(int index, int64_t value);
  // Makes the statement ready to run again; bindings stay.
  Outcome reset();
  int64_t column_int64(int column) const;
  // The column as text; a NULL or blob value is an error.
  Result<std::string> column_text(int column) const;

 private:
  friend class SqliteConnection;
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
  SupervisorError error() const;
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

class SqliteConnection {
 public:
  // Read-write, created when missing, URI file names accepted, without
  // SQLite's serialising mutex: one thread owns the connection.
  static Result<SqliteConnection> open_read_write_create(const std::filesystem::path& path);
  // Read-write on an existing file only, so that a legacy database with a
  // write-ahead log can be read whole.
  static Result<SqliteConnection> open_existing(const std::filesystem::path& path);

  // Runs a script of any number of statements; rows are ignored.
  Outcome exec(std::string_view script);
  // "PRAGMA <name>=<literal>"; a row that the pragma returns is ignored.
  Outcome pragma_update(std::string_view name, std::string_view literal);
  Result<SqliteStatement> prepare(std::string_view sql);
  // The single integer of a one-row query.
  Result<int64_t> query_int64(std::string_view sql);
  bool in_transaction() const { return sqlite3_get_autocommit(db_.get()) == 0; }
  sqlite3* get() const { return db_.get(); }

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  static Result<SqliteConnection> open_with(const std::filesystem::path& path, int flags);
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  SupervisorError error() const;
  std::unique_ptr<sqlite3, Close> db_;
};

// Runs body between "BEGIN DEFERRED" and "COMMIT". When body or the commit
// fails, the transaction is rolled back (a failing rollback is ignored) and
// the first error is returned, so the body's work lands whole or not at all.
Outcome in_deferred_transaction(SqliteConnection& connection, const std::function<Outcome()>& body);

}  // namespace tovena::supervisor

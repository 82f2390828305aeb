/*
 * Wraps the SQLite C API so that result codes become Result and Outcome values. A SqliteConnection
 * opens the database and hands out SqliteStatement objects, which bind, step and read columns.
 * Each statement also keeps the raw connection pointer, because SQLite stores its error text on
 * the connection, so a statement must not be used after its connection is gone.
 * in_deferred_transaction builds on exec.
 */
#include "migrations/sqlite_handle.hpp"

#include <string>

namespace tovena::supervisor {

namespace {

SupervisorError sqlite_error(sqlite3* db) {
  // sqlite3_open_v2 leaves the handle null when it cannot allocate one, and then there is no
  // connection to ask for a message.
  return SupervisorError::sqlite(db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

}  // namespace

SupervisorError SqliteStatement::error() const { return sqlite_error(db_); }

Result<bool> SqliteStatement::step() {
  int rc = sqlite3_step(statement_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Other codes, SQLITE_BUSY included, become errors; there is no retry here.
  return fail(error());
}

Outcome SqliteStatement::bind_text(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before
  // step().
  if (sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK)
    return fail(error());
  return {};
}

Outcome SqliteStatement::bind_int64(int index, int64_t value) {
  if (sqlite3_bind_int64(statement_.get(), index, value) != SQLITE_OK) return fail(error());
  return {};
}

Outcome SqliteStatement::reset() {
  // sqlite3_reset repeats the error of a failed last step, so a reset after such a step fails as
  // well.
  if (sqlite3_reset(statement_.get()) != SQLITE_OK) return fail(error());
  return {};
}

int64_t SqliteStatement::column_int64(int column) const { return sqlite3_column_int64(statement_.get(), column); }

Result<std::string> SqliteStatement::column_text(int column) const {
  // The type is read first because sqlite3_column_text would convert a number to text and return
  // null for NULL.
  int type = sqlite3_column_type(statement_.get(), column);
  if (type != SQLITE_TEXT)
    return fail(SupervisorError::sqlite("invalid column type at index " + std::to_string(column) +
                                        ": expected text, found " +
                                        (type == SQLITE_NULL ? "null" : type == SQLITE_BLOB ? "blob" : "number")));
  // The text is fetched before its byte count, the order SQLite asks for; using the count keeps
  // embedded zero bytes.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

Result<SqliteConnection> SqliteConnection::open_with(const std::filesystem::path& path, int flags) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  // Ownership is taken before rc is checked, since a failed open can still return a handle that
  // must be closed. It stays open while the error text is read.
  SqliteConnection connection(db);
  if (rc != SQLITE_OK) return fail(sqlite_error(db));
  return connection;
}

Result<SqliteConnection> SqliteConnection::open_read_write_create(const std::filesystem::path& path) {
  return open_with(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI);
}

Result<SqliteConnection> SqliteConnection::open_existing(const std::filesystem::path& path) {
  return open_with(path, SQLITE_OPEN_READWRITE);
}

SupervisorError SqliteConnection::error() const { return sqlite_error(db_.get()); }

Outcome SqliteConnection::exec(std::string_view script) {
  // sqlite3_exec needs a terminated string; the copy also keeps the view's owner out of SQLite's hands.
  const std::string text(script);
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // message can be null even on failure; then the connection's own text is used. SQLite
    // allocated it, so it is released with sqlite3_free, which accepts null.
    SupervisorError failure = message != nullptr ? SupervisorError::sqlite(message) : error();
    sqlite3_free(message);
    return fail(std::move(failure));
  }
  return {};
}

// Both parts go into the SQL unquoted, so literal must already be valid SQL, with quotes where a
// string needs them.
Outcome SqliteConnection::pragma_update(std::string_view name, std::string_view literal) {
  return exec("PRAGMA " + std::string(name) + "=" + std::string(literal));
}

Result<SqliteStatement> SqliteConnection::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // Passing the size lets sql be a view without a terminator. The first statement alone is
  // compiled; scripts go through exec.
  if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return fail(error());
  }
  return SqliteStatement(db_.get(), statement);
}

Result<int64_t> SqliteConnection::query_int64(std::string_view sql) {
  auto statement = prepare(sql);
  if (!statement) return fail(statement.error());
  auto row = statement->step();
  if (!row) return fail(row.error());
  if (!*row) return fail(SupervisorError::sqlite("query returned no rows"));
  return statement->column_int64(0);
}

Outcome in_deferred_transaction(SqliteConnection& connection, const std::function<Outcome()>& body) {
  // SQLite does not nest BEGIN, so body must not start a transaction of its own.
  if (auto begun = connection.exec("BEGIN DEFERRED"); !begun) return begun;
  Outcome outcome = body();
  if (outcome) outcome = connection.exec("COMMIT");
  // SQLite rolls back by itself on some errors, and then no transaction is left to end. A COMMIT
  // that fails as busy leaves it open, so it is rolled back here.
  if (!outcome && connection.in_transaction()) (void)connection.exec("ROLLBACK");
  return outcome;
}

}  // namespace tovena::supervisor

/*
 * Finds the migration folder and reads what is in it. The journal supplies the entries, put in
 * order of their idx; each tag names an SQL file, which is read as raw bytes and can then be split
 * into statements at the breakpoint marker. Problems with the journal or a file come back as
 * errors and are not skipped, so a caller does not work from a partial list.
 */
#include "migrations/migration_folder.hpp"

#include <algorithm>

#include "config.hpp"
#include "tovena/files.hpp"
#include "tovena/json.hpp"

namespace tovena::supervisor {

namespace {

constexpr std::string_view kBreakpoint = "--> statement-breakpoint";

// Decodes one code point of valid UTF-8 text; returns its length.
size_t decode_utf8(std::string_view text, size_t i, char32_t& code_point) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  // The first byte gives the length and the following bytes add six bits each: C3 A9 has length 2
  // and gives 3 shifted by six plus 29 hex, which is E9.
  size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  // A sequence cut off by the end of the text is taken as a single byte, so nothing is read past
  // the end.
  if (i + length > text.size()) length = 1;
  code_point = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < length; ++k) code_point = (code_point << 6) | (byte(i + k) & 0x3F);
  return length;
}

// Unicode's White_Space property.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  // A begin equal to the size means that no visible character has been seen yet. For " a b " begin
  // becomes 1 and end 4, which leaves "a b"; for blank text end stays 0 and the result is empty.
  size_t begin = text.size(), end = 0;
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    size_t length = decode_utf8(text, i, c);
    if (!is_white_space(c)) {
      if (begin == text.size()) begin = i;
      end = i + length;
    }
    i += length;
  }
  return begin >= end ? std::string_view{} : text.substr(begin, end - begin);
}

}  // namespace

std::filesystem::path migration_journal_path(const std::filesystem::path& migrations_dir) {
  return migrations_dir / "meta" / "_journal.json";
}

Result<std::vector<MigrationJournalEntry>> read_migration_journal(const std::filesystem::path& journal_path) {
  auto text = read_text_file(journal_path);
  if (!text) return fail(SupervisorError::io(text.error()));
  auto journal = RecordReader::parse(*text, "MigrationJournal", {"entries"});
  if (!journal) return fail(SupervisorError::json(journal.error()));
  const auto* list = journal->find("entries");
  if (list == nullptr) return fail(SupervisorError::json("missing field `entries`, expected struct MigrationJournal"));
  if (!list->is_array())
    return fail(SupervisorError::json("invalid type: " + json_kind(*list) +
                                      ", expected a sequence for field `entries` of struct MigrationJournal"));
  std::vector<MigrationJournalEntry> entries;
  for (const auto& item : *list) {
    auto entry = RecordReader::from_value(item, "MigrationJournalEntry", {"idx", "when", "tag"});
    if (!entry) return fail(SupervisorError::json(entry.error()));
    auto idx = entry->unsigned_integer("idx", UINT32_MAX, "u32");
    if (!idx) return fail(SupervisorError::json(idx.error()));
    auto when = entry->signed_integer("when", "i64");
    if (!when) return fail(SupervisorError::json(when.error()));
    auto tag = entry->string("tag");
    if (!tag) return fail(SupervisorError::json(tag.error()));
    // The narrowing loses nothing, as idx was read with UINT32_MAX as its upper bound.
    entries.push_back({static_cast<uint32_t>(*idx), *when, std::move(*tag)});
  }
  // The order in the file does not matter, except that entries with the same idx keep it, because
  // the sort is stable.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const MigrationJournalEntry& a, const MigrationJournalEntry& b) { return a.idx < b.idx; });
  return entries;
}

std::filesystem::path migration_sql_path(const std::filesystem::path& migrations_dir, const std::string& tag) {
  return migrations_dir / (tag + ".sql");
}

// Returns the bytes as they are on disk, because the bookkeeping hashes them: even a changed line
// ending would make the migration look edited.
Result<std::string> read_migration_file(const std::filesystem::path& migrations_dir, const std::string& tag) {
  const auto path = migration_sql_path(migrations_dir, tag);
  auto bytes = read_file(path);
  if (!bytes) return fail(SupervisorError::message("failed to read " + to_utf8_lossy(path.native()) + ": " + bytes.error()));
  return std::move(*bytes);
}

std::vector<std::string> split_sql_migration(std::string_view sql) {
  std::vector<std::string> pieces;
  for (;;) {
    const size_t marker = sql.find(kBreakpoint);
    // Without a further marker, substr takes everything that is left. "A; --> statement-breakpoint
    // B;" gives "A;" and "B;", while blank pieces, as between two markers in a row, are dropped.
    auto piece = trim_white_space(sql.substr(0, marker));
    if (!piece.empty()) pieces.emplace_back(piece);
    if (marker == std::string_view::npos) break;
    sql.remove_prefix(marker + kBreakpoint.size());
  }
  return pieces;
}

Result<std::filesystem::path> locate_migrations_dir(const std::optional<std::filesystem::path>& start) {
  // Returned without checking that the folder exists; run_database_migrations tests for the
  // journal afterwards.
  if (auto raw = env_raw("TOVENA_MIGRATIONS_DIR")) return std::filesystem::path(*raw);
  if (start) {
    for (auto dir = *start;; dir = dir.parent_path()) {
      auto candidate = dir / "apps" / "server" / "drizzle";
      // The journal has to be there, not just the folder, so a directory without one does not end
      // the search.
      if (path_exists(migration_journal_path(candidate))) return candidate;
      // The root is its own parent, which ends the walk after the root has been tried too: from
      // /a/b the search visits /a/b, /a and /.
      if (dir == dir.parent_path()) break;
    }
  }
  return fail(SupervisorError::message(
      "TOVENA_MIGRATIONS_DIR is not set and no development migrations directory was found"));
}

}  // namespace tovena::supervisor

/*
 * Writes JSON Lines records along two paths. The supervisor's own records open their file anew for
 * each call, under one mutex. A child's output is read from a pipe on a detached thread, cut into
 * lines, normalized and gathered in a ComponentLogFile, which keeps its descriptor open and counts
 * its own bytes instead of taking the mutex. Both paths check the size before adding a record and
 * rotate through rotate_log_file, so a file may pass its limit by the last record added.
 */
#include "logging.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "config.hpp"
#include "tovena/files.hpp"
#include "tovena/json.hpp"
#include "tovena/text.hpp"
#include "tovena/time_text.hpp"

namespace tovena::supervisor {

namespace {

std::mutex g_log_dir_mutex;
std::optional<std::filesystem::path> g_supervisor_log_dir;  // SUPERVISOR_LOG_DIR, set once
// Held across the size check, the rotation and the append, so that two threads cannot both find
// the file full and rotate it twice.
std::mutex g_supervisor_log_rotation;                        // SUPERVISOR_LOG_ROTATION

std::string now_text() { return format_rfc3339(std::chrono::system_clock::now(), UtcSuffix::ZeroOffset); }

// The registered directory comes first, then TOVENA_LOG_DIR, then the logs folder of a portable
// install, then logs under the working directory. No result means the caller has nowhere to write.
std::optional<std::filesystem::path> supervisor_log_dir() {
  {
    std::lock_guard lock(g_log_dir_mutex);
    if (g_supervisor_log_dir) return g_supervisor_log_dir;
  }
  // Set but empty is the working directory, as for the supervisor's own paths.
  if (auto raw = env_raw("TOVENA_LOG_DIR")) return raw->empty() ? current_directory_or_dot() : std::filesystem::path(*raw);
  if (auto root = portable_install_root()) return *root / "logs";
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  if (ec) return std::nullopt;
  return cwd / "logs";
}

uint64_t file_size_or_zero(const std::filesystem::path& path) {
  struct stat st {};
  // A file that is missing or cannot be examined counts as empty.
  return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// Takes the first present key of the pair out of the object.
std::optional<Json> take_first(Json& object, const char* first, const char* second) {
  // Only one key is taken: if an object holds both timestamp and time, time stays behind and ends
  // up among the fields.
  for (const char* key : {first, second}) {
    auto it = object.find(key);
    if (it != object.end()) {
      Json value = std::move(*it);
      object.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace

void register_supervisor_log_dir(const std::filesystem::path& log_dir) {
  std::lock_guard lock(g_log_dir_mutex);
  if (!g_supervisor_log_dir) g_supervisor_log_dir = log_dir;
}

LogLimits read_log_limits() {
  return {env_u64("TOVENA_LOG_MAX_BYTES", kDefaultLogMaxBytes), env_usize("TOVENA_LOG_MAX_FILES")};
}

void write_supervisor_log_with_fields(std::string_view stream, std::string_view severity, std::string_view message,
                                      const Json& fields) {
  auto dir = supervisor_log_dir();
  // Logging is best effort: without a usable directory the record is dropped, and the caller is
  // not told.
  if (!dir) return;
  if (!make_directories(*dir)) return;
  const std::string file = stream == "stderr" ? "supervisor.err.log.jsonl" : "supervisor.log.jsonl";
  Json record = Json::object();
  record["timestamp"] = now_text();
  record["component"] = "supervisor";
  record["stream"] = to_utf8_lossy(stream);
  record["severity"] = to_utf8_lossy(severity);
  record["message"] = to_utf8_lossy(message);
  // Anything but an object is replaced by an empty one, so readers of the log can rely on the type
  // of this key.
  record["fields"] = fields.is_object() ? fields : Json::object();
  record["runtimeInstanceId"] = nullptr;
  record["pid"] = static_cast<int64_t>(::getpid());
  std::string line = to_compact_json(record) + "\n";

  std::lock_guard lock(g_supervisor_log_rotation);
  auto limits = read_log_limits();
  auto path = *dir / file;
  // A failed rotation is ignored on purpose of the append below: the record then goes to whatever
  // file stands at the path, even an oversized one.
  if (file_size_or_zero(path) >= limits.max_bytes) (void)rotate_log_file(*dir, file, limits.max_files);
  UniqueFd fd(open_append_cloexec(path));
  if (fd.valid()) (void)write_all(fd.get(), line);
}

Status rotate_log_file(const std::filesystem::path& log_dir, const std::string& file_name, uint64_t max_files) {
  const auto base = log_dir / file_name;
  if (!path_exists(base)) return {};
  // Zero is treated as one, so the file being moved aside is kept as copy 1.
  const uint64_t n = max_files == 0 ? 1 : max_files;
  auto numbered = [&](uint64_t k) {
    auto path = base;
    path += "." + std::to_string(k);
    return path;
  };
  // With a limit of 3, copy 3 goes here, 2 becomes 3, 1 becomes 2, and the live file becomes 1.
  if (path_exists(numbered(n))) ::unlink(numbered(n).c_str());
  // Only the copies that exist are shifted, highest first, so a huge limit
  // costs no more than a small one and gives the same result.
  std::vector<uint64_t> copies;
  std::error_code ec;
  const std::string prefix = file_name + ".";
  for (std::filesystem::directory_iterator it(log_dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // A leading zero is refused because a name ending in .01 would parse as 1 and stand for a
    // different file from the one ending in .1. The length test above ensures there is a first
    // digit to look at.
    if (digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    auto k = parse_unsigned(digits);
    // Copy n was removed above, and higher numbers, as left by a larger limit earlier, are not
    // touched.
    if (k && *k >= 1 && *k < n) copies.push_back(*k);
  }
  // The order also protects the data: rename replaces its target, so copy 2 must have moved to 3
  // before copy 1 takes its place.
  std::sort(copies.rbegin(), copies.rend());
  for (uint64_t k : copies) {
    if (::rename(numbered(k).c_str(), numbered(k + 1).c_str()) != 0) return unexpected(errno_text(errno));
  }
  if (::rename(base.c_str(), numbered(1).c_str()) != 0) return unexpected(errno_text(errno));
  // Opening creates the empty file; this descriptor is not handed out, so callers open their own.
  UniqueFd fd(open_append_cloexec(base));
  if (!fd.valid()) return unexpected(errno_text(errno));
  return {};
}

// Turns one line of child output into one record. Plain text becomes the message, with the
// severity taken from the stream. In a JSON object the known keys are lifted out and the rest
// become the fields: {"level":"WARNING","msg":"x","n":1} gives severity warn, message x and fields
// {"n":1}.
std::string normalize_log_line(std::string_view line, std::string_view component, std::string_view stream,
                               std::string_view runtime_instance_id, pid_t pid) {
  // Owns the repaired text that line and message may point into, so it has to live until the
  // record is built.
  std::string repaired;
  if (!is_valid_utf8(line)) {
    repaired = to_utf8_lossy(line);
    line = repaired;
  }
  std::optional<std::string> timestamp;  // a child's own text, even an empty one, wins
  std::string_view severity = stream == "stderr" ? "error" : "info";
  const std::string_view default_severity = severity;
  std::string message_storage;
  std::string_view message = line;
  std::string fields = "{}";

  // Only a line whose first non-blank character opens an object can be one;
  // skipping the parser for the rest keeps plain output cheap.
  auto first = line.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && line[first] == '{') {
    // Bounded: a line nested deeper than the JSON limit, or holding a NUL,
    // is kept as plain text, since writing its fields back out recurses.
    auto candidate = parse_json_lenient(line);
    if (candidate && candidate->is_object()) {
      Json& parsed = *candidate;
      if (auto time = take_first(parsed, "timestamp", "time"); time && time->is_string()) timestamp = time->get<std::string>();
      // A level that is not one of the known words, such as fatal, or not a string, such as 50,
      // falls back to the stream's default: error for stderr, info otherwise.
      if (auto level = take_first(parsed, "severity", "level")) {
        severity = default_severity;
        if (level->is_string()) {
          auto lowered = ascii_lowercase(level->get<std::string>());
          if (lowered == "info") severity = "info";
          else if (lowered == "warn" || lowered == "warning") severity = "warn";
          else if (lowered == "debug") severity = "debug";
          else if (lowered == "error") severity = "error";
        }
      }
      // Without a string here, message keeps the whole line as printed, next to the parsed fields.
      if (auto text = take_first(parsed, "message", "msg"); text && text->is_string()) {
        message_storage = text->get<std::string>();
        message = message_storage;
      }
      // These keys are filled from the arguments below, so a child's own values for them are
      // discarded and cannot be mistaken for the real ones.
      for (const char* key : {"component", "stream", "runtimeInstanceId", "pid"}) parsed.erase(key);
      fields = to_compact_json(parsed);
    }
  }
  if (!timestamp) timestamp = now_text();
  // The keys in ascending order, written directly: this runs for every line
  // every child prints.
  std::string record;
  // Only an estimate to spare reallocations; the string still grows if escaping makes the text
  // longer.
  record.reserve(line.size() + fields.size() + 200);
  record += "{\"component\":";
  append_json_string(record, component);
  record += ",\"fields\":";
  record += fields;
  record += ",\"message\":";
  append_json_string(record, message);
  record += ",\"pid\":";
  record += std::to_string(pid);
  record += ",\"runtimeInstanceId\":";
  append_json_string(record, runtime_instance_id);
  record += ",\"severity\":";
  append_json_string(record, severity);
  record += ",\"stream\":";
  append_json_string(record, stream);
  record += ",\"timestamp\":";
  append_json_string(record, *timestamp);
  record += '}';
  return record;
}

namespace {

// A line longer than this is recorded in pieces, so that a child printing
// without line feeds cannot make the writer hold unbounded memory.
constexpr size_t kMaxLineBytes = 1 << 20;

// One log file of one child stream. Records gather in pending_ until flush, and bytes_ counts them
// together with what is already in the file, so the limit is checked without asking the file
// system for each record. open must succeed before records can reach the disk.
class ComponentLogFile {
 public:
  ComponentLogFile(const LogWriterSpec& writer, std::string file_name)
      : writer_(writer), file_name_(std::move(file_name)), limits_(read_log_limits()) {}

  // Opens the file; false (and the reason) when that fails.
  bool open(std::string& error) {
    if (auto made = make_directories(writer_.log_dir); !made) {
      error = made.error();
      return false;
    }
    fd_.reset(open_append_cloexec(writer_.log_dir / file_name_));
    if (!fd_.valid()) {
      error = errno_text(errno);
      return false;
    }
    bytes_ = file_size_or_zero(writer_.log_dir / file_name_);
    return true;
  }

  // Appends one record, rotating first when the file is full.
  bool append(const std::string& record, std::string& error) {
    // With a limit of 100 and 95 bytes counted, a record of 20 is still added and makes 116 with
    // its line feed; the next record rotates first.
    if (bytes_ >= limits_.max_bytes) {
      // The gathered records belong to the old file and must be written before it is renamed. The
      // descriptor is closed as well, because it would follow the renamed file and later records
      // would land in the copy.
      if (!flush(error)) return false;
      fd_.reset();
      if (auto rotated = rotate_log_file(writer_.log_dir, file_name_, limits_.max_files); !rotated) {
        error = rotated.error();
        return false;
      }
      if (!open(error)) return false;
      bytes_ = 0;
    }
    pending_ += record;
    pending_ += '\n';
    bytes_ += record.size() + 1;
    return true;
  }

  bool flush(std::string& error) {
    if (pending_.empty()) return true;
    bool ok = fd_.valid() && write_all(fd_.get(), pending_);
    if (!ok) error = errno_text(errno);
    // Emptied after a failure too, so lost records do not pile up in memory.
    pending_.clear();
    return ok;
  }

 private:
  // A reference, so the specification must outlive this object.
  const LogWriterSpec& writer_;
  std::string file_name_;
  LogLimits limits_;
  UniqueFd fd_;
  uint64_t bytes_ = 0;
  std::string pending_;
};

}  // namespace

void write_component_log_lines(const LogWriterSpec& writer, UniqueFd pipe) {
  const std::string file_name = writer.component + (writer.stream == "stderr" ? ".err.log.jsonl" : ".log.jsonl");
  ComponentLogFile file(writer, file_name);
  bool healthy = true;
  std::string error;
  // The first failure is printed to standard error and clears healthy, which is not set again.
  // From then on lines are dropped while the loop goes on emptying the pipe.
  auto report_once = [&] {
    if (!healthy) return;
    healthy = false;
    std::fprintf(stderr, "failed to write %s %s log: %s\n", writer.component.c_str(), writer.stream.c_str(), error.c_str());
  };
  if (!file.open(error)) report_once();

  std::string partial;
  auto handle_line = [&](std::string_view line) {
    // Drops the carriage return of a CRLF line ending; lines left blank produce no record.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!healthy || is_unicode_blank(line)) return;
    auto record = normalize_log_line(line, writer.component, writer.stream, writer.runtime_instance_id, writer.pid);
    if (!file.append(record, error)) report_once();
  };

  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(pipe.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Any other read error ends the loop like the end of the pipe, and what was gathered is
      // still written below.
      break;
    }
    if (n == 0) break;
    std::string_view chunk(buffer, static_cast<size_t>(n));
    while (!chunk.empty()) {
      auto newline = chunk.find('\n');
      if (newline == std::string_view::npos) {
        partial.append(chunk);
        // Tested after a whole chunk has been added, so a piece can exceed the 1048576 bytes by up
        // to 8191. The cut may fall inside a UTF-8 character, which normalize_log_line then
        // repairs.
        if (partial.size() >= kMaxLineBytes) {
          handle_line(partial);
          partial.clear();
        }
        break;
      }
      // A line that lies within one read is passed on without copying. If one read brings "ab\ncd"
      // and the next "ef\n", the lines are ab and cdef.
      if (partial.empty()) {
        handle_line(chunk.substr(0, newline));
      } else {
        partial.append(chunk.substr(0, newline));
        handle_line(partial);
        partial.clear();
      }
      chunk.remove_prefix(newline + 1);
    }
    // Records reach the file once per read, not once per line.
    if (healthy && !file.flush(error)) report_once();
  }
  // A last line without a line feed still becomes a record.
  if (!partial.empty()) handle_line(partial);
  if (healthy && !file.flush(error)) report_once();
}

void spawn_log_writer(LogWriterSpec writer, UniqueFd pipe) {
  try {
    // The descriptor crosses as a plain number and gets an owner again inside the thread. The
    // specification lives in the lambda, so the reference held by ComponentLogFile stays valid for
    // the whole run.
    std::thread([writer = std::move(writer), fd = pipe.release()]() mutable { write_component_log_lines(writer, UniqueFd(fd)); })
        .detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    // Going on would leave the pipe without a reader, and a child blocks once its pipe is full.
    std::abort();
  }
}

}  // namespace tovena::supervisor

#pragma once
// JSON Lines logs: the supervisor's own records, the capture of every child's
// standard streams, and size rotation with numbered copies.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tovena/expected.hpp"
#include "tovena/json.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena::supervisor {

constexpr uint64_t kDefaultLogMaxBytes = 10485760;

// Registers the directory for the supervisor's own records; the first call wins.
void register_supervisor_log_dir(const std::filesystem::path& log_dir);

void write_supervisor_log_with_fields(std::string_view stream, std::string_view severity, std::string_view message,
                                      const Json& fields);
inline void write_supervisor_log(std::string_view stream, std::string_view severity, std::string_view message) {
  write_supervisor_log_with_fields(stream, severity, message, Json::object());
}

// Shifts <file>.1 .. <file>.N-1 up by one, drops <file>.N, moves the file to
// <file>.1 and leaves an empty file in its place.
Status rotate_log_file(const std::filesystem::path& log_dir, const std::string& file_name, uint64_t max_files);

std::string normalize_log_line(std::string_view line, std::string_view component, std::string_view stream,
                               std::string_view runtime_instance_id, pid_t pid);

struct LogWriterSpec {
  std::filesystem::path log_dir;
  std::string runtime_instance_id;
  std::string component;
  std::string stream;  // "stdout" or "stderr"
  pid_t pid = 0;
};

// Reads the pipe until its end, writing one record per line. A failure to
// write never stops the reading: the child must never meet a closed pipe
// because of a logging fault.
void write_component_log_lines(const LogWriterSpec& writer, UniqueFd pipe);

// Runs write_component_log_lines on a detached thread.
void spawn_log_writer(LogWriterSpec writer, UniqueFd pipe);

struct LogLimits {
  uint64_t max_bytes = kDefaultLogMaxBytes;
  uint64_t max_files = 5;
};
LogLimits read_log_limits();

}  // namespace tovena::supervisor

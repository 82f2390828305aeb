/*
 * Reads, writes and names files for the rest of the program, reporting system failures as error
 * texts instead of exceptions. Plain reads share one chunked loop, while state files go through a
 * bounded read that accepts regular files only. Text reads add a UTF-8 check on top, and atomic
 * writes build a sibling temporary file and rename it over the target.
 */
#include "tovena/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "tovena/unique_fd.hpp"

namespace tovena {

// ENOENT gives "No such file or directory (os error 2)".
std::string errno_text(int error_number) {
  return std::generic_category().message(error_number) + " (os error " + std::to_string(error_number) + ")";
}

// Follows symbolic links, so a dangling link gives false, as does a path that may not be searched.
bool path_exists(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

Status read_file_chunks(const std::filesystem::path& path, const std::function<void(std::string_view)>& sink) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return unexpected(errno_text(errno));
  // One buffer of 131072 bytes per thread keeps this off the stack. A piece is valid only during
  // the sink call, and a sink must not start another chunked read on the same thread, which would
  // overwrite it.
  static thread_local char buffer[1 << 17];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return unexpected(errno_text(errno));
    }
    if (n == 0) return {};
    sink(std::string_view(buffer, static_cast<size_t>(n)));
  }
}

Expected<std::string> read_file(const std::filesystem::path& path) {
  std::string content;
  if (auto read = read_file_chunks(path, [&](std::string_view piece) { content.append(piece); }); !read)
    return unexpected(read.error());
  return content;
}

Expected<std::string> read_text_file(const std::filesystem::path& path) {
  auto bytes = read_file(path);
  if (!bytes) return bytes;
  if (!is_valid_utf8(*bytes)) return unexpected(std::string("stream did not contain valid UTF-8"));
  return bytes;
}

Expected<std::string> read_state_bytes(const std::filesystem::path& path, size_t max_bytes) {
  // Non-blocking, so that opening a FIFO with no writer returns at once
  // instead of waiting for one.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return unexpected(errno_text(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return unexpected(errno_text(errno));
  if (!S_ISREG(st.st_mode)) return unexpected(std::string("not a regular file"));
  const std::string too_large = "file is larger than " + std::to_string(max_bytes) + " bytes";
  if (static_cast<uint64_t>(st.st_size) > max_bytes) return unexpected(too_large);
  // The size may change while reading; one byte past the limit tells.
  std::string content(std::min<size_t>(static_cast<size_t>(st.st_size), max_bytes) + 1, '\0');
  size_t used = 0;
  for (;;) {
    // A full buffer doubles, but never beyond one byte past the limit. With a limit of 100 and a
    // file first seen as 10 bytes, it goes 11, 22, 44, 88, 101; filling 101 proves the file too
    // large.
    if (used == content.size()) {
      if (content.size() > max_bytes) return unexpected(too_large);
      content.resize(std::min(max_bytes + 1, content.size() * 2));
    }
    ssize_t n = ::read(fd.get(), content.data() + used, content.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return unexpected(errno_text(errno));
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  content.resize(used);
  return content;
}

Expected<std::string> read_state_file(const std::filesystem::path& path, size_t max_bytes) {
  auto content = read_state_bytes(path, max_bytes);
  if (content && !is_valid_utf8(*content)) return unexpected(std::string("stream did not contain valid UTF-8"));
  return content;
}

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when invalid.
size_t utf8_sequence_length(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t length;
  // Only the second byte's range depends on the first. The narrowed bounds shut out overlong forms
  // (E0, F0), surrogates (ED) and values above U+10FFFF (F4); C0 and C1 could only start overlong
  // forms and are refused outright.
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

}  // namespace

// Returns the offset of the first invalid sequence, or the full size when there is none. A
// sequence cut off at the end counts as invalid from its first byte.
size_t utf8_valid_up_to(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t n = utf8_sequence_length(bytes, i);
    if (n == 0) break;
    i += n;
  }
  return i;
}

bool is_valid_utf8(std::string_view bytes) { return utf8_valid_up_to(bytes) == bytes.size(); }

std::string to_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    size_t n = utf8_sequence_length(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Moving on by one byte gives each bad byte its own U+FFFD, so a truncated E2 82 yields two.
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

bool is_safe_path_component(std::string_view name) {
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Works on the text alone, without touching the file system. "a/b/" gives "a", "." gives "..", "/"
// stays "/", and "../.." gives "../../.." because a trailing ".." cannot be stripped to go up. A
// single name such as "a" gives the empty path.
std::filesystem::path parent_directory(const std::filesystem::path& dir) {
  std::filesystem::path clean;
  for (const auto& part : dir) {
    if (part.empty() || part == ".") continue;
    clean /= part;
  }
  if (clean.empty()) return "..";
  if (!clean.has_relative_path()) return clean;
  if (clean.filename() == "..") return clean / "..";
  return clean.parent_path();
}

Status make_directories(const std::filesystem::path& path) {
  // The empty path is the working directory, which is there.
  if (path.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return unexpected(ec.message() + " (os error " + std::to_string(ec.value()) + ")");
  return {};
}

std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension) {
  std::filesystem::path result = path;
  result.replace_extension(std::string(extension));
  return result;
}

Status write_file_atomic(const std::filesystem::path& target, std::string_view content,
                         const AtomicWriteOptions& options) {
  if (target.has_parent_path()) {
    if (auto made = make_directories(target.parent_path()); !made) return made;
  }
  // "state.json" is written through "state.tmp" in the same directory, which keeps the rename
  // within one file system. Targets differing only in extension share that name and must not be
  // written at the same time.
  const auto temporary = with_extension(target, "tmp");
  int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC;
  if (options.fresh_file) {
    // A stale temporary file may carry a more open mode than asked for; the
    // mode of open() only applies to a file it creates.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return unexpected(errno_text(errno));
    flags |= O_EXCL | O_NOFOLLOW;
  }
  UniqueFd fd(::open(temporary.c_str(), flags, options.mode));
  if (!fd.valid()) return unexpected(errno_text(errno));
  if (!write_all(fd.get(), content)) return unexpected(errno_text(errno));
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (options.sync_before_rename && ::fsync(fd.get()) != 0) return unexpected(errno_text(errno));
  if (::rename(temporary.c_str(), target.c_str()) != 0) return unexpected(errno_text(errno));
  if (::close(fd.release()) != 0 && options.sync_before_rename) return unexpected(errno_text(errno));
  return {};
}

// The caller owns the descriptor; -1 means failure, with the reason in errno.
int open_append_cloexec(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
}

// Continues after short writes and interruptions. On false, errno tells why and some of the bytes
// may already be written.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

Expected<std::filesystem::path> current_executable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return unexpected(ec.message());
  return path;
}

}  // namespace tovena

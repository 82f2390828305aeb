#pragma once
// File helpers shared by both programs. Every descriptor opened here is
// close-on-exec, so no child or script inherits it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "tovena/expected.hpp"

namespace tovena {

// The system's error text for errno (e.g. "No such file or directory").
std::string errno_text(int error_number);

// True when the path's metadata can be read (the entry exists and is reachable).
bool path_exists(const std::filesystem::path& path);

// The file's bytes in pieces of up to 128 KiB; the error is the system's text.
Status read_file_chunks(const std::filesystem::path& path, const std::function<void(std::string_view)>& sink);

// Whole file as bytes; the error is the system's error text.
Expected<std::string> read_file(const std::filesystem::path& path);

// Whole file as UTF-8 text; invalid UTF-8 is an error.
Expected<std::string> read_text_file(const std::filesystem::path& path);

// Largest request or state file (a request, a ready file, a version or
// runtime record) that is read; real ones are a few hundred bytes.
inline constexpr size_t kMaxStateFileBytes = size_t{1} << 20;

// Whole file as bytes, for files that other programs or downloads place: read
// only when it is a regular file (a FIFO, device or directory is an error),
// opened without blocking and at most `max_bytes` long.
Expected<std::string> read_state_bytes(const std::filesystem::path& path, size_t max_bytes = kMaxStateFileBytes);

// The same, as UTF-8 text; invalid UTF-8 is an error.
Expected<std::string> read_state_file(const std::filesystem::path& path, size_t max_bytes = kMaxStateFileBytes);

bool is_valid_utf8(std::string_view bytes);

// Length of the longest prefix that is valid UTF-8.
size_t utf8_valid_up_to(std::string_view bytes);

// Replaces every invalid UTF-8 sequence by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

// True for a name that stays one entry of the directory it is joined to:
// not empty, not "." or "..", without a slash, a backslash or NUL.
bool is_safe_path_component(std::string_view name);

// The directory that holds `dir`, however `dir` is spelled: "/x/runtime",
// "/x/runtime/", "/x/runtime//" and "/x/./runtime" all give "/x". One
// relative name gives the empty path (the working directory holds it); "."
// and the empty path name the working directory itself and give "..". A last
// ".." cannot be resolved without asking the file system, so it gets one
// more ".."; "/" gives "/". Use it wherever one directory is derived from
// another: parent_path() of "/x/runtime/" is "/x/runtime".
std::filesystem::path parent_directory(const std::filesystem::path& dir);

// Creates the directory and its missing parents with mode 0777 before the umask.
Status make_directories(const std::filesystem::path& path);

// The path with its extension replaced by `extension` (without dot):
// "runtime.json" -> "runtime.tmp", "name" -> "name.tmp".
std::filesystem::path with_extension(const std::filesystem::path& path, std::string_view extension);

struct AtomicWriteOptions {
  unsigned mode = 0666;          // before the umask
  bool sync_before_rename = false;
  bool fresh_file = false;       // replace a stale temporary file instead of reusing it
};

// Writes `content` whole into the sibling with extension "tmp" and renames it
// over `target`. A failure leaves `target` as it was.
Status write_file_atomic(const std::filesystem::path& target, std::string_view content,
                         const AtomicWriteOptions& options = {});

// Opens (creating, mode 0666 before the umask) for appending; -1 and errno on failure.
int open_append_cloexec(const std::filesystem::path& path);

// Writes all bytes, retrying on short writes and EINTR.
bool write_all(int fd, std::string_view bytes);

// Path of the running executable.
Expected<std::filesystem::path> current_executable();

}  // namespace tovena

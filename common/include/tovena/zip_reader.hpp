#pragma once
// Reading ZIP archives: entries in archive order with their decoded names,
// directory flags and Unix modes, and their content streamed. Decompression
// and CRC checks are libarchive's; the central directory is also read here,
// because libarchive does not tell whether an entry carries a mode at all.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tovena/expected.hpp"

struct archive;

namespace tovena {

struct ZipEntry {
  std::string name;                      // UTF-8 (CP437 decoded where the UTF-8 flag is not set)
  bool is_directory = false;             // the name ends with "/" or "\"
  std::optional<uint32_t> unix_mode;     // none when the archive gives none
  std::optional<std::string> link_target;  // set for an entry marked as a symbolic link
};

// Streams one entry's content; `sink` gets the pieces in order and may stop
// the copy by returning an error.
using ZipContentSink = std::function<Status(std::string_view)>;

class ZipReader {
 public:
  // The error is the operating system's or the ZIP reader's text.
  static Expected<ZipReader> open(const std::filesystem::path& archive_path);
  ZipReader(ZipReader&&) noexcept;
  ZipReader& operator=(ZipReader&&) noexcept;
  ~ZipReader();

  // Moves to the next entry; nullopt after the last one.
  Expected<std::optional<ZipEntry>> next();
  // Copies the current entry's content (for a link: its target text).
  Status read_content(const ZipContentSink& sink);

 private:
  struct State;
  explicit ZipReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The name as a relative path, or none when it is unsafe: it holds a NUL,
// is absolute or has a root or drive prefix, or a ".." climbs above the start.
std::optional<std::filesystem::path> enclosed_name(std::string_view name);

// True when `path` lies at or below `base`, compared component by component.
bool path_starts_with(const std::filesystem::path& path, const std::filesystem::path& base);

struct ZipExtractOptions {
  // Give files the permission bits of an entry's Unix mode (never setuid,
  // setgid or sticky); otherwise every file keeps 0666 before the umask.
  bool apply_modes = true;
};

// Writes every entry of the ZIP archive below `target` (which must exist),
// in archive order, and refuses ("zip entry escapes target") any entry whose
// name would lead outside it. Directories get 0777 before the umask. A
// symbolic-link entry becomes a regular file holding the link's target text.
// A failure leaves what was written so far.
Status extract_zip_safe(const std::filesystem::path& archive, const std::filesystem::path& target,
                        const ZipExtractOptions& options = {});

}  // namespace tovena

/*
 * Unpacks a ZIP archive into an existing directory, in the order in which the reader yields the
 * entries. Each name is checked twice, on its own and joined to the resolved target, before
 * anything is created for it. The first error ends the run, and files already written stay in
 * place.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tovena/files.hpp"
#include "tovena/unique_fd.hpp"
#include "tovena/zip_reader.hpp"

namespace tovena {

namespace fs = std::filesystem;

namespace {

// Replaces the content of an existing file. A link entry becomes a regular file holding its target
// path, because read_content passes on that text.
Status write_entry(ZipReader& reader, const ZipEntry& entry, const fs::path& out, bool apply_modes) {
  if (auto made = make_directories(out.parent_path()); !made) return made;
  UniqueFd file(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file.valid()) return unexpected(errno_text(errno));
  std::string write_error;
  auto copied = reader.read_content([&](std::string_view piece) -> Status {
    if (write_all(file.get(), piece)) return {};
    write_error = errno_text(errno);
    return unexpected(write_error);
  });
  if (!copied) return copied;
  // Only the permission bits: an archive must not hand out setuid, setgid or sticky.
  if (apply_modes && entry.unix_mode && ::fchmod(file.get(), *entry.unix_mode & 0777) != 0) return unexpected(errno_text(errno));
  // Closed by hand because close can report a late write error, which a destructor would lose.
  if (::close(file.release()) != 0) return unexpected(errno_text(errno));
  return {};
}

}  // namespace

Status extract_zip_safe(const fs::path& archive, const fs::path& target, const ZipExtractOptions& options) {
  auto reader = ZipReader::open(archive);
  if (!reader) return unexpected(reader.error());
  std::error_code ec;
  // Fails if target does not exist, and resolves links in its path.
  const fs::path root = fs::canonical(target, ec);
  if (ec) return unexpected(ec.message() + " (os error " + std::to_string(ec.value()) + ")");
  for (;;) {
    auto entry = reader->next();
    if (!entry) return unexpected(entry.error());
    if (!*entry) return {};
    auto name = enclosed_name((*entry)->name);
    if (!name) return unexpected(std::string("zip entry escapes target"));
    // Normalised, so that "a/../b" is written as b without needing a.
    const fs::path out = root / name->lexically_normal();
    if (!path_starts_with(out, root)) return unexpected(std::string("zip entry escapes target"));
    if ((*entry)->is_directory) {
      if (auto made = make_directories(out); !made) return made;
      continue;
    }
    if (auto written = write_entry(*reader, **entry, out, options.apply_modes); !written) return written;
  }
}

}  // namespace tovena

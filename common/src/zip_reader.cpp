/*
 * Reads a ZIP archive through libarchive and checks it against the central directory, which is
 * parsed here to get raw names and file modes. The directory records are sorted by local offset,
 * so that each header from libarchive pairs with the record at the same index; a difference in
 * count or in an ASCII name is an error. Callers open the archive, call next for an entry and
 * then, if they want its content, read_content. The path helpers at the end judge names without
 * touching the file system.
 */
#include "tovena/zip_reader.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cerrno>
#include <vector>

#include "tovena/files.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena {

namespace {

// What the central directory says about one entry that libarchive keeps to itself.
struct CentralRecord {
  uint64_t local_offset = 0;
  uint8_t made_on = 0;  // high byte of "version made by"
  uint32_t external_attributes = 0;
  bool utf8_flag = false;
  std::string raw_name;
};

// ZIP numbers are little-endian, and reading them byte by byte needs no alignment. The bytes 50 4b
// 01 02 give 0x02014b50.
uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const unsigned char* p) { return u16(p) | (static_cast<uint32_t>(u16(p + 2)) << 16); }
uint64_t u64(const unsigned char* p) { return u32(p) | (static_cast<uint64_t>(u32(p + 4)) << 32); }

// Fills the whole buffer or fails. pread may return less than asked, so the loop goes on from
// there; an interrupted call is repeated, and reaching the end of the file is a failure.
bool read_at(int fd, uint64_t offset, void* buffer, size_t size) {
  auto* out = static_cast<char*>(buffer);
  while (size > 0) {
    ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return false;
    }
    out += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

Expected<std::vector<CentralRecord>> read_central_directory(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return unexpected(errno_text(errno));
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size < 22) return unexpected(std::string("Truncated ZIP file header"));
  // The end record has 22 bytes plus a comment of at most 65535, so it must start within this
  // tail. A file of 100000 bytes is read from offset 34443 on.
  const uint64_t tail_size = std::min<uint64_t>(size, 65535 + 22);
  std::vector<unsigned char> tail(tail_size);
  if (!read_at(fd, size - tail_size, tail.data(), tail_size)) return unexpected(errno_text(errno));
  int64_t eocd = -1;
  // Searches backwards, so the last signature in the file wins. Starting 22 bytes before the end
  // leaves room for the fields read below.
  for (int64_t i = static_cast<int64_t>(tail_size) - 22; i >= 0; --i) {
    if (u32(&tail[static_cast<size_t>(i)]) == 0x06054b50) {
      eocd = i;
      break;
    }
  }
  if (eocd < 0) return unexpected(std::string("Unrecognized archive format"));
  const unsigned char* e = &tail[static_cast<size_t>(eocd)];
  uint64_t count = u16(e + 10);
  uint64_t directory_size = u32(e + 12);
  uint64_t directory_offset = u32(e + 16);
  // A Zip64 end record, when present, holds the real figures.
  const uint64_t eocd_at = size - tail_size + static_cast<uint64_t>(eocd);
  // The Zip64 locator takes the 20 bytes right before the end record, and this test keeps the
  // subtraction from wrapping. If either signature is absent, the 32-bit figures stand.
  if (eocd_at >= 20) {
    unsigned char locator[20];
    if (read_at(fd, eocd_at - 20, locator, 20) && u32(locator) == 0x07064b50) {
      unsigned char record[56];
      if (read_at(fd, u64(locator + 8), record, 56) && u32(record) == 0x06064b50) {
        count = u64(record + 32);
        directory_size = u64(record + 40);
        directory_offset = u64(record + 48);
      }
    }
  }
  // Written as a subtraction because Zip64 values could make offset plus size wrap. It also limits
  // the allocation below: in a file of 1000 bytes, offset 900 leaves at most 100.
  if (directory_offset > size || directory_size > size - directory_offset)
    return unexpected(std::string("Invalid central directory"));
  std::vector<unsigned char> directory(directory_size);
  if (!read_at(fd, directory_offset, directory.data(), directory_size)) return unexpected(errno_text(errno));
  std::vector<CentralRecord> records;
  size_t p = 0;
  for (uint64_t i = 0; i < count; ++i) {
    // The fixed part of a record is 46 bytes long. A count larger than the directory holds ends
    // here with an error.
    if (p + 46 > directory.size() || u32(&directory[p]) != 0x02014b50)
      return unexpected(std::string("Invalid central directory signature"));
    const unsigned char* h = &directory[p];
    CentralRecord record;
    record.made_on = h[5];
    record.utf8_flag = (u16(h + 8) & 0x0800) != 0;
    const size_t name_length = u16(h + 28), extra_length = u16(h + 30), comment_length = u16(h + 32);
    record.external_attributes = u32(h + 38);
    record.local_offset = u32(h + 42);
    if (p + 46 + name_length + extra_length + comment_length > directory.size())
      return unexpected(std::string("Invalid central directory entry"));
    record.raw_name.assign(reinterpret_cast<const char*>(h + 46), name_length);
    // Zip64 extra field: the offset is the third of the 64-bit values present.
    if (record.local_offset == 0xFFFFFFFF) {
      const unsigned char* extra = h + 46 + name_length;
      for (size_t x = 0; x + 4 <= extra_length;) {
        uint16_t id = u16(extra + x), length = u16(extra + x + 2);
        if (id == 0x0001) {
          size_t skip = (u32(h + 24) == 0xFFFFFFFF ? 8 : 0) + (u32(h + 20) == 0xFFFFFFFF ? 8 : 0);
          if (skip + 8 <= length) record.local_offset = u64(extra + x + 4 + skip);
        }
        x += 4 + length;
      }
    }
    records.push_back(std::move(record));
    p += 46 + name_length + extra_length + comment_length;
  }
  // libarchive walks the entries by their position in the file.
  std::stable_sort(records.begin(), records.end(),
                   [](const CentralRecord& a, const CentralRecord& b) { return a.local_offset < b.local_offset; });
  return records;
}

// Returns the mode with its type bits, or nothing when the attributes are zero or the system is
// not listed. Unix keeps the mode in the upper half: 0x81A40000 gives 0100644.
std::optional<uint32_t> unix_mode_of(const CentralRecord& record) {
  if (record.external_attributes == 0) return std::nullopt;
  switch (record.made_on) {
    case 3:  // Unix
      return record.external_attributes >> 16;
    case 0:   // MS-DOS
    case 10:  // Windows NTFS
    case 11:  // VFAT
    case 14: {
      const bool dos_directory = (record.external_attributes & 0x10) != 0;
      uint32_t mode = dos_directory ? 040775 : 0100664;
      // Read-only drops the write bits and keeps the type: 0100664 becomes 0100444, and 040775
      // becomes 040555.
      if (record.external_attributes & 0x01) mode &= 0170000 | 0555;
      return mode;
    }
    default:
      return std::nullopt;
  }
}

// libarchive converts names through the thread's locale, and the C locale
// cannot hold them. A UTF-8 locale for this thread only, while libarchive
// works, leaves the rest of the process alone.
class ScopedUtf8Locale {
 public:
  ScopedUtf8Locale() {
    // Created once and kept for the life of the process. If that fails, previous_ stays null and
    // the thread's locale is left alone.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 != static_cast<locale_t>(nullptr)) previous_ = uselocale(utf8);
  }
  ~ScopedUtf8Locale() {
    if (previous_ != static_cast<locale_t>(nullptr)) uselocale(previous_);
  }
  ScopedUtf8Locale(const ScopedUtf8Locale&) = delete;
  ScopedUtf8Locale& operator=(const ScopedUtf8Locale&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(nullptr);
};

std::string archive_text(struct archive* a) {
  const char* text = archive_error_string(a);
  return text ? text : "ZIP archive error";
}

}  // namespace

struct ZipReader::State {
  struct Free {
    void operator()(struct archive* a) const { archive_read_free(a); }
  };
  // Declared before archive so that it is destroyed after it: libarchive reads from this
  // descriptor but does not close it.
  UniqueFd fd;
  std::unique_ptr<struct archive, Free> archive;
  std::vector<CentralRecord> records;
  // Index of the record that belongs to the next header.
  size_t index = 0;
  // Owned by archive, which reuses it for the next header.
  archive_entry* entry = nullptr;
  std::optional<std::string> link_target;
};

ZipReader::ZipReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
// Defined here because unique_ptr needs the complete State to delete it.
ZipReader::~ZipReader() = default;

Expected<ZipReader> ZipReader::open(const std::filesystem::path& archive_path) {
  ScopedUtf8Locale locale;
  auto state = std::make_unique<State>();
  state->fd.reset(::open(archive_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!state->fd.valid()) return unexpected(errno_text(errno));
  auto records = read_central_directory(state->fd.get());
  if (!records) return unexpected(records.error());
  state->records = std::move(*records);
  // libarchive does not take an archive without entries for a ZIP file at
  // all; with the central directory read, there is nothing left to read.
  if (state->records.empty()) return ZipReader(std::move(state));
  state->archive.reset(archive_read_new());
  struct archive* a = state->archive.get();
  // CP437 applies to names that the archive does not mark as UTF-8.
  if (!a || archive_read_support_format_zip_seekable(a) != ARCHIVE_OK ||
      archive_read_set_options(a, "zip:hdrcharset=CP437") != ARCHIVE_OK)
    return unexpected(a ? archive_text(a) : std::string("out of memory"));
  // Our own descriptor, so that it is close-on-exec like every other.
  if (archive_read_open_fd(a, state->fd.get(), 65536) != ARCHIVE_OK) return unexpected(archive_text(a));
  return ZipReader(std::move(state));
}

// Returns an empty optional at the end. libarchive skips content that was not read, so
// read_content may be left out. The name is decoded but not judged; a caller who wants a path must
// pass it through enclosed_name.
Expected<std::optional<ZipEntry>> ZipReader::next() {
  ScopedUtf8Locale locale;
  struct archive* a = state_->archive.get();
  if (a == nullptr) return std::optional<ZipEntry>{};
  int status = archive_read_next_header(a, &state_->entry);
  if (status == ARCHIVE_EOF) {
    if (state_->index != state_->records.size()) return unexpected(std::string("ZIP entries do not match the central directory"));
    return std::optional<ZipEntry>{};
  }
  // A warning here only says that the name has no form in the C locale; the
  // UTF-8 form below is what counts. Data errors surface in read_content.
  if (status < ARCHIVE_WARN) return unexpected(archive_text(a));
  if (state_->index >= state_->records.size()) return unexpected(std::string("ZIP entries do not match the central directory"));
  const CentralRecord& record = state_->records[state_->index++];
  const char* name = archive_entry_pathname_utf8(state_->entry);
  if (name == nullptr) return unexpected(std::string("ZIP entry name cannot be decoded"));
  ZipEntry entry;
  entry.name = name;
  // The two readings of the archive must agree; ASCII names can be compared
  // as they are (libarchive may turn a DOS backslash into a slash).
  auto slashes = [](std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
  };
  // Other names are not compared, because raw_name is undecoded while entry.name is UTF-8.
  const bool ascii = std::all_of(record.raw_name.begin(), record.raw_name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii && slashes(entry.name) != slashes(record.raw_name))
    return unexpected(std::string("ZIP entries do not match the central directory"));
  auto ends_as_directory = [](const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
  };
  entry.is_directory = ends_as_directory(entry.name) || ends_as_directory(record.raw_name);
  entry.unix_mode = unix_mode_of(record);
  // Cleared first, or read_content would serve an earlier link's target for this entry.
  state_->link_target.reset();
  if (archive_entry_filetype(state_->entry) == AE_IFLNK) {
    const char* target = archive_entry_symlink_utf8(state_->entry);
    if (target == nullptr) target = archive_entry_symlink(state_->entry);
    // Empty rather than unset, so that the entry still counts as a link.
    state_->link_target = target ? target : "";
    entry.link_target = state_->link_target;
  }
  return std::optional<ZipEntry>(std::move(entry));
}

// Needs an entry returned by next() first. A link yields its target in one call of sink, and an
// empty file yields no call. Each piece points into a buffer that all readers on this thread
// share, so sink must use or copy it before it returns or reads another entry. An error from sink
// ends the read and is returned.
Status ZipReader::read_content(const ZipContentSink& sink) {
  if (state_->link_target) return sink(*state_->link_target);
  struct archive* a = state_->archive.get();
  static thread_local char buffer[1 << 16];
  for (;;) {
    la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
    // libarchive reports a bad CRC as a warning; every negative value is a failure.
    if (n < 0) return unexpected(archive_text(a));
    if (n == 0) return {};
    if (auto written = sink(std::string_view(buffer, static_cast<size_t>(n))); !written) return written;
  }
}

// Returns the name as a relative path, or nothing if it is absolute or climbs above its start. The
// path is not normalised: "a/../b" comes back as it is.
std::optional<std::filesystem::path> enclosed_name(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  std::filesystem::path path{std::string(name)};
  if (path.is_absolute() || path.has_root_path()) return std::nullopt;
  // A drive prefix such as "C:" means nothing here but must not pass either.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return std::nullopt;
  if (!name.empty() && (name[0] == '\\')) return std::nullopt;
  // Counts the levels below the start: "a/../../b" goes 1, 0, -1 and is refused.
  int depth = 0;
  for (const auto& part : path) {
    if (part == "..") {
      if (--depth < 0) return std::nullopt;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return path;
}

// Compares whole components, so "/srv/ab" does not start with "/srv/a". Links and ".." are not
// resolved: "/srv/a/../b" does start with "/srv/a", so callers must normalise first.
bool path_starts_with(const std::filesystem::path& path, const std::filesystem::path& base) {
  auto p = path.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++p) {
    if (b->empty() && std::next(b) == base.end()) break;  // a trailing separator
    if (p == path.end() || *p != *b) return false;
  }
  return true;
}

}  // namespace tovena

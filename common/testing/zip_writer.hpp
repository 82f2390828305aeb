#pragma once
// Writes small ZIP archives for tests, entry by entry and byte by byte, so a
// test can hold names and attributes that no archiver would produce.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tovena::testing {

// ZIP compression method numbers.
// Deflate64 entries carry plain Deflate data, which a Deflate64 decoder
// reads too; enough to show whether a reader takes the method at all.
enum class ZipMethod : uint16_t { Stored = 0, Deflate = 8, Deflate64 = 9, Bzip2 = 12, Lzma = 14, Zstandard = 93, Xz = 95 };

struct ZipFixtureEntry {
  std::string name;
  std::string content;
  uint8_t made_on = 3;                 // 3 Unix, 0 MS-DOS
  uint32_t external_attributes = 0100644u << 16;
  bool utf8_flag = false;
  ZipMethod method = ZipMethod::Stored;
};

// Entries compressed by their method, with correct CRCs and sizes.
std::string make_zip(const std::vector<ZipFixtureEntry>& entries);
void write_zip(const std::filesystem::path& path, const std::vector<ZipFixtureEntry>& entries);

}  // namespace tovena::testing

#pragma once
// Writes small ZIP archives for tests, entry by entry and byte by byte, so a
// test can hold names and attributes that no archiver would produce.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tovena::testing {

struct ZipFixtureEntry {
  std::string name;
  std::string content;
  uint8_t made_on = 3;                 // 3 Unix, 0 MS-DOS
  uint32_t external_attributes = 0100644u << 16;
  bool utf8_flag = false;
};

// Stored (uncompressed) entries with correct CRCs.
std::string make_zip(const std::vector<ZipFixtureEntry>& entries);
void write_zip(const std::filesystem::path& path, const std::vector<ZipFixtureEntry>& entries);

}  // namespace tovena::testing

#pragma once
// The application's embedded web assets: a table of paths and their
// Brotli-compressed bytes, served to the web view through the app scheme.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tovena/expected.hpp"

namespace tovena::framework {

struct AssetEntry {
  std::string_view path;                     // begins with "/"
  std::span<const std::uint8_t> compressed;  // Brotli (RFC 7932)
};

// Immutable and sorted by path, so lookups need neither lock nor copy.
class AssetTable {
 public:
  AssetTable() = default;
  explicit AssetTable(std::span<const AssetEntry> sorted_entries) : entries_(sorted_entries) {}

  // The entry stored under exactly `key`, or nothing.
  const AssetEntry* find(std::string_view key) const;
  // Asset lookup: the decompressed bytes of `key`, or nothing when absent or damaged.
  std::optional<std::string> get(std::string_view key) const;
  std::size_t size() const { return entries_.size(); }
  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
};

// What the app scheme answers for a request path: the entry chosen by the
// lookup and fallback rules, or nothing when not even the start page exists.
const AssetEntry* resolve_asset(const AssetTable& table, std::string_view request_path);

// Percent-decodes `text`; sequences that do not form valid UTF-8 become U+FFFD.
std::string percent_decode(std::string_view text);

// Decompresses a whole Brotli stream.
Expected<std::string> brotli_decode(std::span<const std::uint8_t> compressed);

// Content type for a served path, by its extension.
std::string_view content_type_for(std::string_view path);

}  // namespace tovena::framework

/*
 * Converts versions between text and three numbers, accepting exactly three dot-separated decimal
 * parts.
 */
#include "context.hpp"

#include <charconv>

namespace tovena::framework {

Expected<Version> parse_version(std::string_view text) {
  Version version;
  unsigned* parts[] = {&version.major, &version.minor, &version.patch};
  std::string_view rest = text;
  for (std::size_t i = 0; i < 3; ++i) {
    auto end = i < 2 ? rest.find('.') : rest.size();
    if (end == std::string_view::npos || end == 0) return unexpected("invalid version " + std::string(text));
    auto piece = rest.substr(0, end);
    // A lone "0" is valid, but "01" is not.
    if (piece.size() > 1 && piece.front() == '0') return unexpected("invalid version " + std::string(text));
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), *parts[i]);
    // Also catches signs, stray characters and values too large for unsigned.
    if (ec != std::errc() || ptr != piece.data() + piece.size()) return unexpected("invalid version " + std::string(text));
    rest.remove_prefix(i < 2 ? end + 1 : end);
  }
  return version;
}

std::string to_string(const Version& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

}  // namespace tovena::framework

/*
 * Trims and lowercases text without consulting the locale. The ASCII functions work on single
 * bytes, while the Unicode ones rely on one recogniser of white space in UTF-8. Trimming returns
 * views into the caller's buffer, which must outlive them.
 */
#include "tovena/text.hpp"

#include <algorithm>

namespace tovena {

std::string_view trim_whitespace(std::string_view text) {
  constexpr std::string_view kWhitespace = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  // For " ab " first is 1 and the last match is 2, so the length is 2 - 1 + 1 = 2.
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

std::string ascii_lowercase(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Returns the byte length of the white space character at i, or 0 if there is none. Positions past
// the end read as 0, which matches no pattern, so a cut-off sequence gives 0.
size_t unicode_space_length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  const unsigned char c = byte(i);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (c == 0xC2 && (byte(i + 1) == 0x85 || byte(i + 1) == 0xA0)) return 2;  // U+0085, U+00A0
  if (c == 0xE1 && byte(i + 1) == 0x9A && byte(i + 2) == 0x80) return 3;    // U+1680
  if (c == 0xE2 && byte(i + 1) == 0x80) {
    const unsigned char third = byte(i + 2);
    if (third <= 0x8A && third >= 0x80) return 3;                            // U+2000..U+200A
    if (third == 0xA8 || third == 0xA9 || third == 0xAF) return 3;           // U+2028, U+2029, U+202F
  }
  if (c == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F) return 3;    // U+205F
  if (c == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) return 3;    // U+3000
  return 0;
}

std::string_view trim_unicode_whitespace(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t n = unicode_space_length(text, begin);
    if (n == 0) break;
    begin += n;
  }
  // White space in UTF-8 cannot be told from its last byte, so the end is
  // found walking forward, character by character.
  size_t content_end = begin;
  for (size_t i = begin; i < text.size();) {
    const size_t n = unicode_space_length(text, i);
    if (n > 0) {
      i += n;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t step = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // min stops a cut-off last character from stepping past the end. content_end moves only after
    // a non-space, so inner spaces stay.
    i = std::min(text.size(), i + step);
    content_end = i;
  }
  return text.substr(begin, content_end - begin);
}

bool is_unicode_blank(std::string_view text) { return trim_unicode_whitespace(text).empty(); }

}  // namespace tovena

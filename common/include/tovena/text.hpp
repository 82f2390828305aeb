#pragma once
// Small text helpers for settings and digests read from files.
#include <cstddef>
#include <string>
#include <string_view>

namespace tovena {

// The text without ASCII white space (space, tab, line feed, vertical tab,
// form feed, carriage return) at either end.
std::string_view trim_whitespace(std::string_view text);

std::string ascii_lowercase(std::string_view text);

// Length in bytes of the Unicode White_Space character that starts at
// text[i] (UTF-8), or 0 when there is none.
size_t unicode_space_length(std::string_view text, size_t i);

// The text without Unicode white space at either end.
std::string_view trim_unicode_whitespace(std::string_view text);

// True when the text is empty or holds Unicode white space only.
bool is_unicode_blank(std::string_view text);

}  // namespace tovena

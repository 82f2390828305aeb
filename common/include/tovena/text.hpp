#pragma once
// Small text helpers for settings and digests read from files.
#include <string>
#include <string_view>

namespace tovena {

// The text without ASCII white space (space, tab, line feed, vertical tab,
// form feed, carriage return) at either end.
std::string_view trim_whitespace(std::string_view text);

std::string ascii_lowercase(std::string_view text);

}  // namespace tovena

#include "tovena/text.hpp"

#include <gtest/gtest.h>

namespace tovena {
namespace {

TEST(Text, UnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::string text;
    std::string trimmed;
  } cases[] = {
      {"  a b  ", "a b"},
      {"\xC2\xA0x\xE3\x80\x80", "x"},                     // no-break space, ideographic space
      {"\xE2\x80\x8Ay\xE2\x80\xA8\t", "y"},               // hair space, line separator
      {"\xE2\x80\x8B" "z", "\xE2\x80\x8B" "z"},           // a zero-width space is not white space
      {"gr\xC3\xBC\xC3\x9F ", "gr\xC3\xBC\xC3\x9F"},      // content ending in multi-byte characters
      {"\xC2\x85\r\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_unicode_whitespace(c.text), c.trimmed) << c.text;
    EXPECT_EQ(is_unicode_blank(c.text), c.trimmed.empty()) << c.text;
  }
  EXPECT_EQ(trim_whitespace("\xC2\xA0x "), "\xC2\xA0x");  // the ASCII trim leaves other spaces
  EXPECT_EQ(ascii_lowercase("WARNING \xC3\x9C"), "warning \xC3\x9C");
}

}  // namespace
}  // namespace tovena

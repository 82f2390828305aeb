#include "tovena/time_text.hpp"

#include <gtest/gtest.h>

namespace tovena {
namespace {

using namespace std::chrono;

TEST(TimeText, FractionUsesFewestExactDigits) {
  const SystemTime base{seconds(1700000000)};  // 2023-11-14T22:13:20
  struct Case {
    nanoseconds offset;
    const char* z;
    const char* zero_offset;
  } cases[] = {
      {nanoseconds(0), "2023-11-14T22:13:20Z", "2023-11-14T22:13:20+00:00"},
      {milliseconds(120), "2023-11-14T22:13:20.120Z", "2023-11-14T22:13:20.120+00:00"},
      {microseconds(120001), "2023-11-14T22:13:20.120001Z", "2023-11-14T22:13:20.120001+00:00"},
      {nanoseconds(120000001), "2023-11-14T22:13:20.120000001Z", "2023-11-14T22:13:20.120000001+00:00"},
  };
  for (const auto& c : cases) {
    auto t = time_point_cast<system_clock::duration>(base + c.offset);
    EXPECT_EQ(format_rfc3339(t, UtcSuffix::Z), c.z);
    EXPECT_EQ(format_rfc3339(t, UtcSuffix::ZeroOffset), c.zero_offset);
  }
}

TEST(TimeText, CompactPatternAndUnixSeconds) {
  const SystemTime t{seconds(1700000000) + milliseconds(999)};
  EXPECT_EQ(format_utc(t, "%Y%m%dT%H%M%SZ"), "20231114T221320Z");
  EXPECT_EQ(unix_seconds_text(t), "1700000000");
}

}  // namespace
}  // namespace tovena

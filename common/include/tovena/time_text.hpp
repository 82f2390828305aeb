#pragma once
#include <chrono>
#include <string>

namespace tovena {

using SystemTime = std::chrono::system_clock::time_point;

enum class UtcSuffix { Z, ZeroOffset };

// RFC 3339 in UTC, to the second, with a fraction only when the nanoseconds are
// not zero: 3 digits for whole milliseconds, 6 for whole microseconds, else 9.
// The suffix is "Z" or "+00:00".
std::string format_rfc3339(SystemTime time, UtcSuffix suffix);

// strftime pattern applied to the UTC time, e.g. "%Y%m%dT%H%M%SZ".
std::string format_utc(SystemTime time, const char* pattern);

// Unix seconds as a decimal text.
std::string unix_seconds_text(SystemTime time);

}  // namespace tovena

/*
 * Turns a SystemTime into UTC calendar text or whole Unix seconds. For calendar text the time is
 * split into whole seconds, which gmtime_r breaks into fields, and the nanoseconds left over. The
 * RFC 3339 form caches its last calendar text per thread, so no lock is needed.
 */
#include "tovena/time_text.hpp"

#include <ctime>
#include <cstdio>

namespace tovena {

namespace {

struct Split {
  std::tm tm{};
  long long nanos = 0;
};

Split split(SystemTime time) {
  using namespace std::chrono;
  auto since_epoch = duration_cast<nanoseconds>(time.time_since_epoch());
  // floor, unlike a cast, keeps nanos from 0 to 999999999 before 1970 too: -1.25 s becomes -2 s
  // and 750000000 ns.
  auto secs = floor<seconds>(since_epoch);
  Split result;
  result.nanos = (since_epoch - secs).count();
  std::time_t t = static_cast<std::time_t>(secs.count());
  gmtime_r(&t, &result.tm);
  return result;
}

}  // namespace

std::string format_rfc3339(SystemTime time, UtcSuffix suffix) {
  using namespace std::chrono;
  // Log records ask for the time once per line; the calendar part only
  // changes once a second.
  thread_local long long cached_second = -1;
  thread_local std::string cached_text;
  auto since_epoch = duration_cast<nanoseconds>(time.time_since_epoch());
  auto whole = floor<seconds>(since_epoch);
  long long second = whole.count();
  Split parts{{}, (since_epoch - whole).count()};
  if (second != cached_second) {
    parts = split(time);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &parts.tm);
    cached_text = buffer;
    cached_second = second;
  }
  std::string text = cached_text;
  if (parts.nanos != 0) {
    char fraction[32];
    // Picks the shortest of 3, 6 or 9 digits that loses nothing: 500000000 gives .500 and 1500000
    // gives .001500.
    if (parts.nanos % 1000000 == 0)
      std::snprintf(fraction, sizeof fraction, ".%03lld", parts.nanos / 1000000);
    else if (parts.nanos % 1000 == 0)
      std::snprintf(fraction, sizeof fraction, ".%06lld", parts.nanos / 1000);
    else
      std::snprintf(fraction, sizeof fraction, ".%09lld", parts.nanos);
    text += fraction;
  }
  text += suffix == UtcSuffix::Z ? "Z" : "+00:00";
  return text;
}

std::string format_utc(SystemTime time, const char* pattern) {
  Split parts = split(time);
  char buffer[128];
  // strftime returns 0 when the result does not fit the buffer, which gives an empty string.
  size_t n = std::strftime(buffer, sizeof buffer, pattern, &parts.tm);
  return std::string(buffer, n);
}

std::string unix_seconds_text(SystemTime time) {
  using namespace std::chrono;
  return std::to_string(duration_cast<seconds>(time.time_since_epoch()).count());
}

}  // namespace tovena

/*
 * Feeds raw child lines to the log normalizer, then drives the rotation, the component writer and
 * the supervisor's own log against real files. The normalizer tests check single records in
 * memory. The rotation tests fix how numbered copies move, which the writer tests build on: lines
 * enter through a pipe, become one JSON record each and land in a base file that shifts to .1, .2
 * and so on. Limits come from environment variables, so the tests set them before the first write.
 */
#include "logging.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "test_env.hpp"

namespace tovena::supervisor {
namespace {

using testing::fresh_dir;
using testing::read_all;
using testing::ScopedEnv;
using testing::write_text;

// Component, run id and pid are fixed here, so a test can tell values given by the caller from
// values found in the line. Json::parse throws if the normalizer ever returns something that is
// not JSON.
Json normalized(std::string_view line, std::string_view stream = "stdout") {
  return Json::parse(normalize_log_line(line, "core", stream, "run-1", 42));
}

// Keys that supply a record value leave the fields, others stay: with both time and timestamp,
// timestamp is used and time remains a field. A severity the normalizer can't use, such as 30 or
// fatal, falls back to the stream's default, error for stderr and info for stdout, and its key is
// still dropped. Without a string message the whole line becomes the message. A line can't
// override the caller's pid, component, stream or run id.
TEST(NormalizeLogLine, RecordsFromChildLines) {
  struct Case {
    const char* line;
    const char* stream;
    const char* severity;
    const char* message;
    Json fields;
    const char* timestamp;  // null: the time of reading
  } cases[] = {
      {"plain text", "stderr", "error", "plain text", Json::object(), nullptr},
      {R"({"level":"WARNING","msg":"disk low","free":12})", "stdout", "warn", "disk low", {{"free", 12}}, nullptr},
      {R"({"time":"t1","timestamp":"t2","message":"m"})", "stdout", "info", "m", {{"time", "t1"}}, "t2"},
      {R"({"level":30,"message":"numeric"})", "stderr", "error", "numeric", Json::object(), nullptr},
      {R"({"pid":1,"component":"x","stream":"y","runtimeInstanceId":"z","message":"m"})", "stdout", "info", "m",
       Json::object(), nullptr},
      {R"(["array"])", "stdout", "info", R"(["array"])", Json::object(), nullptr},
      {R"("bare")", "stdout", "info", R"("bare")", Json::object(), nullptr},
      {R"({"severity":"DEBUG","level":"error","msg":"x","message":7,"timestamp":5})", "stdout", "debug",
       R"({"severity":"DEBUG","level":"error","msg":"x","message":7,"timestamp":5})",
       {{"level", "error"}, {"msg", "x"}}, nullptr},
      {"  padded  ", "stdout", "info", "  padded  ", Json::object(), nullptr},
      {R"({"level":"fatal","z":{"b":1,"a":2}})", "stdout", "info", R"({"level":"fatal","z":{"b":1,"a":2}})",
       {{"z", {{"a", 2}, {"b", 1}}}}, nullptr},
  };
  for (const auto& c : cases) {
    auto record = normalized(c.line, c.stream);
    EXPECT_EQ(record["component"], "core");
    EXPECT_EQ(record["stream"], c.stream);
    EXPECT_EQ(record["severity"], c.severity) << c.line;
    EXPECT_EQ(record["message"], c.message) << c.line;
    EXPECT_EQ(record["fields"], c.fields) << c.line;
    EXPECT_EQ(record["pid"], 42);
    EXPECT_EQ(record["runtimeInstanceId"], "run-1");
    if (c.timestamp) {
      EXPECT_EQ(record["timestamp"], c.timestamp);
    } else {
      // The time of reading can't be predicted, so only its UTC offset is checked.
      EXPECT_TRUE(record["timestamp"].get<std::string>().ends_with("+00:00")) << record["timestamp"];
    }
  }
  // Keys in ascending order, compact, nested objects sorted too.
  EXPECT_EQ(normalize_log_line(R"({"message":"m","timestamp":"T","b":{"y":1,"x":2}})", "ui", "stdout", "r", 7),
            R"({"component":"ui","fields":{"b":{"x":2,"y":1}},"message":"m","pid":7,"runtimeInstanceId":"r","severity":"info","stream":"stdout","timestamp":"T"})");
  // Bytes that are not UTF-8 are replaced, not refused.
  EXPECT_EQ(normalized("caf\xe9")["message"], "caf\xEF\xBF\xBD");
}

TEST(NormalizeLogLine, LinesNoJsonReaderShouldTakeStayPlainText) {
  using namespace std::string_literals;
  // Text this deep is valid JSON, so it must be turned away for its depth and not for a syntax
  // error.
  const std::string deep = R"({"msg": "deep", "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The outer object is one level and the arrays add kMaxJsonDepth - 1, so this line sits exactly
  // on the limit and must still be parsed.
  const std::string just_deep_enough = R"({"msg": "ok", "x": )" + std::string(kMaxJsonDepth - 1, '[') +
                                       std::string(kMaxJsonDepth - 1, ']') + "}";
  struct Case {
    // A std::string, unlike the char pointer in the test above, carries the NUL bytes these cases
    // need. A raw NUL after a complete object keeps the whole line as text, while an escaped one
    // inside a string is decoded into the message.
    std::string line;
    std::string message;
    bool fields_kept;
  } cases[] = {
      {deep, deep, false},  // writing its fields back out would recurse 100,000 levels
      {just_deep_enough, "ok", true},
      {R"({"msg":"x"})"s + '\0' + "junk", R"({"msg":"x"})"s + '\0' + "junk", false},
      {R"({"msg":"x\u0000y"})", "x\0y"s, false},
  };
  for (const auto& c : cases) {
    auto record = normalized(c.line);
    EXPECT_EQ(record["message"], c.message) << c.line.substr(0, 40);
    EXPECT_EQ(record["fields"].contains("x"), c.fields_kept) << c.line.substr(0, 40);
  }
}

// With a limit of 2 the oldest copy falls off: "two" is overwritten by "one", "current" moves to
// .1, and the base name reads as empty afterwards.
TEST(RotateLogFile, ShiftsNumberedCopies) {
  auto dir = fresh_dir("rotate");
  write_text(dir / "core.log.jsonl", "current");
  write_text(dir / "core.log.jsonl.1", "one");
  write_text(dir / "core.log.jsonl.2", "two");
  ASSERT_TRUE(rotate_log_file(dir, "core.log.jsonl", 2));
  EXPECT_EQ(read_all(dir / "core.log.jsonl"), "");
  EXPECT_EQ(read_all(dir / "core.log.jsonl.1"), "current");
  EXPECT_EQ(read_all(dir / "core.log.jsonl.2"), "one");
  EXPECT_FALSE(std::filesystem::exists(dir / "core.log.jsonl.3"));

  // Zero copies count as one; a missing base is left alone.
  ASSERT_TRUE(rotate_log_file(dir, "core.log.jsonl", 0));
  EXPECT_EQ(read_all(dir / "core.log.jsonl.1"), "");
  // A limit of one replaces .1 with the now empty base and does not touch .2, so lowering the
  // limit does not delete older copies.
  EXPECT_EQ(read_all(dir / "core.log.jsonl.2"), "one");
  ASSERT_TRUE(rotate_log_file(dir, "absent.log", 3));
  EXPECT_FALSE(std::filesystem::exists(dir / "absent.log"));
}

// Counting down from UINT64_MAX would never finish, so the shift has to start from the copies
// found on disk. Each moves up by one and the gap moves along: .1 and .3 become .2 and .4, which
// leaves .3 free. A suffix with a leading zero is not a copy number.
TEST(RotateLogFile, HugeLimitShiftsOnlyWhatExistsWithGaps) {
  auto dir = fresh_dir("rotate-huge");
  write_text(dir / "a.log", "base");
  write_text(dir / "a.log.1", "one");
  write_text(dir / "a.log.3", "three");
  write_text(dir / "a.log.01", "not a copy");
  ASSERT_TRUE(rotate_log_file(dir, "a.log", UINT64_MAX));
  EXPECT_EQ(read_all(dir / "a.log.1"), "base");
  EXPECT_EQ(read_all(dir / "a.log.2"), "one");
  EXPECT_EQ(read_all(dir / "a.log.4"), "three");
  EXPECT_FALSE(std::filesystem::exists(dir / "a.log.3"));
  EXPECT_EQ(read_all(dir / "a.log.01"), "not a copy");
}

TEST(ComponentLogWriter, RotatesAndSkipsBlankLines) {
  auto dir = fresh_dir("writer");
  ScopedEnv env;
  env.set("TOVENA_LOG_MAX_BYTES", "300").set("TOVENA_LOG_MAX_FILES", "2");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::string output;
  for (int i = 0; i < 10; ++i) output += "line " + std::to_string(i) + "\r\n   \n\n";
  output += "tail without line feed";
  // The text is about 150 bytes and fits in the pipe, so one thread can write it all before
  // reading. Closing the write end afterwards gives the writer its end of file.
  ASSERT_EQ(::write(fds[1], output.data(), output.size()), static_cast<ssize_t>(output.size()));
  ::close(fds[1]);
  write_component_log_lines({dir, "run", "agent", "stderr", 9}, UniqueFd(fds[0]));

  std::vector<std::string> messages;
  // Oldest copy first, so the messages come out in the order they were written.
  for (auto name : {"agent.err.log.jsonl.2", "agent.err.log.jsonl.1", "agent.err.log.jsonl"}) {
    auto text = read_all(dir / name);
    EXPECT_LE(text.size(), 300u + 200u) << name;  // at most one record past the limit
    for (size_t start = 0; start < text.size();) {
      auto end = text.find('\n', start);
      messages.push_back(Json::parse(text.substr(start, end - start))["message"]);
      start = end + 1;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "agent.err.log.jsonl.3"));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "tail without line feed");
  // Equality here shows that the carriage return was stripped and that the blank lines in between
  // made no records. Early lines may have been rotated away, so only the end of the sequence is
  // checked.
  EXPECT_EQ(messages[messages.size() - 2], "line 9");
}

TEST(ComponentLogWriter, KeepsDrainingWhenTheFileCannotBeWritten) {
  auto dir = fresh_dir("writer-broken");
  // A directory where the log file should be makes every open fail.
  std::filesystem::create_directories(dir / "ui.log.jsonl");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The writer needs its own thread because the test fills the pipe many times over: 64 chunks of
  // 65,536 bytes make 4 MiB.
  std::thread writer([&] { write_component_log_lines({dir, "run", "ui", "stdout", 1}, UniqueFd(fds[0])); });
  // Far more than a pipe buffer: the writer must keep reading or this blocks.
  std::string chunk(1 << 16, 'x');
  chunk.back() = '\n';
  for (int i = 0; i < 64; ++i) ASSERT_EQ(::write(fds[1], chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
  ::close(fds[1]);
  writer.join();
}

// A limit of 0 bytes rotates before the second stdout record, so "first" is found in .1 and
// "second" in the base file. The stderr record goes to its own file and does not disturb that
// count.
TEST(SupervisorLog, RecordsAndRotation) {
  auto dir = fresh_dir("supervisor-log");
  ScopedEnv env;
  env.set("TOVENA_LOG_MAX_BYTES", "0").set("TOVENA_LOG_MAX_FILES", "3");
  register_supervisor_log_dir(dir);
  register_supervisor_log_dir(dir / "ignored");  // the first registration wins
  write_supervisor_log_with_fields("stdout", "warn", "first", Json{{"b", 1}, {"a", {{"d", 1}, {"c", 2}}}});
  write_supervisor_log("stderr", "error", "fatal");
  write_supervisor_log("stdout", "info", "second");
  auto line = read_all(dir / "supervisor.log.jsonl.1");
  // The match stops at the pid, which differs from run to run. Nested keys must come out sorted
  // although they were given in reverse.
  EXPECT_NE(line.find(R"("fields":{"a":{"c":2,"d":1},"b":1},"message":"first","pid":)"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("runtimeInstanceId":null,"severity":"warn","stream":"stdout","timestamp":")"), std::string::npos);
  EXPECT_NE(read_all(dir / "supervisor.log.jsonl").find("second"), std::string::npos);
  EXPECT_NE(read_all(dir / "supervisor.err.log.jsonl").find("fatal"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "ignored"));
}

}  // namespace
}  // namespace tovena::supervisor

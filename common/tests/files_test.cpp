#include "tovena/files.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

namespace tovena {
namespace {

std::filesystem::path fresh_dir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("tovena-common-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(Utf8, ValidationAndLossyRepair) {
  struct Case {
    std::string bytes;
    bool valid;
    std::string lossy;
    size_t valid_up_to;
  } cases[] = {
      {"plain", true, "plain", 5},
      {"gr\xC3\xBC\xC3\x9F", true, "gr\xC3\xBC\xC3\x9F", 6},
      {"a\xFF" "b", false, "a\xEF\xBF\xBD" "b", 1},
      {"\xC3", false, "\xEF\xBF\xBD", 0},
      {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 0},  // a surrogate is not UTF-8
      {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(to_utf8_lossy(c.bytes), c.lossy) << c.bytes;
    EXPECT_EQ(utf8_valid_up_to(c.bytes), c.valid_up_to) << c.bytes;
  }
}

TEST(AtomicWrite, ReplacesTargetThroughTmpSibling) {
  auto dir = fresh_dir("atomic");
  auto target = dir / "nested" / "runtime.json";
  ASSERT_TRUE(write_file_atomic(target, "old"));
  ASSERT_TRUE(write_file_atomic(target, "new", {.sync_before_rename = true}));
  EXPECT_EQ(*read_file(target), "new");
  EXPECT_FALSE(path_exists(dir / "nested" / "runtime.tmp"));
  EXPECT_EQ(with_extension("a/current.json", "tmp"), std::filesystem::path("a/current.tmp"));
  EXPECT_EQ(with_extension("a/name", "tmp"), std::filesystem::path("a/name.tmp"));

  // A directory in the temporary file's place makes the write fail and leaves the target.
  std::filesystem::create_directories(dir / "nested" / "runtime.tmp");
  EXPECT_FALSE(write_file_atomic(target, "lost"));
  EXPECT_EQ(*read_file(target), "new");
}

TEST(AtomicWrite, FreshFileGetsItsOwnModeOverAStaleOpenOne) {
  auto dir = fresh_dir("mode");
  auto stale = dir / "update.tmp";
  { std::ofstream(stale) << "stale"; }
  ::chmod(stale.c_str(), 0666);
  ASSERT_TRUE(write_file_atomic(dir / "update.json", "{}", {.mode = 0600, .fresh_file = true}));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "update.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(TextFile, InvalidUtf8IsAnError) {
  auto dir = fresh_dir("text");
  { std::ofstream(dir / "bad") << "\xFF"; }
  EXPECT_EQ(read_text_file(dir / "bad").error(), "stream did not contain valid UTF-8");
  EXPECT_FALSE(read_text_file(dir / "missing"));
}


TEST(ParentDirectory, SameParentHoweverTheDirectoryIsSpelled) {
  struct Case {
    const char* dir;
    const char* parent;
  } cases[] = {
      {"/x/runtime", "/x"},        {"/x/runtime/", "/x"},  {"/x/runtime//", "/x"},
      {"/x/./runtime", "/x"},      {"/x/runtime/.", "/x"}, {"//x//runtime///", "/x"},
      {"runtime", ""},             {"runtime/", ""},       {"a/runtime/", "a"},
      {"./runtime", ""},           {".", ".."},            {"", ".."},
      {"./", ".."},                {"/", "/"},             {"/x", "/"},
      {"/x/runtime/..", "/x/runtime/../.."},               {"..", "../.."},
  };
  for (const auto& c : cases) EXPECT_EQ(parent_directory(c.dir), std::filesystem::path(c.parent)) << c.dir;
}

TEST(MakeDirectories, TheEmptyPathIsTheWorkingDirectory) {
  EXPECT_TRUE(make_directories(""));
}

TEST(StateFile, OnlySmallRegularFilesAreRead) {
  const auto dir = fresh_dir("state");
  const auto regular = dir / "request.json";
  std::ofstream(regular) << R"({"a":1})";
  EXPECT_EQ(*read_state_file(regular), R"({"a":1})");

  const auto fifo = dir / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto zero = dir / "zero.json";
  std::filesystem::create_symlink("/dev/zero", zero);
  const auto directory = dir / "directory.json";
  std::filesystem::create_directory(directory);
  const auto limit = dir / "limit.json";
  std::ofstream(limit) << std::string(64, ' ');
  const auto over = dir / "over.json";
  std::ofstream(over) << std::string(65, ' ');
  const auto broken = dir / "broken.json";
  std::ofstream(broken) << "a\xFF";

  EXPECT_EQ(read_state_file(limit, 64)->size(), 64u);
  EXPECT_EQ(*read_state_bytes(broken, 64), "a\xFF");  // bytes need not be text
  EXPECT_EQ(read_state_bytes(zero, 64).error(), "not a regular file");
  struct Case {
    std::filesystem::path path;
    const char* error;
  } cases[] = {
      {fifo, "not a regular file"},  // with no writer: a blocking open would wait for good
      {zero, "not a regular file"},  // would never end
      {directory, "not a regular file"},
      {over, "file is larger than 64 bytes"},
      {broken, "stream did not contain valid UTF-8"},
      {dir / "missing.json", "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    auto read = read_state_file(c.path, 64);
    ASSERT_FALSE(read) << c.path;
    EXPECT_EQ(read.error(), c.error) << c.path;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tovena

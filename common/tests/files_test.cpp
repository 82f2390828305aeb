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

}  // namespace
}  // namespace tovena

// Unpacking update archives below one directory.
#include "tovena/zip_reader.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tovena/files.hpp"
#include "zip_writer.hpp"

namespace tovena {
namespace {

namespace fs = std::filesystem;
// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() : path_(fs::temp_directory_path() / ("tovena-extract-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  static inline int next_ = 0;
  fs::path path_;
};
using tovena::testing::ZipFixtureEntry;

class ZipExtraction : public ::testing::Test {
 protected:
  ZipExtraction() { fs::create_directories(target()); }
  fs::path target() const { return dir.path() / "target"; }
  Status extract(const std::vector<ZipFixtureEntry>& entries) {
    tovena::testing::write_zip(dir.path() / "archive.zip", entries);
    return extract_zip_safe(dir.path() / "archive.zip", target());
  }
  std::string read(const fs::path& relative) const { return *read_file(target() / relative); }
  unsigned mode(const fs::path& relative) const {
    struct stat st {};
    return ::lstat((target() / relative).c_str(), &st) == 0 ? st.st_mode : 0;
  }

  TempDir dir;
};

TEST_F(ZipExtraction, NamesThatLeaveTheTargetAreRefused) {
  struct Case {
    const char* name;
    const char* written;  // null: refused
  } cases[] = {{"../b", nullptr}, {"/b", nullptr}, {"a/../../b", nullptr}, {"a/../b", "b"}, {"./c", "c"}};
  for (const auto& c : cases) {
    fs::remove_all(target());
    fs::create_directories(target());
    auto status = extract({{.name = "first", .content = "1"}, {.name = c.name, .content = "x"}});
    EXPECT_EQ(read("first"), "1") << c.name;  // what came before stays
    if (c.written) {
      ASSERT_TRUE(status) << c.name << ": " << status.error();
      EXPECT_EQ(read(c.written), "x") << c.name;
      EXPECT_FALSE(fs::exists(target() / "a")) << c.name;
    } else {
      EXPECT_EQ(status ? std::string("accepted") : status.error(), "zip entry escapes target") << c.name;
    }
  }
  EXPECT_FALSE(fs::exists(dir.path() / "b"));
  EXPECT_FALSE(fs::exists("/b"));
}

TEST_F(ZipExtraction, PermissionBitsButNeverSetuidSetgidOrSticky) {
  ASSERT_TRUE(extract({
      {.name = "bin/", .external_attributes = 040700u << 16},
      {.name = "bin/run", .content = "#!/bin/sh\n", .external_attributes = 0100755u << 16},
      {.name = "bin/suid", .content = "s", .external_attributes = 0104755u << 16},
      {.name = "bin/sgid", .content = "g", .external_attributes = 0102750u << 16},
      {.name = "bin/sticky", .content = "t", .external_attributes = 0101777u << 16},
      {.name = "readonly", .content = "r", .made_on = 0, .external_attributes = 0x21},
      {.name = "no-mode", .content = "n", .external_attributes = 0},
  }));
  const unsigned umask_bits = [] {
    mode_t old = ::umask(0);
    ::umask(old);
    return static_cast<unsigned>(old);
  }();
  EXPECT_EQ(mode("bin") & 07777, 0777u & ~umask_bits);  // the archive's mode is not applied to directories
  EXPECT_EQ(mode("bin/run"), 0100755u);
  EXPECT_EQ(mode("bin/suid"), 0100755u);
  EXPECT_EQ(mode("bin/sgid"), 0100750u);
  EXPECT_EQ(mode("bin/sticky"), 0100777u);
  EXPECT_EQ(mode("readonly"), 0100444u);
  EXPECT_EQ(mode("no-mode"), 0100000u | (0666u & ~umask_bits));
}

TEST_F(ZipExtraction, LinksBecomeFilesAndLaterEntriesWin) {
  ASSERT_TRUE(extract({
      {.name = "link", .content = "/etc/passwd", .external_attributes = 0120777u << 16},
      {.name = "twice", .content = "first"},
      {.name = "deep/er/file", .content = "parents made"},
      {.name = "twice", .content = "second"},
  }));
  EXPECT_TRUE(S_ISREG(mode("link")));
  EXPECT_EQ(read("link"), "/etc/passwd");
  EXPECT_EQ(read("twice"), "second");
  EXPECT_EQ(read("deep/er/file"), "parents made");

  auto under_file = extract({{.name = "a", .content = "file"}, {.name = "a/b", .content = "x"}});
  ASSERT_FALSE(under_file);
  EXPECT_NE(under_file.error().find("os error"), std::string::npos) << under_file.error();
}

TEST_F(ZipExtraction, TargetReachedThroughALinkAndEmptyArchives) {
  fs::create_directory_symlink(target(), dir.path() / "via-link");
  tovena::testing::write_zip(dir.path() / "archive.zip", {{.name = "inside", .content = "ok"}});
  ASSERT_TRUE(extract_zip_safe(dir.path() / "archive.zip", dir.path() / "via-link"));
  EXPECT_EQ(read("inside"), "ok");

  ASSERT_TRUE(extract({}));
  EXPECT_EQ(extract_zip_safe(dir.path() / "archive.zip", dir.path() / "missing").error(),
            "No such file or directory (os error 2)");
  tovena::testing::write_zip(dir.path() / "archive.zip", {{.name = "f", .content = "data"}});
  auto bytes = *read_file(dir.path() / "archive.zip");
  bytes[34] ^= 0x20;  // inside the stored content: the CRC check fails
  (void)write_file_atomic(dir.path() / "archive.zip", bytes);
  auto damaged = extract_zip_safe(dir.path() / "archive.zip", target());
  ASSERT_FALSE(damaged);
  EXPECT_TRUE(damaged.error().starts_with("ZIP bad CRC")) << damaged.error();
}

}  // namespace
}  // namespace tovena

#include "tovena/zip_reader.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "zip_writer.hpp"

#include <fstream>
#include <map>

namespace tovena {
namespace {

std::filesystem::path fresh_dir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("tovena-zip-" + std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EnclosedName, RefusesNamesThatLeaveTheTarget) {
  struct Case {
    std::string name;
    const char* expected;  // null: refused
  } cases[] = {
      {"a/b.txt", "a/b.txt"}, {"a/../b", "a/../b"}, {"./a", "./a"},    {"dir/", "dir/"},
      {"../b", nullptr},      {"/b", nullptr},      {"a/../../b", nullptr}, {std::string("a\0b", 3), nullptr},
      {"C:/x", nullptr},      {"\\\\server\\x", nullptr},
  };
  for (const auto& c : cases) {
    auto name = enclosed_name(c.name);
    if (c.expected) {
      ASSERT_TRUE(name) << c.name;
      EXPECT_EQ(name->string(), c.expected);
    } else {
      EXPECT_FALSE(name) << c.name;
    }
  }
  EXPECT_TRUE(path_starts_with("/t/a/b", "/t"));
  EXPECT_TRUE(path_starts_with("/t", "/t/"));
  EXPECT_FALSE(path_starts_with("/tx/a", "/t"));
  EXPECT_FALSE(path_starts_with("/", "/t"));
}

TEST(ZipReader, EntriesModesLinksAndContent) {
  auto dir = fresh_dir("read");
  auto src = dir / "src";
  write(src / "bin/run", "#!/bin/sh\n");
  ::chmod((src / "bin/run").c_str(), 0755);
  write(src / "doc.txt", std::string(100000, 'z'));
  std::filesystem::create_symlink("doc.txt", src / "link");
  ASSERT_EQ(std::system(("cd '" + src.string() + "' && zip -qry ../a.zip bin doc.txt link && zip -qZ bzip2 ../a.zip doc.txt").c_str()), 0);

  auto reader = ZipReader::open(dir / "a.zip");
  ASSERT_TRUE(reader) << reader.error();
  std::map<std::string, std::pair<ZipEntry, std::string>> seen;
  for (;;) {
    auto entry = reader->next();
    ASSERT_TRUE(entry) << entry.error();
    if (!*entry) break;
    std::string content;
    ASSERT_TRUE(reader->read_content([&](std::string_view piece) -> Status {
      content.append(piece);
      return {};
    }));
    seen[(*entry)->name] = {**entry, content};
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen["bin/"].first.is_directory);
  EXPECT_EQ(seen["bin/run"].first.unix_mode, 0100755u);
  EXPECT_EQ(seen["bin/run"].second, "#!/bin/sh\n");
  EXPECT_EQ(seen["doc.txt"].second, std::string(100000, 'z'));  // bzip2
  EXPECT_EQ(seen["link"].first.link_target, "doc.txt");
  EXPECT_EQ(seen["link"].second, "doc.txt");
}

std::string read_only_entry(const std::filesystem::path& archive, Status& read_status) {
  auto reader = ZipReader::open(archive);
  if (!reader) {
    read_status = unexpected(reader.error());
    return {};
  }
  auto entry = reader->next();
  if (!entry || !*entry) {
    read_status = unexpected(entry ? std::string("no entry") : entry.error());
    return {};
  }
  std::string content;
  read_status = reader->read_content([&](std::string_view piece) -> Status {
    content.append(piece);
    return {};
  });
  return content;
}

TEST(ZipReader, EveryCompressionMethod) {
  using testing::ZipMethod;
  auto dir = fresh_dir("methods");
  std::string content;
  for (int i = 0; i < 20000; ++i) content += "line " + std::to_string(i * 7919 % 10007) + "\n";
  struct Case {
    ZipMethod method;
    const char* refusal;  // null: read back byte for byte
  } cases[] = {
      {ZipMethod::Stored, nullptr},
      {ZipMethod::Deflate, nullptr},
      {ZipMethod::Bzip2, nullptr},
      {ZipMethod::Lzma, nullptr},
      {ZipMethod::Xz, nullptr},
      {ZipMethod::Zstandard, nullptr},
      // libarchive 3.6 has no Deflate64 decoder.
      {ZipMethod::Deflate64, "Unsupported ZIP compression method (9: deflation-64-bit)"},
  };
  for (const auto& c : cases) {
    const auto method = static_cast<int>(c.method);
    const auto archive = dir / ("m" + std::to_string(method) + ".zip");
    testing::write_zip(archive, {{.name = "data.txt", .content = content, .method = c.method}});
    Status status;
    auto read = read_only_entry(archive, status);
    if (c.refusal) {
      ASSERT_FALSE(status) << method;
      EXPECT_EQ(status.error(), c.refusal);
      continue;
    }
    ASSERT_TRUE(status) << method << ": " << status.error();
    EXPECT_TRUE(read == content) << method;
    if (c.method == ZipMethod::Stored) continue;
    EXPECT_LT(std::filesystem::file_size(archive), content.size() / 2) << method;

    // The same entry with one byte of its CRC changed: the check fails the read.
    auto bytes = read_all(archive);
    bytes[14] ^= 0x01;  // local header CRC
    const auto central = bytes.rfind(std::string("PK\x01\x02", 4));
    bytes[central + 16] ^= 0x01;  // central directory CRC
    write(dir / "crc.zip", bytes);
    read_only_entry(dir / "crc.zip", status);
    EXPECT_FALSE(status) << method;
  }
}

TEST(ZipReader, CorruptDataAndNonArchivesFail) {
  auto dir = fresh_dir("bad");
  write(dir / "src/f.txt", std::string(5000, 'q'));
  ASSERT_EQ(std::system(("cd '" + (dir / "src").string() + "' && zip -q0 ../stored.zip f.txt").c_str()), 0);
  // Flip one byte of the stored content: the CRC no longer matches.
  auto bytes = read_all(dir / "stored.zip");
  bytes[100] ^= 0x55;
  write(dir / "crc.zip", bytes);
  auto reader = ZipReader::open(dir / "crc.zip");
  ASSERT_TRUE(reader) << reader.error();
  auto entry = reader->next();
  ASSERT_TRUE(entry && *entry);
  EXPECT_FALSE(reader->read_content([](std::string_view) -> Status { return {}; }));

  write(dir / "not.zip", "plain text, not an archive");
  EXPECT_FALSE(ZipReader::open(dir / "not.zip"));
  EXPECT_FALSE(ZipReader::open(dir / "missing.zip"));
}

TEST(ZipReader, NamesAndModesFromTheCentralDirectory) {
  auto dir = fresh_dir("attrs");
  using testing::ZipFixtureEntry;
  testing::write_zip(dir / "a.zip", {
      {.name = "unix", .content = "u", .external_attributes = 0100750u << 16},
      {.name = "dos-ro", .content = "r", .made_on = 0, .external_attributes = 0x21},
      {.name = "dos-dir/", .made_on = 0, .external_attributes = 0x10},
      {.name = "zero", .content = "z", .external_attributes = 0},
      {.name = "other-host", .content = "o", .made_on = 7, .external_attributes = 0100777u << 16},
      {.name = "gr\x81n", .content = "c", .external_attributes = 0},  // CP437: u with diaeresis
      {.name = "gr\xC3\xBCn", .content = "8", .utf8_flag = true},
      {.name = "../evil", .content = "e"},
  });
  auto reader = ZipReader::open(dir / "a.zip");
  ASSERT_TRUE(reader) << reader.error();
  std::vector<ZipEntry> entries;
  while (true) {
    auto entry = reader->next();
    ASSERT_TRUE(entry) << entries.size() << ": " << entry.error();
    if (!*entry) break;
    entries.push_back(**entry);
  }
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[0].unix_mode, 0100750u);
  EXPECT_EQ(entries[1].unix_mode, 0100444u);
  EXPECT_EQ(entries[2].unix_mode, 040775u);
  EXPECT_TRUE(entries[2].is_directory);
  EXPECT_FALSE(entries[3].unix_mode.has_value());
  EXPECT_FALSE(entries[4].unix_mode.has_value());
  EXPECT_EQ(entries[5].name, "gr\xC3\xBCn");
  EXPECT_EQ(entries[6].name, "gr\xC3\xBCn");
  EXPECT_EQ(entries[7].name, "../evil");  // refusing it is the extractor's job
}

}  // namespace
}  // namespace tovena

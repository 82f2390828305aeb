/*
 * Checks how a request path finds its embedded asset, and the decoding and type rules around that.
 * The fixture compresses a few small pages, builds a table from them and sends each request
 * through resolve_asset and then the table's get, so a lookup case also covers decompression. The
 * remaining tests call percent_decode, brotli_decode and content_type_for directly.
 */
#include "framework/assets.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace tovena::framework {
namespace {

// size goes in as the capacity of the buffer and comes back as the length actually written, so the
// final resize cuts off the unused tail.
std::vector<std::uint8_t> compress(std::string_view text) {
  std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                    reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()));
  out.resize(size);
  return out;
}

// A small build output: a start page, a nested index, a style sheet and
// names that only decode after percent-decoding.
class AssetTableTest : public ::testing::Test {
 protected:
  // The paths stand in ascending byte order; "ü" begins with byte 0xC3 in UTF-8 and so comes after
  // the ASCII names.
  void SetUp() override {
    add("/assets/index-abc.css", "body{color:red}");
    add("/docs/index.html", "<p>docs</p>");
    add("/index.html", "<html>start</html>");
    add("/parents.html", "<p>parents page</p>");
    add("/ü ber.js", "export {}");
    table = AssetTable(entries);
  }
  void add(std::string_view path, std::string_view text) {
    blobs.push_back(compress(text));
    entries.push_back({path, blobs.back()});
  }
  std::string served(std::string_view request) {
    const AssetEntry* entry = resolve_asset(table, request);
    if (entry == nullptr) return "<none>";
    return *table.get(entry->path);
  }

  // push_back on a deque leaves references to earlier elements valid, so later calls of add do not
  // disturb the blobs that existing entries were made from.
  std::deque<std::vector<std::uint8_t>> blobs;
  std::vector<AssetEntry> entries;
  AssetTable table;
};

// The cases follow a request through the fallbacks. "/docs/" loses its slash, "/docs" and
// "/docs.html" do not exist, and "/docs/index.html" matches. "/assets/" finds nothing on that road
// and ends at the start page.
TEST_F(AssetTableTest, LookupAndFallbackRules) {
  struct Case {
    const char* request;
    const char* body;
  } cases[] = {
      {"", "<html>start</html>"},
      {"/", "<html>start</html>"},
      {"/index.html", "<html>start</html>"},
      {"/assets/index-abc.css", "body{color:red}"},
      {"/assets/index-abc.css/", "body{color:red}"},       // one trailing slash is dropped
      {"/parents", "<p>parents page</p>"},                  // path + ".html"
      {"/docs", "<p>docs</p>"},                              // path + "/index.html"
      {"/docs/", "<p>docs</p>"},
      {"/index", "<html>start</html>"},
      {"/parents/tasks", "<html>start</html>"},             // client-side route: the start page
      {"/assets/", "<html>start</html>"},
      {"/%C3%BC%20ber.js", "export {}"},                     // percent-decoded before the lookup
      {"/assets/index%2Dabc.css", "body{color:red}"},
      {"/%FF", "<html>start</html>"},                        // invalid UTF-8 becomes U+FFFD, no match
  };
  for (const auto& c : cases) EXPECT_EQ(served(c.request), c.body) << c.request;
}

// The start page is only the last resort: without it an unknown path gives null, while "/parents"
// still reaches "/parents.html".
TEST_F(AssetTableTest, WithoutStartPageNothingIsServed) {
  std::vector<AssetEntry> without_start(entries.begin(), entries.end());
  std::erase_if(without_start, [](const AssetEntry& e) { return e.path == "/index.html"; });
  AssetTable partial(without_start);
  EXPECT_EQ(resolve_asset(partial, "/nowhere"), nullptr);
  EXPECT_NE(resolve_asset(partial, "/parents"), nullptr);
}

// Hex digits count in either case, and an incomplete or invalid escape stays as written. In the
// last line %C3 opens a two-byte UTF-8 sequence that "x" cannot finish, so the lone byte becomes
// U+FFFD (EF BF BD) and the "x" survives.
TEST(PercentDecode, DecodesValidEscapesOnly) {
  EXPECT_EQ(percent_decode("a%20b"), "a b");
  EXPECT_EQ(percent_decode("%41%4a%4A"), "AJJ");
  EXPECT_EQ(percent_decode("100%"), "100%");
  EXPECT_EQ(percent_decode("%zz%4"), "%zz%4");
  EXPECT_EQ(percent_decode("%C3%A4"), "ä");
  EXPECT_EQ(percent_decode("%C3x"), "\xEF\xBF\xBDx");
}

TEST(BrotliDecode, RoundTripsLargeEntriesAndRefusesDamage) {
  std::string large;
  // This makes 208,890 bytes, just under 51 times 4096, so a decoder that handled only its first
  // output window would fail the comparison.
  for (int i = 0; i < 20000; ++i) large += "line " + std::to_string(i) + "\n";  // many 4 KiB windows
  auto packed = compress(large);
  auto decoded = brotli_decode(packed);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(*decoded, large);

  auto truncated = packed;
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(brotli_decode(truncated));
  std::vector<std::uint8_t> garbage = {0xff, 0xff, 0xff, 0xff, 0x00, 0x12};
  EXPECT_FALSE(brotli_decode(garbage));
  // A complete stream followed by one extra byte has to be refused too, although everything before
  // that byte decodes.
  auto trailing = compress("x");
  trailing.push_back(0x00);
  EXPECT_FALSE(brotli_decode(trailing));
}

TEST(ContentType, ByKindOfFile) {
  EXPECT_EQ(content_type_for("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/index-BmNAzhV2.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type_for("/assets/index-BPFzp1bb.css"), "text/css; charset=utf-8");
  EXPECT_EQ(content_type_for("/icons/a.SVG"), "image/svg+xml");
  // The dot belongs to the directory, so the file has no extension and gets the general type.
  EXPECT_EQ(content_type_for("/assets.d/blob"), "application/octet-stream");
}

}  // namespace
}  // namespace tovena::framework

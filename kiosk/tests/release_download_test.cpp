// Release assets onto disk, the signed manifest and the digest checks.
#include "updater/release_download.hpp"

#include <gtest/gtest.h>

#include "release_fixture.hpp"
#include "tovena/crypto.hpp"
#include "updater/release_manifest.hpp"

namespace tovena::updater {
namespace {

namespace fs = std::filesystem;
using kiosk::testing::InstallRoot;
using kiosk::testing::ReleaseServer;
using kiosk::testing::SigningKey;
using kiosk::testing::read_text;

// Each test starts from a freshly signed release 1.0.0 whose four files the server lists under the
// ids 101 to 104. root stands before key because the key is made in a directory below it.
class ReleaseDownload : public ::testing::Test {
 protected:
  ReleaseDownload() : key(root.path() / "keys") {
    // sign() returns the archive, its checksum file, the manifest and the signature in this order,
    // so release[2] is the manifest and release[3] its signature in the tests below.
    release = key.sign(root.path() / "build", "1.0.0", "tovena-1.0.0-linux-x86_64.zip", "archive bytes");
    server.publish("v1.0.0", release);
    settings = {server.latest_url(), true, "ghp_token", key.public_key_base64()};
  }
  // Parsed anew from the server's present files at each call, so a file renamed in a test shows up
  // in the next list.
  std::vector<GitHubAsset> assets() const { return parse_release(server.release_json())->assets; }
  fs::path staging() const { return root.path() / "staging"; }

  InstallRoot root;
  SigningKey key;
  std::vector<kiosk::testing::ReleaseFile> release;
  ReleaseServer server;
  UpdateConfig settings;
};

TEST_F(ReleaseDownload, AssetRedirectsToAnotherPortWithoutTheToken) {
  // Id 101 stands for index 0, the archive. The fixture does not make the staging directories, so
  // the download has to create them itself.
  ASSERT_TRUE(download_release_asset(server.channel(), settings, 101, staging() / "a" / "archive.zip"));
  EXPECT_EQ(read_text(staging() / "a" / "archive.zip"), "archive bytes");
  auto api = server.api_requests();
  ASSERT_EQ(api.size(), 1u);
  EXPECT_EQ(api[0].target, "/repos/family/kiosk/releases/assets/101");
  EXPECT_EQ(api[0].headers["authorization"], "Bearer ghp_token");
  EXPECT_EQ(api[0].headers["accept"], "application/octet-stream");
  auto objects = server.object_requests();
  ASSERT_EQ(objects.size(), 1u);
  // The token must not follow the redirect to another origin, and a different port on the same
  // host is enough to make one; the other headers do go along.
  EXPECT_EQ(objects[0].headers.count("authorization"), 0u);
  EXPECT_EQ(objects[0].headers["accept"], "application/octet-stream");
  EXPECT_EQ(objects[0].headers["user-agent"], "tovena-updater");

  // 999 maps to index 898, far past the four files, so the API server itself answers 404 and no
  // redirect takes place.
  auto unknown = download_release_asset(server.channel(), settings, 999, staging() / "unknown");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(),
            "HTTP status 404 Not Found for url (" + server.api_base() + "/repos/family/kiosk/releases/assets/999)");
  EXPECT_FALSE(fs::exists(staging() / "unknown"));  // the status is checked before the file is made
}

TEST_F(ReleaseDownload, StalledAssetFailsAfterTheTimeOut) {
  // The delay holds back the object server's response head, so the redirect succeeds and the 500
  // ms limit runs out while the client waits for the asset.
  server.set_asset_delay(std::chrono::milliseconds(1500));
  auto stalled = download_release_asset(server.channel(std::chrono::milliseconds(500)), settings, 101, staging() / "a");
  ASSERT_FALSE(stalled);
  EXPECT_NE(stalled.error().find("operation timed out"), std::string::npos) << stalled.error();
}

TEST_F(ReleaseDownload, ManifestIsVerifiedAgainstTheConfiguredKey) {
  auto bytes = verify_release_manifest(server.channel(), settings, assets(), staging());
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ(*bytes, release[2].content);
  EXPECT_EQ(read_text(staging() / "tovena-release-manifest.json.sig"), release[3].content);
  auto manifest = parse_release_manifest(*bytes);
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(manifest->version, "1.0.0");
  EXPECT_EQ(*manifest_digest(*manifest, "tovena-1.0.0-linux-x86_64.zip"), sha256_hex("archive bytes"));

  // The legacy manifest name is found as well; the signature is judged
  // against whatever bytes it names.
  server.file("tovena-release-manifest.json")->name = "pendrel-release-manifest.json";
  // Only the name changed; the bytes are still the signed ones, so the old signature holds.
  EXPECT_TRUE(verify_release_manifest(server.channel(), settings, assets(), staging()));
  // One more space leaves the JSON valid but changes the signed bytes, so the error has to come
  // from the signature.
  server.file("pendrel-release-manifest.json")->content += " ";
  EXPECT_EQ(verify_release_manifest(server.channel(), settings, assets(), staging()).error(),
            "Ed25519 signature verification failed");

  SigningKey other(root.path() / "keys", "other.pem");
  settings.public_key_base64 = other.public_key_base64();
  // The signed bytes are put back so that the wrong key is the only reason left to fail.
  server.file("pendrel-release-manifest.json")->content = release[2].content;
  EXPECT_EQ(verify_release_manifest(server.channel(), settings, assets(), staging()).error(),
            "Ed25519 signature verification failed");

  // A manifest lists a few names and digests; one past 1 MiB is not read.
  server.file("pendrel-release-manifest.json")->content = std::string((size_t{1} << 20) + 1, ' ');
  // 2^20 + 1 is 1048577 bytes, one past the limit. The key is still the wrong one, so getting the
  // size error shows that the size is judged before the signature.
  EXPECT_EQ(verify_release_manifest(server.channel(), settings, assets(), staging()).error(),
            "file is larger than 1048576 bytes");
}

TEST_F(ReleaseDownload, MissingKeyOrAssetsStopBeforeAnyDownload) {
  settings.public_key_base64 = " \n";
  EXPECT_EQ(verify_release_manifest(server.channel(), settings, assets(), staging()).error(), "release public key required");
  settings.public_key_base64 = key.public_key_base64();
  auto without = [&](const std::string& name) {
    auto list = assets();
    std::erase_if(list, [&](const GitHubAsset& asset) { return asset.name == name; });
    return verify_release_manifest(server.channel(), settings, list, staging()).error();
  };
  EXPECT_EQ(without("tovena-release-manifest.json"), "release manifest asset missing");
  EXPECT_EQ(without("tovena-release-manifest.json.sig"), "release manifest signature missing");
  // assets() takes its JSON from the server object and not over HTTP, so an empty record proves
  // that the three failed calls sent no API request.
  EXPECT_TRUE(server.api_requests().empty());
}

TEST(Signature, KeyAndSignatureTextsAreCheckedInOrder) {
  std::string identity(32, '\0');
  identity[0] = 1;  // a valid curve point, the neutral element
  // 32 bytes make 44 Base64 characters and 64 bytes make 88, so a newline after the key sits at
  // offset 44. The messages name a character by its decimal code.
  const std::string key44 = base64_encode(identity);
  const std::string sig88 = base64_encode(std::string(64, 's'));
  struct Case {
    std::string key;
    std::string signature;
    const char* error;
  } cases[] = {
      {key44 + "\n", sig88, "Invalid symbol 10, offset 44."},  // the key is used as stored
      {"bad!", "bad!", "Invalid symbol 33, offset 3."},        // the key is decoded first
      {key44, "%" + sig88.substr(1), "Invalid symbol 37, offset 0."},
      {base64_encode(std::string(33, 'k')), sig88, "invalid public key length"},
      {base64_encode(std::string(31, 'k')), "", "invalid public key length"},
      {key44, base64_encode(std::string(63, 's')), "invalid signature length"},
      {key44, " \n" + sig88 + "\r\n", "Ed25519 signature verification failed"},  // white space around is fine
  };
  // The rows pin the order: the key is decoded and its length checked before the signature is
  // looked at, which is why the 31-byte key with an empty signature reports the key. The last row
  // passes both decodings and fails only in the verification itself.
  for (const auto& c : cases) EXPECT_EQ(verify_signature(c.key, "manifest", c.signature).error(), c.error) << c.key;
}

TEST(Digest, TextAndChecksumFiles) {
  kiosk::testing::TempDir dir;
  auto file = dir.write("archive.zip", "content");
  const std::string digest = sha256_hex("content");
  std::string upper = digest;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(verify_sha256(file, upper + "\n"));
  EXPECT_EQ(verify_sha256(file, std::string(64, '0')).error(), "sha256 mismatch");
  struct Case {
    std::string checksum_file;
    const char* error;  // null: accepted
  } cases[] = {
      {digest, nullptr},
      {digest + "  archive.zip\n", nullptr},
      {"\t" + upper + "\n", nullptr},
      {std::string(64, 'a') + "  archive.zip", "sha256 mismatch"},
      {"   \n ", "sha256 file empty"},
      {"", "sha256 file empty"},
  };
  for (const auto& c : cases) {
    // The same file is rewritten for each row. A file name after the digest is accepted, as
    // sha256sum writes it.
    auto checksum = dir.write("archive.zip.sha256", c.checksum_file);
    auto verified = verify_sha256_file(file, checksum);
    if (c.error)
      EXPECT_EQ(verified ? std::string("accepted") : verified.error(), c.error) << c.checksum_file;
    else
      EXPECT_TRUE(verified) << c.checksum_file;
  }
  EXPECT_EQ(verify_sha256_file(file, dir.path() / "none").error(), "No such file or directory (os error 2)");
}

TEST(Manifest, FormatAndVersionBinding) {
  // Upper-case hexadecimal digits, to show below that the lookup returns the digest in lower case.
  const std::string digest(64, 'A');
  auto manifest = parse_release_manifest(R"({"version": "1.2.0", "assets": [{"name": "a.zip", "sha256": ")" + digest +
                                         R"(", "size": 9}], "notes": "later members are ignored"})");
  ASSERT_TRUE(manifest) << manifest.error();
  EXPECT_EQ(*manifest_digest(*manifest, "a.zip"), std::string(64, 'a'));
  EXPECT_EQ(manifest_digest(*manifest, "b.zip").error(), "release manifest does not list b.zip");
  // The manifest's version has to equal the release's; a manifest of 1.2.0 does not pass for
  // 1.3.0.
  EXPECT_TRUE(check_manifest_version(*manifest, "1.2.0"));
  EXPECT_EQ(check_manifest_version(*manifest, "1.3.0").error(), "release manifest is for version 1.2.0, not 1.3.0");

  // The digest length is checked while parsing, not at lookup, and a name listed twice is refused
  // even though both entries carry the same digest.
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {R"({"assets": []})", "invalid release manifest: missing field `version`, expected struct ReleaseManifest"},
      {R"({"version": "1", "version": "2", "assets": []})", "invalid release manifest: duplicate field `version`, expected struct ReleaseManifest"},
      {R"({"version": "1", "assets": [{"name": "a", "sha256": "abc"}]})",
       "invalid release manifest: asset a has no SHA-256 digest of 64 hexadecimal digits"},
      {R"({"version": "1", "assets": [{"name": "a", "sha256": ")" + digest + R"("}, {"name": "a", "sha256": ")" + digest + R"("}]})",
       "invalid release manifest: asset a is listed twice"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_release_manifest(c.text).error(), c.error) << c.text;
}

}  // namespace
}  // namespace tovena::updater

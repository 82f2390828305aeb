// The release client, the update check and the update state against a
// loopback release server.
#include "updater/release_client.hpp"

#include <gtest/gtest.h>

#include "release_fixture.hpp"
#include "updater/commands.hpp"

namespace tovena::updater {
namespace {

using kiosk::testing::InstallRoot;
using kiosk::testing::ReleaseFile;
using kiosk::testing::ReleaseServer;

// The wanted archive is published last, after its checksum and an archive for another platform, so
// the asset lookup has to pass over both. The token in the settings is only white space.
class UpdateCheck : public ::testing::Test {
 protected:
  UpdateCheck() {
    server.publish("v2.0.0", {{"tovena-2.0.0-linux-x86_64.zip.sha256", "d"},
                              {"tovena-2.0.0-windows-x86_64.zip", "w"},
                              {"tovena-2.0.0-linux-x86_64.zip", "archive"}});
    root.write_settings(server.latest_url(), "", " \t");
  }
  Expected<OrderedJson> check() { return check_update(app, server.channel()); }

  ReleaseServer server;
  InstallRoot root;
  framework::AppHandle app;
};

TEST_F(UpdateCheck, ReportsTheLatestReleaseAndItsArchive) {
  auto result = check();
  ASSERT_TRUE(result) << result.error();
  // The size 7 is the length of the content "archive". The current version is the shell's own,
  // because this install root has no current record yet.
  EXPECT_EQ(to_compact_json(*result),
            R"({"configured":true,"updateAvailable":true,"currentVersion":"0.6.7","latestVersion":"2.0.0",)"
            R"("releaseName":"Tovena v2.0.0","releaseNotes":"Was ist neu","assetName":"tovena-2.0.0-linux-x86_64.zip",)"
            R"("assetSizeBytes":7})");
  // One request is enough for the whole answer.
  auto requests = server.api_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].headers["user-agent"], "tovena-updater");
  EXPECT_EQ(requests[0].headers["accept"], "*/*");
  EXPECT_EQ(requests[0].headers.count("authorization"), 0u);  // a blank token is no token
  EXPECT_EQ(requests[0].headers.count("accept-encoding"), 0u);
}

// Leading lower-case v's are removed from the tag, and the rest is compared for equality, not for
// order. With 2.0.0 installed, "vv2.0.0" is therefore no update, while "1.9.0", "2.0" and "V2.0.0"
// count as available because their texts differ.
TEST_F(UpdateCheck, VersionTextsAreComparedAsTheyAre) {
  root.write("current.json", R"({"currentVersion": "2.0.0", "previousVersion": null})");
  struct Case {
    const char* tag;
    const char* latest;
    bool available;
  } cases[] = {{"v2.0.0", "2.0.0", false}, {"vv2.0.0", "2.0.0", false}, {"2.0.0", "2.0.0", false},
               {"V2.0.0", "V2.0.0", true}, {"v1.9.0", "1.9.0", true},    {"v2.0", "2.0", true}};
  for (const auto& c : cases) {
    server.publish(c.tag, {});
    auto result = check();
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ((*result)["latestVersion"], c.latest) << c.tag;
    EXPECT_EQ((*result)["updateAvailable"], c.available) << c.tag;
    // A release without a matching archive is still a successful check; the asset fields are null.
    EXPECT_EQ((*result)["assetName"], nullptr);
    EXPECT_EQ((*result)["assetSizeBytes"], nullptr);
  }
}

// An address of only white space means that updates are not configured, which is a normal answer
// and not an error. The server has a release ready, so any contact would appear in its request
// list.
TEST_F(UpdateCheck, BlankAddressNeedsNoNetwork) {
  root.write_settings(" \n", "");
  auto result = check();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(to_compact_json(*result),
            R"({"configured":false,"updateAvailable":false,"currentVersion":"0.6.7","latestVersion":null,)"
            R"("releaseName":null,"releaseNotes":null,"assetName":null,"assetSizeBytes":null})");
  EXPECT_TRUE(server.api_requests().empty());
}

TEST_F(UpdateCheck, FailuresCarryTheirTexts) {
  root.write_settings(server.latest_url(), "", "ghp_token");
  // The last flag marks a pre-release, which is refused as long as stableOnly is set.
  server.publish("v3.0.0", {}, false, true);
  EXPECT_EQ(check().error(), "latest release is not stable");
  EXPECT_EQ(server.api_requests().back().headers["authorization"], "Bearer ghp_token");
  // The last argument turns stableOnly off; the same pre-release is accepted after that.
  root.write_settings(server.latest_url(), "", "", false);
  EXPECT_TRUE(check());  // pre-releases are fine without "stableOnly"

  root.write_settings(server.api_base() + "/repos/family/missing/releases/latest", "");
  EXPECT_EQ(check().error(),
            "HTTP status 404 Not Found for url (" + server.api_base() + "/repos/family/missing/releases/latest)");
  // The id has to be non-negative. One bad asset makes the whole release unreadable.
  EXPECT_FALSE(parse_release(R"({"tag_name": "v2", "draft": false, "prerelease": false, "assets": [{"id": -1, "name": "a", "size": 1}]})"));
  EXPECT_EQ(parse_release(R"({"tag_name": "v2", "draft": false, "assets": []})").error(),
            "missing field `prerelease`, expected struct GitHubRelease");

  // Goes back to an address that the server's own channel accepts, so the refusals below come from
  // the channel and not from a missing repository.
  root.write_settings(server.latest_url(), "");

  // The shipped address cannot be pointed at this server.
  EXPECT_EQ(check_update(app, ReleaseChannel{}).error(), "release URL must use GitHub REST API");
  // The overload without a channel has to apply the same fixed address rule as a default
  // ReleaseChannel.
  framework::AppHandle handle;
  EXPECT_EQ(check_update(handle).error(), "release URL must use GitHub REST API");
}

// The state is the update check with previousVersion and canRollback added at its end. A rollback
// is offered only if the record names a previous version and that version's manifest is on disk.
TEST_F(UpdateCheck, StateAddsTheInstalledAndPreviousVersion) {
  auto state = get_update_state(app, server.channel());
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ((*state)["currentVersion"], "0.6.7");
  EXPECT_EQ((*state)["previousVersion"], nullptr);
  EXPECT_EQ((*state)["canRollback"], false);

  root.write("current.json", R"({"currentVersion": "2.0.0", "previousVersion": "1.0.0"})");
  EXPECT_EQ((*get_update_state(app, server.channel()))["canRollback"], false);  // no manifest for 1.0.0
  // An empty object is enough, so what matters here is that the manifest is there and not what it
  // says.
  root.write("versions/1.0.0/manifest.json", "{}");
  state = get_update_state(app, server.channel());
  EXPECT_EQ(to_compact_json(*state),
            R"({"configured":true,"updateAvailable":false,"currentVersion":"2.0.0","latestVersion":"2.0.0",)"
            R"("releaseName":"Tovena v2.0.0","releaseNotes":"Was ist neu","assetName":"tovena-2.0.0-linux-x86_64.zip",)"
            R"("assetSizeBytes":7,"previousVersion":"1.0.0","canRollback":true})");

  // A failed check fails the whole state; the installed and previous versions are not returned on
  // their own.
  server.publish("v2.0.0", {}, true);
  EXPECT_EQ(get_update_state(app, server.channel()).error(), "latest release is not stable");
}

// An absent field and an explicit null both read as no value, so callers have one case to handle.
TEST(ReleaseRecord, NameAndBodyMayBeAbsentOrNull) {
  for (const char* text : {R"({"tag_name": "v1", "draft": false, "prerelease": false, "assets": []})",
                           R"({"tag_name": "v1", "name": null, "body": null, "draft": false, "prerelease": false, "assets": []})"}) {
    auto release = parse_release(text);
    ASSERT_TRUE(release) << release.error();
    EXPECT_FALSE(release->name);
    EXPECT_FALSE(release->body);
  }
  // Neither asset may be picked: the first has the right ending only in upper case, and the second
  // goes on with ".sha256" after it. No match gives a null pointer, which callers have to check.
  auto release = parse_release(R"({"tag_name": "v1", "draft": false, "prerelease": false,
    "assets": [{"id": 1, "name": "TOVENA-LINUX-X86_64.ZIP", "size": 1}, {"id": 2, "name": "a-linux-x86_64.zip.sha256", "size": 1}]})");
  ASSERT_TRUE(release);
  EXPECT_EQ(find_archive_asset(*release), nullptr);  // both tests are case-sensitive
}

}  // namespace
}  // namespace tovena::updater

// The staged install from a loopback release, and the install status.
#include "updater/install_pipeline.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "release_fixture.hpp"
#include "updater/commands.hpp"
#include "zip_writer.hpp"

namespace tovena::updater {
namespace {

namespace fs = std::filesystem;
using kiosk::testing::InstallRoot;
using kiosk::testing::ReleaseFile;
using kiosk::testing::ReleaseServer;
using kiosk::testing::SigningKey;
using kiosk::testing::TempDir;
using tovena::testing::ZipFixtureEntry;

// Entries of an installable archive. The Unix mode sits in the upper 16 bits of the external
// attributes: 040755 is a directory and 0100755 a regular file, both with permissions 0755. The
// order matters to callers, which change bin/ui as entries[2] and remove README.txt with
// pop_back().
std::vector<ZipFixtureEntry> version_entries(const std::string& version) {
  const std::string dir = "versions/" + version + "/";
  return {
      {.name = dir, .external_attributes = 040755u << 16},
      {.name = dir + "manifest.json", .content = R"({"version": ")" + version + R"("})"},
      {.name = dir + "bin/ui", .content = "#!/bin/sh\nexec sleep 600\n", .external_attributes = 0100755u << 16},
      {.name = "README.txt", .content = "unpacked, not installed"},
  };
}

std::string archive_name(const std::string& version) { return "tovena-" + version + "-linux-x86_64.zip"; }

// Every file below `dir` with its content, to show that nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  // The directory iterator would throw on a missing directory; an empty map lets it be compared
  // like any other state.
  if (!fs::exists(dir)) return files;
  // Directories are recorded too, so that a new empty folder also counts as a change.
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    files[entry.path().lexically_relative(dir).string()] = entry.is_regular_file() ? *read_file(entry.path()) : "<dir>";
  return files;
}

OrderedJson install_status() { return *get_update_install_status(); }

// Polls for at most 400 times 50 ms, about 20 seconds. After that it returns the status even if it
// is still "running", so a stuck install fails the caller's comparison instead of hanging the
// test.
OrderedJson wait_until_finished() {
  for (int i = 0; i < 400 && install_status()["status"] == "running"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return install_status();
}

// Starts from an installed version 1.0.0 with settings that name the loopback server and the
// public half of the signing key. A test publishes a release and then installs it, in the
// foreground with install_now() or in the background with start_update_install().
class StagedInstall : public ::testing::Test {
 protected:
  StagedInstall() : key(work.path() / "keys") {
    root.write("current.json", R"({"currentVersion": "1.0.0", "previousVersion": null})");
    root.write("versions/1.0.0/manifest.json", R"({"version": "1.0.0"})");
    root.write_settings(server.latest_url(), key.public_key_base64(), "ghp_token");
  }

  // Signs and publishes a release whose archive holds `entries`.
  std::vector<ReleaseFile> release(const std::string& version, const std::vector<ZipFixtureEntry>& entries) {
    // The counter gives every release a directory of its own, since a test may sign several. Tests
    // rely on the order of the returned files: the archive is first and its checksum second.
    return key.sign(work.path() / ("release-" + std::to_string(++releases)), version, archive_name(version),
                    tovena::testing::make_zip(entries));
  }
  void publish(const std::string& tag, std::vector<ReleaseFile> files) { server.publish(tag, std::move(files)); }
  // The server's channel has to be passed along, because the default channel accepts only the
  // public GitHub API address.
  Expected<OrderedJson> install_now() { return install_update_now(app, server.channel()); }

  // Members are built in this order whatever the initialiser list says. The key is stored below
  // work.path(), so work has to come before key.
  TempDir work;
  SigningKey key;
  InstallRoot root;
  ReleaseServer server;
  framework::AppHandle app;
  int releases = 0;
};

TEST_F(StagedInstall, InstallsTheLatestReleaseAndRecordsIt) {
  publish("v2.0.0", release("2.0.0", version_entries("2.0.0")));
  // The status belongs to the process and outlives a test, so its value here depends on which
  // tests ran before. It is read rather than assumed to be idle.
  const std::string status_before = install_status()["status"];
  auto result = install_now();
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(to_compact_json(*result), R"({"staged":true,"version":"2.0.0","stagedPath":")" +
                                          (root.path() / "versions/2.0.0").string() + R"(","restartRequired":true})");
  EXPECT_EQ(root.read("versions/2.0.0/manifest.json"), R"({"version": "2.0.0"})");
  // The mode comes from the archive entry: 0100755 shifted into the upper 16 bits has to arrive as
  // 0755 on disk, or the program could not be started.
  struct stat st {};
  ASSERT_EQ(::stat((root.path() / "versions/2.0.0/bin/ui").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_EQ(root.read("current.json"), "{\n  \"currentVersion\": \"2.0.0\",\n  \"previousVersion\": \"1.0.0\"\n}");
  // The replaced version stays on disk. A rollback needs its manifest.
  EXPECT_EQ(root.read("versions/1.0.0/manifest.json"), R"({"version": "1.0.0"})");
  // The staging directory keeps what was fetched and unpacked.
  for (const auto& name : {archive_name("2.0.0"), archive_name("2.0.0") + ".sha256",
                           std::string("tovena-release-manifest.json"), std::string("tovena-release-manifest.json.sig"),
                           std::string("unpacked/README.txt")})
    EXPECT_TRUE(fs::exists(root.path() / "staging/2.0.0" / name)) << name;
  EXPECT_FALSE(fs::exists(root.path() / "versions/README.txt"));
  // Run on the caller's thread, the install leaves its last phase under the earlier status.
  auto status = install_status();
  EXPECT_EQ(status["status"], status_before);
  EXPECT_EQ(status["phase"], "Version wird bereitgestellt");
  EXPECT_EQ(status["targetVersion"], "2.0.0");

  // The same version again, in the background: replaced whole, and the
  // version it replaces is its own previous one.
  auto entries = version_entries("2.0.0");
  // Index 2 is bin/ui. The sleep changes from 600 to 601, so the two copies of the same version
  // can be told apart.
  entries[2].content = "#!/bin/sh\nexec sleep 601\n";
  entries.pop_back();
  publish("v2.0.0", release("2.0.0", entries));
  // This file is not in the archive. It has to vanish, which shows that the folder is replaced and
  // not merged.
  root.write("versions/2.0.0/stale-from-before", "x");
  ASSERT_TRUE(start_update_install(app, server.channel()));
  // The wait also keeps the fixture alive: the background install still uses the server and the
  // install root, which go away when the test returns.
  status = wait_until_finished();
  EXPECT_EQ(to_compact_json(status), R"({"status":"succeeded","phase":"Update wurde bereitgestellt","targetVersion":"2.0.0",)"
                                     R"("error":null,"result":)" + to_compact_json(*result) + "}");
  EXPECT_EQ(root.read("versions/2.0.0/bin/ui"), "#!/bin/sh\nexec sleep 601\n");
  EXPECT_FALSE(fs::exists(root.path() / "versions/2.0.0/stale-from-before"));
  EXPECT_EQ(*read_current_install(root.path() / "current.json")->previous_version, "2.0.0");
}

// Without a record there is no installed version to carry over, so the shell's built-in version is
// written as the previous one and the install still succeeds.
TEST_F(StagedInstall, WithoutCurrentRecordThePreviousIsTheShellsOwnVersion) {
  fs::remove(root.path() / "current.json");
  publish("v2.0.0", release("2.0.0", version_entries("2.0.0")));
  ASSERT_TRUE(install_now());
  EXPECT_EQ(*read_current_install(root.path() / "current.json")->previous_version, "0.6.7");
}

// Each row arranges one defect and names the exact error, so a release refused for a different
// reason fails too. After every refusal the installed versions and the current record must be as
// they were.
TEST_F(StagedInstall, RefusedReleasesLeaveVersionsAndCurrentRecordAlone) {
  // A second key of the same kind, whose public half is not in the settings. What it signs is well
  // formed but must not be accepted.
  SigningKey other(work.path() / "keys", "other.pem");
  const std::string name = archive_name("2.0.0");
  // Builds and signs a fresh release on every call, so a row can change its files without touching
  // those of another row.
  auto good = [&] { return release("2.0.0", version_entries("2.0.0")); };
  auto drop = [](std::vector<ReleaseFile> files, const std::string& dropped) {
    std::erase_if(files, [&](const ReleaseFile& f) { return f.name == dropped; });
    return files;
  };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string error;
  } cases[] = {
      {"tampered archive", [&] {
         auto files = good();
         // Flips one bit of the archive. Its length stays the same, so only the digest can show
         // the change.
         files[0].content[40] ^= 1;
         publish("v2.0.0", files);
       }, "sha256 mismatch"},
      {"checksum that differs", [&] {
         auto files = good();
         // 64 hex digits and the right file name make a well-formed checksum line, so it is
         // refused for its value and not for its form.
         files[1].content = std::string(64, 'a') + "  " + name + "\n";
         publish("v2.0.0", files);
       }, "sha256 mismatch"},
      {"archive and checksum replaced, manifest not", [&] {
         auto files = good();
         // The forged archive and its checksum agree with each other. Only these two files are
         // taken over, so the digest in the signed manifest of the good release is what exposes
         // them.
         auto forged = release("2.0.0", {{.name = "versions/2.0.0/manifest.json", .content = "{}"}});
         files[0] = forged[0];
         files[1] = forged[1];
         publish("v2.0.0", files);
       }, "sha256 mismatch"},
      {"manifest signed by another key", [&] {
         publish("v2.0.0", other.sign(work.path() / "other", "2.0.0", name, tovena::testing::make_zip(version_entries("2.0.0"))));
       }, "Ed25519 signature verification failed"},
      {"manifest of another version", [&] { publish("v2.0.0", release("1.9.0", version_entries("2.0.0"))); },
       "release manifest is for version 1.9.0, not 2.0.0"},
      {"archive the manifest does not list", [&] {
         auto files = good();
         // Archive and checksum are renamed together and still match. The signed manifest lists
         // only the old name, which is what stops the install.
         files[0].name = archive_name("2.0.0-b");
         files[1].name = files[0].name + ".sha256";
         publish("v2.0.0", files);
       }, "release manifest does not list " + archive_name("2.0.0-b")},
      {"tag ../x", [&] { publish("../x", good()); }, R"(release version "../x" is not a safe folder name)"},
      {"tag of only v", [&] { publish("vv", good()); }, R"(release tag "vv" names no version)"},
      {"asset name with a path", [&] {
         auto files = good();
         // Inserted at the front so that the asset lookup meets it before the good archive; both
         // names end in the platform's suffix.
         files.insert(files.begin(), {"../linux-x86_64.zip", "x"});
         publish("v2.0.0", files);
       }, R"(release asset name "../linux-x86_64.zip" is not a safe file name)"},
      {"no archive", [&] { publish("v2.0.0", drop(good(), name)); }, "no suite asset for linux-x86_64"},
      {"no checksum", [&] { publish("v2.0.0", drop(good(), name + ".sha256")); }, "sha256 asset missing"},
      {"no signature", [&] { publish("v2.0.0", drop(good(), "tovena-release-manifest.json.sig")); },
       "release manifest signature missing"},
      {"version folder under another name", [&] { publish("v2.0.0", release("2.0.0", version_entries("2.0"))); },
       "staged manifest missing"},
      {"entry outside the target", [&] {
         auto entries = version_entries("2.0.0");
         // The bad entry comes after a complete valid version, so a good beginning must not be
         // enough to get the archive installed.
         entries.push_back({.name = "../../versions/evil", .content = "x"});
         publish("v2.0.0", release("2.0.0", entries));
       }, "zip entry escapes target"},
      {"draft", [&] { server.publish("v2.0.0", good(), true); }, "latest release is not stable"},
      {"no address", [&] { root.write_settings("", key.public_key_base64()); }, "release URL must use GitHub REST API"},
  };
  // Taken once before the loop. All rows are compared with the same state, so a change left behind
  // by one row cannot become the baseline of the next.
  const auto versions_before = snapshot(root.path() / "versions");
  const auto current_before = root.read("current.json");
  for (const auto& c : cases) {
    c.arrange();
    auto result = install_now();
    EXPECT_EQ(result ? std::string("installed") : result.error(), c.error) << c.what;
    EXPECT_EQ(snapshot(root.path() / "versions"), versions_before) << c.what;
    EXPECT_EQ(root.read("current.json"), current_before) << c.what;
  }
  EXPECT_FALSE(fs::exists(root.path() / "evil"));

  // In the background the failure ends in the status, without a version.
  ASSERT_TRUE(start_update_install(app, server.channel()));
  // The last row of the table left a blank address in the settings, so this run fails at the
  // address check. No tag has been read by then, hence the null target version.
  EXPECT_EQ(to_compact_json(wait_until_finished()),
            R"({"status":"failed","phase":"Update fehlgeschlagen","targetVersion":null,)"
            R"("error":"release URL must use GitHub REST API","result":null})");
}

TEST_F(StagedInstall, OnlyOneInstallAtATime) {
  publish("v2.0.0", release("2.0.0", version_entries("2.0.0")));
  // The delay keeps the first install busy while the next calls arrive; without it, it might
  // finish first and the second start would be accepted.
  server.set_asset_delay(std::chrono::milliseconds(300));
  ASSERT_TRUE(start_update_install(app, server.channel()));
  EXPECT_EQ(start_update_install(app, server.channel()).error(), "update installation already running");
  // The foreground call is held off by the background one as well, so both ways in share one
  // guard.
  EXPECT_EQ(install_update_now(app, server.channel()).error(), "update installation already running");
  EXPECT_EQ(install_status()["status"], "running");
  // The refused calls must not disturb the install that is running: it still ends in success.
  EXPECT_EQ(wait_until_finished()["status"], "succeeded");
  EXPECT_EQ(*current_version(app), "2.0.0");
}

TEST(InstallStatus, FreshProcessIsIdle) {
  // A process of its own: the status lives as long as the process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style runs the test binary anew for this statement, while the fast style would
  // fork and inherit the status left by earlier tests. The child compares the whole status and
  // reports through its exit code, 0 for a match and 1 otherwise.
  EXPECT_EXIT(
      {
        const bool idle = to_compact_json(*get_update_install_status()) ==
                          R"({"status":"idle","phase":"Bereit","targetVersion":null,"error":null,"result":null})";
        std::_Exit(idle ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ReplaceDirectory, SwapsTheNewCopyInBeforeTheOldGoes) {
  TempDir dir;
  dir.write("new/file", "new");
  dir.write("installed/file", "old");
  dir.write("installed/only-old", "old");
  // The target exists here, so its old content has to go completely, including the file that the
  // new copy lacks. The source path is used up by the move.
  ASSERT_TRUE(replace_directory(dir.path() / "new", dir.path() / "installed"));
  EXPECT_EQ(*read_file(dir.path() / "installed/file"), "new");
  EXPECT_FALSE(fs::exists(dir.path() / "installed/only-old"));
  EXPECT_FALSE(fs::exists(dir.path() / "new"));

  dir.write("second/file", "second");
  // A target that does not exist yet is allowed; the new directory simply takes its place.
  ASSERT_TRUE(replace_directory(dir.path() / "second", dir.path() / "fresh"));
  EXPECT_EQ(*read_file(dir.path() / "fresh/file"), "second");
  // A missing source has to fail before the installed copy is touched, which the next line
  // confirms.
  EXPECT_FALSE(replace_directory(dir.path() / "missing", dir.path() / "installed"));
  EXPECT_EQ(*read_file(dir.path() / "installed/file"), "new");
}

// For std::filesystem a path with a trailing slash has an empty file name. A name taken straight
// from it would place the old copy inside the target, so the spelling has to be normalised first.
TEST(ReplaceDirectory, TargetMayBeSpelledWithATrailingSlash) {
  TempDir dir;
  dir.write("new/file", "new");
  dir.write("versions/1.0.0/file", "old");
  ASSERT_TRUE(replace_directory(dir.path() / "new/", dir.path().string() + "/versions/1.0.0/"));
  EXPECT_EQ(*read_file(dir.path() / "versions/1.0.0/file"), "new");
  EXPECT_FALSE(fs::exists(dir.path() / "new"));

  // Without a one-step swap the old copy goes beside the target, never into it.
  struct Case {
    const char* to;
    const char* aside;
  } cases[] = {
      {"/x/versions/1.0.0", "/x/versions/.1.0.0.replaced"},
      {"/x/versions/1.0.0/", "/x/versions/.1.0.0.replaced"},
      {"/x/versions/1.0.0//", "/x/versions/.1.0.0.replaced"},
      {"/x/versions/1.0.0/.", "/x/versions/.1.0.0.replaced"},
      {"/x/./versions/1.0.0", "/x/versions/.1.0.0.replaced"},
      {"versions/1.0.0/", "versions/.1.0.0.replaced"},
  };
  // Works on the path text alone, so none of these directories need to exist. For
  // "/x/versions/1.0.0/." the last real component is 1.0.0, which gives the hidden sibling
  // .1.0.0.replaced in the same parent.
  for (const auto& c : cases) EXPECT_EQ(replaced_aside_path(c.to), fs::path(c.aside)) << c.to;
}

}  // namespace
}  // namespace tovena::updater

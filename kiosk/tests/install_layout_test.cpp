// Install root, update settings and the release-address check.
#include "updater/install_layout.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "release_fixture.hpp"
#include "updater/commands.hpp"

namespace tovena::updater {
namespace {

namespace fs = std::filesystem;
using kiosk::testing::InstallRoot;
using kiosk::testing::ScopedEnv;
using kiosk::testing::TempDir;

// Each ScopedEnv changes one variable until it leaves scope, so the lookup order is tested by
// layering them. Both install root variables have to be absent at first, or a value from the
// surrounding environment would win over the data directory.
TEST(InstallRoot, VariablesThenTheApplicationDataDirectory) {
  TempDir home;
  ScopedEnv xdg("XDG_DATA_HOME", (home.path() / "share").string());
  ScopedEnv unset("TOVENA_INSTALL_ROOT", std::nullopt);
  ScopedEnv unset_legacy("PENDREL_INSTALL_ROOT", std::nullopt);
  framework::AppHandle app;
  // The test binary does not lie in a portable layout.
  EXPECT_EQ(*install_root(app), home.path() / "share" / "" / "Tovena");
  {
    ScopedEnv legacy("PENDREL_INSTALL_ROOT", "/legacy/root");
    EXPECT_EQ(*install_root(app), fs::path("/legacy/root"));
    // The byte 0xFF cannot occur in UTF-8. Such a value does not end the lookup with an error; the
    // search goes on to the older variable, which is still set from above.
    ScopedEnv not_utf8("TOVENA_INSTALL_ROOT", "/bad\xFF");
    EXPECT_EQ(*install_root(app), fs::path("/legacy/root"));  // not UTF-8 counts as not set
    // With both variables set, the current name wins over the older one.
    ScopedEnv current("TOVENA_INSTALL_ROOT", "/new/root");
    EXPECT_EQ(*install_root(app), fs::path("/new/root"));
    EXPECT_EQ(*config_path(app, "update.json"), fs::path("/new/root/data/config/update.json"));
  }
  // An empty value still counts as set, unlike one that is not UTF-8. The lookup stops here with
  // an empty path and does not go on to the data directory.
  ScopedEnv empty("TOVENA_INSTALL_ROOT", "");
  EXPECT_EQ(*install_root(app), fs::path());  // the working directory
}

// The error texts tell three checks apart: the scheme and host first, then the shape of the path,
// then an empty owner or repository. Nothing is trimmed or normalised, so a leading space, a
// trailing slash or a query is enough for a refusal. The slash after the host counts too, which is
// why a longer host that merely begins the same way is refused.
TEST(ReleaseAddress, MustBeTheLatestReleaseOfOneRepository) {
  struct Case {
    const char* url;
    const char* error;  // null: accepted
  } cases[] = {
      {"https://api.github.com/repos/family/kiosk/releases/latest", nullptr},
      {"https://api.github.com/repos/family/kiosk/releases/latest/", "release URL must end with /repos/{owner}/{repo}/releases/latest"},
      {"https://api.github.com/repos/family/kiosk/releases/latest?x=1", "release URL must end with /repos/{owner}/{repo}/releases/latest"},
      {"https://api.github.com/repos/family/kiosk/releases/v1", "release URL must end with /repos/{owner}/{repo}/releases/latest"},
      {"https://api.github.com/repos//kiosk/releases/latest", "release URL owner/repo missing"},
      {"https://api.github.com/repos/family//releases/latest", "release URL owner/repo missing"},
      {" https://api.github.com/repos/family/kiosk/releases/latest", "release URL must use GitHub REST API"},
      {"http://api.github.com/repos/family/kiosk/releases/latest", "release URL must use GitHub REST API"},
      {"https://api.github.com.evil/repos/family/kiosk/releases/latest", "release URL must use GitHub REST API"},
      {"", "release URL must use GitHub REST API"},
  };
  for (const auto& c : cases) {
    auto valid = validate_release_api_url(c.url);
    // error() may be read only on a failed result, so an unexpected success is turned into the
    // text "accepted" and fails the comparison readably. In the other branch the streamed error()
    // is evaluated only when the expectation fails.
    if (c.error)
      EXPECT_EQ(valid ? std::string("accepted") : valid.error(), c.error) << c.url;
    else
      EXPECT_TRUE(valid) << c.url << ": " << valid.error();
  }
}

// Files written through root are the ones the commands read through app, so a test can prepare or
// inspect the stored settings behind the commands' back.
class UpdateSettings : public ::testing::Test {
 protected:
  // Takes raw JSON rather than a typed record, so that tests can leave fields out or send the
  // sequence form.
  CommandReply save(OrderedJson config) { return save_update_config(app, config); }
  fs::path file() const { return root.path() / "data/config/update.json"; }

  InstallRoot root;
  framework::AppHandle app;
};

TEST_F(UpdateSettings, MissingOrInvalidFileReadsAsDefaults) {
  // One cause per round: no file, the required address missing, a duplicate key, invalid UTF-8, a
  // wrong type. A bad file is dropped as a whole: the second text says false for stableOnly, yet
  // stable_only reads as true.
  for (const char* stored : {"", R"({"stableOnly": false})", R"({"releaseApiUrl": "x", "releaseApiUrl": "y"})",
                             "{\"releaseApiUrl\": \"\xFF\"}", R"({"releaseApiUrl": 1})"}) {
    // The empty string stands for the absent file. It has to come first, because each later round
    // leaves a file behind.
    if (*stored) root.write("data/config/update.json", stored);
    auto config = read_update_config(app);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->release_api_url, "") << stored;
    EXPECT_TRUE(config->stable_only) << stored;
  }
  // In the sequence form the position decides the field: the address is first and stableOnly
  // second, and the members left out take their defaults.
  root.write("data/config/update.json", R"(["https://x", false])");  // the sequence form
  EXPECT_EQ(read_update_config(app)->release_api_url, "https://x");
  EXPECT_FALSE(read_update_config(app)->stable_only);
}

TEST_F(UpdateSettings, TokenIsMaskedAndTheMaskKeepsIt) {
  const std::string url = "https://api.github.com/repos/family/kiosk/releases/latest";
  ASSERT_TRUE(save({{"releaseApiUrl", url}, {"githubToken", "ghp_secret"}, {"publicKeyBase64", "key"}}));
  EXPECT_EQ(to_compact_json(*get_update_config(app)),
            R"({"releaseApiUrl":")" + url + R"(","stableOnly":true,"githubToken":"********","publicKeyBase64":"key"})");

  // Three asterisks keep the stored token although the mask shown above has eight, so a save need
  // not echo the mask exactly.
  ASSERT_TRUE(save({{"releaseApiUrl", url}, {"stableOnly", false}, {"githubToken", "***"}}));
  EXPECT_EQ(read_update_config(app)->github_token, "ghp_secret");
  // Only the token is carried over. Any other optional member left out of a save falls back to its
  // default, so the key stored before is gone.
  EXPECT_EQ(read_update_config(app)->public_key_base64, "");
  ASSERT_TRUE(save({{"releaseApiUrl", url}, {"githubToken", "ghp_new"}}));
  EXPECT_EQ(read_update_config(app)->github_token, "ghp_new");
  // An empty token clears the stored one. It is then shown as empty and not as the mask, so a
  // reader can tell whether a token is stored.
  ASSERT_TRUE(save({{"releaseApiUrl", url}, {"githubToken", ""}}));
  EXPECT_EQ((*get_update_config(app))["githubToken"], "");
}

TEST_F(UpdateSettings, AddressIsCheckedUnlessBlank) {
  ASSERT_TRUE(save({{"releaseApiUrl", "   "}}));
  EXPECT_EQ(read_update_config(app)->release_api_url, "   ");  // stored untrimmed
  // The bytes are kept to show that a refused address leaves the stored file untouched.
  const std::string before = root.read("data/config/update.json");
  auto refused = save({{"releaseApiUrl", "https://example.org/releases/latest"}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "release URL must use GitHub REST API");
  EXPECT_EQ(root.read("data/config/update.json"), before);

  // The address may be blank but not absent. A missing field is reported as a bad argument of the
  // command, before any address check has a value to look at.
  auto unreadable = save({{"stableOnly", true}});
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error(),
            "invalid args `config` for command `save_update_config`: missing field `releaseApiUrl`, expected struct "
            "UpdateConfig");
}

TEST_F(UpdateSettings, FileIsOwnerOnlyEvenOverAnOpenTemporaryFile) {
  // Opening an existing file keeps its mode, so a mode given only at creation would not tighten
  // this leftover. The final file must not inherit 0666 from it.
  root.write("data/config/update.tmp", "stale");
  ::chmod((root.path() / "data/config/update.tmp").c_str(), 0666);
  ASSERT_TRUE(save(OrderedJson::array({""})));  // the sequence form, optional members left out
  // The file is written with every member, defaults included, indented by two spaces and without a
  // final newline.
  EXPECT_EQ(root.read("data/config/update.json"),
            "{\n  \"releaseApiUrl\": \"\",\n  \"stableOnly\": true,\n  \"githubToken\": \"\",\n  \"publicKeyBase64\": \"\"\n}");
  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  // The mask 0777 drops the file type bits. What remains must be read and write for the owner
  // alone, since this file holds the access token.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A current record that cannot be read is an error for the caller, unlike the settings, where the
// same files lead to defaults.
TEST(CurrentRecord, SpecialOrHugeFilesAreErrors) {
  InstallRoot root;
  framework::AppHandle app;
  const auto path = root.path() / "current.json";
  for (const auto& kind : kiosk::testing::kHostileStateFiles) {
    kiosk::testing::place_hostile_state_file(path, kind);
    // Opening a FIFO for reading blocks until a writer appears, so a careless read would hang the
    // test. The watchdog has to start after the file is placed and before the read; a true result
    // from stop() means that the read got stuck.
    kiosk::testing::FifoWatchdog watchdog(path);
    auto version = current_version(app);
    EXPECT_FALSE(watchdog.stop()) << "blocked on " << kind.name;
    ASSERT_FALSE(version) << kind.name;
    EXPECT_EQ(version.error(), kind.error) << kind.name;
  }
}

// Same files as for the current record, opposite outcome: the read succeeds with an empty address.
// It must still return without blocking.
TEST_F(UpdateSettings, SpecialOrHugeFilesReadAsDefaults) {
  for (const auto& kind : kiosk::testing::kHostileStateFiles) {
    kiosk::testing::place_hostile_state_file(file(), kind);
    kiosk::testing::FifoWatchdog watchdog(file());
    auto config = read_update_config(app);
    EXPECT_FALSE(watchdog.stop()) << "blocked on " << kind.name;
    ASSERT_TRUE(config) << kind.name;
    EXPECT_EQ(config->release_api_url, "") << kind.name;
  }
}

}  // namespace
}  // namespace tovena::updater

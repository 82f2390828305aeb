/*
 * Pins down how the supervisor reads its configuration: the line syntax of the environment file,
 * number and legacy-name lookup, command splitting, defaults, and the paths derived from the
 * environment. The tests change the real process environment through ScopedEnv and write real
 * files into fresh directories. The PortableEnvFile tests run the complete load against an install
 * root of their own, including malformed and special files.
 */
#include "config.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "runtime_paths.hpp"
#include "test_env.hpp"
#include "tovena/files.hpp"

// POSIX leaves the declaration of this variable to the program; ManyPairsFollowTheOverrideRules
// needs it.
extern char** environ;

namespace tovena::supervisor {
namespace {

using testing::ScopedEnv;

// Quotes are removed only as a pair of double quotes, a "#" inside a value is kept, and only the
// first "=" separates key from value. The word "export" has no meaning and stays part of the key.
TEST(EnvFile, LineRules) {
  const EnvTemplates t{"/r", "/r/data", "/r/runtime", "/r/logs", "/r/versions/1.2"};
  const std::string text =
      "# comment\n"
      "  \n"
      "PLAIN=value\r\n"
      "  SPACED  =  padded value  \n"
      "EMPTY=\n"
      "QUOTED=\"quoted value\"\n"
      "ONE_QUOTE=\"\n"
      "HALF=\"open\n"
      "SINGLE='kept'\n"
      "export EXPORTED=1\n"
      "NO_EQUALS_LINE\n"
      "HASH=a#b\n"
      "MORE=a=b=c\n"
      "TEMPLATES={{install_root}}|{{data_dir}}|{{runtime_dir}}|{{log_dir}}|{{version_dir}}|{{install_root}}\n"
      "LAST=no line feed";
  // Fifteen lines give twelve pairs: the comment, the blank line and the line without "=" are
  // dropped, and the file order is kept.
  std::vector<std::pair<std::string, std::string>> expected = {
      {"PLAIN", "value"},
      {"SPACED", "padded value"},
      {"EMPTY", ""},
      {"QUOTED", "quoted value"},
      {"ONE_QUOTE", "\""},
      {"HALF", "\"open"},
      {"SINGLE", "'kept'"},
      {"export EXPORTED", "1"},
      {"HASH", "a#b"},
      {"MORE", "a=b=c"},
      {"TEMPLATES", "/r|/r/data|/r/runtime|/r/logs|/r/versions/1.2|/r"},
      {"LAST", "no line feed"},
  };
  auto pairs = parse_env_file(text, t);
  // Stops the test on a wrong count, since the loop below indexes both lists with the same i.
  ASSERT_EQ(pairs.size(), expected.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].key, expected[i].first);
    EXPECT_EQ(pairs[i].value, expected[i].second) << pairs[i].key;
  }
}

// The value 5 is the default that stands in for unusable text. Spaces are not trimmed and a lone
// sign is no number, while "+7" is accepted. The largest 64-bit value, 18446744073709551615, still
// passes, and one more overflows to the default.
TEST(EnvLookup, NumbersFallBackSilently) {
  struct Case {
    const char* text;
    uint64_t expected;
  } cases[] = {{"+7", 7}, {"7", 7}, {" 7", 5}, {"-1", 5}, {"", 5}, {"+", 5}, {"7 ", 5},
               {"18446744073709551615", 18446744073709551615ull}, {"18446744073709551616", 5},
               {"99999999999999999999", 5}};
  for (const auto& c : cases) {
    ScopedEnv env;
    env.set("TOVENA_RESTART_MAX_FAILURES", c.text);
    EXPECT_EQ(env_usize("TOVENA_RESTART_MAX_FAILURES"), c.expected) << "'" << c.text << "'";
  }
}

TEST(EnvLookup, LegacyNamesAndInvalidText) {
  ScopedEnv env;
  // The byte 0xff is not valid UTF-8, so the current name counts as unusable and the legacy name
  // supplies 40; the default of 20 is not reached.
  env.set("TOVENA_CORE_STARTUP_TIMEOUT_SECONDS", "\xff").set("PENDREL_CORE_STARTUP_TIMEOUT_SECONDS", "40");
  EXPECT_EQ(env_u64("TOVENA_CORE_STARTUP_TIMEOUT_SECONDS", 20), 40u);
  env.unset("TOVENA_RUNTIME_DIR").set("PENDREL_RUNTIME_DIR", "/legacy");
  EXPECT_EQ(env_raw("TOVENA_RUNTIME_DIR"), "/legacy");
  // The legacy variable still holds "/legacy" here, which shows that an empty value ends the
  // search.
  env.set("TOVENA_RUNTIME_DIR", "");
  EXPECT_EQ(env_raw("TOVENA_RUNTIME_DIR"), "");  // set but empty counts as set
  // The product part is replaced even when it is not at the start of the key. A key without it has
  // no legacy form.
  EXPECT_EQ(legacy_env_key("VITE_TOVENA_WS_URL"), "VITE_PENDREL_WS_URL");
  EXPECT_FALSE(legacy_env_key("OTHER").has_value());
}

// A command that names an existing file is one argument despite its space. The same shape without
// a file behind it is split at the space.
TEST(SplitCommand, ExistingPathStaysWhole) {
  auto dir = testing::fresh_dir("split");
  auto program = dir / "my core";
  testing::write_text(program, "#!/bin/sh\n");
  EXPECT_EQ(split_command(program.string()), std::vector<std::string>{program.string()});
  const std::string missing = (dir / "no such").string();
  EXPECT_EQ(split_command(missing), (std::vector<std::string>{(dir / "no").string(), "such"}));
  // The no-break space U+00A0 separates words just like a space or tab, and runs of separators
  // produce no empty arguments.
  EXPECT_EQ(split_command("  npm \t --prefix\u00a0devcore   start "),
            (std::vector<std::string>{"npm", "--prefix", "devcore", "start"}));
  EXPECT_TRUE(split_command("   ").empty());
}

TEST(SupervisorConfig, DefaultsAndOptionalComponents) {
  ScopedEnv env;
  // Both spellings are cleared, because a legacy variable left in the environment would otherwise
  // fill in for the missing one.
  for (auto key : {"TOVENA_CORE_COMMAND", "TOVENA_AGENT_COMMAND", "TOVENA_VISION_COMMAND", "TOVENA_UI_COMMAND",
                   "PENDREL_CORE_COMMAND", "PENDREL_AGENT_COMMAND", "PENDREL_VISION_COMMAND", "PENDREL_UI_COMMAND",
                   "TOVENA_RESTART_WINDOW_SECONDS", "TOVENA_CORE_STARTUP_TIMEOUT_SECONDS"})
    env.unset(key);
  // A blank agent command means that the agent is not configured. The window of 0 checks that an
  // explicit zero is kept and not replaced by a default.
  env.set("TOVENA_AGENT_COMMAND", "   ").set("TOVENA_UI_COMMAND", "sleep 600").set("TOVENA_RESTART_WINDOW_SECONDS", "0");
  auto config = SupervisorConfig::from_env();
  EXPECT_EQ(config.core.command, (std::vector<std::string>{"pnpm", "--filter", "@tovena/server", "start"}));
  EXPECT_FALSE(config.agent);
  EXPECT_FALSE(config.vision);
  ASSERT_TRUE(config.ui);
  EXPECT_EQ(config.ui->command, (std::vector<std::string>{"sleep", "600"}));
  EXPECT_EQ(config.core_startup_timeout.count(), 20);
  EXPECT_EQ(config.restart_window.count(), 0);
}

// Gives each test an empty install root and clears the variables that the files are going to set,
// so the results do not depend on the caller's environment.
class PortableEnvFile : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing::fresh_dir("portable");
    env.set("TOVENA_INSTALL_ROOT", root.string()).unset("TOVENA_FROM_FILE").unset("TOVENA_CORE_COMMAND");
  }
  ScopedEnv env;
  std::filesystem::path root;
};

TEST_F(PortableEnvFile, TemplatesAndOverride) {
  testing::write_text(root / "data/config/launcher.env",
                      "# demo\nTOVENA_CORE_COMMAND={{version_dir}}/bin/core --data {{data_dir}}\nTOVENA_FROM_FILE=file\n");
  // Must have no effect, because the file in the data directory takes precedence over the one
  // under defaults.
  testing::write_text(root / "defaults/launcher.env", "TOVENA_FROM_FILE=ignored\n");
  env.set("TOVENA_FROM_FILE", "environment");
  ASSERT_TRUE(load_portable_supervisor_env_inner(false));
  EXPECT_STREQ(std::getenv("TOVENA_FROM_FILE"), "environment");
  // Without current.json there is no version, so {{version_dir}} is the versions folder itself;
  // once version 1.4.0 is recorded below, it becomes versions/1.4.0.
  EXPECT_EQ(std::string(std::getenv("TOVENA_CORE_COMMAND")), (root / "versions").string() + "/bin/core --data " + (root / "data").string());

  testing::write_text(root / "current.json", R"({"currentVersion": "1.4.0", "previousVersion": null})");
  // With true, the file wins over variables that are already set, including the command set by the
  // first load.
  ASSERT_TRUE(load_portable_supervisor_env_inner(true));
  EXPECT_STREQ(std::getenv("TOVENA_FROM_FILE"), "file");
  EXPECT_EQ(std::string(std::getenv("TOVENA_CORE_COMMAND")),
            (root / "versions" / "1.4.0").string() + "/bin/core --data " + (root / "data").string());
}

// Each case must fail with a message that contains the given part, so that a different error does
// not pass as the expected one.
TEST_F(PortableEnvFile, BadInputsFail) {
  struct Case {
    const char* file;
    std::string content;
    const char* message_part;
  } cases[] = {
      {"current.json", R"({"previousVersion": "1.0"})", "missing field `currentVersion`, expected struct CurrentInstall"},
      {"current.json", R"({"currentVersion": "1", "currentVersion": "2"})", "duplicate field `currentVersion`"},
      {"current.json", R"({"currentVersion": 3})", "expected a string"},
      {"data/config/launcher.env", "A=\xff\n", "stream did not contain valid UTF-8"},
      // An ignored member nested beyond any sane depth, or a NUL and garbage
      // after the record: JSON errors, not a crash or an accepted record.
      {"current.json", R"({"currentVersion": "1.0", "x": )" + std::string(200000, '[') + std::string(200000, ']') + "}",
       "recursion limit exceeded"},
      {"current.json", std::string(R"({"currentVersion": "1.0"})") + '\0' + "garbage", "NUL byte"},
      {"current.json", std::string(kMaxStateFileBytes, ' ') + R"({"currentVersion": "1.0"})", "file is larger than"},
  };
  for (const auto& c : cases) {
    // Both files are removed first, otherwise the bad input of the previous case could cause the
    // failure of the next.
    std::filesystem::remove(root / "current.json");
    std::filesystem::remove(root / "data/config/launcher.env");
    testing::write_text(root / c.file, c.content);
    auto loaded = load_portable_supervisor_env_inner(false);
    // The error text may be read only after a failure, so an unexpected success has to end the
    // test here.
    ASSERT_FALSE(loaded) << c.content;
    EXPECT_NE(loaded.error().text.find(c.message_part), std::string::npos) << loaded.error().text;
  }
}

// Opening a FIFO for reading normally blocks until a writer appears, and none does here. A loader
// that opened it like a plain file would hang the test.
TEST_F(PortableEnvFile, SpecialCurrentFileIsAnErrorAndNeverBlocks) {
  testing::write_text(root / "data/config/launcher.env", "TOVENA_FROM_FILE={{version_dir}}\n");
  ASSERT_EQ(::mkfifo((root / "current.json").c_str(), 0600), 0);
  auto loaded = load_portable_supervisor_env_inner(false);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().text, "not a regular file");
}

TEST_F(PortableEnvFile, ManyPairsFollowTheOverrideRules) {
  std::string file;
  for (int i = 0; i < 50000; ++i) file += "TOVENA_MANY_" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
  // Key 7 appears twice, first as v7 and then as "later", which makes the effect of the override
  // flag on duplicates visible.
  file += "TOVENA_MANY_7=later\nTOVENA_FROM_FILE=file\n";
  testing::write_text(root / "data/config/launcher.env", file);
  env.set("TOVENA_FROM_FILE", "environment");
  // Key 7 has to be absent at the start, so that the value found after the first load comes from
  // the file.
  env.unset("TOVENA_MANY_7");
  // Taking the 50,000 variables out one by one would cost more than the test.
  char** const before = environ;
  ASSERT_TRUE(load_portable_supervisor_env_inner(false));
  EXPECT_STREQ(std::getenv("TOVENA_MANY_0"), "v0");
  EXPECT_STREQ(std::getenv("TOVENA_MANY_49990"), "v49990");
  EXPECT_STREQ(std::getenv("TOVENA_MANY_7"), "v7");  // an earlier line of the file counts as set
  EXPECT_STREQ(std::getenv("TOVENA_FROM_FILE"), "environment");
  ASSERT_TRUE(load_portable_supervisor_env_inner(true));
  // With the override on, later lines replace earlier ones, so the last duplicate wins.
  EXPECT_STREQ(std::getenv("TOVENA_MANY_7"), "later");
  EXPECT_STREQ(std::getenv("TOVENA_FROM_FILE"), "file");
  ::setenv("TOVENA_FROM_FILE", "set afterwards", 1);
  // An ordinary setenv must still take effect after the bulk load, so the environment has to
  // remain usable by the C library.
  EXPECT_STREQ(std::getenv("TOVENA_FROM_FILE"), "set afterwards");
  // Putting the saved pointer back discards the loaded variables in one step.
  environ = before;
}

// All spellings name the same directory. The standard parent_path would return
// "/opt/tovena/runtime" for the form with a trailing slash, so the spelling has to be evened out
// before the parent is taken.
TEST(InstallRoot, RuntimeDirParentHoweverItIsSpelled) {
  for (const char* runtime_dir : {"/opt/tovena/runtime", "/opt/tovena/runtime/", "/opt/tovena/runtime//",
                                  "/opt/tovena/./runtime", "/opt//tovena/runtime/."})
    EXPECT_EQ(install_root_from_paths(runtime_dir), std::filesystem::path("/opt/tovena")) << runtime_dir;
  // A relative name of one component has an empty parent, which stands for the working directory.
  EXPECT_EQ(install_root_from_paths("runtime"), current_directory_or_dot());
  EXPECT_EQ(install_root_from_paths("runtime/"), current_directory_or_dot());
}

// An unset variable would give a subfolder such as "runtime"; an empty one gives the working
// directory itself, so runtime.json lies directly in it.
TEST(RuntimePathsFromEnvironment, SetButEmptyIsTheWorkingDirectory) {
  ScopedEnv env;
  for (const char* name : {"TOVENA_RUNTIME_DIR", "TOVENA_DATA_DIR", "TOVENA_LOG_DIR"}) env.set(name, "");
  auto paths = RuntimePaths::resolve();
  EXPECT_EQ(paths.runtime_dir, current_directory_or_dot());
  EXPECT_EQ(paths.data_dir, current_directory_or_dot());
  EXPECT_EQ(paths.log_dir, current_directory_or_dot());
  EXPECT_EQ(paths.runtime_file, current_directory_or_dot() / "runtime.json");
}

}  // namespace
}  // namespace tovena::supervisor

/*
 * Follows the runtime descriptor from the choice of its path to the answer the page gets. The
 * lookup tests pass made-up executable and working directory paths to runtime_file_from, while
 * environment variables and marker files in a temporary folder decide which rule applies. The
 * command tests write a descriptor, point a variable at it and compare what handle_command
 * returns, errors included. The environment belongs to the whole process, so the tests rely on
 * guards that end with their scope.
 */
#include "lib/runtime_descriptor.hpp"

#include <gtest/gtest.h>

#include "lib/commands.hpp"
#include "test_support.hpp"

namespace tovena::kiosk {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;

// Each test starts with none of the lookup variables set.
class RuntimeFileTest : public ::testing::Test {
 protected:
  ScopedEnv file{"TOVENA_RUNTIME_FILE", std::nullopt};
  ScopedEnv legacy_file{"PENDREL_RUNTIME_FILE", std::nullopt};
  ScopedEnv dir{"TOVENA_RUNTIME_DIR", std::nullopt};
  ScopedEnv legacy_dir{"PENDREL_RUNTIME_DIR", std::nullopt};
  TempDir root;

  // This file is never created; only its path counts. Its parents are bin, 0.6.7, versions and
  // then root, so the fourth ancestor is where the markers are looked for.
  fs::path portable_executable() const { return root.path() / "versions" / "0.6.7" / "bin" / "tovena-kiosk"; }
  fs::path lookup() const { return runtime_file_from(portable_executable(), fs::path("/work/cwd")); }
};

TEST_F(RuntimeFileTest, FirstRuleThatAppliesWins) {
  root.write("current.json", R"({"currentVersion":"0.6.7"})");
  // Both markers stay in place for the whole test, so each variable below has to win over the
  // portable layout, not just over the working directory.
  fs::create_directories(root.path() / "versions");
  EXPECT_EQ(lookup(), root.path() / "runtime" / "runtime.json");
  {
    ScopedEnv set_dir("TOVENA_RUNTIME_DIR", "/run/tovena");
    EXPECT_EQ(lookup(), fs::path("/run/tovena/runtime.json"));
    // The directory variable is still set here, which shows that the file variable goes first. A
    // file variable is taken as the whole path, while a directory variable gets runtime.json
    // appended.
    ScopedEnv set_file("TOVENA_RUNTIME_FILE", "/elsewhere/desc.json");
    EXPECT_EQ(lookup(), fs::path("/elsewhere/desc.json"));
  }
  {
    ScopedEnv set_legacy("PENDREL_RUNTIME_FILE", "/legacy/runtime.json");
    EXPECT_EQ(lookup(), fs::path("/legacy/runtime.json"));
    // The older name works alone, but gives way once the new one is set beside it.
    ScopedEnv set_file("TOVENA_RUNTIME_FILE", "/new/runtime.json");
    EXPECT_EQ(lookup(), fs::path("/new/runtime.json"));
  }
  {
    ScopedEnv legacy("PENDREL_RUNTIME_DIR", "/legacy-dir");
    EXPECT_EQ(lookup(), fs::path("/legacy-dir/runtime.json"));
  }
}

TEST_F(RuntimeFileTest, EmptyValuesCountAsSet) {
  {
    ScopedEnv empty_dir("TOVENA_RUNTIME_DIR", "");
    // An empty directory joined with runtime.json is the bare relative name. Treating empty as
    // unset would give /work/cwd/runtime/runtime.json instead.
    EXPECT_EQ(lookup(), fs::path("runtime.json"));
  }
  ScopedEnv empty_file("TOVENA_RUNTIME_FILE", "");
  EXPECT_EQ(lookup(), fs::path());
  // This call finds its path through the same variable. The empty path can't be opened, and so the
  // message has nothing between "read " and the colon.
  auto config = get_runtime_config();
  ASSERT_FALSE(config);
  EXPECT_EQ(config.error(), "failed to read : No such file or directory (os error 2)");
}

TEST_F(RuntimeFileTest, PortableLayoutNeedsBothMarkers) {
  fs::create_directories(root.path() / "versions");
  EXPECT_EQ(lookup(), fs::path("/work/cwd/runtime/runtime.json")) << "without current.json";
  // An empty object is enough: the lookup needs current.json to be there, not a version inside it.
  root.write("current.json", "{}");
  EXPECT_EQ(lookup(), root.path() / "runtime" / "runtime.json");
  fs::remove_all(root.path() / "versions");
  // A name that merely begins with "versions" doesn't count as the marker.
  fs::create_directories(root.path() / "versions-old");
  EXPECT_EQ(lookup(), fs::path("/work/cwd/runtime/runtime.json")) << "without versions";
}

TEST_F(RuntimeFileTest, FallsBackToTheWorkingDirectory) {
  EXPECT_EQ(runtime_file_from(std::nullopt, fs::path("/srv")), fs::path("/srv/runtime/runtime.json"));
  // Paths compare part by part, so the leading "." is checked too: "runtime/runtime.json" would
  // not be equal.
  EXPECT_EQ(runtime_file_from(std::nullopt, std::nullopt), fs::path("./runtime/runtime.json"));
  // Too shallow to have a fourth ancestor, even though / holds neither marker.
  EXPECT_EQ(runtime_file_from(fs::path("/a/tovena-kiosk"), fs::path("/srv")), fs::path("/srv/runtime/runtime.json"));
}

// The commands through the table, as the page receives them.
class RuntimeCommandsTest : public RuntimeFileTest {
 protected:
  // Turns the three possible outcomes into one string, so that a test can compare them in a table:
  // a command the table doesn't know, an error, or the JSON reply. The guard lasts until the
  // return, so the variable is set while the command runs and gone again afterwards.
  std::string answer(const char* command, std::string_view descriptor) {
    auto path = root.write("runtime.json", descriptor);
    ScopedEnv set("TOVENA_RUNTIME_FILE", path.string());
    framework::AppHandle app;
    auto result = handle_command(app, {command, OrderedJson::object(), "main"});
    if (!result) return "<not handled>";
    // The first star opens the outer result, which says whether the command was handled; the
    // second takes the reply out of the inner one.
    return *result ? **result : "error: " + result->error();
  }
};

TEST_F(RuntimeCommandsTest, RuntimeConfigRepliesAndErrors) {
  struct Case {
    const char* descriptor;
    const char* answer;
  } cases[] = {
      {R"({"core":{"httpUrl":"http://127.0.0.1:43120","wsUrl":"ws://127.0.0.1:43120","port":43120}})",
       R"({"coreHttpUrl":"http://127.0.0.1:43120/api/v1","coreWsUrl":"ws://127.0.0.1:43120/ws"})"},
      {R"({"core":{"wsUrl":"ws://h/","httpUrl":"http://h/"}})", R"({"coreHttpUrl":"http://h//api/v1","coreWsUrl":"ws://h//ws"})"},
      {R"({"core":{"httpUrl":"","wsUrl":""}})", R"({"coreHttpUrl":"/api/v1","coreWsUrl":"/ws"})"},
      {R"({"core":"ready"})", "error: runtime descriptor has no core object"},
      {R"({"agent":{}})", "error: runtime descriptor has no core object"},
      {R"([{"core":{}}])", "error: runtime descriptor has no core object"},
      {R"({"core":{"httpUrl":null,"wsUrl":null}})", "error: runtime descriptor has no core.httpUrl"},
      {R"({"core":{}})", "error: runtime descriptor has no core.httpUrl"},
      {R"({"core":{"httpUrl":43120,"wsUrl":"ws://h"}})", "error: runtime descriptor has no core.httpUrl"},
      {R"({"core":{"httpUrl":"http://h","wsUrl":null}})", "error: runtime descriptor has no core.wsUrl"},
  };
  for (const auto& c : cases) EXPECT_EQ(answer("get_runtime_config", c.descriptor), c.answer) << c.descriptor;
}

TEST_F(RuntimeCommandsTest, UnreadableDescriptorsNameThePath) {
  const auto shown = (root.path() / "runtime.json").string();
  // The text is nine characters long, so the parser meets the end at column 10.
  EXPECT_EQ(answer("get_runtime_config", "{\"core\": "),
            "error: failed to parse " + shown +
                ": parse error at line 1, column 10: syntax error while parsing value - unexpected end of input; "
                "expected '[', '{', or a literal");
  // The byte 0xff can't occur in UTF-8. This is reported as a failure to read, before any JSON is
  // parsed.
  EXPECT_EQ(answer("get_runtime_diagnostics", "{\"core\":\"\xff\"}"),
            "error: failed to read " + shown + ": stream did not contain valid UTF-8");

  // The file variable set inside answer() is gone by now; otherwise it would win over this
  // directory.
  ScopedEnv missing("TOVENA_RUNTIME_DIR", (root.path() / "nowhere").string());
  framework::AppHandle app;
  auto result = *handle_command(app, {"get_runtime_diagnostics", OrderedJson::object(), "main"});
  EXPECT_EQ(result.error(),
            "failed to read " + (root.path() / "nowhere" / "runtime.json").string() +
                ": No such file or directory (os error 2)");
}

TEST_F(RuntimeCommandsTest, SpecialOrHugeDescriptorsAreUnreadable) {
  const auto path = root.path() / "runtime.json";
  ScopedEnv set("TOVENA_RUNTIME_FILE", path.string());
  for (const auto& kind : testing::kHostileStateFiles) {
    testing::place_hostile_state_file(path, kind);
    for (const char* command : {"get_runtime_config", "get_runtime_diagnostics"}) {
      // Opening a FIFO for reading can block until a writer comes, so the watchdog has to be
      // running before the command starts. A true result from stop() is taken to mean that the
      // command hung.
      testing::FifoWatchdog watchdog(path);
      framework::AppHandle app;
      auto result = *handle_command(app, {command, OrderedJson::object(), "main"});
      EXPECT_FALSE(watchdog.stop()) << command << " blocked on " << kind.name;
      // Ends the test here, because error() below may only be asked of a failed result.
      ASSERT_FALSE(result) << command << " read " << kind.name;
      EXPECT_EQ(result.error(), "failed to read " + path.string() + ": " + kind.error) << command << ", " << kind.name;
    }
  }
}

TEST_F(RuntimeCommandsTest, DiagnosticsRewriteTheWholeDocument) {
  // Keys inside the descriptor come out sorted at each level, and spacing is dropped, while the
  // outer object keeps runtimeFile ahead of descriptor. Numbers are written anew: 1.50 as 1.5, 1e2
  // as 100.0 and -0 as 0. The largest unsigned 64-bit value keeps all its digits, which a double
  // could not hold.
  EXPECT_EQ(answer("get_runtime_diagnostics",
                   R"({"writtenAt":"2025-01-01T00:00:00Z", "core": {"status":"READY","pid":7}, "agent": null,
                       "n": [1.50, 1e2, -0, 18446744073709551615]})"),
            R"({"runtimeFile":")" + (root.path() / "runtime.json").string() +
                R"(","descriptor":{"agent":null,"core":{"pid":7,"status":"READY"},"n":[1.5,100.0,0,18446744073709551615],"writtenAt":"2025-01-01T00:00:00Z"}})");
  // Diagnostics pass on a top-level array as well, where get_runtime_config answers that there is
  // no core object.
  EXPECT_EQ(answer("get_runtime_diagnostics", "[3, \"x\"]"),
            R"({"runtimeFile":")" + (root.path() / "runtime.json").string() + R"(","descriptor":[3,"x"]})");
}

}  // namespace
}  // namespace tovena::kiosk

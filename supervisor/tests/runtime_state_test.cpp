/*
 * Exercises the supervisor's building blocks inside the test process, by direct calls and without
 * starting a component. Values go in and the resulting JSON, variable lists, error texts, delays
 * and shell script are compared with literals, so key order, spelling and whitespace are part of
 * what is fixed. Times are passed in as arguments where a failure window matters, which keeps
 * those checks free of sleeping. The tests share no objects, and the one that depends on
 * environment variables first clears them.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "apply_update.hpp"
#include "component_slot.hpp"
#include "core_readiness.hpp"
#include "runtime_descriptor.hpp"
#include "test_env.hpp"

namespace tovena::supervisor {
namespace {

using namespace std::chrono_literals;

TEST(RuntimeDescriptor, FileFormat) {
  auto dir = testing::fresh_dir("descriptor");
  auto descriptor = RuntimeDescriptor::create("install-1", "run-1");
  descriptor.core.pid = 12;
  descriptor.core.status = ComponentState::Ready;
  descriptor.core.http_url = "http://127.0.0.1:43120";
  descriptor.core.port = 43120;
  // 1700000000 seconds after the epoch is 2023-11-14 22:13:20 UTC. The extra 120 ms must survive
  // as ".120" in startedAt.
  descriptor.core.started_at = SystemTime(std::chrono::seconds(1700000000) + 120ms);
  descriptor.ui.status = ComponentState::Degraded;
  descriptor.ui.restart_count = 3;
  ASSERT_TRUE(descriptor.write_atomic(dir / "runtime.json"));
  auto text = testing::read_all(dir / "runtime.json");
  // The file ends with exactly one newline; the second half of the condition rules out an empty
  // line after it.
  ASSERT_TRUE(text.ends_with("}\n") && !text.ends_with("}\n\n"));
  // OrderedJson keeps keys in the order they were read, where the default JSON type would sort
  // them and make the key comparisons below meaningless.
  auto json = OrderedJson::parse(text);
  std::vector<std::string> keys;
  for (auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"schemaVersion", "installationId", "runtimeInstanceId", "supervisorPid",
                                            "supervisorVersion", "writtenAt", "core", "agent", "vision", "ui"}));
  std::vector<std::string> entry_keys;
  for (auto& [key, value] : json["core"].items()) entry_keys.push_back(key);
  EXPECT_EQ(entry_keys, (std::vector<std::string>{"pid", "status", "startedAt", "version", "port", "httpUrl", "wsUrl",
                                                  "lastExitCode", "restartCount", "lastHealthyAt"}));
  EXPECT_EQ(json["schemaVersion"], 1);
  EXPECT_EQ(json["supervisorVersion"], "0.6.7");
  EXPECT_EQ(json["core"]["startedAt"], "2023-11-14T22:13:20.120Z");
  EXPECT_EQ(json["core"]["status"], "READY");
  EXPECT_TRUE(json["core"]["wsUrl"].is_null());
  EXPECT_EQ(json["ui"]["status"], "DEGRADED");
  EXPECT_EQ(json["agent"]["restartCount"], 0);
  EXPECT_TRUE(json["writtenAt"].get<std::string>().ends_with("Z"));
  // Searches the raw text, since parsing hides layout: two spaces per level, and pid as the first
  // key of core.
  EXPECT_NE(text.find("\n  \"core\": {\n    \"pid\": 12,"), std::string::npos);
}

TEST(ComponentSlot, FailureWindowAndSaturation) {
  ComponentSlot slot(ComponentConfig{"agent", {"x"}});
  const auto t0 = std::chrono::steady_clock::now();
  slot.record_failure(120s, t0);
  slot.record_failure(120s, t0 + 50s);
  // Seen from 121 s, the failure at 0 s is older than the 120 s window and is dropped, while the
  // one at 50 s is 71 s old and stays. With the new one that makes two.
  slot.record_failure(120s, t0 + 121s);
  EXPECT_EQ(slot.failures.size(), 2u);
  // A zero window leaves just the failure recorded now. restart_count isn't pruned with the list,
  // so it has counted all four calls.
  slot.record_failure(0s, t0 + 122s);
  EXPECT_EQ(slot.failures.size(), 1u);
  EXPECT_EQ(slot.restart_count, 4u);

  // At the largest 32-bit value one more increment would wrap to 0; the counter has to stay where
  // it is.
  slot.restart_count = UINT32_MAX;
  slot.record_exit(0, 120s, t0 + 130s);
  EXPECT_EQ(slot.restart_count, UINT32_MAX);

  int exited_three = 3 << 8;  // as waitpid reports an exit with status 3
  slot.record_exit(exited_three, 120s);
  EXPECT_EQ(slot.last_exit_code, 3);
  // A raw wait status with a signal number in its low bits has no exit code, so the 3 stored by
  // the previous call must be cleared rather than kept.
  slot.record_exit(SIGKILL, 120s);  // ended by a signal
  EXPECT_FALSE(slot.last_exit_code.has_value());
}

TEST(ChildEnvironment, CoreAndDependents) {
  testing::ScopedEnv env;
  // Clears both spellings of each variable, so that the defaults seen below
  // (preferred_with_fallback and 43120) can't be replaced by the environment the tests run in.
  env.unset("TOVENA_CORE_PORT_MODE").unset("PENDREL_CORE_PORT_MODE").unset("TOVENA_CORE_PREFERRED_PORT")
      .unset("PENDREL_CORE_PREFERRED_PORT");
  auto paths = RuntimePaths::from_dirs("/i/runtime", "/i/data", "/i/logs");
  Identity identity{"run", "inst"};
  auto core = child_environment("core", paths, identity, std::nullopt);
  // Pairs are compared in order, and the checks below rely on it: index 7 is TOVENA_PORT, and the
  // first six pairs are left out of the ui comparison.
  std::vector<std::pair<std::string, std::string>> expected_core = {
      {"TOVENA_RUNTIME_INSTANCE_ID", "run"}, {"TOVENA_INSTALLATION_ID", "inst"}, {"TOVENA_RUNTIME_DIR", "/i/runtime"},
      {"TOVENA_DATA_DIR", "/i/data"},         {"TOVENA_LOG_DIR", "/i/logs"},       {"TOVENA_MODE", "production"},
      {"TOVENA_PORT_MODE", "preferred_with_fallback"}, {"TOVENA_PORT", "43120"},
      {"TOVENA_CORE_READY_FILE", "/i/runtime/core.ready.json"}};
  EXPECT_EQ(core, expected_core);

  // Set but empty differs from unset: the empty text is passed on and the default 43120 isn't
  // used.
  env.set("TOVENA_CORE_PREFERRED_PORT", "");
  EXPECT_EQ(child_environment("core", paths, identity, std::nullopt)[7].second, "");

  CoreReady ready{1, "http://127.0.0.1:5", "ws://127.0.0.1:5", 5, std::nullopt};
  auto ui = child_environment("ui", paths, identity, ready);
  // Six shared variables plus six derived from the ready record. This is an ASSERT because begin()
  // + 6 below needs the list to be that long.
  ASSERT_EQ(ui.size(), 12u);
  std::vector<std::pair<std::string, std::string>> tail(ui.begin() + 6, ui.end());
  std::vector<std::pair<std::string, std::string>> expected_tail = {
      {"TOVENA_CORE_HTTP_URL", "http://127.0.0.1:5"},
      {"TOVENA_CORE_WS_URL", "ws://127.0.0.1:5"},
      {"TOVENA_CORE_URL", "ws://127.0.0.1:5/api/v1/hardware"},
      {"TOVENA_CORE_VISION_WS", "ws://127.0.0.1:5/ws/vision"},
      {"VITE_TOVENA_API_URL", "http://127.0.0.1:5/api/v1"},
      {"VITE_TOVENA_WS_URL", "ws://127.0.0.1:5/ws"}};
  EXPECT_EQ(tail, expected_tail);
}

TEST(CoreReady, ParsingRules) {
  // Unknown keys and a null version are accepted, while a repeated key or text after the object is
  // refused. Port 65536 is one more than 16 bits can hold.
  struct Case {
    const char* text;
    bool ok;
    const char* error_part;
  } cases[] = {
      {R"({"pid":1,"httpUrl":"h","wsUrl":"w","port":80,"extra":true})", true, ""},
      {R"({"pid":1,"httpUrl":"h","wsUrl":"w","port":80,"version":null})", true, ""},
      {R"({"pid":1,"httpUrl":"h","wsUrl":"w"})", false, "missing field `port`, expected struct CoreReady"},
      {R"({"pid":1,"httpUrl":"h","wsUrl":"w","port":65536})", false, "port"},
      {R"({"pid":1,"pid":1,"httpUrl":"h","wsUrl":"w","port":80})", false, "duplicate field `pid`"},
      {R"({"pid":1,"httpUrl":"h","wsUrl":"w","port":80} {})", false, ""},
      {R"({"pid":1,"httpUrl":"h","wsUrl":"w","port":80,"version":2})", false, "version"},
      {R"({"pid":1,"httpUrl":"h",)", false, ""},
  };
  for (const auto& c : cases) {
    auto ready = parse_core_ready(c.text);
    EXPECT_EQ(ready.has_value(), c.ok) << c.text;
    if (!ready) {
      EXPECT_EQ(ready.error().kind, SupervisorError::Kind::Json);
      // An empty error_part is found in every text, so those cases check the error kind alone.
      EXPECT_NE(ready.error().text.find(c.error_part), std::string::npos) << ready.error().text;
    }
  }
}

TEST(CoreReady, HostileTextIsAJsonError) {
  using namespace std::string_literals;
  // Left without its closing brace, so that each case can append what spoils it.
  const std::string record = R"({"pid":1,"httpUrl":"h","wsUrl":"w","port":80)";
  struct Case {
    // A std::string, not a char pointer: with the s suffix the literal keeps the bytes after the
    // NUL. Cut at the NUL, the text would be a valid record and the case would prove nothing.
    std::string text;
    const char* error_part;
  } cases[] = {
      {record + R"(,"x":)" + std::string(500000, '[') + std::string(500000, ']') + "}", "recursion limit exceeded"},
      {record + "}\0garbage"s, "NUL byte"},
  };
  for (const auto& c : cases) {
    auto ready = parse_core_ready(c.text);
    ASSERT_FALSE(ready) << c.text.substr(0, 60);
    EXPECT_EQ(ready.error().kind, SupervisorError::Kind::Json);
    EXPECT_NE(ready.error().text.find(c.error_part), std::string::npos) << ready.error().text;
  }
}

TEST(Backoff, TableAndCap) {
  // The count picks from 1, 1, 2, 5, 10, 30 and stays at 30 beyond that. The cap then lowers the
  // result, so count 4 with cap 3 gives 3, but it never goes below 1 second, even with cap 0.
  struct Case {
    uint32_t count;
    int cap;
    int expected;
  } cases[] = {{0, 30, 1}, {1, 30, 1}, {2, 30, 2}, {3, 30, 5}, {4, 30, 10}, {5, 30, 30},
               {99, 30, 30}, {4, 3, 3}, {0, 0, 1}, {9, 0, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(backoff_delay(c.count, std::chrono::seconds(c.cap)).count(), c.expected) << c.count << "/" << c.cap;
}

TEST(ApplyUpdateScript, QuotingAndText) {
  // A single quote can't be escaped inside single quotes, so the text is closed, an escaped quote
  // is added, and it is opened again.
  EXPECT_EQ(sh_quote("it's"), "'it'\\''s'");
  // The byte 0xFF can't occur in UTF-8 and comes out as the replacement character U+FFFD.
  EXPECT_EQ(sh_quote("a\xff"), "'a\xEF\xBF\xBD'");
  ApplyUpdateScript script{"/opt/t", "/tmp/u.zip", "/opt/t/supervisor/tovena-supervisor", "/opt/t/runtime/apply-update-request.json",
                           "/opt/t/runtime", "1.0'x", 4242};
  auto text = apply_update_script_text(script);
  // The whole script is compared, so an edit to its generator needs the same edit here. Its order
  // matters: it waits until the old supervisor's pid is gone, unpacks, copies everything but data,
  // runtime and logs, removes the request, and starts the launcher last.
  EXPECT_EQ(text,
            "#!/usr/bin/env sh\n"
            "set -eu\n"
            "install_root='/opt/t'\n"
            "archive_path='/tmp/u.zip'\n"
            "launcher_path='/opt/t/supervisor/tovena-supervisor'\n"
            "request_path='/opt/t/runtime/apply-update-request.json'\n"
            "runtime_dir='/opt/t/runtime'\n"
            "target_version='1.0'\\''x'\n"
            "supervisor_pid=4242\n"
            "if [ \"$supervisor_pid\" -gt 0 ]; then\n"
            "  while kill -0 \"$supervisor_pid\" 2>/dev/null; do sleep 1; done\n"
            "fi\n"
            "temp_dir=\"$runtime_dir/apply-update-$target_version\"\n"
            "rm -rf \"$temp_dir\"\n"
            "mkdir -p \"$temp_dir\"\n"
            "unzip -o \"$archive_path\" -d \"$temp_dir\"\n"
            "find \"$temp_dir\" -mindepth 1 -maxdepth 1 ! -name data ! -name runtime ! -name logs -exec cp -R {} \"$install_root\" \\;\n"
            "printf '{\"targetVersion\":\"%s\",\"appliedAt\":\"%s\",\"archivePath\":\"%s\"}\\n' \"$target_version\" \"$(date -u +%Y-%m-%dT%H:%M:%SZ)\" \"$archive_path\" > \"$runtime_dir/last-update.json\"\n"
            "rm -f \"$request_path\"\n"
            "\"$launcher_path\" >/dev/null 2>&1 &\n");
}

}  // namespace
}  // namespace tovena::supervisor

// The supervisor's start-up, checked from outside on the real binary.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "supervisor_harness.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena::supervisor {
namespace {

using testing::SupervisorProcess;

// Keeps the order of the records, so a test can compare the whole sequence of start-up steps at
// once.
std::vector<std::string> progress_messages(const std::vector<Json>& records) {
  std::vector<std::string> messages;
  for (const auto& record : records) messages.push_back(record["message"]);
  return messages;
}

TEST(Startup, CoreThatCannotBeSpawnedTakesTheFatalPath) {
  SupervisorProcess run("fatal");
  // No such program exists, so start-up runs through every step before the core and then fails at
  // a known point.
  run.env()["TOVENA_CORE_COMMAND"] = "/nonexistent";
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  // Only the start is compared, as the rest of the message carries the reason for the failure.
  EXPECT_TRUE(run.stderr_text().starts_with("tovena-supervisor failed: failed to start core: ")) << run.stderr_text();

  // This is the order in which the steps run, not the order of their numbers: 39% is logged before
  // 38%. The texts are compared byte for byte, so the one "geprüft" with an umlaut has to stay
  // different from the "geprueft" lines.
  const std::vector<std::string> expected = {
      "bootstrap progress 3% Konfiguration wird geladen",
      "bootstrap progress 6% Portable Pfade werden ermittelt",
      "bootstrap progress 9% Runtime-Ordner wird angelegt",
      "bootstrap progress 11% Datenordner wird angelegt",
      "bootstrap progress 13% Log-Ordner wird angelegt",
      "tovena-supervisor starting",
      "bootstrap progress 15% Installations-ID wird geprueft",
      "bootstrap progress 17% Single-Instance-Lock wird geprueft",
      "bootstrap progress 19% Windows-Voraussetzungen werden geprüft",
      "bootstrap progress 21% Prozessgruppe wird vorbereitet",
      "bootstrap progress 23% Startbefehle werden geladen",
      "bootstrap progress 25% Vision-Modelle werden geprueft",
      "bootstrap progress 37% Datenbankpfad wird geprueft",
      "bootstrap progress 39% Datenbank-Migration wird uebersprungen",
      "bootstrap progress 38% Shutdown-Handler wird registriert",
      "bootstrap progress 41% Runtime-Status wird geschrieben",
      "bootstrap progress 45% Core wird gestartet",
  };
  EXPECT_EQ(progress_messages(run.log_records("supervisor.log.jsonl")), expected);
  auto errors = run.log_records("supervisor.err.log.jsonl");
  // The failure is reported once. This is an ASSERT because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["severity"], "error");
  EXPECT_EQ(errors[0]["stream"], "stderr");
  EXPECT_TRUE(errors[0]["message"].get<std::string>().starts_with("tovena-supervisor failed: failed to start core: "));

  auto runtime = run.runtime();
  // Even on the fatal path a last descriptor is written, and it shows no component as starting.
  for (auto name : {"core", "agent", "vision", "ui"}) EXPECT_EQ(runtime[name]["status"], "STOPPED") << name;
  auto id = testing::read_all(run.root() / "data" / "installation.id");
  // The id takes 36 characters and the file holds one more after it, which substr leaves out
  // before the comparison with the descriptor.
  EXPECT_EQ(id.size(), 37u);
  EXPECT_EQ(runtime["installationId"], id.substr(0, 36));
}

TEST(Startup, SecondInstancePrintsTheRunningDescriptor) {
  SupervisorProcess run("second");
  const std::string descriptor = "{\n  \"schemaVersion\": 1\n}\n";
  testing::write_text(run.root() / "runtime" / "runtime.json", descriptor);
  // The test plays the first instance. An flock lock belongs to this open file, so it holds for as
  // long as `lock` stays open, and the supervisor, which opens the file itself, is refused.
  // O_CLOEXEC keeps the descriptor from passing into the started process.
  UniqueFd lock(::open((run.root() / "runtime" / "supervisor.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  ASSERT_EQ(::flock(lock.get(), LOCK_EX | LOCK_NB), 0);
  run.start();
  EXPECT_EQ(run.wait_exit(), 0);
  // The descriptor is printed as it stands, with its own final newline, and one more newline
  // follows it.
  EXPECT_EQ(run.stdout_text(), descriptor + "\n");
  auto records = run.log_records("supervisor.log.jsonl");
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back()["message"], "bootstrap finished Tovena laeuft bereits.");
  // The losing instance must not overwrite the descriptor that belongs to the running one.
  EXPECT_EQ(testing::read_all(run.root() / "runtime" / "runtime.json"), descriptor);
}

TEST(Startup, EnvironmentFileSetsCommandAndDirectories) {
  SupervisorProcess run("envfile");
  // Removed so that the command can come from the environment file alone.
  run.env().erase("TOVENA_CORE_COMMAND");
  // Covers a comment line, a quoted value, spaces around the equals sign and placeholders.
  // {{log_dir}} stands for the default log directory, so TOVENA_LOG_DIR becomes <root>/logs/here,
  // which is checked below.
  testing::write_text(run.root() / "data/config/launcher.env",
                      "# written by the installer\n"
                      "TOVENA_CORE_COMMAND=\"{{install_root}}/bin/missing-core\"\n"
                      "TOVENA_RUNTIME_DIR={{install_root}}/state/run\n"
                      "TOVENA_LOG_DIR = {{log_dir}}/here\n");
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_NE(run.stderr_text().find("failed to start core"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(run.root() / "state/run/runtime.json"));
  EXPECT_TRUE(std::filesystem::exists(run.root() / "logs/here/supervisor.err.log.jsonl"));
}

TEST(Startup, InstallRootFollowsTheExecutablesFolder) {
  // With no TOVENA_INSTALL_ROOT, <root>/supervisor/ names <root>; any other
  // folder names itself. The environment file there shows which was taken.
  for (const char* folder : {"supervisor", "bin"}) {
    SupervisorProcess run(std::string("root-") + folder);
    run.env().erase("TOVENA_INSTALL_ROOT");
    run.env().erase("TOVENA_CORE_COMMAND");
    auto binary = run.root() / folder / "tovena-supervisor";
    std::filesystem::create_directories(binary.parent_path());
    // A real copy, so that the running program's own path lies in the folder under test.
    std::filesystem::copy_file(TOVENA_SUPERVISOR_BIN, binary);
    // For "supervisor" the root is the folder's parent; for "bin" it is the bin folder itself.
    auto expected_root = std::string(folder) == "supervisor" ? run.root() : run.root() / folder;
    // The command exists in this file alone. If the wrong root were taken, the file would not be
    // found and no log would appear under expected_root.
    testing::write_text(expected_root / "data/config/launcher.env", "TOVENA_CORE_COMMAND=/nonexistent/from-env-file\n");
    run.start(binary);
    EXPECT_EQ(run.wait_exit(), 1);
    EXPECT_NE(run.stderr_text().find("failed to start core"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(expected_root / "logs" / "supervisor.log.jsonl")) << folder;
  }
}

TEST(Startup, SweepRotatesOversizedLogs) {
  SupervisorProcess run("sweep");
  run.env()["TOVENA_CORE_COMMAND"] = "/nonexistent";
  // The limit is inclusive: a file of exactly 1000 bytes is rotated, while the 999 bytes of
  // vision.log.jsonl stay in place.
  run.env()["TOVENA_LOG_MAX_BYTES"] = "1000";
  run.env()["TOVENA_LOG_MAX_FILES"] = "3";
  auto logs = run.root() / "logs";
  testing::write_text(logs / "core.log.jsonl", std::string(1000, 'a'));
  testing::write_text(logs / "agent.log", std::string(1000, 'b'));
  testing::write_text(logs / "ui.log.jsonl.log", std::string(1000, 'c'));  // ends with .log but holds .log.jsonl
  testing::write_text(logs / "vision.log.jsonl", std::string(999, 'd'));
  // Each old file holds its own number, so the checks below can tell where it went.
  for (int k = 1; k <= 3; ++k) testing::write_text(logs / ("core.log.jsonl." + std::to_string(k)), std::to_string(k));
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  // With three files kept, the live log becomes .1, the old "1" moves to .2 and "2" to .3. The old
  // "3" is dropped, and no .4 appears.
  EXPECT_EQ(testing::read_all(logs / "core.log.jsonl.1"), std::string(1000, 'a'));
  EXPECT_EQ(testing::read_all(logs / "core.log.jsonl.2"), "1");
  EXPECT_EQ(testing::read_all(logs / "core.log.jsonl.3"), "2");
  EXPECT_FALSE(std::filesystem::exists(logs / "core.log.jsonl.4"));
  EXPECT_TRUE(std::filesystem::exists(logs / "agent.log.1"));
  EXPECT_FALSE(std::filesystem::exists(logs / "ui.log.jsonl.log.1"));
  EXPECT_FALSE(std::filesystem::exists(logs / "vision.log.jsonl.1"));
}

TEST(Startup, HugeRotationLimitFinishesAtOnce) {
  SupervisorProcess run("huge");
  run.env()["TOVENA_CORE_COMMAND"] = "/nonexistent";
  run.env()["TOVENA_LOG_MAX_BYTES"] = "10";
  // This is 2^64 - 1, the largest unsigned 64-bit value. Rotation that stepped through every
  // possible file number would never end, so the wait below is held to ten seconds.
  run.env()["TOVENA_LOG_MAX_FILES"] = "18446744073709551615";
  testing::write_text(run.root() / "logs" / "core.log.jsonl", std::string(100, 'a'));
  run.start();
  EXPECT_EQ(run.wait_exit(std::chrono::seconds(10)), 1);
  EXPECT_EQ(testing::read_all(run.root() / "logs" / "core.log.jsonl.1"), std::string(100, 'a'));
}

TEST(Startup, EmptyDirectoryVariablesNameTheWorkingDirectory) {
  SupervisorProcess run("empty-dirs");
  // The variables are set to empty text, not removed, which is a case of its own: removing them
  // would give the default directories.
  for (const char* name : {"TOVENA_RUNTIME_DIR", "TOVENA_DATA_DIR", "TOVENA_LOG_DIR"}) run.env()[name] = "";
  run.start();  // in the root, which is then the runtime, data and log directory
  auto runtime_file = run.root() / "runtime.json";
  OrderedJson r;
  // Polls for up to 200 times 50 ms, about ten seconds.
  for (int i = 0; i < 200; ++i) {
    // With exceptions switched off, text that doesn't parse gives a discarded value instead of a
    // throw, and the loop tries again. That is why is_object() is tested before any key is read.
    r = OrderedJson::parse(testing::read_all(runtime_file), nullptr, false);
    if (r.is_object() && r["core"]["status"] == "READY") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(r.is_object() && r["core"]["status"] == "READY") << run.stderr_text();
  EXPECT_TRUE(std::filesystem::exists(run.root() / "installation.id"));
  EXPECT_TRUE(std::filesystem::exists(run.root() / "supervisor.log.jsonl"));
  run.signal(SIGINT);
  EXPECT_EQ(run.wait_exit(), 0);
}

TEST(Startup, HostileReadyFileIsAnErrorBeforeTheTimeOut) {
  const std::string record = R"({"pid":1,"httpUrl":"http://127.0.0.1:9","wsUrl":"ws://127.0.0.1:9","port":9)";
  std::string many_keys = record;
  // Each key adds 7 to 12 bytes, over 2 MB in all, so this content goes past the limit of 1048576
  // bytes. The "deep" case has about a million brackets and stays just under it, so it reaches the
  // parser and fails on depth instead.
  for (int i = 0; i < 200000; ++i) many_keys += ",\"k" + std::to_string(i) + "\":1";
  struct Case {
    const char* name;
    std::string content;
    const char* message;
  } cases[] = {
      {"many-keys", many_keys + "}", "tovena-supervisor failed: file is larger than 1048576 bytes"},
      {"deep", record + R"(,"x":)" + std::string(500000, '[') + std::string(500000, ']') + "}",
       "tovena-supervisor failed: recursion limit exceeded"},
      {"nul", record + "}" + std::string(1, '\0') + "garbage", "tovena-supervisor failed: NUL byte"},
  };
  for (const auto& c : cases) {
    SupervisorProcess run(std::string("ready-") + c.name);
    testing::write_text(run.root() / "ready-content", c.content);
    // The script copies to a temporary name and then renames, so the ready file appears complete
    // or not at all. The sleep keeps the core alive, so that the run can't end because the core
    // did.
    run.env()["TOVENA_CORE_COMMAND"] =
        run.script("core.sh", "cp ready-content ready.tmp && mv ready.tmp \"$TOVENA_CORE_READY_FILE\"\nexec sleep 600");
    // Ten times longer than the wait below, so an exit within that wait comes from the bad file
    // and not from the time-out.
    run.env()["TOVENA_CORE_STARTUP_TIMEOUT_SECONDS"] = "600";
    run.start();
    EXPECT_EQ(run.wait_exit(std::chrono::seconds(60)), 1) << c.name;
    EXPECT_TRUE(run.stderr_text().starts_with(c.message)) << c.name << ": " << run.stderr_text();
  }
}

TEST(Startup, HealthCheckThatNeverAnswersEndsWithTheStartUpTimeOut) {
  // A port that takes connections but never replies.
  UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  // The port stays 0 from the initialisation above, which lets the system choose a free one.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The kernel completes connections for a listening socket by itself. As accept is never called,
  // a client gets connected and then waits for an answer that doesn't come.
  ASSERT_EQ(::listen(listener.get(), 8), 0);
  // getsockname fills in the port that bind chose; it is read from the address afterwards.
  socklen_t length = sizeof address;
  ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length);
  const auto port = std::to_string(ntohs(address.sin_port));

  SupervisorProcess run("silent-health");
  // The record itself is valid, so start-up gets past the ready file and on to the health check.
  testing::write_text(run.root() / "ready-content", R"({"pid":1,"httpUrl":"http://127.0.0.1:)" + port +
                                                        R"(","wsUrl":"ws://127.0.0.1:)" + port + R"(","port":)" + port + "}");
  run.env()["TOVENA_CORE_COMMAND"] =
      run.script("core.sh", "cp ready-content ready.tmp && mv ready.tmp \"$TOVENA_CORE_READY_FILE\"\nexec sleep 600");
  // The time-out has to cover the health check as well as the wait for the ready file.
  run.env()["TOVENA_CORE_STARTUP_TIMEOUT_SECONDS"] = "2";
  run.start();
  // Well before the HTTP client's own 30 seconds.
  EXPECT_EQ(run.wait_exit(std::chrono::seconds(12)), 1);
  EXPECT_TRUE(run.stderr_text().starts_with("tovena-supervisor failed: ")) << run.stderr_text();
}

}  // namespace
}  // namespace tovena::supervisor

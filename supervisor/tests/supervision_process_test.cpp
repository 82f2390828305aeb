// Supervision of a running stack, checked from outside on the real binary
// with a fake core.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <cstring>

#include "supervisor_harness.hpp"
#include "tovena/files.hpp"
#include "tovena/http_client.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena::supervisor {
namespace {

using namespace std::chrono_literals;
using testing::status_is;
using testing::SupervisorProcess;

// Asks for a numeric pid as well as READY, so that callers can pass the result straight to pid_of.
bool all_ready(const OrderedJson& r, std::initializer_list<const char*> names) {
  for (auto name : names)
    if (!status_is(r, name, "READY") || !r[name]["pid"].is_number()) return false;
  return true;
}

// Throws if the pid is null, so call it for a component that is known to be running.
pid_t pid_of(const OrderedJson& r, const char* name) { return r[name]["pid"].get<pid_t>(); }

// GoogleTest builds a new fixture for each test, so every test has a supervisor of its own.
// Changes to run.env() belong before start_stack(), since a started process no longer sees them.
class Supervision : public ::testing::Test {
 protected:
  // The run is named after the current test, which keeps the tests of this fixture apart.
  Supervision() : run(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    // A sleep is enough for a component that just has to stay alive. Tests that need other
    // behaviour replace the command before the start.
    run.env()["TOVENA_AGENT_COMMAND"] = "sleep 600";
    run.env()["TOVENA_UI_COMMAND"] = "sleep 600";
  }
  OrderedJson start_stack() {
    run.start();
    // Returns the first descriptor that shows all three running, which tests keep to compare pids
    // with later ones.
    return run.wait_runtime([](const OrderedJson& r) { return all_ready(r, {"core", "agent", "ui"}); });
  }
  SupervisorProcess run;
};

TEST_F(Supervision, StartsCoreThenDependents) {
  auto r = start_stack();
  // The fixture gives no vision command, and the stack counts as complete without it.
  EXPECT_EQ(r["vision"]["status"], "STOPPED");
  EXPECT_TRUE(r["vision"]["pid"].is_null());
  EXPECT_EQ(r["core"]["version"], "fake-1");
  EXPECT_TRUE(r["core"]["lastHealthyAt"].is_string());
  EXPECT_TRUE(r["agent"]["lastHealthyAt"].is_string());
  auto health = HttpClient({}).get(r["core"]["httpUrl"].get<std::string>() + "/api/v1/health");
  ASSERT_TRUE(health) << health.error();
  EXPECT_EQ(health->status, 200);

  // runtime.json shows the ui READY a moment before the last progress
  // records and the core's first captured line reach their files.
  run.wait_runtime([&](const OrderedJson&) {
    // The predicate ignores the descriptor it is given: wait_runtime serves here, and in several
    // tests below, as a general wait for a condition on files.
    return testing::read_all(run.root() / "logs/supervisor.log.jsonl").find("bootstrap finished") != std::string::npos &&
           testing::read_all(run.root() / "logs/core.log.jsonl").find("fake core listening") != std::string::npos;
  });
  auto records = run.log_records("supervisor.log.jsonl");
  EXPECT_EQ(records.back()["message"], "bootstrap finished Tovena ist bereit.");
  std::vector<std::string> tail;
  // Takes the last six records, from the core being ready to the end of start-up. That shows the
  // agent and then the ui being started after the core.
  for (size_t i = records.size() - 6; i < records.size(); ++i) tail.push_back(records[i]["message"]);
  EXPECT_EQ(tail, (std::vector<std::string>{"bootstrap progress 62% Core ist bereit",
                                            "bootstrap progress 68% Agent wird gestartet",
                                            "bootstrap progress 72% Agent Status wird geschrieben",
                                            "bootstrap progress 88% Kioskfenster wird gestartet",
                                            "bootstrap progress 92% Kioskfenster Status wird geschrieben",
                                            "bootstrap finished Tovena ist bereit."}));
  // The core's JSON line is captured with its own severity and message.
  auto core_lines = run.log_records("core.log.jsonl");
  ASSERT_FALSE(core_lines.empty());
  EXPECT_EQ(core_lines[0]["message"], "fake core listening");
  EXPECT_EQ(core_lines[0]["component"], "core");
  EXPECT_EQ(core_lines[0]["runtimeInstanceId"], r["runtimeInstanceId"]);
  // Keys of the core's line that have no place of their own in a log record end up under fields.
  EXPECT_TRUE(core_lines[0]["fields"].contains("port"));
}

TEST_F(Supervision, KilledCoreComesBackWithFreshDependents) {
  auto before = start_stack();
  // The old pids have to be read before the kill, as the descriptor is overwritten once the stack
  // comes back.
  const pid_t core = pid_of(before, "core"), agent = pid_of(before, "agent"), ui = pid_of(before, "ui");
  ::kill(core, SIGKILL);
  // Right after the kill the file still shows the old stack as READY. The restart count and a
  // changed ui pid make sure that the descriptor returned is a later one.
  auto after = run.wait_runtime([&](const OrderedJson& r) {
    return all_ready(r, {"core", "agent", "ui"}) && r["core"]["restartCount"] == 1 && pid_of(r, "ui") != ui;
  });
  // The agent wasn't killed by the test, yet it must be replaced too, because the dependents were
  // started with the old core's addresses.
  EXPECT_NE(pid_of(after, "agent"), agent);
  EXPECT_TRUE(after["core"]["lastExitCode"].is_null());  // ended by a signal
  for (pid_t old : {core, agent, ui}) EXPECT_FALSE(testing::process_exists(old)) << old;
  // The supervisor also has to collect the exit status of the old children, or they would remain
  // as zombies.
  EXPECT_TRUE(testing::zombie_children(run.pid()).empty());
}

TEST_F(Supervision, WrapperGrandchildDiesWithItsComponent) {
  // The agent is a shell that starts a grandchild; killing the stack must
  // take the grandchild too.
  run.env()["TOVENA_AGENT_COMMAND"] = run.script("agent.sh", "sleep 600 &\necho $! > grandchild.pid\nwait");
  auto r = start_stack();
  auto pid_file = run.root() / "grandchild.pid";
  // The shell creates the file before echo writes to it, so existence alone isn't enough; the wait
  // is for content.
  run.wait_runtime([&](const OrderedJson&) { return !testing::read_all(pid_file).empty(); });
  // stoi stops at the newline that echo adds.
  const pid_t grandchild = std::stoi(testing::read_all(pid_file));
  ASSERT_TRUE(testing::process_exists(grandchild));
  run.signal(SIGINT);
  EXPECT_EQ(run.wait_exit(), 0);
  // The supervisor isn't the grandchild's parent, so it can't wait for it. Its disappearance may
  // come slightly after the exit, and up to one second is allowed.
  for (int i = 0; i < 50 && testing::process_exists(grandchild); ++i) std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(testing::process_exists(grandchild));
}

TEST_F(Supervision, ChildrenInheritNoDescriptorButTheirStreams) {
  // $$ is the shell's own pid, so the listing shows what the supervisor handed to the agent,
  // including where each descriptor points. The exec then keeps the component alive under the same
  // pid.
  run.env()["TOVENA_AGENT_COMMAND"] = run.script("agent.sh", "ls -l /proc/$$/fd > fds.txt\nexec sleep 600");
  start_stack();
  auto listing = run.root() / "fds.txt";
  run.wait_runtime([&](const OrderedJson&) { return !testing::read_all(listing).empty(); });
  auto text = testing::read_all(listing);
  // The three searches stand for the lock file, the log files and network sockets. An inherited
  // lock descriptor would keep the lock held after the supervisor had gone.
  EXPECT_EQ(text.find("supervisor.lock"), std::string::npos) << text;
  EXPECT_EQ(text.find("log.jsonl"), std::string::npos) << text;
  EXPECT_EQ(text.find("socket:"), std::string::npos) << text;
}

TEST_F(Supervision, AgentThatKeepsFailingBecomesFailed) {
  run.env()["TOVENA_AGENT_COMMAND"] = run.script("agent.sh", "exit 3");
  // The third failure reaches the limit, so the agent is left as FAILED with a restart count of 3.
  run.env()["TOVENA_RESTART_MAX_FAILURES"] = "3";
  run.start();
  // Allows 30 seconds, because the supervisor pauses between restarts and the pauses add up.
  auto r = run.wait_runtime([](const OrderedJson& d) { return status_is(d, "agent", "FAILED"); }, 30s);
  EXPECT_EQ(r["agent"]["lastExitCode"], 3);
  EXPECT_EQ(r["agent"]["restartCount"], 3);
  // An agent that is given up must not take the core or the ui down with it.
  EXPECT_EQ(r["core"]["status"], "READY");
  EXPECT_EQ(r["ui"]["status"], "READY");
}

TEST(StopSignals, InterruptTerminateAndHangUpStopEverything) {
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    // Adds the signal's name to failure messages, which would otherwise not show which round of
    // the loop failed.
    SCOPED_TRACE(strsignal(number));
    SupervisorProcess run(std::string("signal-") + std::to_string(number));
    run.env()["TOVENA_AGENT_COMMAND"] = "sleep 600";
    run.env()["TOVENA_UI_COMMAND"] = "sleep 600";
    run.start();
    auto r = run.wait_runtime([](const OrderedJson& d) { return all_ready(d, {"core", "agent", "ui"}); });
    run.signal(number);
    EXPECT_EQ(run.wait_exit(), 0);
    auto last = run.runtime();
    // After a signal the last descriptor says STOPPING, even for vision, which never ran. A
    // shutdown request ends with STOPPED instead; see ShutdownRequests.
    for (auto name : {"core", "agent", "vision", "ui"}) EXPECT_EQ(last[name]["status"], "STOPPING") << name;
    for (auto name : {"core", "agent", "ui"}) EXPECT_FALSE(testing::process_exists(pid_of(r, name))) << name;
    // Opened without O_CREAT, so the file must still be there. Getting the lock at once shows that
    // neither the supervisor nor a surviving child holds it.
    UniqueFd lock(::open((run.root() / "runtime" / "supervisor.lock").c_str(), O_RDWR | O_CLOEXEC));
    EXPECT_EQ(::flock(lock.get(), LOCK_EX | LOCK_NB), 0);
  }
}

TEST(StopSignals, HangUpIgnoredAtStartStaysIgnored) {
  // As under nohup: the disposition is inherited through the spawn.
  struct sigaction ignore {}, previous {};
  // An ignored signal stays ignored across exec, whereas a handler would be reset to the default.
  // SIG_IGN is therefore the one setting that the supervisor can inherit.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGHUP, &ignore, &previous);
  SupervisorProcess run("nohup");
  // Must run before the old disposition is put back below, since the child takes over whatever is
  // set at the moment it is created.
  run.start();
  ::sigaction(SIGHUP, &previous, nullptr);
  run.wait_runtime([](const OrderedJson& d) { return status_is(d, "core", "READY"); });
  run.signal(SIGHUP);
  // An empty result means that the process was still running when the time was up.
  EXPECT_FALSE(run.wait_exit(1500ms).has_value());
  // Shows that only the hang-up is ignored, and ends the run.
  run.signal(SIGTERM);
  EXPECT_EQ(run.wait_exit(), 0);
}

TEST_F(Supervision, HostileRequestFilesFailAndTheStackStaysUp) {
  using namespace std::string_literals;
  auto before = start_stack();
  const auto runtime_dir = run.root() / "runtime";
  // Both records are valid as they stand, so each case that builds on them fails for the one thing
  // it adds.
  const std::string restart = R"({"requestedAt":"t","reason":"x"})";
  const std::string shutdown = R"({"requestId":"r","requestedAt":"t","actorUserId":"u","familyId":"f","reason":"x"})";
  // The size case puts 2 MiB of spaces in front of a valid request, so only a limit on bytes can
  // refuse it. The special files are ones that a plain read would get stuck on or couldn't read.
  struct Case {
    const char* file;
    std::string content;  // empty: a special file below
    const char* special;
    const char* message;
  } cases[] = {
      {"restart-request.json", restart.substr(0, restart.size() - 1) + R"(,"x":)" + std::string(500000, '[') +
                                   std::string(500000, ']') + "}", nullptr, "recursion limit exceeded"},
      {"restart-request.json", restart + "\0junk"s, nullptr, "NUL byte"},
      {"shutdown-request.json", shutdown + "\0junk"s, nullptr, "NUL byte"},
      {"restart-request.json", std::string(2 << 20, ' ') + restart, nullptr, "file is larger than 1048576 bytes"},
      {"restart-request.json", "", "fifo", "not a regular file"},
      {"restart-request.json", "", "zero", "not a regular file"},
      {"apply-update-request.json", "", "directory", "not a regular file"},
  };
  for (const auto& c : cases) {
    const auto request = runtime_dir / c.file;
    // The name a refused request is moved to: restart-request.json becomes
    // restart-request.failed.json.
    const auto twin = with_extension(request, "failed.json");
    // Several cases share one file name. A twin left from the case before would end the wait below
    // at once. remove_all also copes with a twin that is a directory.
    std::filesystem::remove_all(twin);
    if (c.special == nullptr) {
      // Written under another name and then renamed, so the supervisor can't pick up a
      // half-written request and fail for a different reason.
      testing::write_text(runtime_dir / "request.tmp", c.content);
      std::filesystem::rename(runtime_dir / "request.tmp", request);
    } else if (std::string(c.special) == "fifo") {
      // Opening a FIFO for reading normally blocks until someone writes to it, and here nobody
      // does.
      ASSERT_EQ(::mkfifo(request.c_str(), 0600), 0);
    } else if (std::string(c.special) == "zero") {
      // Reading /dev/zero never reaches an end.
      std::filesystem::create_symlink("/dev/zero", request);
    } else {
      std::filesystem::create_directory(request);
    }
    // symlink_status looks at the link itself. Following it would answer for /dev/zero rather than
    // for the moved request.
    run.wait_runtime([&](const OrderedJson&) { return std::filesystem::exists(std::filesystem::symlink_status(twin)); });
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(request))) << c.file;
    EXPECT_NE(run.stderr_text().find(c.message), std::string::npos) << c.file << " " << c.message;
  }
  // Unchanged pids prove that nothing was restarted along the way, which READY alone wouldn't
  // show.
  auto r = run.runtime();
  for (auto name : {"core", "agent", "ui"}) EXPECT_EQ(r[name]["pid"], before[name]["pid"]) << name;
  run.signal(SIGINT);
  EXPECT_EQ(run.wait_exit(), 0);
}

TEST_F(Supervision, ShutdownRequests) {
  auto r = start_stack();
  auto runtime_dir = run.root() / "runtime";
  // Leaves out familyId, which is required, and is otherwise complete.
  testing::write_text(runtime_dir / "shutdown-request.json",
                      R"({"requestId":"r1","requestedAt":"now","actorUserId":"u1","reason":"test"})");
  run.wait_runtime([&](const OrderedJson&) { return std::filesystem::exists(runtime_dir / "shutdown-request.failed.json"); });
  EXPECT_FALSE(std::filesystem::exists(runtime_dir / "shutdown-request.json"));
  EXPECT_NE(run.stderr_text().find("runtime shutdown request failed: missing field `familyId`"), std::string::npos);
  // Waits a little after the refusal to see that a bad request doesn't stop the stack later on
  // either.
  EXPECT_FALSE(run.wait_exit(600ms).has_value());  // the stack stays up

  // The same file name is used again: a refused request must not keep the next one from being
  // read.
  testing::write_text(runtime_dir / "shutdown-request.json",
                      R"({"requestId":"r2","requestedAt":"now","actorUserId":"u1","familyId":"f","reason":"test"})");
  EXPECT_EQ(run.wait_exit(), 0);
  // A request that was carried out is removed, not renamed. Left in place, it could stop the next
  // start.
  EXPECT_FALSE(std::filesystem::exists(runtime_dir / "shutdown-request.json"));
  auto last = run.runtime();
  for (auto name : {"core", "agent", "vision", "ui"}) EXPECT_EQ(last[name]["status"], "STOPPED") << name;
  EXPECT_EQ(last["core"]["pid"], r["core"]["pid"]);  // status only: the last pid stays
  EXPECT_NE(run.stderr_text().find("runtime shutdown requested: request_id=r2, reason=test, requested_at=now, actor=u1"),
            std::string::npos);
}

TEST_F(Supervision, RestartRequestAppliesTheChangedEnvironmentFile) {
  testing::write_text(run.root() / "data/config/launcher.env", "TOVENA_UI_COMMAND=sleep 600\n");
  // Taken out of the process environment so that the file alone decides the ui's command, both at
  // the start and after the change.
  run.env().erase("TOVENA_UI_COMMAND");
  auto before = start_stack();
  ::kill(pid_of(before, "agent"), SIGKILL);
  // Raises the agent's count to 1 first; otherwise the check for 0 after the restart would hold
  // even if nothing had been reset.
  run.wait_runtime([](const OrderedJson& r) { return r["agent"]["restartCount"] == 1 && status_is(r, "agent", "READY"); });

  // The new value differs by one second, which is enough to recognise it in the command line of
  // the new process.
  testing::write_text(run.root() / "data/config/launcher.env", "TOVENA_UI_COMMAND=sleep 601\n");
  auto request = run.root() / "runtime" / "restart-request.json";
  testing::write_text(request, R"({"requestedAt":"1700000000","reason":"update","targetVersion":"1.2.3"})");
  auto after = run.wait_runtime([&](const OrderedJson& r) { return !std::filesystem::exists(request) && all_ready(r, {"core", "ui"}); });
  // The supervisor itself goes on running, so the instance id stays, while the restart counts
  // begin again at 0.
  EXPECT_EQ(after["runtimeInstanceId"], before["runtimeInstanceId"]);
  for (auto name : {"core", "agent", "ui"}) EXPECT_EQ(after[name]["restartCount"], 0) << name;
  auto cmdline = testing::read_all("/proc/" + std::to_string(pid_of(after, "ui")) + "/cmdline");
  // /proc lists the arguments with a NUL after each one, the last included. An exact match also
  // shows that no shell stands in between.
  EXPECT_EQ(cmdline, std::string("sleep") + '\0' + "601" + '\0');
  EXPECT_NE(run.stderr_text().find("runtime restart requested: reason=update, target=Some(\"1.2.3\"), requested_at=1700000000"),
            std::string::npos);

  // Lacks requestedAt, so it is refused. The failed file must hold the original text unchanged.
  testing::write_text(request, R"({"reason":"update"})");
  run.wait_runtime([&](const OrderedJson&) { return std::filesystem::exists(run.root() / "runtime/restart-request.failed.json"); });
  EXPECT_EQ(testing::read_all(run.root() / "runtime/restart-request.failed.json"), R"({"reason":"update"})");
}

TEST_F(Supervision, ApplyUpdateOverlaysTheArchiveAndStartsAgain) {
  // Spelled with a trailing slash: the overlay still lands in the install
  // root, the parent of the runtime directory.
  run.env()["TOVENA_RUNTIME_DIR"] = (run.root() / "runtime").string() + "//";
  auto before = start_stack();
  auto staging = run.root() / "incoming";
  // One entry that has to arrive and one under data, which the update must leave out.
  testing::write_text(staging / "bin/new", "new program");
  testing::write_text(staging / "data/x", "must not land");
  // Zipped from inside the staging folder, so the entry names are relative: bin/new and data/x.
  ASSERT_EQ(std::system(("cd '" + staging.string() + "' && zip -qr ../update.zip bin data").c_str()), 0);
  auto runtime_dir = run.root() / "runtime";

  // The version becomes part of a directory name under the runtime directory, so one with slashes
  // and ".." in it is refused before anything is unpacked.
  testing::write_text(runtime_dir / "apply-update-request.json",
                      R"({"mode":"inPlaceOverlay","archivePath":")" + (run.root() / "update.zip").string() +
                          R"(","targetVersion":"../evil/x","requestedAt":"now"})");
  run.wait_runtime([&](const OrderedJson&) { return std::filesystem::exists(runtime_dir / "apply-update-request.failed.json"); });

  // A null supervisorPid is accepted, just as if the key had been left out.
  testing::write_text(runtime_dir / "apply-update-request.json",
                      R"({"mode":"inPlaceOverlay","archivePath":")" + (run.root() / "update.zip").string() +
                          R"(","targetVersion":"2.0.0","requestedAt":"now","supervisorPid":null})");
  // The script waits for this process to end before it copies anything, so the exit is a step of
  // the update and has to be an orderly one.
  EXPECT_EQ(run.wait_exit(), 0);
  // The old descriptor may still be there and show READY, so the wait asks for a different
  // supervisor pid. That one belongs to the process the script launches at its end.
  auto after = run.wait_runtime([&](const OrderedJson& r) {
    return r["supervisorPid"] != before["supervisorPid"] && all_ready(r, {"core", "agent", "ui"});
  }, 30s);
  EXPECT_EQ(testing::read_all(run.root() / "bin/new"), "new program");
  // The parent of a path that ends in a slash is the same directory without the slash. Taken that
  // way, the install root would be runtime, and bin would land there.
  EXPECT_FALSE(std::filesystem::exists(runtime_dir / "bin"));
  EXPECT_FALSE(std::filesystem::exists(run.root() / "data/x"));
  EXPECT_FALSE(std::filesystem::exists(runtime_dir / "apply-update-request.json"));
  auto last_update = Json::parse(testing::read_all(runtime_dir / "last-update.json"));
  EXPECT_EQ(last_update["targetVersion"], "2.0.0");
  ::kill(after["supervisorPid"].get<pid_t>(), SIGINT);
  // The new supervisor isn't a child of this test, so its end is followed through the descriptor
  // and not through wait_exit.
  run.wait_runtime([](const OrderedJson& r) { return status_is(r, "core", "STOPPING"); });
}

}  // namespace
}  // namespace tovena::supervisor

namespace tovena::supervisor {
namespace {

TEST(StandInCore, RunsBehindThePackageManagerAndLeavesNothingBehind) {
  SupervisorProcess run("devcore");
  // npm and its shell stand between the supervisor and the server, so the supervised pid isn't the
  // server's.
  run.env()["TOVENA_CORE_COMMAND"] = std::string("npm --prefix ") + DEVCORE_DIR + " start --silent";
  run.env()["DEVCORE_AWKWARD_OUTPUT"] = "1";
  run.start();
  // Allows a minute, as npm has to start before the server can.
  auto r = run.wait_runtime([](const OrderedJson& d) { return status_is(d, "core", "READY"); }, std::chrono::seconds(60));
  // The ready file names the server, a grandchild under npm and its shell.
  EXPECT_NE(run.stderr_text().find("differs from supervised pid"), std::string::npos);
  auto health = HttpClient({}).get(r["core"]["httpUrl"].get<std::string>() + "/api/v1/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);

  // Output that is not UTF-8, or one line of 2 MiB, is recorded and the
  // capture goes on.
  // The two streams have writers of their own, so neither waits for the other.
  run.wait_runtime([&](const OrderedJson&) {
    // Waits for both files, because each stream is written at its own pace. A run of 1 MiB of x is
    // half of the long line, so finding it shows that the line wasn't cut into small pieces.
    return testing::read_all(run.root() / "logs/core.err.log.jsonl").find("plain text on standard error") != std::string::npos &&
           testing::read_all(run.root() / "logs/core.log.jsonl").find(std::string(1 << 20, 'x')) != std::string::npos;
  });
  auto out = testing::read_all(run.root() / "logs/core.log.jsonl");
  // Two replacement characters in a row stand where the invalid bytes were, and the text on both
  // sides is kept.
  EXPECT_NE(out.find("bad \xEF\xBF\xBD\xEF\xBF\xBD utf"), std::string::npos);
  EXPECT_NE(out.find(std::string(1 << 20, 'x')), std::string::npos);

  run.signal(SIGINT);
  EXPECT_EQ(run.wait_exit(), 0);
  // Nothing of the core's process group may survive: no server keeping the port.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The short time-out keeps a server that accepts but doesn't answer from holding up the test.
  auto refused = HttpClient({.timeout = std::chrono::seconds(2)}).get(r["core"]["httpUrl"].get<std::string>() + "/api/v1/health");
  EXPECT_FALSE(refused);
}

}  // namespace
}  // namespace tovena::supervisor

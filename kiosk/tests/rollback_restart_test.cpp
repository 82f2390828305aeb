// Rollback, and the restart handshake against a stand-in for the supervisor
// (the real one is in updater_process_test.cpp).
#include "updater/rollback_restart.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "release_fixture.hpp"
#include "updater/commands.hpp"

namespace tovena::updater {
namespace {

namespace fs = std::filesystem;
using kiosk::testing::InstallRoot;

TEST(Rollback, SwapsCurrentAndPrevious) {
  InstallRoot root;
  framework::AppHandle app;
  EXPECT_EQ(rollback_update(app).error(), "No such file or directory (os error 2)");
  root.write("current.json", R"({"currentVersion": "2.0.0"})");
  EXPECT_EQ(rollback_update(app).error(), "no previous version");
  EXPECT_EQ(root.read("current.json"), R"({"currentVersion": "2.0.0"})");
  root.write("current.json", R"({"currentVersion": "2.0.0", "previousVersion": "1.0.0"})");
  EXPECT_EQ(rollback_update(app).error(), "previous version manifest missing");

  root.write("versions/1.0.0/manifest.json", "{}");
  ASSERT_TRUE(rollback_update(app));
  EXPECT_EQ(root.read("current.json"), "{\n  \"currentVersion\": \"1.0.0\",\n  \"previousVersion\": \"2.0.0\"\n}");
  EXPECT_EQ(rollback_update(app).error(), "previous version manifest missing");  // 2.0.0 has none
  root.write("versions/2.0.0/manifest.json", "{}");
  ASSERT_TRUE(rollback_update(app));
  EXPECT_EQ(*read_current_install(root.path() / "current.json")->previous_version, "1.0.0");
}

// Takes the request over the way the supervisor does, after `delay`: by
// removing it, or by moving it to its failed twin.
class StandInSupervisor {
 public:
  StandInSupervisor(fs::path runtime, bool succeed, std::chrono::milliseconds delay)
      : thread_([=, this] {
          const auto request = runtime / "restart-request.json";
          while (!fs::exists(request)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          seen_ = *read_file(request);
          std::this_thread::sleep_for(delay);
          if (succeed)
            fs::remove(request);
          else
            fs::rename(request, runtime / "restart-request.failed.json");
        }) {}
  ~StandInSupervisor() {
    if (thread_.joinable()) thread_.join();
  }
  // The request as it was written.
  std::string finish() {
    thread_.join();
    return seen_;
  }

 private:
  std::string seen_;
  std::thread thread_;
};

TEST(RestartHandshake, RequestTakenOverOrRefused) {
  InstallRoot root;
  framework::AppHandle app;
  const fs::path runtime = root.path() / "runtime";
  root.write("current.json", R"({"currentVersion": "2.0.0", "previousVersion": "1.0.0"})");
  // Judged on its own: a failure left from an earlier request goes first.
  root.write("runtime/restart-request.failed.json", "left from an earlier request");
  const auto before = std::chrono::system_clock::now();

  StandInSupervisor taking(runtime, true, std::chrono::milliseconds(600));
  ASSERT_TRUE(restart_runtime_for_update(app));
  auto request = parse_json_strict(taking.finish());
  ASSERT_TRUE(request);
  const auto requested_at = std::stoll((*request)["requestedAt"].get<std::string>());
  EXPECT_GE(requested_at, std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count());
  EXPECT_EQ(root.read("runtime/restart-request.json"), "");
  (*request)["requestedAt"] = "T";
  EXPECT_EQ(to_pretty_json(*request), "{\n  \"requestedAt\": \"T\",\n  \"reason\": \"update\",\n  \"targetVersion\": \"2.0.0\"\n}");

  StandInSupervisor refusing(runtime, false, std::chrono::milliseconds(300));
  EXPECT_EQ(restart_runtime_for_update(app).error(), "Supervisor konnte die Neustart-Anforderung nicht uebernehmen.");
}

TEST(RestartHandshake, NobodyTakesTheRequestForTenSeconds) {
  InstallRoot root;
  framework::AppHandle app;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(restart_runtime_for_update(app).error(),
            "Supervisor hat die Neustart-Anforderung nicht innerhalb von 10 Sekunden uebernommen.");
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, std::chrono::seconds(10));
  // The request stays for a supervisor that comes later; without current.json it names no version.
  auto request = parse_json_strict(root.read("runtime/restart-request.json"));
  ASSERT_TRUE(request);
  EXPECT_EQ((*request)["targetVersion"], nullptr);
  EXPECT_EQ((*request)["reason"], "update");
}

}  // namespace
}  // namespace tovena::updater

// The shell's updater and model management together with the real
// tovena-supervisor: the restart handshake after an install, and one model
// list read by both programs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "release_fixture.hpp"
#include "supervisor_harness.hpp"
#include "tovena/crypto.hpp"
#include "updater/commands.hpp"
#include "updater/install_pipeline.hpp"
#include "updater/vision_models.hpp"
#include "zip_writer.hpp"

namespace tovena::updater {
namespace {

namespace fs = std::filesystem;
using kiosk::testing::ReleaseServer;
using kiosk::testing::SigningKey;
using kiosk::testing::TempDir;
using supervisor::testing::SupervisorProcess;
using tovena::testing::LoopbackHttpServer;
using tovena::testing::RecordedRequest;
using tovena::testing::ScriptedReply;

// The ui of every version notes where it was started from.
const std::string kUiBody = "echo \"$0\" >> \"$TOVENA_INSTALL_ROOT/ui-starts\"\nexec sleep 600";
// A whole file for the release archives: run.script() is handed the bare body, but a zip entry
// needs the interpreter line and the final newline too. RunningVersion later compares the
// installed program with this text byte for byte.
const std::string kUiScript = "#!/bin/sh\n" + kUiBody + "\n";

// The last ui start noted, once it is the expected one (the supervisor
// counts the ui as started when it has spawned it, before its first line).
std::string wait_for_ui_start(const fs::path& root, const fs::path& expected) {
  // Polls up to 200 times with 25 ms between tries, so about five seconds at most. On a timeout
  // the last path seen is returned, not an error, so that the caller's EXPECT_EQ prints which ui
  // started instead.
  std::string last;
  for (int i = 0; i < 200 && last != expected.string(); ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const std::string text = supervisor::testing::read_all(root / "ui-starts");
    const auto end = text.find_last_not_of('\n');
    // Cuts out the last line. For "/a\n/b\n", end is 4 and the newline before it is at 2, so
    // substr(3, 2) gives "/b". With a single line rfind returns npos, which wraps to start 0 and
    // length end + 1, so that case needs no branch.
    last = end == std::string::npos ? "" : text.substr(text.rfind('\n', end) + 1, end - text.rfind('\n', end));
  }
  return last;
}

// Runs 1.0.0 under a real supervisor, installs a signed 2.0.0 from a loopback server in the test's
// own process, then asks for the restart. The ui-starts file and the supervisor's runtime state
// together show which version came up.
TEST(WithSupervisor, InstallThenRestartBringsTheNewVersionUp) {
  SupervisorProcess run("handshake");
  const fs::path root = run.root();
  // The updater runs inside this test process, so the variable has to be set here and not just for
  // the supervisor. It gets its earlier value back when the test ends.
  kiosk::testing::ScopedEnv install_root("TOVENA_INSTALL_ROOT", root.string());
  supervisor::testing::write_text(root / "current.json", R"({"currentVersion": "1.0.0", "previousVersion": null})");
  supervisor::testing::write_text(root / "versions/1.0.0/manifest.json", "{}");
  run.script("versions/1.0.0/bin/ui", kUiBody);
  supervisor::testing::write_text(root / "data/config/launcher.env", "TOVENA_UI_COMMAND={{version_dir}}/bin/ui\n");
  run.start();
  run.wait_runtime([](const OrderedJson& r) { return supervisor::testing::status_is(r, "ui", "READY"); });
  // Pins the starting point: without it, a 2.0.0 path found later would not prove that the restart
  // changed anything.
  EXPECT_EQ(wait_for_ui_start(root, root / "versions/1.0.0/bin/ui"), (root / "versions/1.0.0/bin/ui").string());

  // A release of 2.0.0 whose ui comes executable out of the archive.
  TempDir work;
  SigningKey key(work.path());
  ReleaseServer server;
  // The upper 16 bits of a zip entry's external attributes hold the Unix mode: 0100755 is a
  // regular file with rwxr-xr-x. Without the execute bits the supervisor could not start the
  // unpacked ui.
  server.publish("v2.0.0", key.sign(work.path() / "release", "2.0.0", "tovena-2.0.0-linux-x86_64.zip",
                                    tovena::testing::make_zip({
                                        {.name = "versions/2.0.0/manifest.json", .content = R"({"version": "2.0.0"})"},
                                        {.name = "versions/2.0.0/bin/ui", .content = kUiScript,
                                         .external_attributes = 0100755u << 16},
                                    })));
  // Ties the install root to this release: where to look for the latest one, and the public half
  // of the key that signed it. It has to be in place before the install begins.
  kiosk::testing::write_update_settings(root, server.latest_url(), key.public_key_base64());
  framework::AppHandle app;
  auto installed = install_update_now(app, server.channel());
  ASSERT_TRUE(installed) << installed.error();

  auto restarted = restart_runtime_for_update(app);
  ASSERT_TRUE(restarted) << restarted.error() << "\n" << run.stderr_text();
  // By the time the restart call reports success the supervisor has taken the request file away;
  // one left behind could be taken for a new request.
  EXPECT_FALSE(fs::exists(root / "runtime/restart-request.json"));
  auto after = run.runtime();
  EXPECT_EQ(after["ui"]["status"], "READY");
  // READY may be reported before the new ui has written its first line, so this polls again
  // instead of reading the file once.
  EXPECT_EQ(wait_for_ui_start(root, root / "versions/2.0.0/bin/ui"), (root / "versions/2.0.0/bin/ui").string());
  EXPECT_TRUE(supervisor::testing::process_exists(after["ui"]["pid"].get<pid_t>()));
  EXPECT_NE(run.stderr_text().find("runtime restart requested: reason=update, target=Some(\"2.0.0\")"), std::string::npos);
}

// Passes one vision-models.json between the shell's commands and the supervisor, first with the
// default list and then with one that holds good and bad entries, and checks that both programs
// judge the entries alike.
TEST(WithSupervisor, OneModelListReadByBothPrograms) {
  const std::string gesture = "gesture model";
  const std::string face_pack = tovena::testing::make_zip({
      {.name = "buffalo_m/", .external_attributes = 040755u << 16},
      {.name = "buffalo_m/det.onnx", .content = "detector"},
  });
  // Serves just the two model addresses. A download of anything else gets a 404 and would also
  // show up in the request count at the end.
  LoopbackHttpServer server([&](const RecordedRequest& request) {
    if (request.target == "/models/gesture_recognizer.task") return ScriptedReply{.body = gesture};
    if (request.target == "/models/buffalo_m.zip") return ScriptedReply{.body = face_pack};
    return ScriptedReply{.status = 404};
  });
  SupervisorProcess run("model-list");
  run.env()["TOVENA_CORE_COMMAND"] = "/nonexistent";  // provisioning runs before the core; the start ends after it
  kiosk::testing::ScopedEnv install_root("TOVENA_INSTALL_ROOT", run.root().string());
  framework::AppHandle app;
  const fs::path models = run.root() / "data/vision/models";

  // The default list, as the shell writes it, is what the supervisor reads.
  ASSERT_TRUE(get_model_status(app));
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_NE(run.stderr_text().find("vision model gesture has no URL configured\nvision model insightface has no URL configured\n"),
            std::string::npos)
      << run.stderr_text();

  // A list as an installer puts it there: both programs admit the same
  // addresses and refuse the same file name.
  const std::string base = server.base_url();
  // Each entry gives id, file name, address, digest and whether a license must be accepted. "old"
  // starts with the allowed text "/models" but goes on with "-old", so a plain prefix match would
  // wrongly admit it. "sneaky" has an allowed address, which leaves its file name as the one
  // reason to refuse it.
  VisionModelConfig list{{base + "/models"},
                         {{"gesture", "gesture_recognizer.task", base + "/models/gesture_recognizer.task", sha256_hex(gesture), false},
                          {"insightface", "buffalo_m.zip", base + "/models/buffalo_m.zip", sha256_hex(face_pack), true},
                          {"old", "old.task", base + "/models-old/old.task", "", false},
                          {"sneaky", "../escape", base + "/models/gesture_recognizer.task", "", false}}};
  supervisor::testing::write_text(run.root() / "data/config/vision-models.json", to_json(list).dump(2));

  auto install = [&](const std::string& id, bool accepted) {
    return install_vision_model(app, {{"modelId", id}, {"licenseAccepted", accepted}});
  };
  EXPECT_EQ(install("insightface", false).error(), "license acceptance required");
  EXPECT_EQ(install("old", true).error(), "model URL is not allowlisted");
  EXPECT_EQ(install("sneaky", true).error(), "model file name is not a plain file name");
  // Consent may be false here because the gesture entry does not ask for it. This puts the gesture
  // model in place before the supervisor's second start, which leaves just the face pack to fetch.
  ASSERT_TRUE(install("gesture", false));
  auto status = *get_model_status(app);
  EXPECT_EQ(status["gestureModelInstalled"], true);
  EXPECT_EQ(status["faceModelInstalled"], false);
  EXPECT_EQ(status["faceModelConfigured"], true);

  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  const auto err = run.stderr_text();
  EXPECT_NE(err.find("vision model old URL is not allowlisted\n"), std::string::npos) << err;
  EXPECT_NE(err.find("vision model sneaky has an unsafe file name\n"), std::string::npos) << err;
  // The supervisor unpacks the archive, so the file lies under the folder named inside the zip.
  EXPECT_EQ(supervisor::testing::read_all(models / "buffalo_m/det.onnx"), "detector");
  EXPECT_EQ((*get_model_status(app))["faceModelInstalled"], true);
  // The shell fetched the gesture model, the supervisor only the face pack.
  auto requests = server.requests();
  // Exactly two requests: the refused entries were never asked for, and the supervisor did not
  // fetch the gesture model again. The user agents below tell which program made which request.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/models/gesture_recognizer.task");
  EXPECT_EQ(requests[0].headers["user-agent"], "tovena-updater");
  EXPECT_EQ(requests[1].target, "/models/buffalo_m.zip");
  EXPECT_EQ(requests[1].headers["user-agent"], "tovena-supervisor");
  // "../escape" taken relative to data/vision/models would land here, one level up.
  EXPECT_FALSE(fs::exists(run.root() / "data/vision/escape"));
}

// Re-installing the version that runs swaps its folder out from under the
// running program: the restart request must still go to the install root the
// program was started in, found from its own place, not from the variable.
TEST(RunningVersion, ReinstalledThenRestartAsksUnderItsInstallRoot) {
  TempDir root;
  TempDir home;
  root.write("current.json", R"({"currentVersion": "1.0.0", "previousVersion": null})");
  root.write("versions/1.0.0/manifest.json", R"({"version": "1.0.0"})");
  const fs::path program = root.path() / "versions/1.0.0/bin/tovena-kiosk";
  fs::create_directories(program.parent_path());
  fs::copy_file(TOVENA_UPDATER_PROBE_BIN, program);
  fs::permissions(program, fs::perms::owner_all);

  TempDir work;
  SigningKey key(work.path());
  ReleaseServer server;
  // The release carries the same version number as the running program but other content at the
  // program's path, so a glance at that file tells whether the swap took place.
  server.publish("v1.0.0", key.sign(work.path() / "release", "1.0.0", "tovena-1.0.0-linux-x86_64.zip",
                                    tovena::testing::make_zip({
                                        {.name = "versions/1.0.0/manifest.json", .content = R"({"version": "1.0.0"})"},
                                        {.name = "versions/1.0.0/bin/tovena-kiosk", .content = kUiScript,
                                         .external_attributes = 0100755u << 16},
                                    })));
  kiosk::testing::write_update_settings(root.path(), server.latest_url(), key.public_key_base64());

  // The test plays the supervisor: it takes the request over where it lands.
  const fs::path request = root.path() / "runtime/restart-request.json";
  std::atomic<bool> done{false};
  std::string taken;
  std::thread supervisor([&] {
    while (!done && taken.empty()) {
      // An empty read is passed over and tried again, so that the request is taken only once it
      // has content.
      if (auto text = read_file(request); text && !text->empty()) {
        taken = *text;
        fs::remove(request);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  // Clears the variables that could point to an install root or runtime folder, which leaves the
  // program's own location as the clue. HOME and XDG_DATA_HOME lead to an empty folder so that a
  // fallback to the data directory would be seen. Standard error joins the output to explain a
  // failure.
  const std::string command = "env -u TOVENA_INSTALL_ROOT -u PENDREL_INSTALL_ROOT -u TOVENA_RUNTIME_DIR "
                              "-u TOVENA_RUNTIME_FILE HOME='" + home.path().string() + "' XDG_DATA_HOME='" +
                              (home.path() / "data").string() + "' '" + program.string() + "' '" + server.api_base() +
                              "' 2>&1";
  std::string output;
  // Stays -1 if popen fails, so the status check below fails as well. pclose returns a wait
  // status, in which 0 means a normal exit with code 0.
  int status = -1;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    status = ::pclose(pipe);
  }
  // Must come before the join: if no request ever arrived, the thread would otherwise poll for
  // good. `taken` is read only after the join, so it needs no lock.
  done = true;
  supervisor.join();

  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output, "install: ok\nrestart: ok\n");
  EXPECT_NE(taken.find(R"("targetVersion": "1.0.0")"), std::string::npos) << taken;
  EXPECT_EQ(kiosk::testing::read_text(program), kUiScript) << "the running version was replaced by the release's copy";
  EXPECT_FALSE(fs::exists(home.path() / "data")) << "nothing went to the application data directory";
}

}  // namespace
}  // namespace tovena::updater

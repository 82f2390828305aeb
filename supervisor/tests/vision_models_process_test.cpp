// Vision-model provisioning at start-up, against a loopback model server.
#include <gtest/gtest.h>

#include "loopback_http_server.hpp"
#include "supervisor_harness.hpp"
#include "tovena/crypto.hpp"
#include "zip_writer.hpp"

namespace tovena::supervisor {
namespace {

using tovena::testing::LoopbackHttpServer;
using tovena::testing::RecordedRequest;
using tovena::testing::ScriptedReply;
using testing::SupervisorProcess;

const std::string kGesture = "gesture model bytes";
// The upper 16 bits of the external attributes carry the Unix mode, here a directory with 0755.
// Tests compute the expected digest from these bytes, so the entries can change without a digest
// to update by hand.
const std::string kFacePack = tovena::testing::make_zip({
    {.name = "buffalo_m/", .external_attributes = 040755u << 16},
    {.name = "buffalo_m/det.onnx", .content = "detector"},
    {.name = "buffalo_m/rec.onnx", .content = "recogniser"},
});

// Each test gets its own model server and install root, writes a model list, runs the supervisor
// to its end and compares files, messages and the requests the server recorded.
class VisionModels : public ::testing::Test {
 protected:
  VisionModels()
      : server([this](const RecordedRequest& request) {
          if (request.target == "/models/gesture_recognizer.task") return ScriptedReply{.body = kGesture};
          // face_pack is read at request time, so a test can swap the archive after construction
          // as long as it does so before start().
          if (request.target == "/models/buffalo_m.zip") return ScriptedReply{.body = face_pack};
          return ScriptedReply{.status = 404};
        }),
        run(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    // Provisioning runs before the core: a core that cannot start ends each
    // run right after it, which is all these tests need.
    run.env()["TOVENA_CORE_COMMAND"] = "/nonexistent";
  }

  // Writes a list of two models, both served by the loopback server. The arguments are pasted into
  // the JSON unescaped, so they must not contain quotes or backslashes. The path in `where` is
  // relative to the install root.
  void write_list(const std::string& gesture_sha, const std::string& face_sha, const std::string& allow,
                  const std::string& where = "data/config/vision-models.json") {
    testing::write_text(run.root() / where, R"({
  "allowlist": [")" + allow + R"("],
  "models": [
    {"id": "gesture", "fileName": "gesture_recognizer.task", "url": ")" + server.base_url() +
                                                                             R"(/models/gesture_recognizer.task", "sha256": ")" +
                                                                             gesture_sha + R"(", "requiresLicenseAcceptance": false},
    {"id": "insightface", "fileName": "buffalo_m.zip", "url": ")" + server.base_url() + R"(/models/buffalo_m.zip", "sha256": ")" +
                                                                             face_sha + R"(", "requiresLicenseAcceptance": true}
  ]
})");
  }

  std::vector<std::string> progress() const {
    std::vector<std::string> messages;
    for (const auto& record : run.log_records("supervisor.log.jsonl")) {
      std::string message = record["message"];
      // The blank after "Vision-Modell" keeps the first search to messages about a single model,
      // so the message about the folder needs a search of its own.
      if (message.find("Vision-Modell ") != std::string::npos || message.find("Vision-Modellordner") != std::string::npos)
        messages.push_back(message);
    }
    return messages;
  }

  std::filesystem::path models() const { return run.root() / "data/vision/models"; }

  // Declared before the server because the reply handler reads it: members are destroyed in
  // reverse, so the supervisor goes first, then the server, and this text last.
  std::string face_pack = kFacePack;
  LoopbackHttpServer server;
  SupervisorProcess run;
};

TEST_F(VisionModels, DownloadsVerifiesUnpacksAndThenLeavesThemAlone) {
  // The face digest is given in upper case with blanks around it, so this run passes only if the
  // comparison ignores both.
  write_list(sha256_hex(kGesture), "  " + [] {
    auto upper = sha256_hex(kFacePack);
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
  }() + " ", server.base_url() + "/models");
  run.start();
  // Exit status 1 is expected even when provisioning works, since the core command does not exist.
  // Success therefore has to be read from the files and messages below.
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_EQ(testing::read_all(models() / "gesture_recognizer.task"), kGesture);
  EXPECT_EQ(testing::read_all(models() / "buffalo_m/rec.onnx"), "recogniser");
  // The archive stays beside its unpacked folder, while the ".download" file used during the
  // transfer must be gone.
  EXPECT_TRUE(std::filesystem::exists(models() / "buffalo_m.zip"));
  EXPECT_FALSE(std::filesystem::exists(models() / "gesture_recognizer.download"));
  // The comparison covers the whole sequence, so an extra, absent or reordered step fails too.
  // Only the archive has an unpacking step between verification and readiness.
  EXPECT_EQ(progress(), (std::vector<std::string>{
                            "bootstrap progress 26% Vision-Modellordner wird angelegt",
                            "bootstrap progress 28% Vision-Modell gesture wird geprueft",
                            "bootstrap progress 30% Vision-Modell gesture wird heruntergeladen",
                            "bootstrap progress 31% Vision-Modell gesture wird verifiziert",
                            "bootstrap progress 33% Vision-Modell gesture ist bereit",
                            "bootstrap progress 33% Vision-Modell insightface wird geprueft",
                            "bootstrap progress 35% Vision-Modell insightface wird heruntergeladen",
                            "bootstrap progress 36% Vision-Modell insightface wird verifiziert",
                            "bootstrap progress 37% Vision-Modell insightface wird entpackt",
                            "bootstrap progress 38% Vision-Modell insightface ist bereit",
                        }));
  // ASSERT ends the test here on a wrong count, so the index in the next line cannot run past the
  // list.
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].headers.at("user-agent"), "tovena-supervisor");

  // The second run uses the same root and finds both models in place, so the server's count has to
  // stay at two.
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_EQ(server.requests().size(), 2u);  // nothing fetched again
}

TEST_F(VisionModels, WrongDigestKeepsTheEarlierFile) {
  // The face model counts as present only unpacked, so an earlier archive
  // lying there is fetched again, and must survive a download that fails.
  write_list(sha256_hex(kGesture), std::string(64, 'a'), server.base_url() + "/models/");
  testing::write_text(models() / "buffalo_m.zip", "earlier archive");
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_NE(run.stderr_text().find("tovena-supervisor failed: sha256 mismatch for " + (models() / "buffalo_m.zip").string() +
                                   ": expected " + std::string(64, 'a') + ", got " + sha256_hex(kFacePack)),
            std::string::npos)
      << run.stderr_text();
  // The old archive may be replaced only after the digest has matched. The rejected bytes stay
  // under the ".download" name, and nothing is unpacked from them.
  EXPECT_EQ(testing::read_all(models() / "buffalo_m.zip"), "earlier archive");
  EXPECT_EQ(testing::read_all(models() / "buffalo_m.download"), kFacePack);
  EXPECT_FALSE(std::filesystem::exists(models() / "buffalo_m"));
}

TEST_F(VisionModels, EscapingArchiveWritesNothingAndInstallsNothing) {
  // The first entry is harmless and the second climbs out of the target, so the test also shows
  // that a good entry ahead of a bad one does not leave a half installed model.
  face_pack = tovena::testing::make_zip({
      {.name = "buffalo_m/det.onnx", .content = "detector"},
      {.name = "../evil", .content = "outside"},
  });
  write_list("", "", server.base_url());
  // These bytes differ from what the server would send; the file counts as present merely by being
  // there.
  testing::write_text(models() / "gesture_recognizer.task", "present already");
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_NE(run.stderr_text().find("tovena-supervisor failed: zip entry escapes target"), std::string::npos);
  // Seen from the models directory, "../evil" would land in its parent.
  EXPECT_FALSE(std::filesystem::exists(models().parent_path() / "evil"));
  EXPECT_FALSE(std::filesystem::exists(models() / "buffalo_m"));  // the face model does not count as present
  // Working directories whose names start with ".unpack" must be removed on failure as well.
  for (const auto& entry : std::filesystem::directory_iterator(models()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".unpack")) << entry.path();
  EXPECT_EQ(server.requests().size(), 1u);  // the present gesture model was not fetched
}

TEST_F(VisionModels, SkippedModelsAreOnlyReported) {
  // Allowlist entries and whether they admit the gesture URL. The bare server address and a path
  // below it do. The third entry is a plain text prefix of the URL but names another port, so
  // comparing characters alone would wrongly let it through. A blank entry admits nothing, and a
  // leading blank is not trimmed away.
  struct Case {
    std::string allow;
    bool allowed;
  } cases[] = {
      {server.base_url(), true},
      {server.base_url() + "/models/", true},
      {server.base_url().substr(0, server.base_url().size() - 1), false},  // port 1234 must not admit 12345
      {"   ", false},
      {" " + server.base_url(), false},
  };
  for (const auto& c : cases) {
    // Without this, a model fetched in an earlier round would still be there and hide a refusal in
    // a later one.
    std::filesystem::remove_all(models());
    write_list("", "", c.allow);
    run.start();
    EXPECT_EQ(run.wait_exit(), 1);
    EXPECT_EQ(std::filesystem::exists(models() / "gesture_recognizer.task"), c.allowed) << "'" << c.allow << "'";
    if (!c.allowed) {
      EXPECT_NE(run.stderr_text().find("vision model gesture URL is not allowlisted"), std::string::npos);
    }
  }
  // An empty URL and a blank one must give the same message. The third entry has a file name that
  // leaves the models directory and is reported for that name, although it also lacks a digest and
  // its URL is not on the empty allowlist.
  testing::write_text(run.root() / "data/config/vision-models.json", R"({"allowlist": [], "models": [
    {"id": "gesture", "fileName": "gesture_recognizer.task", "url": "", "sha256": "", "requiresLicenseAcceptance": false},
    {"id": "insightface", "fileName": "buffalo_m.zip", "url": " ", "sha256": "", "requiresLicenseAcceptance": true},
    {"id": "sneaky", "fileName": "../escape", "url": "x"}]})");
  std::filesystem::remove_all(models());
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  auto err = run.stderr_text();
  EXPECT_NE(err.find("vision model gesture has no URL configured\n"), std::string::npos);
  EXPECT_NE(err.find("vision model insightface has no URL configured\n"), std::string::npos);
  EXPECT_NE(err.find("vision model sneaky has an unsafe file name\n"), std::string::npos);
  // Reaching the core start proves that none of the three skipped models ended the run early.
  EXPECT_NE(err.find("failed to start core"), std::string::npos);
}

TEST_F(VisionModels, DefaultListBesideARuntimeDirectorySpelledWithASlash) {
  // No list is written under data/config, so the models can only come from the one under defaults.
  write_list(sha256_hex(kGesture), sha256_hex(kFacePack), server.base_url(), "defaults/vision-models.json");
  // With std::filesystem the parent of "/r/runtime/" is "/r/runtime", not "/r". The defaults
  // directory lies beside the runtime directory, so a lookup that takes the parent without
  // dropping the slash would search one level too deep.
  run.env()["TOVENA_RUNTIME_DIR"] = (run.root() / "runtime").string() + "/";
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_EQ(testing::read_all(models() / "gesture_recognizer.task"), kGesture);
  EXPECT_TRUE(std::filesystem::exists(models() / "buffalo_m/det.onnx"));
}

TEST_F(VisionModels, BadListIsFatalAndNoListIsQuiet) {
  // Without a list, provisioning must leave no trace: no message and not even an empty models
  // directory. The exit status again comes from the core.
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_TRUE(progress().empty());
  EXPECT_FALSE(std::filesystem::exists(models()));

  // An empty URL alone would only be reported and skipped; the absent fileName makes the list
  // itself unreadable, and that ends the run.
  testing::write_text(run.root() / "data/config/vision-models.json", R"({"models": [{"id": "x", "url": ""}]})");
  run.start();
  EXPECT_EQ(run.wait_exit(), 1);
  EXPECT_NE(run.stderr_text().find("tovena-supervisor failed: missing field `fileName`"), std::string::npos);
}

}  // namespace
}  // namespace tovena::supervisor

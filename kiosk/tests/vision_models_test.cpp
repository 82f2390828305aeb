// The model list, model downloads and the model status, against a loopback
// model server.
#include "updater/vision_models.hpp"

#include <gtest/gtest.h>

#include "release_fixture.hpp"
#include "tovena/crypto.hpp"
#include "updater/commands.hpp"

namespace tovena::updater {
namespace {

namespace fs = std::filesystem;
using kiosk::testing::InstallRoot;
using tovena::testing::LoopbackHttpServer;
using tovena::testing::RecordedRequest;
using tovena::testing::ScriptedReply;

// Stand for the two downloads. The digest tests hash kGesture, so the server's reply and the
// expected digest cannot drift apart.
const std::string kGesture = "gesture model";
const std::string kFacePack = "face pack archive";

// Gives each test its own model server, install root and application handle. Tests write a list
// with write_list(), run install() against it, and then look at the files under models() or at the
// requests the server recorded.
class VisionModels : public ::testing::Test {
 protected:
  VisionModels()
      : server([](const RecordedRequest& request) {
          if (request.target == "/models/gesture_recognizer.task") return ScriptedReply{.body = kGesture};
          if (request.target == "/models/buffalo_m.zip") return ScriptedReply{.body = kFacePack};
          return ScriptedReply{.status = 404};
        }) {}

  // A list as an installer would put it there.
  void write_list(const std::vector<std::string>& allowlist, const std::string& gesture_sha = "",
                  const std::string& gesture_file = "gesture_recognizer.task") {
    // Starts from the default list, where entry 0 is gesture and entry 1 is insightface. Entry 0
    // is replaced whole, while entry 1 gets just an address and so keeps its empty digest and its
    // demand for consent.
    VisionModelConfig config = default_model_config();
    config.allowlist = allowlist;
    config.models[0] = {"gesture", gesture_file, server.base_url() + "/models/gesture_recognizer.task", gesture_sha, false};
    config.models[1].url = server.base_url() + "/models/buffalo_m.zip";
    root.write("data/config/vision-models.json", to_json(config).dump(2));
  }
  Expected<OrderedJson> install(const std::string& id, bool accepted) {
    return install_vision_model(app, {{"modelId", id}, {"licenseAccepted", accepted}}, ReleaseChannel{});
  }
  fs::path models() const { return root.path() / "data/vision/models"; }

  LoopbackHttpServer server;
  InstallRoot root;
  framework::AppHandle app;
};

TEST_F(VisionModels, DefaultListIsWrittenOnceAndConfiguresNothing) {
  auto status = get_model_status(app);
  ASSERT_TRUE(status) << status.error();
  // Compares the compact text rather than single fields, so the order of the keys is checked along
  // with their values.
  EXPECT_EQ(to_compact_json(*status),
            R"({"gestureModelInstalled":false,"faceModelInstalled":false,"gestureModelConfigured":false,)"
            R"("faceModelConfigured":false,"configPath":")" + (root.path() / "data/config/vision-models.json").string() +
                R"(","modelsDir":")" + models().string() + R"("})");
  // The status call above created this file; nothing in the test wrote it. Both addresses are
  // empty, which is why the status reports neither model as configured.
  EXPECT_EQ(root.read("data/config/vision-models.json"), R"({
  "allowlist": [],
  "models": [
    {
      "id": "gesture",
      "fileName": "gesture_recognizer.task",
      "url": "",
      "sha256": "",
      "requiresLicenseAcceptance": false
    },
    {
      "id": "insightface",
      "fileName": "buffalo_m.zip",
      "url": "",
      "sha256": "",
      "requiresLicenseAcceptance": true
    }
  ]
})");
  EXPECT_EQ(install("gesture", false).error(), "model URL is not allowlisted");  // its address is empty
  EXPECT_EQ(install("unknown", true).error(), "model not configured");
  // The entry lacks its digest field, which is an error, unlike an empty digest. The broken list
  // is reported and not replaced by the default one.
  root.write("data/config/vision-models.json", R"({"models": [{"id": "gesture", "fileName": "g", "url": ""}]})");
  EXPECT_EQ(get_model_status(app).error(), "missing field `sha256`, expected struct VisionModel");
}

TEST_F(VisionModels, SpecialOrHugeListIsAnError) {
  const auto list = root.path() / "data/config/vision-models.json";
  for (const auto& kind : kiosk::testing::kHostileStateFiles) {
    kiosk::testing::place_hostile_state_file(list, kind);
    // Has to start after the file is in place and before the read. Its stop() returns false if the
    // read ended within five seconds; true means that the read hung on the FIFO and had to be
    // released.
    kiosk::testing::FifoWatchdog watchdog(list);
    auto status = get_model_status(app);
    EXPECT_FALSE(watchdog.stop()) << "blocked on " << kind.name;
    ASSERT_FALSE(status) << kind.name;
    EXPECT_EQ(status.error(), kind.error) << kind.name;
  }
}

TEST_F(VisionModels, ConsentAllowlistAndFileNameAreCheckedInOrder) {
  const std::string base = server.base_url();
  // One install attempt: the allowlist to write, the model to ask for, the consent given and the
  // expected outcome. The first row breaks two rules at once, and its error shows that consent is
  // checked before the address.
  struct Case {
    std::vector<std::string> allowlist;
    std::string id;
    bool accepted;
    const char* error;  // null: installed
  } cases[] = {
      {{base + "/other"}, "insightface", false, "license acceptance required"},  // before the allowlist
      {{}, "gesture", true, "model URL is not allowlisted"},
      {{base + "/mod"}, "gesture", true, "model URL is not allowlisted"},  // not on a boundary
      {{base.substr(0, base.size() - 1)}, "gesture", true, "model URL is not allowlisted"},  // port 1234 is not 12345
      {{"HTTP" + base.substr(4)}, "gesture", true, "model URL is not allowlisted"},  // byte-wise
      {{""}, "gesture", true, nullptr},  // an empty entry allows every address
      {{base}, "gesture", true, nullptr},
      {{base + "/models/"}, "insightface", true, nullptr},
  };
  for (const auto& c : cases) {
    write_list(c.allowlist);
    auto result = install(c.id, c.accepted);
    if (c.error) {
      // A success where an error was expected is turned into the word "installed", so the failure
      // message reads well and error() is not called on a result that holds a value.
      EXPECT_EQ(result ? std::string("installed") : result.error(), c.error) << c.id;
    } else {
      ASSERT_TRUE(result) << c.id << ": " << result.error();
    }
  }
  EXPECT_EQ(root.read("data/vision/models/buffalo_m.zip"), kFacePack);
  // Three of the eight cases install, and each makes one request. The five refused cases never
  // reached the server, so the checks come before the download.
  EXPECT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(server.requests()[0].headers["user-agent"], "tovena-updater");
  EXPECT_EQ(server.requests()[0].headers["accept"], "*/*");

  // The address is allowed and the digest empty, so the file name alone causes the refusal. The
  // count after the loop is still 3, which shows that the name, too, is checked before the
  // download.
  for (const char* unsafe : {"../gesture_recognizer.task", "/tmp/x", "..", "sub/dir"}) {
    write_list({base}, "", unsafe);
    EXPECT_EQ(install("gesture", true).error(), "model file name is not a plain file name") << unsafe;
  }
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(VisionModels, DigestDecidesWhetherTheFileIsReplaced) {
  root.write("data/vision/models/gesture_recognizer.task", "earlier model");
  // 64 times 'f' has the form of a SHA-256 digest but does not match the served bytes, so the
  // download itself succeeds and the comparison fails.
  write_list({server.base_url()}, std::string(64, 'f'));
  EXPECT_EQ(install("gesture", false).error(), "sha256 mismatch");
  EXPECT_EQ(root.read("data/vision/models/gesture_recognizer.task"), "earlier model");
  // A single directory entry means that the rejected download was cleared away and only the
  // earlier model remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(models()), fs::directory_iterator()), 1);  // no sibling left

  // A digest pasted in upper case with a space before it and a newline after it must still match,
  // so surrounding white space and letter case do not count.
  std::string upper = " " + sha256_hex(kGesture) + "\n";
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  write_list({server.base_url()}, upper);
  auto result = install("gesture", false);
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(to_compact_json(*result),
            R"({"installed":true,"filePath":")" + (models() / "gesture_recognizer.task").string() + R"("})");
  EXPECT_EQ(root.read("data/vision/models/gesture_recognizer.task"), kGesture);

  // Consent has to be stated: leaving the field out is an argument error and is not read as false,
  // although this model needs no consent.
  auto missing = install_vision_model(app, {{"modelId", "gesture"}}, ReleaseChannel{});
  EXPECT_EQ(missing.error(),
            "invalid args `request` for command `install_vision_model`: missing field `licenseAccepted`, expected struct "
            "ModelInstallRequest");
}

TEST_F(VisionModels, StatusCountsFixedNamesAndTheAllowlist) {
  // Installs under another file name than the one the status looks for, which separates
  // "installed" from "configured": the first depends on fixed names on disk, the second on the
  // address and the allowlist.
  write_list({server.base_url()}, "", "other.task");
  ASSERT_TRUE(install("gesture", false));
  auto status = *get_model_status(app);
  EXPECT_EQ(status["gestureModelInstalled"], false);  // only gesture_recognizer.task counts
  EXPECT_EQ(status["gestureModelConfigured"], true);
  EXPECT_EQ(status["faceModelConfigured"], true);
  root.write("data/vision/models/buffalo_m.zip", "archive only");
  EXPECT_EQ((*get_model_status(app))["faceModelInstalled"], true);
  // Either form of the face pack is enough on its own: first the archive without a folder, now the
  // folder without an archive, even an empty one.
  fs::remove(models() / "buffalo_m.zip");
  fs::create_directories(models() / "buffalo_m");
  EXPECT_EQ((*get_model_status(app))["faceModelInstalled"], true);
  // The addresses stay in the list, but an empty allowlist admits none of them, so the model no
  // longer counts as configured.
  write_list({});
  EXPECT_EQ((*get_model_status(app))["gestureModelConfigured"], false);
}

}  // namespace
}  // namespace tovena::updater

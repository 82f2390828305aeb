/*
 * Drives the commands the way the page does, by name and JSON arguments through handle_command,
 * and compares the answers as exact text. Because of that, member order and error wording are part
 * of what is tested, and a change to either shows up here. The last test runs against a temporary
 * install root, and its steps build on the files and state left by earlier ones.
 */
#include "lib/commands.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace tovena::kiosk {
namespace {

// An unknown command gives no result at all, which is different from a command that fails. Turning
// it into the error "<not handled>" lets tests check both cases through error().
framework::InvokeResult call(const std::string& command, OrderedJson args = OrderedJson::object()) {
  framework::AppHandle app;
  auto result = handle_command(app, {command, std::move(args), "main"});
  if (!result) return unexpected(std::string("<not handled>"));
  return std::move(*result);
}

// Vectors compare element by element, so the order of the table counts as well as its content. A
// new command has to be added here at its place.
TEST(CommandTable, OffersTheFourteenCommands) {
  std::vector<std::string_view> names;
  for (const Command& command : command_table()) names.push_back(command.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{
                       "get_runtime_config", "get_runtime_diagnostics", "get_windows_prerequisite_status",
                       "check_update", "get_update_state", "get_update_config", "save_update_config",
                       "install_update_now", "start_update_install", "get_update_install_status", "rollback_update",
                       "restart_runtime_for_update", "get_model_status", "install_vision_model"}));
}

// A changed letter case, a trailing blank, a missing prefix, an empty name and a plugin's command
// name all have to miss the table.
TEST(CommandTable, NamesMatchExactly) {
  for (const char* name : {"get_Runtime_config", "get_runtime_config ", "runtime_config", "", "plugin:opener|open_url"})
    EXPECT_EQ(call(name).error(), "<not handled>") << name;
}

TEST(CommandTable, PrerequisiteStatusIsConstantOnLinux) {
  // The surplus argument shows that a command without parameters ignores what it is sent.
  auto reply = call("get_windows_prerequisite_status", {{"ignored", true}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(*reply,
            R"({"platform":"linux","visualCppRuntimeRequired":false,"visualCppRuntimeInstalled":true,)"
            R"("visualCppRuntimeVersion":null,"visualCppRuntimeDownloadUrl":"https://aka.ms/vs/17/release/vc_redist.x64.exe",)"
            R"("visualCppRuntimeHelpUrl":"https://learn.microsoft.com/en-us/cpp/windows/latest-supported-vc-redist"})");
}

TEST(CommandTable, PageArgumentsAreRequiredBeforeTheBodyRuns) {
  EXPECT_EQ(call("save_update_config").error(),
            "invalid args `config` for command `save_update_config`: command save_update_config missing required key "
            "config");
  // Here an argument is present but under the wrong key, and it does not stand in for "request".
  EXPECT_EQ(call("install_vision_model", {{"config", {}}}).error(),
            "invalid args `request` for command `install_vision_model`: command install_vision_model missing "
            "required key request");
}

TEST(CommandTable, UpdateAndModelBodiesAnswerThroughTheTable) {
  testing::TempDir root;
  // Has to be set before the first call, so that the commands find the temporary directory as
  // their install root and not a real installation.
  testing::ScopedEnv install_root("TOVENA_INSTALL_ROOT", root.path().string());
  root.write("data/config/update.json",
             R"({"releaseApiUrl": "http://127.0.0.1:9/repos/a/b/releases/latest", "githubToken": "secret"})");
  // The stored token is shown only as asterisks, and stableOnly, absent from the file, comes back
  // as true.
  EXPECT_EQ(*call("get_update_config"),
            R"({"releaseApiUrl":"http://127.0.0.1:9/repos/a/b/releases/latest","stableOnly":true,"githubToken":"********",)"
            R"("publicKeyBase64":""})");
  // No setting can point the updater at another server.
  EXPECT_EQ(*call("get_update_install_status"),
            R"({"status":"idle","phase":"Bereit","targetVersion":null,"error":null,"result":null})");
  EXPECT_EQ(call("check_update").error(), "release URL must use GitHub REST API");
  EXPECT_EQ(call("install_update_now").error(), "release URL must use GitHub REST API");
  // Run on the GUI thread, an install shows its phases but never a status of its own.
  EXPECT_EQ(*call("get_update_install_status"),
            R"({"status":"idle","phase":"GitHub-Release wird geprueft","targetVersion":null,"error":null,"result":null})");
  // No current.json was written to the temporary root, so the rollback already fails at reading
  // it; os error 2 is ENOENT.
  EXPECT_EQ(call("rollback_update").error(), "No such file or directory (os error 2)");

  // The values come without names, in the order of the record's fields. Sending the asterisks back
  // keeps the stored token: the file still holds "secret" afterwards. publicKeyBase64 is left out
  // and is written as an empty text.
  EXPECT_EQ(*call("save_update_config", {{"config", {"", false, "********"}}}), "null");
  EXPECT_EQ(testing::read_text(root.path() / "data/config/update.json"),
            "{\n  \"releaseApiUrl\": \"\",\n  \"stableOnly\": false,\n  \"githubToken\": \"secret\",\n  \"publicKeyBase64\": \"\"\n}");
  // stableOnly has the wrong type as well, but the missing releaseApiUrl is the error that gets
  // reported.
  EXPECT_EQ(call("save_update_config", {{"config", {{"stableOnly", 1}}}}).error(),
            "invalid args `config` for command `save_update_config`: missing field `releaseApiUrl`, expected struct "
            "UpdateConfig");

  auto status = call("get_model_status");
  ASSERT_TRUE(status) << status.error();
  EXPECT_TRUE(status->starts_with(R"({"gestureModelInstalled":false,"faceModelInstalled":false,)")) << *status;
  // The default list exists by now. The gesture model needs no license, so the false acceptance
  // passes, and the request stops at the model's blank address.
  EXPECT_EQ(call("install_vision_model", {{"request", {"gesture", false}}}).error(), "model URL is not allowlisted");
}

}  // namespace
}  // namespace tovena::kiosk

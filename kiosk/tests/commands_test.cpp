#include "lib/commands.hpp"

#include <gtest/gtest.h>

namespace tovena::kiosk {
namespace {

framework::InvokeResult call(const std::string& command, OrderedJson args = OrderedJson::object()) {
  framework::AppHandle app;
  auto result = handle_command(app, {command, std::move(args), "main"});
  if (!result) return unexpected(std::string("<not handled>"));
  return std::move(*result);
}

TEST(CommandTable, OffersTheFourteenCommands) {
  std::vector<std::string_view> names;
  for (const Command& command : command_table()) names.push_back(command.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{
                       "get_runtime_config", "get_runtime_diagnostics", "get_windows_prerequisite_status",
                       "check_update", "get_update_state", "get_update_config", "save_update_config",
                       "install_update_now", "start_update_install", "get_update_install_status", "rollback_update",
                       "restart_runtime_for_update", "get_model_status", "install_vision_model"}));
}

TEST(CommandTable, NamesMatchExactly) {
  for (const char* name : {"get_Runtime_config", "get_runtime_config ", "runtime_config", "", "plugin:opener|open_url"})
    EXPECT_EQ(call(name).error(), "<not handled>") << name;
}

TEST(CommandTable, PrerequisiteStatusIsConstantOnLinux) {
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
  EXPECT_EQ(call("install_vision_model", {{"config", {}}}).error(),
            "invalid args `request` for command `install_vision_model`: command install_vision_model missing "
            "required key request");
}

TEST(CommandTable, CommandsWithoutBodiesYetRejectWithAPlainError) {
  EXPECT_EQ(call("check_update").error(), "check_update is not available in this version of Tovena");
  EXPECT_EQ(call("save_update_config", {{"config", {{"releaseApiUrl", ""}}}}).error(),
            "save_update_config is not available in this version of Tovena");
}

}  // namespace
}  // namespace tovena::kiosk

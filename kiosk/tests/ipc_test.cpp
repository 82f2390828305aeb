/*
 * Follows a page message from its raw text to the result of a command. read_message() checks the
 * token and builds an InvokeRequest, with the window name supplied by the caller. dispatch() then
 * sends "plugin:" names through the capability list to the plugin's commands and hands other names
 * to the application's handler. argument() takes one named value out of the request for a command.
 * The page address check and the script that gives the page its token are tested on their own.
 */
#include "framework/ipc.hpp"

#include <gtest/gtest.h>

#include "framework/app.hpp"

namespace tovena::framework {
namespace {

// For a JSON object the token is checked before the command, so a message lacking the right token
// is answered as foreign whatever else it holds. With the right token, a missing or non-text
// command is malformed. Text that is not an object, such as "[]", is malformed as well.
TEST(ReadMessage, NeedsTheTokenAndACommandName) {
  auto request = read_message(R"({"token":"t0k","cmd":"get_runtime_config","args":{"a":1}})", "t0k", "main");
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(request->command, "get_runtime_config");
  EXPECT_EQ(request->window, "main");
  EXPECT_EQ(request->args, OrderedJson({{"a", 1}}));

  // Arguments may be left out; the command then sees an empty object rather than null.
  auto no_args = read_message(R"({"token":"t0k","cmd":"x"})", "t0k", "main");
  ASSERT_TRUE(no_args);
  EXPECT_EQ(no_args->args, OrderedJson::object());

  for (const char* refused : {R"({"cmd":"x"})", R"({"token":"other","cmd":"x"})", R"({"token":1,"cmd":"x"})"})
    EXPECT_EQ(read_message(refused, "t0k", "main").error(), kForeignPage) << refused;
  for (const char* malformed : {"", "[]", R"({"token":"t0k"})", R"({"token":"t0k","cmd":7})"})
    EXPECT_EQ(read_message(malformed, "t0k", "main").error(), "malformed IPC message") << malformed;
}

// Scheme and host have to match as a whole, so "localhost.evil" fails although it begins with the
// right host. The path is optional.
TEST(AppPage, OnlyTheAppSchemeOnLocalhost) {
  EXPECT_TRUE(is_app_page("tovena://localhost/index.html", "tovena"));
  EXPECT_TRUE(is_app_page("tovena://localhost", "tovena"));
  for (const char* uri : {"tovena://localhost.evil/index.html", "tovena://other/index.html", "https://localhost/",
                          "http://127.0.0.1:4317/", "about:blank", "tovenax://localhost/"})
    EXPECT_FALSE(is_app_page(uri, "tovena")) << uri;
}

TEST(BridgeScript, CarriesTokenHandlerAndObjectName) {
  auto script = bridge_script("secret-token");
  EXPECT_NE(script.find("\"secret-token\""), std::string::npos);
  EXPECT_NE(script.find("messageHandlers.tovenaIpc"), std::string::npos);
  EXPECT_NE(script.find("\"__TOVENA_BRIDGE__\""), std::string::npos);
  EXPECT_EQ(script.find('@'), std::string::npos);
  // Two calls must give different tokens, since the token is what ties a message to its page.
  EXPECT_NE(new_bridge_token(), new_bridge_token());
}

// The grant list names two opener commands but only open_url is implemented. That gap lets the
// tests tell "not allowed" from "not found".
class DispatchTest : public ::testing::Test {
 protected:
  InvokeResult call(const std::string& command, OrderedJson args = OrderedJson::object()) {
    InvokeRequest request{command, std::move(args), "main"};
    // The plugin lives on this stack frame and is passed as a span of one element, so the span is
    // valid only until dispatch() returns.
    PluginCommands plugin{"opener", opener_commands};
    return dispatch(request, app, capabilities, std::span(&plugin, 1), handler);
  }

  std::vector<Capability> capabilities = {
      {"default", {"main"}, {{"opener:default", "opener", {"open_url", "reveal_item_in_dir"}, {}}}}};
  std::vector<PluginCommand> opener_commands = {
      {"open_url", [](AppHandle&, const InvokeRequest&) -> InvokeResult { return std::string("\"opened\""); }}};
  int handler_calls = 0;
  // An empty optional means that the handler does not know the command, which dispatch() turns
  // into "not found". A known command that fails returns a filled optional holding the error. The
  // counter shows whether the handler was asked at all.
  InvokeHandler handler = [this](AppHandle&, const InvokeRequest& request) -> std::optional<InvokeResult> {
    ++handler_calls;
    if (request.command == "own") return InvokeResult(std::string("{\"b\":1,\"a\":2}"));
    if (request.command == "failing") return InvokeResult(unexpected(std::string("plain failure")));
    return std::nullopt;
  };
  AppHandle app;
};

TEST_F(DispatchTest, RoutesPluginCommandsThroughThePermissionCheck) {
  EXPECT_EQ(*call("plugin:opener|open_url"), "\"opened\"");
  EXPECT_EQ(call("plugin:window|set_size").error(), "command plugin:window|set_size not allowed on window main");
  EXPECT_EQ(call("plugin:opener|reveal_item_in_dir").error(), "command plugin:opener|reveal_item_in_dir not found");
  // Without the "|" this is not a complete plugin command, but the prefix alone keeps it away from
  // the handler, and it is refused.
  EXPECT_EQ(call("plugin:garbled").error(), "command plugin:garbled not allowed on window main");
  EXPECT_EQ(handler_calls, 0) << "plugin commands never reach the application's handler";
}

TEST_F(DispatchTest, OwnCommandsBypassThePermissionList) {
  // The keys stand as b before a, so the comparison would notice if the result were parsed and
  // sorted on its way back.
  EXPECT_EQ(*call("own"), "{\"b\":1,\"a\":2}");
  EXPECT_EQ(call("failing").error(), "plain failure");
  // Command names are case-sensitive: "own" exists and "Own" does not.
  EXPECT_EQ(call("Own").error(), "command Own not found");
}

// Three states of the arguments: an object without the key, something that is not an object, and
// an object with the key. The two failures share a prefix naming argument and command and differ
// only in the reason.
TEST(Arguments, MissingOrNotAnObjectNamesArgumentAndCommand) {
  InvokeRequest request{"save_update_config", OrderedJson::object(), "main"};
  EXPECT_EQ(argument(request, "config").error(),
            "invalid args `config` for command `save_update_config`: command save_update_config missing required "
            "key config");
  request.args = OrderedJson::array();
  EXPECT_EQ(argument(request, "config").error(),
            "invalid args `config` for command `save_update_config`: command arguments must be an object");
  request.args = {{"config", {{"releaseApiUrl", ""}}}};
  ASSERT_TRUE(argument(request, "config"));
  EXPECT_EQ((*argument(request, "config"))->at("releaseApiUrl"), "");
}

}  // namespace
}  // namespace tovena::framework

#pragma once
// The IPC bridge's wire format and dispatch rules, free of GTK so that they
// can be tested on their own. A page calls
//   window.__TOVENA_BRIDGE__.invoke(command, args)
// which posts {token, cmd, args} to the script-message handler; the native
// side answers with the reply as compact JSON text, which the bridge parses
// for the page, or rejects with an error text.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "permissions.hpp"
#include "tovena/expected.hpp"
#include "tovena/json.hpp"

namespace tovena::framework {

inline constexpr std::string_view kBridgeObject = "__TOVENA_BRIDGE__";
inline constexpr std::string_view kMessageHandler = "tovenaIpc";

struct InvokeRequest {
  std::string command;
  OrderedJson args = OrderedJson::object();
  std::string window;  // label of the calling window
};

// Compact JSON text of the reply, or the rejection's error text.
using InvokeResult = Expected<std::string>;

class AppHandle;
using CommandFunction = std::function<InvokeResult(AppHandle&, const InvokeRequest&)>;

struct PluginCommand {
  std::string name;
  CommandFunction run;
};

// The application's own handler: nothing when the command is not its own.
using InvokeHandler = std::function<std::optional<InvokeResult>(AppHandle&, const InvokeRequest&)>;

// The page script that defines the bridge object. `token` is a per-process
// secret that only scripts injected into the application's own pages know.
std::string bridge_script(std::string_view token);

// A random token for bridge_script.
std::string new_bridge_token();

// The page's message as a request, provided it carries the token.
Expected<InvokeRequest> read_message(std::string_view json_text, std::string_view token, std::string_view window);

// True for <scheme>://localhost/… only.
bool is_app_page(std::string_view uri, std::string_view scheme);

struct PluginCommands {
  std::string plugin;
  std::span<const PluginCommand> commands;
};

// Routes a call: plugin commands through the permission check to their
// plugin, everything else to the application's handler.
InvokeResult dispatch(const InvokeRequest& request, AppHandle& app, std::span<const Capability> capabilities,
                      std::span<const PluginCommands> plugins, const InvokeHandler& handler);

// Rejection texts of the framework.
std::string unknown_command(std::string_view command);
std::string not_allowed(std::string_view command, std::string_view window);
std::string invalid_arguments(std::string_view command, std::string_view key, std::string_view reason);
inline constexpr std::string_view kForeignPage = "IPC is answered only for the application's own pages";

// The named member `key` of the call's arguments, or the invalid-arguments
// rejection naming it.
Expected<const OrderedJson*> argument(const InvokeRequest& request, std::string_view key);

}  // namespace tovena::framework

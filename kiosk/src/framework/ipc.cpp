/*
 * Carries a page's call from script to native command. The generated script posts the token,
 * command and arguments; the message reader checks the token and builds a request labelled with
 * the window its caller names, not one the page claims. Dispatch then routes the request by its
 * command prefix, and commands fetch their arguments through the shared lookup. Failures travel as
 * error texts that the page sees as rejections.
 */
#include "ipc.hpp"

#include "tovena/crypto.hpp"

namespace tovena::framework {

std::string bridge_script(std::string_view token) {
  // Runs at document start in the top frame of the application's own pages
  // only. The handler and the token are captured before any page script
  // runs, and the bridge object can be neither replaced nor read back for
  // its token.
  std::string script = R"JS((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.@HANDLER@;
  if (!handler) return;
  const post = handler.postMessage.bind(handler);
  const token = "@TOKEN@";
  const reason = (error) => (error instanceof Error ? error.message : String(error));
  // Replies arrive as compact JSON text: parsing it here keeps the
  // record's key order, which a structured value loses on its way over.
  const invoke = (cmd, args) =>
    post({ token, cmd: String(cmd), args: args === undefined ? {} : args }).then(
      (reply) => JSON.parse(reply),
      (error) => Promise.reject(reason(error)),
    );
  Object.defineProperty(window, "@OBJECT@", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)JS";
  auto replace = [&script](std::string_view marker, std::string_view value) {
    // The search resumes behind the inserted value, so a value that contains its own marker cannot
    // cause an endless loop.
    for (auto at = script.find(marker); at != std::string::npos; at = script.find(marker, at + value.size()))
      script.replace(at, marker.size(), value);
  };
  replace("@HANDLER@", kMessageHandler);
  replace("@TOKEN@", token);
  replace("@OBJECT@", kBridgeObject);
  return script;
}

std::string new_bridge_token() { return uuid_v4() + uuid_v4(); }

// The token is checked before the command is looked at, so a message without the right token
// learns nothing about the rest of its form beyond being a JSON object.
Expected<InvokeRequest> read_message(std::string_view json_text, std::string_view token, std::string_view window) {
  auto parsed = parse_json_strict(json_text);
  if (!parsed || !parsed->is_object()) return unexpected(std::string("malformed IPC message"));
  const OrderedJson& message = *parsed;
  auto sent_token = message.find("token");
  // A missing, non-string or different token gets the same answer.
  if (sent_token == message.end() || !sent_token->is_string() || sent_token->get<std::string>() != token)
    return unexpected(std::string(kForeignPage));
  auto command = message.find("cmd");
  if (command == message.end() || !command->is_string()) return unexpected(std::string("malformed IPC message"));
  InvokeRequest request;
  request.command = command->get<std::string>();
  request.window = std::string(window);
  // Absent or null arguments leave the default empty object. Other kinds, such as an array, pass
  // here and are refused when a command asks for a named argument.
  if (auto args = message.find("args"); args != message.end() && !args->is_null()) request.args = *args;
  return request;
}

bool is_app_page(std::string_view uri, std::string_view scheme) {
  std::string origin = std::string(scheme) + "://localhost";
  if (!uri.starts_with(origin)) return false;
  uri.remove_prefix(origin.size());
  return uri.empty() || uri.front() == '/';
}

InvokeResult dispatch(const InvokeRequest& request, AppHandle& app, std::span<const Capability> capabilities,
                      std::span<const PluginCommands> plugins, const InvokeHandler& handler) {
  if (request.command.starts_with("plugin:")) {
    auto name = parse_plugin_command(request.command);
    // The permission check comes before the plugin search, so a malformed name and an ungranted
    // command are refused alike, whether or not such a plugin is registered.
    if (!name || !command_allowed(capabilities, request.window, name->plugin, name->command))
      return unexpected(not_allowed(request.command, request.window));
    for (const PluginCommands& plugin : plugins) {
      if (plugin.plugin != name->plugin) continue;
      for (const PluginCommand& command : plugin.commands)
        if (command.name == name->command) return command.run(app, request);
    }
    // Reached when a command is granted but no registered plugin provides it; the application's
    // handler is not tried for the plugin prefix.
    return unexpected(unknown_command(request.command));
  }
  // An empty std::function would throw when called. A handler that returns nothing disowns the
  // command, which then counts as unknown.
  if (handler) {
    if (auto result = handler(app, request)) return std::move(*result);
  }
  return unexpected(unknown_command(request.command));
}

std::string unknown_command(std::string_view command) {
  return "command " + std::string(command) + " not found";
}

std::string not_allowed(std::string_view command, std::string_view window) {
  return "command " + std::string(command) + " not allowed on window " + std::string(window);
}

std::string invalid_arguments(std::string_view command, std::string_view key, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " +
         std::string(reason);
}

Expected<const OrderedJson*> argument(const InvokeRequest& request, std::string_view key) {
  if (!request.args.is_object())
    return unexpected(invalid_arguments(request.command, key, "command arguments must be an object"));
  auto found = request.args.find(std::string(key));
  if (found == request.args.end())
    return unexpected(invalid_arguments(request.command, key, "command " + request.command +
                                                                   " missing required key " + std::string(key)));
  // Points into the request's own arguments, so it is valid only while the request lives and its
  // arguments stay unchanged.
  return &*found;
}

}  // namespace tovena::framework

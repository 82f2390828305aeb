#pragma once
// The framework's permission model. A page may call a plugin command only
// when a capability granted to its window lists that command. The
// application's own commands (the invoke handler's) are not subject to it.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovena::framework {

struct PermissionSet {
  std::string identifier;                 // e.g. "opener:default"
  std::string plugin;                     // e.g. "opener"
  std::vector<std::string> commands;      // command names inside that plugin
  std::vector<std::string> allowed_urls;  // URL patterns ('*' matches any run of characters)
};

struct Capability {
  std::string identifier;
  std::vector<std::string> windows;  // window labels the capability is granted to
  std::vector<PermissionSet> permissions;
};

// Plugin commands arrive as "plugin:<plugin>|<command>".
struct PluginCommandName {
  std::string plugin;
  std::string command;
};
std::optional<PluginCommandName> parse_plugin_command(std::string_view name);

bool command_allowed(std::span<const Capability> capabilities, std::string_view window, std::string_view plugin,
                     std::string_view command);

// Every URL pattern granted to `window` for `plugin`.
std::vector<std::string> url_scope(std::span<const Capability> capabilities, std::string_view window,
                                   std::string_view plugin);

bool url_matches(std::string_view pattern, std::string_view url);
bool url_in_scope(std::span<const std::string> patterns, std::string_view url);

}  // namespace tovena::framework

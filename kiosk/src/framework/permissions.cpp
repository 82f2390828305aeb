/*
 * Decides which plugin commands a window may call and which URLs they may act on. Grants add up
 * across capabilities: one match suffices, nothing revokes another's grant, and no match means
 * refusal. Window labels, plugins and commands are compared exactly; only URLs use patterns.
 */
#include "permissions.hpp"

#include <algorithm>

namespace tovena::framework {

std::optional<PluginCommandName> parse_plugin_command(std::string_view name) {
  constexpr std::string_view kPrefix = "plugin:";
  if (!name.starts_with(kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  auto bar = name.find('|');
  // Both halves must be non-empty. The first bar splits, so "plugin:a|b|c" gives plugin "a" and
  // command "b|c".
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size()) return std::nullopt;
  return PluginCommandName{std::string(name.substr(0, bar)), std::string(name.substr(bar + 1))};
}

namespace {

bool granted_to(const Capability& capability, std::string_view window) {
  return std::find(capability.windows.begin(), capability.windows.end(), window) != capability.windows.end();
}

}  // namespace

bool command_allowed(std::span<const Capability> capabilities, std::string_view window, std::string_view plugin,
                     std::string_view command) {
  for (const Capability& capability : capabilities) {
    if (!granted_to(capability, window)) continue;
    for (const PermissionSet& set : capability.permissions) {
      if (set.plugin != plugin) continue;
      if (std::find(set.commands.begin(), set.commands.end(), command) != set.commands.end()) return true;
    }
  }
  return false;
}

// Collects patterns from all matching sets, whichever commands they list; duplicates are kept.
std::vector<std::string> url_scope(std::span<const Capability> capabilities, std::string_view window,
                                   std::string_view plugin) {
  std::vector<std::string> patterns;
  for (const Capability& capability : capabilities) {
    if (!granted_to(capability, window)) continue;
    for (const PermissionSet& set : capability.permissions)
      if (set.plugin == plugin) patterns.insert(patterns.end(), set.allowed_urls.begin(), set.allowed_urls.end());
  }
  return patterns;
}

bool url_matches(std::string_view pattern, std::string_view url) {
  // Iterative glob with backtracking to the last '*'.
  std::size_t p = 0, u = 0, star = std::string_view::npos, resume = 0;
  while (u < url.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star first matches nothing; its place and the URL position are kept for retries.
      star = p++;
      resume = u;
    } else if (p < pattern.size() && pattern[p] == url[u]) {
      ++p;
      ++u;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character. For "a*bc" and "abbc", the star
      // first tries "", fails at the second "b", then takes one "b" and matches.
      p = star + 1;
      u = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The whole URL is used up here, so leftover pattern text other than stars means no match.
  return p == pattern.size();
}

// With no patterns the answer is false.
bool url_in_scope(std::span<const std::string> patterns, std::string_view url) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [url](const std::string& pattern) { return url_matches(pattern, url); });
}

}  // namespace tovena::framework

#pragma once
// What the framework needs before it can open a window: the application's
// identity, its windows, the permissions granted to them and the embedded
// assets. Built once at start-up and never changed afterwards.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets.hpp"
#include "permissions.hpp"

namespace tovena::framework {

struct Version {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;
  friend bool operator==(const Version&, const Version&) = default;
};

struct AppIdentity {
  std::string product_name;
  Version version;
  std::string identifier;  // reverse-domain; keys the data directory and the single-instance name
  std::string package_name;
  std::string description;
  std::string authors;
};

struct WindowIcon {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;  // width * height * 4 bytes
};

struct WindowConfig {
  std::string label;
  std::string url;  // an application page, relative to the app scheme's root
  std::string title;
  int width = 800;
  int height = 600;
  std::optional<int> min_width;
  std::optional<int> min_height;
  std::optional<int> max_width;
  std::optional<int> max_height;
  std::optional<int> x;
  std::optional<int> y;
  bool center = false;
  bool fullscreen = false;
  bool decorations = true;
  bool resizable = true;
  bool maximized = false;
  bool visible = true;
  bool focus = true;
  bool focusable = true;
  bool closable = true;
  bool transparent = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  std::optional<std::string> theme;  // "light" or "dark"; none follows the desktop
};

struct BuildSettings {
  std::string dev_url;  // development server, parsed but unused at run time
  std::string frontend_dist;
  std::vector<std::string> icons;
};

struct SecuritySettings {
  std::optional<std::string> content_security_policy;  // none: pages are served without a policy
  std::vector<std::string> script_hashes;               // 'sha256-…' texts for a script-src policy
};

struct Context {
  AppIdentity identity;
  std::string uri_scheme;  // the application's own scheme; pages live at <scheme>://localhost/
  std::optional<WindowIcon> icon;
  std::vector<WindowConfig> windows;
  BuildSettings build;
  SecuritySettings security;
  std::vector<Capability> capabilities;
  AssetTable assets;
};

// "0.6.7" -> {0, 6, 7}; anything else is an error.
Expected<Version> parse_version(std::string_view text);
std::string to_string(const Version& version);

}  // namespace tovena::framework

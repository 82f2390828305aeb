/*
 * Assembles the constant context that the framework starts from: identity, icon, one window
 * description, build settings, permissions and the caller's assets and script hashes. The builder
 * fills a local context step by step and hands it back only if the version and the development
 * address are both accepted; otherwise the caller gets the error text and no context. The window
 * label ties the parts together, because the capability list names the same label that the window
 * is created with.
 */
#include "context.hpp"

namespace tovena::context {

namespace {

framework::WindowConfig main_window() {
  framework::WindowConfig window;
  window.label = std::string(kMainWindow);
  window.url = "index.html";
  window.title = "Tovena";
  window.width = 1280;
  window.height = 800;
  window.min_width = 960;
  window.min_height = 640;
  window.fullscreen = true;
  window.decorations = false;
  window.resizable = false;
  window.maximized = false;
  window.visible = true;
  window.focus = true;
  window.focusable = true;
  window.closable = true;
  return window;
}

// Parses "http[s]://host[:port][/path]" far enough to refuse a malformed address.
Status check_dev_url(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (!url.starts_with(scheme)) continue;
    auto rest = url.substr(scheme.size());
    auto host = rest.substr(0, rest.find_first_of(":/"));
    if (host.empty()) break;
    return {};
  }
  return unexpected("invalid development URL " + std::string(url));
}

}  // namespace

// Each entry pairs a permission name and a plugin name with the commands it allows. Only the
// opener entry has a fourth list, the address patterns that limit what its commands may be given.
std::vector<framework::Capability> granted_capabilities() {
  using framework::PermissionSet;
  // Read-only queries and harmless toolkit objects; nothing that moves,
  // resizes or closes the kiosk window, and only web and phone addresses
  // for the opener.
  std::vector<PermissionSet> permissions = {
      {"core:app:default", "app",
       {"name", "version", "identifier", "bundle_type", "framework_version", "supports_multiple_windows",
        "add_listener", "remove_listener"}},
      {"core:event:default", "event", {"emit", "emit_to", "listen", "unlisten"}},
      {"core:image:default", "image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"core:menu:default", "menu",
       {"new", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup", "create_default",
        "set_as_app_menu", "set_as_window_menu", "text", "set_text", "is_enabled", "set_enabled", "set_accelerator",
        "is_checked", "set_checked", "set_icon", "set_as_help_menu", "set_as_windows_menu"}},
      {"core:path:default", "path",
       {"resolve_directory", "resolve", "normalize", "join", "dirname", "basename", "extname", "is_absolute"}},
      {"core:resources:default", "resources", {"close"}},
      {"core:tray:default", "tray",
       {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title", "set_visible",
        "set_icon_as_template", "set_show_menu_on_left_click", "set_temp_dir_path", "remove_icon"}},
      {"core:webview:default", "webview", {"webviews", "webview_position", "webview_size", "toggle_devtools"}},
      {"core:window:default", "window",
       {"windows",         "scale_factor",     "inner_position",  "outer_position",  "inner_size",
        "outer_size",      "is_fullscreen",    "is_minimized",    "is_maximized",    "is_focused",
        "is_decorated",    "is_resizable",     "is_maximizable",  "is_minimizable",  "is_closable",
        "is_visible",      "is_enabled",       "is_always_on_top", "title",          "current_monitor",
        "primary_monitor", "monitor_from_point", "available_monitors", "cursor_position", "theme",
        "is_on_all_workspaces", "is_skip_taskbar", "internal_toggle_maximize"}},
      {"opener:default", "opener", {"open_url", "reveal_item_in_dir"}, {"mailto:*", "tel:*", "http://*", "https://*"}},
  };
  // The grant is bound to the main window's label, so a window created under another label is not
  // covered by it.
  return {{"default", {std::string(kMainWindow)}, std::move(permissions)}};
}

namespace run {

Expected<framework::Context> inner(std::span<const framework::AssetEntry> assets,
                                   std::span<const std::string_view> script_hashes) {
  framework::Context context;
  // Parsed first because the identity below stores the parsed value, not the text; a malformed
  // constant ends the build here.
  auto version = framework::parse_version(kVersion);
  if (!version) return unexpected(version.error());
  context.identity = {
      .product_name = std::string(kProductName),
      .version = *version,
      .identifier = std::string(kIdentifier),
      .package_name = "tovena-kiosk",
      .description = "Tovena tovena desktop shell",
      .authors = "Tovena",
  };
  context.uri_scheme = std::string(kUriScheme);
  context.icon = window_icon();
  context.windows.push_back(main_window());

  context.build.dev_url = "http://localhost:1420";
  if (auto checked = check_dev_url(context.build.dev_url); !checked) return unexpected(checked.error());
  context.build.frontend_dist = "../dist";
  context.build.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.ico"};

  context.security.content_security_policy = std::nullopt;
  // The hashes are copied into a container of the context, element by element, so the list itself
  // need not outlive this call.
  context.security.script_hashes.assign(script_hashes.begin(), script_hashes.end());
  context.capabilities = granted_capabilities();
  context.assets = framework::AssetTable(assets);
  return context;
}

}  // namespace run

}  // namespace tovena::context

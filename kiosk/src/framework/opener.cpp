/*
 * Joins a page-side click listener to a native command that launches a URL. The listener sends
 * suitable links through the bridge, so they pass the same dispatch and permission checks as a
 * direct call. The command then applies the calling window's URL patterns before handing the
 * address to the desktop.
 */
#include "opener.hpp"

#include <gio/gio.h>

namespace tovena::framework {

std::string opener_page_script() {
  std::string script = R"JS((() => {
  const bridge = window.@OBJECT@;
  if (!bridge) return;
  const schemes = ["http:", "https:", "mailto:", "tel:"];
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.target instanceof Element ? event.target.closest("a") : null;
    if (!(link instanceof HTMLAnchorElement) || !link.href) return;
    if (link.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(link.href, window.location.href);
    } catch {
      return;
    }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    bridge.invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
})();
)JS";
  const std::string marker = "@OBJECT@";
  // One replacement suffices because the template holds the marker once; without it, replace would
  // throw out_of_range.
  script.replace(script.find(marker), marker.size(), kBridgeObject);
  return script;
}

namespace {

InvokeResult open_url(AppHandle& app, const InvokeRequest& request) {
  auto url = argument(request, "url");
  if (!url) return unexpected(url.error());
  if (!(*url)->is_string())
    return unexpected(invalid_arguments(request.command, "url", "invalid type: " + json_kind(**url) + ", expected a string"));
  const std::string address = (*url)->get<std::string>();
  const auto scope = app.url_scope(request.window, "opener");
  // Being allowed to call the command is not enough: the address must also match a pattern, and an
  // empty scope refuses every address.
  if (!url_in_scope(scope, address)) return unexpected("not allowed to open url " + address);

  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    // The message is copied before the error that owns it is freed.
    std::string message = error != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    return unexpected("failed to open " + address + ": " + message);
  }
  // The bridge parses each reply as JSON, so a call without a result still needs valid JSON text.
  return std::string("null");
}

}  // namespace

Plugin opener_plugin() {
  Plugin plugin;
  plugin.name = "opener";
  plugin.page_script = opener_page_script();
  plugin.commands.push_back({"open_url", open_url});
  return plugin;
}

}  // namespace tovena::framework

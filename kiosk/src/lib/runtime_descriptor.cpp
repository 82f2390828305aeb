/*
 * Locates runtime.json and answers the page's two questions about it: the addresses of the core,
 * and the whole document for diagnosis. Both commands go through read_descriptor, which works out
 * the path, reads the file and parses it anew on each call, and names the path in its errors. Only
 * the executable's path is remembered between calls.
 */
#include "runtime_descriptor.hpp"

#include "tovena/environment.hpp"
#include "tovena/files.hpp"

namespace tovena::kiosk {

namespace fs = std::filesystem;

// For "/opt/k/versions/1.2/app/kiosk" the parent is "/opt/k/versions/1.2/app", and three more
// steps lead to "/opt/k". The two existence checks then tell a real install from a path that is
// merely deep enough.
std::optional<fs::path> portable_install_root(const fs::path& executable) {
  fs::path root = executable.parent_path();
  for (int level = 1; level < 4; ++level) {
    // The parent of "/" is "/" itself, so without this check a shallow path such as "/a/b" would
    // end at the file system's root and be tested as an install.
    if (!root.has_relative_path()) return std::nullopt;
    root = root.parent_path();
  }
  if (path_exists(root / "current.json") && path_exists(root / "versions")) return root;
  return std::nullopt;
}

const std::optional<fs::path>& start_executable() {
  // Initialised once, even if several threads call at the same time. A failed lookup is remembered
  // too, and later calls do not try again.
  static const std::optional<fs::path> path = []() -> std::optional<fs::path> {
    if (auto found = current_executable()) return *found;
    return std::nullopt;
  }();
  return path;
}

// Only chooses a path and does not check that the file exists, so an environment variable naming a
// missing file still wins over the later rules and shows up as a read error.
fs::path runtime_file_from(const std::optional<fs::path>& executable, const std::optional<fs::path>& working_directory) {
  if (auto file = env_raw("TOVENA_RUNTIME_FILE")) return fs::path(*file);
  if (auto dir = env_raw("TOVENA_RUNTIME_DIR")) return fs::path(*dir) / "runtime.json";
  if (executable) {
    if (auto root = portable_install_root(*executable)) return *root / "runtime" / "runtime.json";
  }
  // With an unknown working directory the path stays relative: "./runtime/runtime.json".
  return working_directory.value_or(fs::path(".")) / "runtime" / "runtime.json";
}

fs::path runtime_file() {
  std::optional<fs::path> working_directory;
  std::error_code ec;
  if (auto cwd = fs::current_path(ec); !ec) working_directory = cwd;
  return runtime_file_from(start_executable(), working_directory);
}

namespace {

struct Descriptor {
  fs::path path;
  OrderedJson document;
};

Expected<Descriptor> read_descriptor() {
  fs::path path = runtime_file();
  const std::string shown = to_utf8_lossy(path.string());
  auto text = read_state_file(path);
  if (!text) return unexpected("failed to read " + shown + ": " + text.error());
  auto document = parse_json_strict(*text);
  if (!document) return unexpected("failed to parse " + shown + ": " + document.error());
  return Descriptor{std::move(path), std::move(document).value()};
}

}  // namespace

Expected<OrderedJson> get_runtime_config() {
  auto descriptor = read_descriptor();
  if (!descriptor) return unexpected(descriptor.error());
  const OrderedJson& document = descriptor->document;
  // The document may be valid JSON yet an array or a bare value, so its type is tested before
  // `core` is looked up or dereferenced.
  auto core = document.is_object() ? document.find("core") : document.end();
  if (!document.is_object() || core == document.end() || !core->is_object())
    return unexpected(std::string("runtime descriptor has no core object"));
  auto http = core->find("httpUrl");
  if (http == core->end() || !http->is_string()) return unexpected(std::string("runtime descriptor has no core.httpUrl"));
  auto ws = core->find("wsUrl");
  if (ws == core->end() || !ws->is_string()) return unexpected(std::string("runtime descriptor has no core.wsUrl"));

  OrderedJson reply = OrderedJson::object();
  // The suffix is appended as plain text, so httpUrl is expected without a trailing slash; the
  // same goes for wsUrl.
  reply["coreHttpUrl"] = http->get<std::string>() + "/api/v1";
  reply["coreWsUrl"] = ws->get<std::string>() + "/ws";
  return reply;
}

Expected<OrderedJson> get_runtime_diagnostics() {
  auto descriptor = read_descriptor();
  if (!descriptor) return unexpected(descriptor.error());
  OrderedJson reply = OrderedJson::object();
  reply["runtimeFile"] = to_utf8_lossy(descriptor->path.string());
  // Through a sorted document, so every object's keys come out in
  // ascending byte order, as the JSON writer would write them afresh.
  reply["descriptor"] = OrderedJson(Json(descriptor->document));
  return reply;
}

}  // namespace tovena::kiosk

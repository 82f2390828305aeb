/*
 * Runs Node scripts from the source tree as child processes and reads what they leave in files
 * under a work folder. The server keeps running and announces its port in a ready file, which is
 * polled; the route script runs to its end and its output is parsed afterwards. Both are started
 * with the options from node_in_devcore, and a start or run that fails returns the child's log
 * text in the error.
 */
#include "stand_in_core.hpp"

#include "test_support.hpp"
#include "tovena/files.hpp"

namespace tovena::kiosk::testing {

namespace {

// Node with tsx's loader, found from devcore/ where it is installed; the web
// UI's own compiler settings for its files.
ProcessOptions node_in_devcore(const std::filesystem::path& source_dir, std::vector<std::string> arguments,
                               std::vector<std::string> env, const std::filesystem::path& log) {
  // Node takes its own options only ahead of the script, so the loader goes in front:
  // {"src/main.ts"} becomes {"--import", "tsx", "src/main.ts"}.
  arguments.insert(arguments.begin(), {"--import", "tsx"});
  env.push_back("TSX_TSCONFIG_PATH=" + (source_dir / "web" / "tsconfig.json").string());
  return {.arguments = std::move(arguments),
          .extra_env = std::move(env),
          .working_directory = source_dir / "devcore",
          .log = log};
}

}  // namespace

StandInCore::StandInCore(const std::filesystem::path& source_dir, const std::filesystem::path& work) : work_(work) {
  std::filesystem::create_directories(work_ / "data");
  process_ = std::make_unique<TestProcess>(
      "node", node_in_devcore(source_dir, {"src/main.ts"},
                              {"TOVENA_PORT_MODE=fixed", "TOVENA_PORT=0", "TOVENA_DATA_DIR=" + (work_ / "data").string(),
                               "TOVENA_CORE_READY_FILE=" + (work_ / "core.ready.json").string(), "TOVENA_RUNTIME_DIR="},
                              work_ / "core.log"));
}

Expected<int> StandInCore::wait_ready() {
  std::optional<int> port;
  eventually([&] {
    // A child that has ended stops the polling early with no port set, which gives the error below
    // instead of the full wait.
    if (process_->wait_exit(0ms)) return true;
    auto ready = parse_json_lenient(read_text(work_ / "core.ready.json"));
    // A ready file that doesn't parse yet or lacks an integer port counts as not ready, and the
    // next poll reads it again.
    if (ready && ready->is_object() && ready->contains("port") && (*ready)["port"].is_number_integer())
      port = (*ready)["port"].get<int>();
    return port.has_value();
  });
  if (!port) return unexpected("the stand-in core did not get ready:\n" + output());
  return *port;
}

std::string StandInCore::output() const { return read_text(work_ / "core.log"); }

Expected<std::vector<DemoRoute>> read_demo_routes(const std::filesystem::path& source_dir,
                                                  const std::filesystem::path& work) {
  auto options = node_in_devcore(source_dir, {(source_dir / "web/src/testing/printDemoRoutes.ts").string()}, {},
                                 work / "routes.log");
  // The JSON gets a file apart from the log, so log lines can't end up in the text parsed below.
  options.output = work / "routes.json";
  TestProcess node("node", options);
  auto status = node.wait_exit(kPatience);
  if (status != 0) return unexpected("printing the demo routes failed:\n" + read_text(work / "routes.log"));
  auto parsed = parse_json_strict(read_text(work / "routes.json"));
  if (!parsed || !parsed->is_array()) return unexpected("the demo routes are not a JSON array");
  std::vector<DemoRoute> routes;
  for (const auto& entry : *parsed) {
    // A missing key takes the default given here: no "guarded" means false, no landmark an empty
    // object.
    routes.push_back({.route = entry.value("route", ""),
                      .path = entry.value("path", ""),
                      .guarded = entry.value("guarded", false),
                      .signed_out = entry.value("signedOut", OrderedJson::object()),
                      .signed_in = entry.value("signedIn", OrderedJson::object())});
  }
  // With an empty list the route loops would visit nothing and find no problem, so it counts as a
  // failure.
  if (routes.empty()) return unexpected("the demo routes are empty");
  return routes;
}

}  // namespace tovena::kiosk::testing

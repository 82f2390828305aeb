// The updater as the running program uses it, for tests that need the
// process's own executable inside an install root: starts as tovena-kiosk
// starts, installs the latest release of the channel at argv[1], then asks
// for a restart, and prints the outcome of each step.
#include <cstdio>
#include <string>

#include "lib/runtime_descriptor.hpp"
#include "updater/commands.hpp"
#include "updater/install_pipeline.hpp"

int main(int argc, char** argv) {
  using namespace tovena;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <api base>\n", argv[0]);
    return 2;
  }
  (void)kiosk::start_executable();  // as run() does first
  framework::AppHandle app;
  auto installed = updater::install_update_now(app, updater::ReleaseChannel{argv[1], std::chrono::seconds(10)});
  std::printf("install: %s\n", installed ? "ok" : installed.error().c_str());
  if (!installed) return 1;
  auto restarted = updater::restart_runtime_for_update(app);
  std::printf("restart: %s\n", restarted ? "ok" : restarted.error().c_str());
  return restarted ? 0 : 1;
}

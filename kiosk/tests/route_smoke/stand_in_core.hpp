#pragma once
// The stand-in core (devcore/) for a test: on a free loopback port with a
// data directory of its own, ended with the test. And the web UI's list of
// every route with the demo family's ids, as the web tests use it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "test_process.hpp"
#include "tovena/expected.hpp"
#include "tovena/json.hpp"

namespace tovena::kiosk::testing {

class StandInCore {
 public:
  // Starts it; `work` holds its data directory and output.
  StandInCore(const std::filesystem::path& source_dir, const std::filesystem::path& work);
  // Its port, once it has written its ready file.
  Expected<int> wait_ready();
  std::string output() const;

 private:
  std::filesystem::path work_;
  std::unique_ptr<TestProcess> process_;
};

struct DemoRoute {
  std::string route;  // as the route table declares it
  std::string path;   // with the demo family's ids
  bool guarded = false;
  OrderedJson signed_out;  // landmark: {"testId"} or {"heading"}
  OrderedJson signed_in;
};

// Every route of the web UI (web/src/testing/demoRoutes.ts), read through
// Node, as the stand-in core itself runs.
Expected<std::vector<DemoRoute>> read_demo_routes(const std::filesystem::path& source_dir,
                                                  const std::filesystem::path& work);

}  // namespace tovena::kiosk::testing

#pragma once
// Where the supervisor's runtime descriptor (runtime.json) lies, and the two
// commands that read it for the page.
#include <filesystem>
#include <optional>

#include "tovena/expected.hpp"
#include "tovena/json.hpp"

namespace tovena::kiosk {

// The install root R of the portable layout, in which the executable lies at
// R/versions/<version>/<folder>/: its fourth ancestor, when R/current.json
// and R/versions both exist.
std::optional<std::filesystem::path> portable_install_root(const std::filesystem::path& executable);

// The path this process was started from, read once, on the first call
// (start-up makes that call before anything else). Re-installing the running
// version moves the running folder away and deletes it, after which
// /proc/self/exe no longer names a file under the install root; the path the
// program was started from is the one that still names its place.
const std::optional<std::filesystem::path>& start_executable();

// The descriptor's path; the first rule that applies wins:
// TOVENA_RUNTIME_FILE; TOVENA_RUNTIME_DIR/runtime.json; in the portable
// install layout (executable at R/versions/<version>/<folder>/) R/runtime/runtime.json;
// else <working directory>/runtime/runtime.json.
std::filesystem::path runtime_file();

// runtime_file with the executable and working directory given (either may
// be unknown), for callers and tests that know them.
std::filesystem::path runtime_file_from(const std::optional<std::filesystem::path>& executable,
                                        const std::optional<std::filesystem::path>& working_directory);

// {"coreHttpUrl": core.httpUrl + "/api/v1", "coreWsUrl": core.wsUrl + "/ws"}.
Expected<OrderedJson> get_runtime_config();

// {"runtimeFile": path, "descriptor": the whole document, keys sorted}.
Expected<OrderedJson> get_runtime_diagnostics();

}  // namespace tovena::kiosk

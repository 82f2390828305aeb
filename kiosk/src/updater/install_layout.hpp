#pragma once
// The install root that the updater and the model management work in, the
// update settings (data/config/update.json), the current-version record
// (current.json), the shell's JSON file writes and the release-address check.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/app.hpp"
#include "tovena/expected.hpp"
#include "tovena/files.hpp"
#include "tovena/json.hpp"

namespace tovena::updater {

// The GitHub REST API, fixed when the program is built: neither a setting
// nor the environment can send the updater to another server.
inline constexpr std::string_view kGitHubApiBase = "https://api.github.com";

// The shell's own version; it stands in for the installed version wherever
// current.json cannot be read.
std::string_view shell_version();

// update.json; members in the file's order.
struct UpdateConfig {
  std::string release_api_url;
  bool stable_only = true;
  std::string github_token;
  std::string public_key_base64;
};

// current.json
struct CurrentInstall {
  std::string current_version;
  std::optional<std::string> previous_version;
};

OrderedJson to_json(const UpdateConfig& config);
OrderedJson to_json(const CurrentInstall& record);
// The record from an object, or from an array of its members' values.
Expected<UpdateConfig> update_config_from_json(const OrderedJson& value);

// TOVENA_INSTALL_ROOT, PENDREL_INSTALL_ROOT (either when set and UTF-8),
// the portable layout around the executable the process was started from
// (kiosk::start_executable), else the application data
// directory joined with "Tovena". Evaluated afresh on every call.
Expected<std::filesystem::path> install_root(const framework::AppHandle& app);
// R/data/config/<file name>; nothing is created.
Expected<std::filesystem::path> config_path(const framework::AppHandle& app, std::string_view file_name);

// The stored settings, or the defaults when update.json is missing or not a
// valid record; fails only without an install root.
Expected<UpdateConfig> read_update_config(const framework::AppHandle& app);
// "currentVersion" of R/current.json.
Expected<std::string> current_version(const framework::AppHandle& app);
Expected<CurrentInstall> read_current_install(const std::filesystem::path& path);

// The address must be <api base>/repos/<owner>/<repo>/releases/latest,
// taken exactly as given.
Status validate_release_api_url(std::string_view url, std::string_view api_base = kGitHubApiBase);

// The shell's atomic JSON write: pretty text (no line feed at the end) into
// the sibling with extension "tmp", renamed over the target.
Status write_json(const std::filesystem::path& target, const OrderedJson& record,
                  const AtomicWriteOptions& options = {});
// update.json holds a token: its temporary file is created afresh, owner only.
inline constexpr AtomicWriteOptions kOwnerOnly{.mode = 0600, .fresh_file = true};
// current.json decides which version runs: on disk before it replaces the old one.
inline constexpr AtomicWriteOptions kFlushed{.sync_before_rename = true};

}  // namespace tovena::updater

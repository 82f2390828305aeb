#pragma once
// The staged install: latest release → signed manifest, archive and its
// checksum in staging/<V>/ → checks → unpacked into staging/<V>/unpacked/ →
// versions/<V>/ → current.json. Its progress goes into one process-wide
// install status, which the page reads while a worker thread installs.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "release_client.hpp"

namespace tovena::updater {

struct InstallUpdateResult {
  std::string version;
  std::filesystem::path staged_path;  // R/versions/<version>
};

struct UpdateInstallStatus {
  std::string status = "idle";  // "idle", "running", "succeeded", "failed"
  std::string phase = "Bereit";
  std::optional<std::string> target_version;
  std::optional<std::string> error;
  std::optional<InstallUpdateResult> result;
};

OrderedJson to_json(const InstallUpdateResult& result);
OrderedJson to_json(const UpdateInstallStatus& status);

// Under the status lock: the phase, and the version when one is given.
void set_install_phase(std::string_view phase, std::optional<std::string> version = std::nullopt);

// The whole install on the calling thread; writes its phases as it goes.
Expected<InstallUpdateResult> install_update_with_status(const framework::AppHandle& app,
                                                         const ReleaseChannel& channel);

// Puts the directory `from` in the place of `to`. An existing `to` is
// swapped out in one step and deleted only afterwards, so that a complete
// copy lies at `to` at every moment, whenever the process is killed.
Status replace_directory(const std::filesystem::path& from, const std::filesystem::path& to);

// Where `replace_directory` keeps the old copy of `to` on a file system that
// cannot swap two directories in one step: a hidden sibling of `to`.
std::filesystem::path replaced_aside_path(const std::filesystem::path& to);

Expected<OrderedJson> start_update_install(const framework::AppHandle& app, const ReleaseChannel& channel);
Expected<OrderedJson> install_update_now(const framework::AppHandle& app, const ReleaseChannel& channel);

}  // namespace tovena::updater

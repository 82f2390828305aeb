#pragma once
#include <filesystem>

#include "bootstrap_ui.hpp"
#include "supervisor_error.hpp"

namespace tovena::supervisor {

// Brings the installation's SQLite database up to date with the core's
// migration folder, backing it up first; reports progress between 39 and 88.
Outcome run_database_migrations(const std::filesystem::path& data_dir, BootstrapUi& progress);

}  // namespace tovena::supervisor

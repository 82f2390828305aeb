#pragma once
#include "bootstrap_ui.hpp"
#include "runtime_paths.hpp"
#include "supervisor_error.hpp"

namespace tovena::supervisor {

// Downloads and unpacks the models listed in vision-models.json that are not
// present yet; reports progress from 26 on.
Outcome install_configured_vision_models(const RuntimePaths& paths, BootstrapUi& progress);

}  // namespace tovena::supervisor

#include "vision_models.hpp"

namespace tovena::supervisor {

Outcome install_configured_vision_models(const RuntimePaths&, BootstrapUi&) { return {}; }

}  // namespace tovena::supervisor

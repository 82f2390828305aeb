#pragma once
// Restart and shutdown requests that other programs place as files in the
// runtime directory.
#include <filesystem>

#include "stack.hpp"

namespace tovena::supervisor {

bool restart_request_pending(const std::filesystem::path& path);

// Stops the stack, reloads the environment file over the environment, rebuilds
// configuration and slots, and starts the stack again.
Result<CoreReady> restart_runtime_stack(Stack& stack, SupervisorContext& context);
Outcome shutdown_runtime_stack(Stack& stack, SupervisorContext& context);

// Renames a failed request to its ".failed.json" twin; errors are ignored.
void move_to_failed_twin(const std::filesystem::path& request);

// Status only for all four entries, then one write.
Outcome publish_all(SupervisorContext& context, ComponentState state);

// ui, vision, agent, then core (those that exist).
std::vector<ComponentSlot*> stop_order(Stack& stack);

}  // namespace tovena::supervisor

#pragma once
// Core readiness (ready file and health check), the dependents started after
// it, and the restart policy with its back-off and failure window.
#include <atomic>
#include <chrono>
#include <string>

#include "stack.hpp"

namespace tovena::supervisor {

Result<CoreReady> parse_core_ready(const std::string& text);

Result<CoreReady> start_core(ComponentSlot& core, SupervisorContext& context, std::chrono::seconds timeout);
Outcome start_dependents(Stack& stack, const CoreReady& ready, SupervisorContext& context);
Outcome stop_dependents(Stack& stack, SupervisorContext& context);
Outcome recover_optional(std::optional<ComponentSlot>& slot, const CoreReady& ready, const SupervisorConfig& config,
                         SupervisorContext& context);
// Main-loop pass 2: when the core has exited, stop the dependents and restart
// it under the policy. A new CoreReady replaces `ready`.
Outcome restart_core_after_exit(Stack& stack, CoreReady& ready, SupervisorContext& context);

std::chrono::seconds backoff_delay(uint32_t restart_count, std::chrono::seconds cap);
void sleep_backoff(uint32_t restart_count, std::chrono::seconds cap, const std::atomic<bool>& shutdown);

std::string display_name(const std::string& component);

}  // namespace tovena::supervisor

/*
 * Carries out restart and shutdown requests that arrive as JSON files. Both paths read and check
 * the request before touching a component, publish Stopping in the runtime file and then stop the
 * components with core last. A restart goes on to reload the environment, rebuild the stack and
 * start core before its dependents; a shutdown publishes Stopped for one component after another.
 */
#include "requests.hpp"

#include <cstdio>

#include "core_readiness.hpp"
#include "tovena/files.hpp"
#include "tovena/json.hpp"

namespace tovena::supervisor {

bool restart_request_pending(const std::filesystem::path& path) { return path_exists(path); }

// The rename replaces a failed twin left from before. Its errors are dropped, in which case the
// request stays in place and still counts as pending.
void move_to_failed_twin(const std::filesystem::path& request) {
  std::error_code ignored;
  std::filesystem::rename(request, with_extension(request, "failed.json"), ignored);
}

Outcome publish_all(SupervisorContext& context, ComponentState state) {
  // The descriptor in memory changes first, so it holds the new state even when the write fails.
  context.descriptor.set_all_statuses(state);
  return context.descriptor.write_atomic(context.paths.runtime_file);
}

// Core goes last because the others are started from its CoreReady. The pointers refer into stack,
// so use them up before stack is reassigned.
std::vector<ComponentSlot*> stop_order(Stack& stack) {
  std::vector<ComponentSlot*> order;
  for (auto* slot : {&stack.ui, &stack.vision, &stack.agent})
    if (*slot) order.push_back(&**slot);
  order.push_back(&stack.core);
  return order;
}

namespace {

Result<RecordReader> read_request(const std::filesystem::path& path, const char* record,
                                  std::vector<std::string> members) {
  auto text = read_state_file(path);
  if (!text) return fail(SupervisorError::io(text.error()));
  auto reader = RecordReader::parse(*text, record, std::move(members));
  if (!reader) return fail(SupervisorError::json(reader.error()));
  return std::move(*reader);
}

Result<std::string> required(const RecordReader& reader, const char* member) {
  auto value = reader.string(member);
  if (!value) return fail(SupervisorError::json(value.error()));
  return std::move(*value);
}

}  // namespace

Result<CoreReady> restart_runtime_stack(Stack& stack, SupervisorContext& context) {
  auto request = read_request(context.paths.restart_request_file, "RestartRequest",
                              {"requestedAt", "reason", "targetVersion"});
  if (!request) return fail(request.error());
  auto requested_at = required(*request, "requestedAt");
  if (!requested_at) return fail(requested_at.error());
  auto reason = required(*request, "reason");
  if (!reason) return fail(reason.error());
  auto target = request->optional_string("targetVersion");
  if (!target) return fail(SupervisorError::json(target.error()));
  // Used for the log line alone: 1.2.0 appears as Some("1.2.0"), an absent version as None.
  const std::string target_text = *target ? "Some(" + OrderedJson(**target).dump() + ")" : "None";
  std::fprintf(stderr, "runtime restart requested: reason=%s, target=%s, requested_at=%s\n", reason->c_str(),
               target_text.c_str(), requested_at->c_str());

  // Published before the first stop, so a failed write returns with the components untouched.
  if (auto written = publish_all(context, ComponentState::Stopping); !written) return fail(written.error());
  for (ComponentSlot* slot : stop_order(stack)) stop_slot(*slot);
  // Has to come before SupervisorConfig::from_env, so that the new stack is built from the
  // reloaded values. From here on, a failure returns after the old components have been stopped.
  if (auto loaded = load_portable_supervisor_env_inner(true); !loaded) return fail(loaded.error());
  stack = Stack::build(SupervisorConfig::from_env());
  context.progress.update("Update-Neustart: Core wird gestartet", 45);
  // The timeout comes from the newly built config, not from the one the old stack ran with.
  auto ready = start_core(stack.core, context, stack.config.core_startup_timeout);
  if (!ready) return fail(ready.error());
  if (auto started = start_dependents(stack, *ready, context); !started) return fail(started.error());
  return std::move(*ready);
}

Outcome shutdown_runtime_stack(Stack& stack, SupervisorContext& context) {
  auto request = read_request(context.paths.shutdown_request_file, "ShutdownRequest",
                              {"requestId", "requestedAt", "actorUserId", "familyId", "reason"});
  if (!request) return fail(request.error());
  // values follows the order of members, so index 1 is requestedAt and 4 is reason. familyId,
  // index 3, is required but not logged.
  std::string values[5];
  const char* members[5] = {"requestId", "requestedAt", "actorUserId", "familyId", "reason"};
  for (int i = 0; i < 5; ++i) {
    auto value = required(*request, members[i]);
    if (!value) return fail(value.error());
    values[i] = std::move(*value);
  }
  std::fprintf(stderr, "runtime shutdown requested: request_id=%s, reason=%s, requested_at=%s, actor=%s\n",
               values[0].c_str(), values[4].c_str(), values[1].c_str(), values[2].c_str());
  if (auto written = publish_all(context, ComponentState::Stopping); !written) return written;
  // Same order as stop_order, but by name, so a component without a slot still gets its entry set
  // to Stopped. Writing after each stop lets the runtime file show the progress.
  for (const char* name : {"ui", "vision", "agent", "core"}) {
    if (ComponentSlot* slot = stack.slot(name)) stop_slot(*slot);
    context.descriptor.entry(name)->status = ComponentState::Stopped;
    // A failed write returns at once, before the later components are stopped.
    if (auto written = context.descriptor.write_atomic(context.paths.runtime_file); !written) return written;
  }
  return {};
}

}  // namespace tovena::supervisor

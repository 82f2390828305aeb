/*
 * Turns the in-memory state of the stack into the JSON document that other programs read, and
 * writes it to disk. Callers change an entry by component name, or set the state of all four at
 * once, and then call write_atomic, which stamps the time, serialises the whole record and
 * replaces the file. Nothing reaches the disk before that last call, so a change without a write
 * stays invisible outside the process.
 */
#include "runtime_descriptor.hpp"

#include <unistd.h>

#include "tovena/files.hpp"

namespace tovena::supervisor {

const char* to_string(ComponentState state) {
  // There is no default branch, so a compiler that warns about unhandled enumerators can point at
  // a newly added state. The return after the switch only serves a value outside the enumeration.
  switch (state) {
    case ComponentState::Stopped: return "STOPPED";
    case ComponentState::Starting: return "STARTING";
    case ComponentState::Ready: return "READY";
    case ComponentState::Degraded: return "DEGRADED";
    case ComponentState::Unhealthy: return "UNHEALTHY";
    case ComponentState::Restarting: return "RESTARTING";
    case ComponentState::Failed: return "FAILED";
    case ComponentState::Stopping: return "STOPPING";
  }
  return "STOPPED";
}

namespace {

// An absent value becomes JSON null and not a missing key, so an entry has the same ten keys
// whether its component runs or not.
template <class T>
OrderedJson or_null(const std::optional<T>& value) {
  return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

OrderedJson time_or_null(const std::optional<SystemTime>& time) {
  return time ? OrderedJson(format_rfc3339(*time, UtcSuffix::Z)) : OrderedJson(nullptr);
}

}  // namespace

OrderedJson ComponentRuntime::to_json() const {
  OrderedJson object = OrderedJson::object();
  object["pid"] = or_null(pid);
  object["status"] = to_string(status);
  object["startedAt"] = time_or_null(started_at);
  object["version"] = or_null(version);
  object["port"] = or_null(port);
  object["httpUrl"] = or_null(http_url);
  object["wsUrl"] = or_null(ws_url);
  object["lastExitCode"] = or_null(last_exit_code);
  object["restartCount"] = restart_count;
  object["lastHealthyAt"] = time_or_null(last_healthy_at);
  return object;
}

RuntimeDescriptor RuntimeDescriptor::create(std::string installation_id, std::string runtime_instance_id) {
  RuntimeDescriptor descriptor;
  descriptor.installation_id = std::move(installation_id);
  descriptor.runtime_instance_id = std::move(runtime_instance_id);
  descriptor.supervisor_pid = static_cast<uint32_t>(::getpid());
  // Gives the record a valid time from the start; write_atomic replaces it on each write.
  descriptor.written_at = std::chrono::system_clock::now();
  return descriptor;
}

OrderedJson RuntimeDescriptor::to_json() const {
  OrderedJson object = OrderedJson::object();
  object["schemaVersion"] = schema_version;
  object["installationId"] = installation_id;
  object["runtimeInstanceId"] = runtime_instance_id;
  object["supervisorPid"] = supervisor_pid;
  object["supervisorVersion"] = supervisor_version;
  object["writtenAt"] = format_rfc3339(written_at, UtcSuffix::Z);
  object["core"] = core.to_json();
  object["agent"] = agent.to_json();
  object["vision"] = vision.to_json();
  object["ui"] = ui.to_json();
  return object;
}

Outcome RuntimeDescriptor::write_atomic(const std::filesystem::path& runtime_file) {
  written_at = std::chrono::system_clock::now();
  // The sync comes before the rename so that a power loss does not leave the final name pointing
  // at data that never reached the disk.
  auto written = write_file_atomic(runtime_file, to_pretty_json(to_json()) + "\n", {.sync_before_rename = true});
  if (!written) return fail(SupervisorError::io(written.error()));
  return {};
}

// Names match exactly, so "Core" gives null. The pointer leads into this descriptor and must not
// outlive it.
ComponentRuntime* RuntimeDescriptor::entry(const std::string& name) {
  if (name == "core") return &core;
  if (name == "agent") return &agent;
  if (name == "vision") return &vision;
  if (name == "ui") return &ui;
  return nullptr;
}

// Replaces the whole entry, including pid and restart count, so the caller must pass a complete
// one. An unknown name is ignored without an error.
void RuntimeDescriptor::set_component_runtime(const std::string& name, ComponentRuntime value) {
  if (auto* slot = entry(name)) *slot = std::move(value);
}

void RuntimeDescriptor::set_all_statuses(ComponentState state) {
  for (auto* component : {&core, &agent, &vision, &ui}) component->status = state;
}

}  // namespace tovena::supervisor

/*
 * Declares the record that describes the supervisor process and its four components, with one
 * ComponentRuntime for each. The record is plain data owned by the supervisor: code edits the
 * entries in memory and then writes the complete record, as there is no partial write.
 */
#pragma once
// The supervisor's public account of its stack, published as runtime.json.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "supervisor_error.hpp"
#include "tovena/json.hpp"
#include "tovena/time_text.hpp"

namespace tovena::supervisor {

inline constexpr const char* kSupervisorVersion = "0.6.7";

// A new state also needs its text in to_string, otherwise it is published as "STOPPED".
enum class ComponentState { Stopped, Starting, Ready, Degraded, Unhealthy, Restarting, Failed, Stopping };
const char* to_string(ComponentState state);

struct ComponentRuntime {
  // The optional members are empty until a value is known and are then published as null.
  std::optional<uint32_t> pid;
  ComponentState status = ComponentState::Stopped;
  std::optional<SystemTime> started_at;
  std::optional<std::string> version;
  std::optional<uint16_t> port;
  std::optional<std::string> http_url;
  std::optional<std::string> ws_url;
  std::optional<int32_t> last_exit_code;
  uint32_t restart_count = 0;
  std::optional<SystemTime> last_healthy_at;

  OrderedJson to_json() const;
};

struct RuntimeDescriptor {
  uint8_t schema_version = 1;
  std::string installation_id;
  std::string runtime_instance_id;
  uint32_t supervisor_pid = 0;
  std::string supervisor_version = kSupervisorVersion;
  SystemTime written_at;
  // All four exist even when a component is not configured; such an entry keeps the default state
  // Stopped.
  ComponentRuntime core, agent, vision, ui;

  static RuntimeDescriptor create(std::string installation_id, std::string runtime_instance_id);
  Outcome write_atomic(const std::filesystem::path& runtime_file);
  OrderedJson to_json() const;

  void set_component_runtime(const std::string& name, ComponentRuntime entry);
  // Every entry, configured or not, takes the state; nothing else changes.
  void set_all_statuses(ComponentState state);
  // Null for a name other than core, agent, vision or ui.
  ComponentRuntime* entry(const std::string& name);
};

}  // namespace tovena::supervisor

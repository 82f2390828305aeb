/*
 * Carries the state that starting, recovering and publishing a component share. A start fills in
 * the child and the start time, an exit updates the exit code, the failures and the restart count,
 * and runtime() turns the whole into one published entry. The slot owns its child, so it can be
 * moved but not copied.
 */
#pragma once
// One supervised component: its configuration, its child while one runs, the
// values runtime.json shows for it and the failure times the restart policy counts.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "child_process.hpp"
#include "config.hpp"
#include "runtime_descriptor.hpp"
#include "runtime_paths.hpp"
#include "supervisor_error.hpp"

namespace tovena::supervisor {

// What the core reports in its ready file. start_core returns it, and child_environment derives
// the other components' URLs from it.
struct CoreReady {
  uint32_t pid = 0;
  std::string http_url;
  std::string ws_url;
  uint16_t port = 0;
  std::optional<std::string> version;
};

struct Identity {
  std::string runtime_instance_id;
  std::string installation_id;
};

using MonotonicTime = std::chrono::steady_clock::time_point;

struct ComponentSlot {
  ComponentConfig config;
  // Oldest first. Entries are pruned only when a new failure is recorded, so in between it may
  // hold instants that have already left the window.
  std::deque<MonotonicTime> failures;
  std::optional<std::string> version;
  std::optional<std::string> http_url;
  std::optional<std::string> ws_url;
  std::optional<uint16_t> port;
  std::optional<int32_t> last_exit_code;
  ChildProcess child;
  std::optional<SystemTime> started_at;
  // Unlike the failures above, this does not shrink as time passes; it selects the back-off step.
  uint32_t restart_count = 0;
  std::optional<SystemTime> last_healthy_at;

  explicit ComponentSlot(ComponentConfig component) : config(std::move(component)) {}

  const std::string& name() const { return config.name; }
  Outcome spawn(const RuntimePaths& paths, const Identity& identity, const std::optional<CoreReady>& core);
  Expected<std::optional<int>, SupervisorError> take_exit_status();
  void record_exit(int wait_status, std::chrono::seconds window, MonotonicTime now = std::chrono::steady_clock::now());
  void record_failure(std::chrono::seconds window, MonotonicTime now = std::chrono::steady_clock::now());
  ComponentRuntime runtime(ComponentState state) const;
};

void stop_slot(ComponentSlot& slot);

// The variables set on top of the inherited environment, in spawn order.
std::vector<std::pair<std::string, std::string>> child_environment(const std::string& component, const RuntimePaths& paths,
                                                                   const Identity& identity,
                                                                   const std::optional<CoreReady>& core);

}  // namespace tovena::supervisor

/*
 * Starts, watches and stops the child process of one component. Spawning builds the environment,
 * launches the command, hands both output pipes to log writers and only then stores the child in
 * the slot. When the child has ended, the caller takes its wait status from take_exit_status and
 * passes it to record_exit, which feeds the failure window and the restart counter. The runtime
 * entry is a copy of the slot's values, under a state that the caller chooses.
 */
#include "component_slot.hpp"

#include <sys/wait.h>

#include <limits>

#include "logging.hpp"
#include "tovena/files.hpp"

namespace tovena::supervisor {

std::vector<std::pair<std::string, std::string>> child_environment(const std::string& component, const RuntimePaths& paths,
                                                                   const Identity& identity,
                                                                   const std::optional<CoreReady>& core) {
  std::vector<std::pair<std::string, std::string>> env = {
      {"TOVENA_RUNTIME_INSTANCE_ID", identity.runtime_instance_id},
      {"TOVENA_INSTALLATION_ID", identity.installation_id},
      {"TOVENA_RUNTIME_DIR", paths.runtime_dir.native()},
      {"TOVENA_DATA_DIR", paths.data_dir.native()},
      {"TOVENA_LOG_DIR", paths.log_dir.native()},
      {"TOVENA_MODE", "production"},
  };
  // Only the core gets the port wishes and the path of the ready file it has to write. The URLs
  // further down go to components started once a core is ready; start_core passes none.
  if (component == "core") {
    env.emplace_back("TOVENA_PORT_MODE", env_var("TOVENA_CORE_PORT_MODE").value_or("preferred_with_fallback"));
    env.emplace_back("TOVENA_PORT", env_var("TOVENA_CORE_PREFERRED_PORT").value_or("43120"));
    env.emplace_back("TOVENA_CORE_READY_FILE", paths.core_ready_file.native());
  }
  if (core) {
    // Paths are appended as they are, so both base URLs must come without a trailing slash:
    // "/ws/vision" would otherwise follow as "//ws/vision".
    env.emplace_back("TOVENA_CORE_HTTP_URL", core->http_url);
    env.emplace_back("TOVENA_CORE_WS_URL", core->ws_url);
    env.emplace_back("TOVENA_CORE_URL", core->ws_url + "/api/v1/hardware");
    env.emplace_back("TOVENA_CORE_VISION_WS", core->ws_url + "/ws/vision");
    env.emplace_back("VITE_TOVENA_API_URL", core->http_url + "/api/v1");
    env.emplace_back("VITE_TOVENA_WS_URL", core->ws_url + "/ws");
  }
  return env;
}

Outcome ComponentSlot::spawn(const RuntimePaths& paths, const Identity& identity, const std::optional<CoreReady>& core) {
  if (config.command.empty()) return fail(SupervisorError::message(config.name + " command is empty"));
  SpawnSpec launch{config.command, child_environment(config.name, paths, identity, core)};
  auto started = ChildProcess::spawn(launch);
  if (!started) return fail(SupervisorError::message("failed to start " + config.name + ": " + started.error()));
  const pid_t pid = started->pid();
  spawn_log_writer({paths.log_dir, identity.runtime_instance_id, config.name, "stdout", pid}, started->take_stdout());
  spawn_log_writer({paths.log_dir, identity.runtime_instance_id, config.name, "stderr", pid}, started->take_stderr());
  child = std::move(*started);  // a previous child, if any, is released
  started_at = std::chrono::system_clock::now();
  last_exit_code.reset();
  // For the other components a successful start counts as healthy. The core's time is set by
  // start_core, after its health check has passed.
  if (config.name != "core") last_healthy_at = started_at;
  return {};
}

void stop_slot(ComponentSlot& slot) { slot.child.kill_and_wait(); }

Expected<std::optional<int>, SupervisorError> ComponentSlot::take_exit_status() {
  auto status = child.try_wait();
  if (!status) return fail(SupervisorError::io(status.error()));
  return *status;
}

void ComponentSlot::record_failure(std::chrono::seconds window, MonotonicTime now) {
  failures.push_back(now);
  // An instant in the future counts as age zero.
  std::erase_if(failures, [&](MonotonicTime instant) {
    auto age = now > instant ? now - instant : MonotonicTime::duration::zero();
    // With a window of 120 s, a failure exactly 120 s old still counts and one 121 s old is
    // dropped.
    return age > window;
  });
  // Saturates, since wrapping to 0 would bring back the shortest back-off.
  if (restart_count < std::numeric_limits<uint32_t>::max()) ++restart_count;
}

void ComponentSlot::record_exit(int wait_status, std::chrono::seconds window, MonotonicTime now) {
  // A child ended by a signal has no exit code, so an older code is cleared. Each exit counts as a
  // failure, one with code 0 included.
  if (WIFEXITED(wait_status))
    last_exit_code = WEXITSTATUS(wait_status);
  else
    last_exit_code.reset();
  record_failure(window, now);
}

ComponentRuntime ComponentSlot::runtime(ComponentState state) const {
  ComponentRuntime entry;
  if (child.running()) entry.pid = static_cast<uint32_t>(child.pid());
  entry.status = state;
  entry.started_at = started_at;
  entry.version = version;
  entry.port = port;
  entry.http_url = http_url;
  entry.ws_url = ws_url;
  entry.last_exit_code = last_exit_code;
  entry.restart_count = restart_count;
  entry.last_healthy_at = last_healthy_at;
  return entry;
}

}  // namespace tovena::supervisor

/*
 * Brings the core up, starts the components that depend on it and restarts what has exited.
 * start_core spawns the core, waits for its ready file and then for a successful health reply; the
 * CoreReady it returns supplies the URLs for the dependents. The two recovery functions poll for
 * an exit without blocking, record it, publish the new state and wait out a back-off before
 * starting again. Progress and state are reported through the shared SupervisorContext, whose
 * shutdown flag cuts the back-off short.
 */
#include "core_readiness.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "tovena/files.hpp"
#include "tovena/http_client.hpp"
#include "tovena/json.hpp"

namespace tovena::supervisor {

using namespace std::chrono_literals;

std::string display_name(const std::string& component) {
  if (component == "core") return "Core";
  if (component == "agent") return "Agent";
  if (component == "vision") return "Vision";
  if (component == "ui") return "Kioskfenster";
  return component;
}

namespace {

struct DependentPercents {
  uint32_t starting;
  uint32_t written;
};

// The percentages rise from agent through vision to ui, so the progress shown does not run
// backwards when they start in that order.
DependentPercents dependent_percents(const std::string& component) {
  if (component == "agent") return {68, 72};
  if (component == "vision") return {76, 80};
  if (component == "ui") return {88, 92};
  return {64, 68};
}

}  // namespace

Result<CoreReady> parse_core_ready(const std::string& text) {
  auto record = RecordReader::parse(text, "CoreReady", {"pid", "httpUrl", "wsUrl", "port", "version"});
  if (!record) return fail(SupervisorError::json(record.error()));
  // The limits are those of the target fields, so the casts at the end lose nothing: a port of
  // 70000 is an error and is not cut down to 4464.
  auto pid = record->unsigned_integer("pid", UINT32_MAX, "u32");
  if (!pid) return fail(SupervisorError::json(pid.error()));
  auto http_url = record->string("httpUrl");
  if (!http_url) return fail(SupervisorError::json(http_url.error()));
  auto ws_url = record->string("wsUrl");
  if (!ws_url) return fail(SupervisorError::json(ws_url.error()));
  auto port = record->unsigned_integer("port", UINT16_MAX, "u16");
  if (!port) return fail(SupervisorError::json(port.error()));
  auto version = record->optional_string("version");
  if (!version) return fail(SupervisorError::json(version.error()));
  return CoreReady{static_cast<uint32_t>(*pid), *http_url, *ws_url, static_cast<uint16_t>(*port), *version};
}

Result<CoreReady> start_core(ComponentSlot& core, SupervisorContext& context, std::chrono::seconds timeout) {
  ::unlink(context.paths.core_ready_file.c_str());
  // The ready file was removed just before this, as one left by an earlier core would be taken for
  // the new core's. It has to happen before the spawn, or the new file could be deleted instead.
  if (auto spawned = core.spawn(context.paths, context.identity, std::nullopt); !spawned) return fail(spawned.error());
  if (auto written = publish(context, core, ComponentState::Starting); !written) return fail(written.error());

  const auto started = std::chrono::steady_clock::now();
  auto timed_out = [&] { return std::chrono::steady_clock::now() - started >= timeout; };
  const auto timeout_error = [] { return SupervisorError::message("core did not become ready before timeout"); };
  CoreReady ready;
  for (bool first = true;; first = false) {
    // The first look comes without a delay; each further one waits 250 ms, after a missing file as
    // well as after an unsuccessful health status.
    if (!first) std::this_thread::sleep_for(250ms);
    if (timed_out()) return fail(timeout_error());
    if (!path_exists(context.paths.core_ready_file)) continue;
    // The file is bounded in size and its parse in time, but a slow disk or a
    // large file still takes a while: the time-out is looked at again.
    auto text = read_state_file(context.paths.core_ready_file);
    if (!text) return fail(SupervisorError::io(text.error()));
    auto parsed = parse_core_ready(*text);
    // A file that is present but does not parse ends the start instead of being read again, so the
    // core has to put it in place complete.
    if (!parsed) return fail(parsed.error());
    if (timed_out()) return fail(timeout_error());
    // The health request may not outlast the wait by more than a second.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(timeout - (std::chrono::steady_clock::now() - started));
    // With 300 ms left the request still gets 1 s; with plenty left it gets the client's default
    // time-out.
    const HttpClient client({.timeout = std::clamp<std::chrono::milliseconds>(left, 1s, HttpClientOptions{}.timeout)});
    auto reply = client.get(parsed->http_url + "/api/v1/health");
    // A request that fails outright ends the start. Only a reply with a non-success status leads
    // to another round.
    if (!reply) return fail(SupervisorError::http(reply.error()));
    if (is_success_status(reply->status)) {
      ready = std::move(*parsed);
      break;
    }
  }
  // A difference is only logged, because a wrapper such as a package manager may be the supervised
  // child while the server it launched reports its own pid.
  if (core.child.running() && static_cast<uint32_t>(core.child.pid()) != ready.pid)
    std::fprintf(stderr, "core ready pid %u differs from supervised pid %d\n", ready.pid, core.child.pid());
  core.version = ready.version;
  core.port = ready.port;
  core.http_url = ready.http_url;
  core.ws_url = ready.ws_url;
  core.last_healthy_at = std::chrono::system_clock::now();
  if (auto written = publish(context, core, ComponentState::Ready); !written) return fail(written.error());
  return ready;
}

Outcome start_dependents(Stack& stack, const CoreReady& ready, SupervisorContext& context) {
  for (ComponentSlot* slot : stack.dependents()) {
    const auto percents = dependent_percents(slot->name());
    const auto shown = display_name(slot->name());
    context.progress.update(shown + " wird gestartet", percents.starting);
    ComponentState state = ComponentState::Ready;
    // A failed start is counted and published as degraded, and the loop goes on, so one broken
    // component does not keep the others from starting. Only a failed publish ends it.
    if (auto spawned = slot->spawn(context.paths, context.identity, ready); !spawned) {
      slot->record_failure(stack.config.restart_window);
      std::fprintf(stderr, "%s start failed: %s\n", slot->name().c_str(), spawned.error().text.c_str());
      state = ComponentState::Degraded;
    }
    if (auto written = publish(context, *slot, state); !written) return written;
    context.progress.update(shown + " Status wird geschrieben", percents.written);
  }
  return {};
}

Outcome stop_dependents(Stack& stack, SupervisorContext& context) {
  for (ComponentSlot* slot : stack.dependents()) {
    // Published before the kill, so that readers see the stop coming; Stopped follows once the
    // kill and its wait have returned. No failure is recorded for a deliberate stop.
    if (auto written = publish(context, *slot, ComponentState::Stopping); !written) return written;
    stop_slot(*slot);
    if (auto written = publish(context, *slot, ComponentState::Stopped); !written) return written;
  }
  return {};
}

std::chrono::seconds backoff_delay(uint32_t restart_count, std::chrono::seconds cap) {
  static constexpr std::chrono::seconds table[] = {1s, 1s, 2s, 5s, 10s};
  cap = std::max(cap, std::chrono::seconds(1));
  // Counts 0 to 4 use the table and higher ones the cap. With a cap of 30 s, count 3 waits 5 s and
  // count 5 waits 30 s; with a cap of 3 s, count 3 waits 3 s. A cap below 1 s is raised to 1 s, so
  // restarts do not spin.
  auto step = restart_count <= 4 ? table[restart_count] : cap;
  return std::min(cap, step);
}

void sleep_backoff(uint32_t restart_count, std::chrono::seconds cap, const std::atomic<bool>& shutdown) {
  const auto delay = backoff_delay(restart_count, cap);
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < delay) {
    // Sleeping in slices of 100 ms lets a shutdown be noticed quickly. The return does not tell
    // why the wait ended, so callers check the flag again before they spawn.
    if (shutdown.load()) return;
    std::this_thread::sleep_for(100ms);
  }
}

Outcome recover_optional(std::optional<ComponentSlot>& optional_slot, const CoreReady& ready,
                         const SupervisorConfig& config, SupervisorContext& context) {
  if (!optional_slot) return {};
  ComponentSlot& slot = *optional_slot;
  auto exit = slot.take_exit_status();
  if (!exit) return fail(exit.error());
  if (!exit->has_value()) return {};
  // Recorded before publishing, so the entry already shows this exit and its restart count. With a
  // limit of 5, the fifth failure inside the window is the one that publishes Failed and starts
  // nothing more.
  slot.record_exit(**exit, config.restart_window);
  const bool failed = slot.failures.size() >= config.restart_max_failures;
  if (auto written = publish(context, slot, failed ? ComponentState::Failed : ComponentState::Restarting); !written)
    return written;
  if (failed) return {};
  sleep_backoff(slot.restart_count, config.restart_max_backoff, context.shutdown);
  if (context.shutdown.load()) return {};
  if (auto spawned = slot.spawn(context.paths, context.identity, ready); !spawned) return spawned;
  return publish(context, slot, ComponentState::Ready);
}

Outcome restart_core_after_exit(Stack& stack, CoreReady& ready, SupervisorContext& context) {
  ComponentSlot& core = stack.core;
  auto exit = core.take_exit_status();
  if (!exit) return fail(exit.error());
  if (!exit->has_value()) return {};
  const auto& config = stack.config;
  core.record_exit(**exit, config.restart_window);
  if (auto written = publish(context, core, ComponentState::Restarting); !written) return written;
  // The dependents carry the old core's URLs in their environment, and the new core may listen on
  // another port, so they are stopped here and started afresh with the new values.
  if (auto stopped = stop_dependents(stack, context); !stopped) return stopped;
  if (core.failures.size() >= config.restart_max_failures) return publish(context, core, ComponentState::Failed);
  sleep_backoff(core.restart_count, config.restart_max_backoff, context.shutdown);
  if (context.shutdown.load()) return {};
  auto started = start_core(core, context, config.core_startup_timeout);
  if (!started) {
    // This comes on top of the exit recorded above, so an exit followed by a failed restart takes
    // two places in the failure window. The function still returns success, and the caller's ready
    // value stays unchanged.
    core.record_failure(config.restart_window);
    if (auto written = publish(context, core, ComponentState::Unhealthy); !written) return written;
    std::fprintf(stderr, "core restart failed: %s\n", started.error().text.c_str());
    return {};
  }
  ready = std::move(*started);
  return start_dependents(stack, ready, context);
}

}  // namespace tovena::supervisor

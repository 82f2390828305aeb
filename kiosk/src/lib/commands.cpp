/*
 * Connects a command name sent by the page to the function that carries it out. handle_command
 * searches the table in order and runs the entry's small adapter, which passes on just what the
 * body takes, so bodies with different parameters share one function type. The body's JSON becomes
 * text only at the end, and its error text is passed on unchanged.
 */
#include "commands.hpp"

#include "runtime_descriptor.hpp"

namespace tovena::kiosk {

namespace {

using framework::AppHandle;
using framework::InvokeRequest;

// A command with a page argument: the member must be there before the body
// runs; reading it as its record is the body's first step.
template <class Body>
CommandReply with_argument(AppHandle& app, const InvokeRequest& request, std::string_view key, Body body) {
  auto value = framework::argument(request, key);
  // A missing member ends the call here with the lookup's error, so a body never has to deal with
  // an absent argument.
  if (!value) return unexpected(value.error());
  return body(app, **value);
}

// Entries are plain function pointers, so their lambdas cannot capture anything. Names must be
// unique, because the first match wins and a later duplicate would never run.
constexpr Command kCommands[] = {
    {"get_runtime_config", [](AppHandle&, const InvokeRequest&) { return get_runtime_config(); }},
    {"get_runtime_diagnostics", [](AppHandle&, const InvokeRequest&) { return get_runtime_diagnostics(); }},
    {"get_windows_prerequisite_status",
     [](AppHandle&, const InvokeRequest&) { return updater::get_windows_prerequisite_status(); }},
    {"check_update", [](AppHandle& app, const InvokeRequest&) { return updater::check_update(app); }},
    {"get_update_state", [](AppHandle& app, const InvokeRequest&) { return updater::get_update_state(app); }},
    {"get_update_config", [](AppHandle& app, const InvokeRequest&) { return updater::get_update_config(app); }},
    {"save_update_config",
     [](AppHandle& app, const InvokeRequest& request) {
       return with_argument(app, request, "config", updater::save_update_config);
     }},
    {"install_update_now", [](AppHandle& app, const InvokeRequest&) { return updater::install_update_now(app); }},
    {"start_update_install", [](AppHandle& app, const InvokeRequest&) { return updater::start_update_install(app); }},
    {"get_update_install_status",
     [](AppHandle&, const InvokeRequest&) { return updater::get_update_install_status(); }},
    {"rollback_update", [](AppHandle& app, const InvokeRequest&) { return updater::rollback_update(app); }},
    {"restart_runtime_for_update",
     [](AppHandle& app, const InvokeRequest&) { return updater::restart_runtime_for_update(app); }},
    {"get_model_status", [](AppHandle& app, const InvokeRequest&) { return updater::get_model_status(app); }},
    {"install_vision_model",
     [](AppHandle& app, const InvokeRequest& request) {
       return with_argument(app, request, "request", updater::install_vision_model);
     }},
};

}  // namespace

// The span refers to the static table and stays valid for the whole run.
std::span<const Command> command_table() { return kCommands; }

std::optional<framework::InvokeResult> handle_command(AppHandle& app, const InvokeRequest& request) {
  for (const Command& command : kCommands) {
    if (command.name != request.command) continue;
    auto reply = command.run(app, request);
    // A failed command is still an answer, distinct from the nullopt below, which tells the caller
    // that the name is not one of these commands.
    if (!reply) return framework::InvokeResult(unexpected(std::move(reply).error()));
    // A body with nothing to report, such as save_update_config, returns JSON null, which goes out
    // as the text "null".
    return framework::InvokeResult(to_compact_json(*reply));
  }
  return std::nullopt;
}

}  // namespace tovena::kiosk

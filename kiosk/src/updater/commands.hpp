#pragma once
// Bodies of the shell's update and vision-model commands. Each returns the
// reply record (an OrderedJson, members in declaration order) or a plain
// error text; the command table (lib/commands.cpp) serialises the one and
// rejects the page's call with the other. A body with a page argument gets
// the raw member and reads it first, as an object or as an array of the
// members' values (RecordReader::from_value with allow_sequence), rejecting
// a record it cannot read with framework::invalid_arguments.
#include "framework/app.hpp"
#include "tovena/expected.hpp"
#include "tovena/json.hpp"

namespace tovena::updater {

using CommandReply = Expected<OrderedJson>;

CommandReply check_update(framework::AppHandle& app);
CommandReply get_update_state(framework::AppHandle& app);
CommandReply get_update_config(framework::AppHandle& app);
// `config` is the call's "config" member, to be read as an UpdateConfig.
CommandReply save_update_config(framework::AppHandle& app, const OrderedJson& config);
CommandReply install_update_now(framework::AppHandle& app);
CommandReply start_update_install(framework::AppHandle& app);
CommandReply get_update_install_status();
CommandReply rollback_update(framework::AppHandle& app);
CommandReply restart_runtime_for_update(framework::AppHandle& app);
CommandReply get_model_status(framework::AppHandle& app);
// `request` is the call's "request" member, to be read as a ModelInstallRequest.
CommandReply install_vision_model(framework::AppHandle& app, const OrderedJson& request);
CommandReply get_windows_prerequisite_status();

}  // namespace tovena::updater

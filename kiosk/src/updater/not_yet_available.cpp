// Commands whose bodies have not been built yet. Each answers a plain error,
// so the page's call is rejected the same way a failing body rejects it.
// A body that is built moves out of this file into its own module.
#include "commands.hpp"

namespace tovena::updater {

namespace {

CommandReply not_available(std::string_view command) {
  return unexpected(std::string(command) + " is not available in this version of Tovena");
}

}  // namespace

CommandReply check_update(framework::AppHandle&) { return not_available("check_update"); }
CommandReply get_update_state(framework::AppHandle&) { return not_available("get_update_state"); }
CommandReply get_update_config(framework::AppHandle&) { return not_available("get_update_config"); }
CommandReply save_update_config(framework::AppHandle&, const OrderedJson&) { return not_available("save_update_config"); }
CommandReply install_update_now(framework::AppHandle&) { return not_available("install_update_now"); }
CommandReply start_update_install(framework::AppHandle&) { return not_available("start_update_install"); }
CommandReply get_update_install_status() { return not_available("get_update_install_status"); }
CommandReply rollback_update(framework::AppHandle&) { return not_available("rollback_update"); }
CommandReply restart_runtime_for_update(framework::AppHandle&) { return not_available("restart_runtime_for_update"); }
CommandReply get_model_status(framework::AppHandle&) { return not_available("get_model_status"); }
CommandReply install_vision_model(framework::AppHandle&, const OrderedJson&) {
  return not_available("install_vision_model");
}

}  // namespace tovena::updater

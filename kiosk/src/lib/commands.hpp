#pragma once
// The shell's IPC command handler: the fourteen commands the page may call
// besides the framework's plugin commands.
#include <optional>
#include <span>
#include <string_view>

#include "framework/app.hpp"
#include "framework/ipc.hpp"
#include "updater/commands.hpp"

namespace tovena::kiosk {

using updater::CommandReply;

struct Command {
  std::string_view name;
  CommandReply (*run)(framework::AppHandle& app, const framework::InvokeRequest& request);
};

std::span<const Command> command_table();

// The framework's invoke handler: the reply as compact JSON or the body's
// error text; nothing for a name that is not in the table.
std::optional<framework::InvokeResult> handle_command(framework::AppHandle& app,
                                                      const framework::InvokeRequest& request);

}  // namespace tovena::kiosk

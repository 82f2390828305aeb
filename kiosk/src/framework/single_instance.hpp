#pragma once
// Single-instance hand-over over the D-Bus session bus. The first instance
// owns "<identifier>.SingleInstance" and serves "org.SingleInstance.DBus"
// with "ExecuteCallback" (argument list, working directory); a later start
// calls it and ends with status 0 before any window opens. Without a
// session bus the program simply runs alone.
#include <functional>
#include <string>
#include <vector>

#include "app.hpp"

namespace tovena::framework {

inline constexpr std::string_view kSingleInstanceInterface = "org.SingleInstance.DBus";

// Runs on the thread that serves the session-bus connection, never on the
// GUI thread: it may only use window handles, whose operations are posted.
using SingleInstanceCallback =
    std::function<void(AppHandle& app, std::vector<std::string> arguments, std::string working_directory)>;

Plugin single_instance_plugin(SingleInstanceCallback callback);

std::string single_instance_bus_name(std::string_view identifier);
std::string single_instance_object_path(std::string_view identifier);

// This process's own argument list, as the kernel recorded it.
std::vector<std::string> process_arguments();

}  // namespace tovena::framework

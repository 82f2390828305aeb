#pragma once
#include <atomic>
#include <memory>

#include "supervisor_error.hpp"

namespace tovena::supervisor {

using ShutdownFlag = std::shared_ptr<std::atomic<bool>>;

// Installs the handler for SIGINT, SIGTERM and SIGHUP: a thread of its own
// waits for them and sets the returned flag each time one arrives, so a
// service manager's or a user's kill stops the children as Ctrl-C does. A
// SIGHUP that the supervisor was started ignoring (nohup) stays ignored.
Result<ShutdownFlag> install_shutdown_handler();

}  // namespace tovena::supervisor

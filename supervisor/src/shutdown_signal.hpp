#pragma once
#include <atomic>
#include <memory>

#include "supervisor_error.hpp"

namespace tovena::supervisor {

using ShutdownFlag = std::shared_ptr<std::atomic<bool>>;

// Installs the SIGINT handler: a thread of its own waits for the signal and
// sets the returned flag each time it arrives.
Result<ShutdownFlag> install_sigint_handler();

}  // namespace tovena::supervisor

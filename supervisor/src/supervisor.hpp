#pragma once

namespace tovena::supervisor {

// The whole life of one supervisor process; never returns.
[[noreturn]] void run_supervisor();

}  // namespace tovena::supervisor

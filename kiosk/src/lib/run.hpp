#pragma once
// Start-up of tovena-kiosk and the kiosk window mode.
#include <functional>
#include <string>
#include <vector>

#include "framework/app.hpp"
#include "framework/context.hpp"

namespace tovena::kiosk {

// Decorations off, resizing off, full-screen on, maximised, in this order;
// a failed operation does not stop the ones after it.
void apply_kiosk_window_mode(const framework::WindowHandle& window);

// Runs once the event loop is ready and the window exists.
Status setup(framework::AppHandle& app);

// A second start handed over: its arguments and working directory are
// ignored; the window comes back into kiosk mode and to the front.
void on_second_instance(framework::AppHandle& app, std::vector<std::string> arguments, std::string working_directory);

using ContextBuilder = std::function<Expected<framework::Context>()>;
// Lets a variant of the program (the benchmark's) add to the application
// before it is built.
using BuilderExtension = std::function<void(framework::Builder&)>;

// Builds the context on a thread of its own with an 8 MiB stack, builds the
// application and runs the event loop. Returns the process's exit status:
// 101 when the context or the application cannot be built, else the event
// loop's exit code (a second start ends the process with 0 while building).
int run_with(const ContextBuilder& build_context, const BuilderExtension& extend = {});

// The context around the embedded web UI.
Expected<framework::Context> embedded_context();

// run_with over the embedded web UI; ends the process with its status.
[[noreturn]] void run();

}  // namespace tovena::kiosk

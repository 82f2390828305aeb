/*
 * Brings the kiosk up and keeps its window in kiosk mode. run_with records the executable's path,
 * sets up the builder, creates the context on a separate thread, then builds the application and
 * runs its event loop. The same window mode is applied at setup and again whenever a second start
 * is handed over. Failures before the loop are printed to stderr and end in one shared exit
 * status.
 */
#include "run.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "commands.hpp"
#include "context/context.hpp"
#include "context/embedded_assets.hpp"
#include "framework/opener.hpp"
#include "framework/single_instance.hpp"
#include "runtime_descriptor.hpp"

namespace tovena::kiosk {

namespace {

// 8,388,608 bytes, set explicitly so that building the context does not depend on the stack size
// of the calling thread.
constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;
constexpr int kStartFailed = 101;

// Lives on the creating function's stack and only borrows the builder. That holds because the
// creator joins the thread before it returns.
struct ContextTask {
  const ContextBuilder* build = nullptr;
  std::optional<Expected<framework::Context>> result;
};

void* build_context_on_thread(void* data) {
  // Named from inside: named by the creator, the thread could already be
  // running (and showing up in a crash report) without its name.
  pthread_setname_np(pthread_self(), "tovena-context");
  auto* task = static_cast<ContextTask*>(data);
  // An exception that left the thread's start function would terminate the process. Turning it
  // into an error also means `result` is filled on the failure paths, which the creator relies on
  // when it dereferences it.
  try {
    task->result.emplace((*task->build)());
  } catch (const std::exception& error) {
    task->result.emplace(unexpected(std::string(error.what())));
  } catch (...) {
    task->result.emplace(unexpected(std::string("unknown failure")));
  }
  return nullptr;
}

// The context is built before anything else and only handed over once its
// thread has ended, so it is never shared while it is being built.
Expected<Expected<framework::Context>> build_context_with_large_stack(const ContextBuilder& build_context) {
  // The two layers of the return type keep two failures apart: the outer one says the thread could
  // not be created, the inner one is the builder's own result.
  ContextTask task{&build_context, std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // pthread calls return the error number instead of setting errno, so it is kept for strerror. A
  // refused stack size skips the thread's creation, but the attributes are still destroyed.
  int failed = pthread_attr_setstacksize(&attributes, kContextStackBytes);
  pthread_t thread{};
  if (failed == 0) failed = pthread_create(&thread, &attributes, build_context_on_thread, &task);
  pthread_attr_destroy(&attributes);
  if (failed != 0) return unexpected(std::string(std::strerror(failed)));
  pthread_join(thread, nullptr);
  return std::move(*task.result);
}

}  // namespace

void apply_kiosk_window_mode(const framework::WindowHandle& window) {
  (void)window.set_decorations(false);
  (void)window.set_resizable(false);
  (void)window.set_fullscreen(true);
  (void)window.maximize();
}

Status setup(framework::AppHandle& app) {
  // A missing main window is not an error: setup still succeeds, and the mode is simply not
  // applied.
  if (auto window = app.window(context::kMainWindow)) apply_kiosk_window_mode(*window);
  return {};
}

// Called on the single-instance service's thread, so it must keep to window handles. Kiosk mode is
// restored first, before the window is shown and focused.
void on_second_instance(framework::AppHandle& app, std::vector<std::string>, std::string) {
  auto window = app.window(context::kMainWindow);
  if (!window) return;
  apply_kiosk_window_mode(*window);
  (void)window->show();
  (void)window->set_focus();
}

int run_with(const ContextBuilder& build_context, const BuilderExtension& extend) {
  // Before any command can install over the running version.
  (void)start_executable();
  framework::Builder builder;
  builder.plugin(framework::opener_plugin());
  builder.plugin(framework::single_instance_plugin(on_second_instance));
  builder.setup(setup);
  builder.invoke_handler(handle_command);
  // Runs after the standard plugins and handlers are in place and before the context is built; an
  // empty function is skipped.
  if (extend) extend(builder);

  auto built = build_context_with_large_stack(build_context);
  if (!built) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s\n", built.error().c_str());
    return kStartFailed;
  }
  if (!*built) {
    std::fprintf(stderr, "the generated application context failed while it was being created: %s\n",
                 built->error().c_str());
    return kStartFailed;
  }

  auto app = builder.build(std::move(**built));
  if (!app) {
    std::fprintf(stderr, "error while running Tovena: %s\n", app.error().c_str());
    return kStartFailed;
  }
  return app->run();
}

Expected<framework::Context> embedded_context() {
  return context::run::inner(context::embedded_assets(), context::embedded_script_hashes());
}

void run() {
  // The result is kept so that output can be flushed before the process ends with that status.
  int status = run_with(embedded_context);
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace tovena::kiosk

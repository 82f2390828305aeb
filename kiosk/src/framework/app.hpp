#pragma once
// The application object of the web-view framework: built from a Context,
// it owns the event loop, the windows and their web views, the app scheme
// and the IPC bridge.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context.hpp"
#include "ipc.hpp"
#include "tovena/expected.hpp"

namespace tovena::framework {

struct AppState;

// A window found by its label. Every operation is posted to the event loop
// and carried out there in the order of posting, so it may be used from any
// thread; the result only says whether the window existed when posting.
class WindowHandle {
 public:
  WindowHandle(std::weak_ptr<AppState> app, std::string label) : app_(std::move(app)), label_(std::move(label)) {}
  const std::string& label() const { return label_; }

  Status set_decorations(bool decorated) const;
  Status set_resizable(bool resizable) const;
  Status set_fullscreen(bool fullscreen) const;
  Status maximize() const;
  Status show() const;
  Status set_focus() const;

 private:
  Status post(std::string_view operation, std::function<void(struct NativeWindow&)> apply) const;
  std::weak_ptr<AppState> app_;
  std::string label_;
};

// What plugins, hooks and commands get to reach the running application.
// Copyable and safe to keep on any thread; it does not keep the app alive.
class AppHandle {
 public:
  AppHandle() = default;
  explicit AppHandle(std::weak_ptr<AppState> app) : app_(std::move(app)) {}

  std::optional<WindowHandle> window(std::string_view label) const;
  // The user's data directory joined with the application identifier.
  Expected<std::filesystem::path> app_data_dir() const;
  std::string identifier() const;
  // URL patterns that `plugin` may act on for the window.
  std::vector<std::string> url_scope(std::string_view window, std::string_view plugin) const;
  // Ends the event loop with `code` (from the GUI thread).
  void exit(int code) const;

 private:
  std::weak_ptr<AppState> app_;
};

struct Plugin {
  std::string name;
  std::string page_script;  // injected into the application's own pages
  std::function<Status(AppHandle&)> init;
  std::vector<PluginCommand> commands;
};

using SetupHook = std::function<Status(AppHandle&)>;
// Called on the GUI thread each time a window's page has finished loading.
using PageLoadHook = std::function<void(AppHandle&, const std::string& window, const std::string& uri)>;

class App {
 public:
  App(App&&) noexcept;
  App& operator=(App&&) noexcept;
  ~App();

  // Runs the event loop: creates the configured windows once it is ready,
  // then calls the setup hook. Returns the loop's exit code.
  int run();
  AppHandle handle() const;

 private:
  friend class Builder;
  explicit App(std::shared_ptr<AppState> state);
  std::shared_ptr<AppState> state_;
};

class Builder {
 public:
  Builder& plugin(Plugin plugin);
  Builder& setup(SetupHook hook);
  Builder& invoke_handler(InvokeHandler handler);
  Builder& on_page_load(PageLoadHook hook);
  // Initialises the toolkit and the registered plugins in registration order.
  Expected<App> build(Context context);

 private:
  std::vector<Plugin> plugins_;
  SetupHook setup_;
  InvokeHandler handler_;
  PageLoadHook page_load_;
};

// The user's data directory ($XDG_DATA_HOME, else ~/.local/share) joined with
// `identifier`; an error when no home directory can be found.
Expected<std::filesystem::path> app_data_dir_for(std::string_view identifier);

}  // namespace tovena::framework

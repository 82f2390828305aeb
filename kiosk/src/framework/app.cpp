/*
 * Runs the desktop shell on GTK and WebKitGTK: it builds the shared application state, opens the
 * configured windows, serves the embedded pages and answers the pages' messages. The builder moves
 * its settings into one shared state, and running the app starts the event loop, whose first task
 * creates the windows and then calls the setup hook. Page messages are checked and dispatched on
 * the GUI thread, and the reply goes back through WebKit. Handles hold only weak references and
 * labels, so they can outlive the app or a window; window changes requested through them are
 * carried out on the main context.
 */
#include "app.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <pwd.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "gobject_ptr.hpp"
#include "user_time.hpp"
#include "window_size.hpp"

namespace tovena::framework {

// Signal handlers receive the raw address of this object, so it must not move or be freed while
// they are connected. The window map owns it until the destroy handler takes it out.
struct NativeWindow {
  AppState* app = nullptr;
  std::string label;
  GtkWindow* window = nullptr;
  GdkScreen* screen = nullptr;  // whose monitor changes the window follows
  WindowSizing sizing;
  WebKitWebView* view = nullptr;
  GObjectPtr<WebKitUserContentManager> content;
  GObjectPtr<GdkPixbuf> icon;
};

// Shared ownership lets callbacks that have only a plain reference make weak handles through
// weak_from_this, which works only while a shared_ptr owns the state.
struct AppState : std::enable_shared_from_this<AppState> {
  Context context;
  std::vector<Plugin> plugins;
  std::vector<PluginCommands> plugin_commands;
  SetupHook setup;
  InvokeHandler handler;
  PageLoadHook page_load;
  // One token serves the whole run: it is written into the bridge script of each window and
  // compared when a message arrives, so both sides must use this same value.
  std::string token = new_bridge_token();
  GObjectPtr<WebKitWebContext> web_context;
  int exit_code = 0;
  bool running = false;

  // Read from any thread (window lookup), written on the GUI thread only.
  mutable std::mutex windows_mutex;
  // The transparent comparator lets find_window search with a string_view without building a
  // string first.
  std::map<std::string, std::unique_ptr<NativeWindow>, std::less<>> windows;

  ~AppState() {
    // Windows still open belong to the toolkit; closing them here runs
    // their destroy handlers, which need this state still intact.
    std::vector<GtkWindow*> open;
    {
      std::lock_guard lock(windows_mutex);
      for (auto& [label, native] : windows) open.push_back(native->window);
    }
    // The windows are gathered under the lock but destroyed after it is released. Each destroy
    // handler locks the same non-recursive mutex and erases its map entry, so destroying inside
    // the loop above would deadlock and invalidate the iteration.
    for (GtkWindow* window : open) gtk_widget_destroy(GTK_WIDGET(window));
  }

  // The lock covers the lookup, not the later use of the pointer. Off the GUI thread the result
  // may only be compared with null, since the window can be destroyed as soon as the lock is
  // released.
  NativeWindow* find_window(std::string_view label) {
    std::lock_guard lock(windows_mutex);
    auto it = windows.find(label);
    return it == windows.end() ? nullptr : it->second.get();
  }
};

namespace {

// ---- window operations, carried out on the GUI thread

struct PostedOperation {
  // The target is stored as a weak reference and a label, not as a window pointer, because both
  // the app and the window may be gone by the time the operation runs.
  std::weak_ptr<AppState> app;
  std::string label;
  std::function<void(NativeWindow&)> apply;
};

// Looks the window up again at the moment of execution and quietly drops the operation if it has
// closed meanwhile. The return value makes it a one-shot source.
gboolean run_posted_operation(gpointer data) {
  auto* operation = static_cast<PostedOperation*>(data);
  if (auto app = operation->app.lock()) {
    if (NativeWindow* native = app->find_window(operation->label)) operation->apply(*native);
  }
  return G_SOURCE_REMOVE;
}

// GLib calls this once it is done with the operation, whether it ran directly or from the queue,
// so the callback above must not delete it.
void free_posted_operation(gpointer data) { delete static_cast<PostedOperation*>(data); }

// ---- the app scheme

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, code, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Maps the requested path to an embedded entry, unpacks it in full and answers with status 200. An
// unknown path or a failed decompression ends the request with an error, so a request never stays
// pending. Each request decompresses anew; nothing is cached here.
void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<AppState*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  const AssetEntry* entry = resolve_asset(app->context.assets, path != nullptr ? path : "");
  if (entry == nullptr) return finish_with_error(request, G_IO_ERROR_NOT_FOUND, "asset not found");
  auto bytes = brotli_decode(entry->compressed);
  if (!bytes) return finish_with_error(request, G_IO_ERROR_FAILED, bytes.error());

  // The decoded text moves to the heap because WebKit reads the stream after this function has
  // returned. The GBytes object wraps the string's memory without copying it and deletes the
  // string when its last reference goes.
  auto* body = new std::string(std::move(bytes).value());
  const auto size = body->size();
  GBytes* shared = g_bytes_new_with_free_func(body->data(), size,
                                              [](gpointer owned) { delete static_cast<std::string*>(owned); }, body);
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(shared));
  // The stream has its own reference by now, so dropping this one leaves the data alive until the
  // stream is finished with it.
  g_bytes_unref(shared);
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  const std::string type(content_type_for(entry->path));
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  // The type above only steers the engine; the page's fetch sees headers.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// ---- the IPC bridge

void reply_error(WebKitScriptMessageReply* reply, const std::string& message) {
  webkit_script_message_reply_return_error_message(reply, message.c_str());
}

// Handles one page message in a fixed order: the showing page, then the message and its token,
// then the dispatch against the granted capabilities. Every path sends a reply and returns TRUE,
// which tells WebKit the reply has been dealt with; otherwise the page's promise would not get its
// answer from here.
gboolean on_script_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* native = static_cast<NativeWindow*>(data);
  AppState& app = *native->app;

  // The token alone would keep other pages out; checking the page that is
  // showing as well refuses a message that a foreign page had queued.
  const char* uri = webkit_web_view_get_uri(native->view);
  if (uri == nullptr || !is_app_page(uri, app.context.uri_scheme)) {
    reply_error(reply, std::string(kForeignPage));
    return TRUE;
  }
  // The conversion can yield null for values JSON cannot express; an empty string then goes to the
  // parser instead. The JSON text belongs to this function and is freed before either outcome is
  // handled.
  gchar* json = jsc_value_to_json(value, 0);
  auto request = read_message(json != nullptr ? json : "", app.token, native->label);
  g_free(json);
  if (!request) {
    reply_error(reply, request.error());
    return TRUE;
  }

  AppHandle handle(app.weak_from_this());
  auto result = dispatch(*request, handle, app.context.capabilities, app.plugin_commands, app.handler);
  if (!result) {
    reply_error(reply, result.error());
    return TRUE;
  }
  // The result is returned as a JavaScript string, not as a parsed object, and is created in the
  // context the message came from.
  GObjectPtr<JSCValue> reply_value(jsc_value_new_string(jsc_value_get_context(value), result->c_str()));
  webkit_script_message_reply_return_value(reply, reply_value.get());
  return TRUE;
}

// ---- windows

std::string app_url(const AppState& app, std::string_view page) {
  std::string url = app.context.uri_scheme + "://localhost/";
  while (!page.empty() && page.front() == '/') page.remove_prefix(1);
  return url + std::string(page);
}

void add_user_script(WebKitUserContentManager* content, const std::string& source, const std::string& allowed) {
  // WebKit expects a null-terminated list. The pattern keeps the script, and with it the token,
  // out of pages from other origins; injection at document start puts it in place before the
  // page's own scripts run.
  const gchar* allow_list[] = {allowed.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* native = static_cast<NativeWindow*>(data);
  AppState* app = native->app;
  // WebKit also reports a load as finished when it ended in an error, so the hook cannot take this
  // call as proof of success.
  if (event != WEBKIT_LOAD_FINISHED || !app->page_load) return;
  const char* uri = webkit_web_view_get_uri(view);
  AppHandle handle(app->weak_from_this());
  app->page_load(handle, native->label, uri != nullptr ? uri : "");
}

gboolean on_configure(GtkWidget*, GdkEvent*, gpointer data) {
  auto* native = static_cast<NativeWindow*>(data);
  apply_window_sizing(native->window, native->sizing);  // it may have moved to another monitor
  // FALSE lets GTK go on with its own handling of the event, which the window needs for its
  // layout.
  return FALSE;
}

void on_monitors_changed(GdkScreen*, gpointer data) {
  auto* native = static_cast<NativeWindow*>(data);
  apply_window_sizing(native->window, native->sizing);
}

void on_window_destroyed(GtkWidget*, gpointer data) {
  auto* native = static_cast<NativeWindow*>(data);
  AppState* app = native->app;
  // The content manager and the screen can outlive this window, so their handlers must be removed
  // before the object they point to is freed.
  g_signal_handlers_disconnect_by_data(native->content.get(), native);
  g_signal_handlers_disconnect_by_data(native->screen, native);
  // Declared outside the locked block so that the object survives until the function returns; the
  // label used for the lookup belongs to it, and its release happens without the mutex held.
  std::unique_ptr<NativeWindow> owned;
  bool last = false;
  {
    std::lock_guard lock(app->windows_mutex);
    auto it = app->windows.find(native->label);
    if (it != app->windows.end()) {
      owned = std::move(it->second);
      app->windows.erase(it);
    }
    last = app->windows.empty();
  }
  // The framework's default: closing the last window ends the event loop.
  if (last && app->running) {
    app->running = false;
    gtk_main_quit();
  }
}

void create_window(AppState& app, const WindowConfig& config) {
  auto native = std::make_unique<NativeWindow>();
  native->app = &app;
  native->label = config.label;

  native->content.reset(webkit_user_content_manager_new());
  const std::string allowed = app.context.uri_scheme + "://localhost/*";
  add_user_script(native->content.get(), bridge_script(app.token), allowed);
  for (const Plugin& plugin : app.plugins)
    if (!plugin.page_script.empty()) add_user_script(native->content.get(), plugin.page_script, allowed);
  std::string signal = "script-message-with-reply-received::" + std::string(kMessageHandler);
  // The handler is connected before the message name is registered, so no message can arrive while
  // nobody is listening.
  g_signal_connect(native->content.get(), signal.c_str(), G_CALLBACK(on_script_message), native.get());
  webkit_user_content_manager_register_script_message_handler_with_reply(
      native->content.get(), std::string(kMessageHandler).c_str(), nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  native->window = GTK_WINDOW(window);
  gtk_window_set_title(native->window, config.title.c_str());
  gtk_window_set_default_size(native->window, config.width, config.height);
  WindowSizing& sizing = native->sizing;
  int hints = 0;
  // One given bound is enough to set the hint, so the other needs a neutral value: 0 for a missing
  // minimum, and 32767 for a missing maximum below.
  if (config.min_width || config.min_height) {
    sizing.limits.min_width = config.min_width.value_or(0);
    sizing.limits.min_height = config.min_height.value_or(0);
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (config.max_width || config.max_height) {
    sizing.limits.max_width = config.max_width.value_or(G_MAXINT16);
    sizing.limits.max_height = config.max_height.value_or(G_MAXINT16);
    hints |= GDK_HINT_MAX_SIZE;
  }
  sizing.limit_hints = static_cast<GdkWindowHints>(hints);
  sizing.resizable = config.resizable;
  // The wanted state is stored as well as requested from GTK further down, because the configure
  // and monitor handlers recompute the sizing from this record.
  sizing.fullscreen = config.fullscreen;
  sizing.maximized = config.maximized;
  if (hints != 0) gtk_window_set_geometry_hints(native->window, nullptr, &sizing.limits, sizing.limit_hints);
  if (config.x && config.y) gtk_window_move(native->window, *config.x, *config.y);
  if (config.center) gtk_window_set_position(native->window, GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(native->window, config.decorations);
  gtk_window_set_resizable(native->window, config.resizable);
  apply_window_sizing(native->window, sizing);
  gtk_window_set_deletable(native->window, config.closable);
  gtk_window_set_accept_focus(native->window, config.focusable);
  gtk_window_set_focus_on_map(native->window, config.focus);
  gtk_window_set_keep_above(native->window, config.always_on_top);
  if (config.visible_on_all_workspaces) gtk_window_stick(native->window);
  if (config.theme) {
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", *config.theme == "dark", nullptr);
  }
  if (app.context.icon) {
    const WindowIcon& icon = *app.context.icon;
    // The pixbuf borrows the pixels instead of copying them, and no release function is given, so
    // the icon data must stay in place while the pixbuf is in use. A row takes width * 4 bytes,
    // 128 for a 32-pixel icon.
    native->icon.reset(gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                                icon.height, icon.width * 4, nullptr, nullptr));
    gtk_window_set_icon(native->window, native->icon.get());
  }

  // Context and content manager can only be set while a web view is being constructed, hence the
  // property call.
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context.get(),
                                            "user-content-manager", native->content.get(), nullptr));
  native->view = WEBKIT_WEB_VIEW(view);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), native.get());

  g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroyed), native.get());
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), native.get());
  native->screen = gtk_widget_get_screen(window);
  g_signal_connect(native->screen, "monitors-changed", G_CALLBACK(on_monitors_changed), native.get());
  g_signal_connect(native->screen, "size-changed", G_CALLBACK(on_monitors_changed), native.get());
  // GTK remembers these requests for a window that is not shown yet, so it can appear in its final
  // state.
  if (config.fullscreen) gtk_window_fullscreen(native->window);
  if (config.maximized) gtk_window_maximize(native->window);

  webkit_web_view_load_uri(native->view, app_url(app, config.url).c_str());
  // Moving the owning pointer into the map does not move the object, so this pointer and those
  // given to the signal handlers stay valid.
  NativeWindow* created = native.get();
  {
    std::lock_guard lock(app.windows_mutex);
    app.windows[config.label] = std::move(native);
  }
  if (config.visible) {
    gtk_widget_show_all(window);
    if (config.focus) gtk_window_present_with_time(created->window, user_time(created->window));
  } else {
    // The view is made visible inside its hidden window, because WindowHandle::show later shows
    // only the window itself and would otherwise reveal an empty one.
    gtk_widget_show(view);
  }
}

// Runs once inside the event loop. Windows come first so that the setup hook can already find them
// by label; if the hook fails, the loop ends and the exit code becomes 1.
gboolean start_windows(gpointer data) {
  auto* app = static_cast<AppState*>(data);
  for (const WindowConfig& config : app->context.windows) create_window(*app, config);
  if (app->setup) {
    AppHandle handle(app->weak_from_this());
    if (auto status = app->setup(handle); !status) {
      std::fprintf(stderr, "setup hook failed: %s\n", status.error().c_str());
      app->exit_code = 1;
      app->running = false;
      gtk_main_quit();
    }
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

// ---- WindowHandle

Status WindowHandle::post(std::string_view operation, std::function<void(NativeWindow&)> apply) const {
  // Success means only that the window existed at this moment. It may close before a queued
  // operation runs, which is then skipped without an error to the caller.
  auto app = app_.lock();
  if (!app || app->find_window(label_) == nullptr)
    return unexpected("cannot " + std::string(operation) + ": window " + label_ + " not found");
  auto* posted = new PostedOperation{app_, label_, std::move(apply)};
  // GLib runs the operation at once if the calling thread owns the default main context and queues
  // it otherwise. Callers must not count on the change being done when this returns.
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_posted_operation, posted, free_posted_operation);
  return {};
}

Status WindowHandle::set_decorations(bool decorated) const {
  return post("set decorations", [decorated](NativeWindow& w) { gtk_window_set_decorated(w.window, decorated); });
}

Status WindowHandle::set_resizable(bool resizable) const {
  return post("set resizable", [resizable](NativeWindow& w) {
    // The record is updated before the sizing is applied, and later configure or monitor events
    // reuse it; changing only the GTK window would be undone by the old value.
    w.sizing.resizable = resizable;
    apply_window_sizing(w.window, w.sizing);
  });
}

Status WindowHandle::set_fullscreen(bool fullscreen) const {
  return post("set fullscreen", [fullscreen](NativeWindow& w) {
    // Recorded before the switch is requested, so that the configure events it causes already see
    // the new state.
    w.sizing.fullscreen = fullscreen;
    apply_window_sizing(w.window, w.sizing);
    if (fullscreen)
      gtk_window_fullscreen(w.window);
    else
      gtk_window_unfullscreen(w.window);
  });
}

Status WindowHandle::maximize() const {
  return post("maximize", [](NativeWindow& w) {
    w.sizing.maximized = true;
    apply_window_sizing(w.window, w.sizing);
    gtk_window_maximize(w.window);
  });
}

Status WindowHandle::show() const {
  return post("show", [](NativeWindow& w) {
    // Showing a window does not restore one that is minimised, so both calls are needed.
    gtk_widget_show(GTK_WIDGET(w.window));
    gtk_window_deiconify(w.window);
  });
}

Status WindowHandle::set_focus() const {
  return post("set focus", [](NativeWindow& w) { gtk_window_present_with_time(w.window, user_time(w.window)); });
}

// ---- AppHandle

std::optional<WindowHandle> AppHandle::window(std::string_view label) const {
  auto app = app_.lock();
  // A handle is given out only for a window that exists now, but it keeps just the label, so each
  // later operation checks again.
  if (!app || app->find_window(label) == nullptr) return std::nullopt;
  return WindowHandle(app_, std::string(label));
}

Expected<std::filesystem::path> AppHandle::app_data_dir() const { return app_data_dir_for(identifier()); }

std::string AppHandle::identifier() const {
  auto app = app_.lock();
  // An empty string stands for an app that no longer exists.
  return app ? app->context.identity.identifier : std::string();
}

std::vector<std::string> AppHandle::url_scope(std::string_view window, std::string_view plugin) const {
  auto app = app_.lock();
  if (!app) return {};
  // The qualification is needed because the member function of the same name hides the free one.
  return framework::url_scope(app->context.capabilities, window, plugin);
}

void AppHandle::exit(int code) const {
  auto app = app_.lock();
  if (!app) return;
  // The code is stored even when no loop is running, so a value set before run is still returned
  // by it unless something replaces it.
  app->exit_code = code;
  if (app->running) {
    app->running = false;
    gtk_main_quit();
  }
}

// ---- App and Builder

App::App(std::shared_ptr<AppState> state) : state_(std::move(state)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

AppHandle App::handle() const { return AppHandle(state_); }

int App::run() {
  // Set before the loop starts, because the first task may already close a window or fail in
  // setup, and both quit the loop only while this flag is true.
  state_->running = true;
  // Creating the windows is deferred into the loop, since a quit request has an effect only on a
  // loop that is running.
  g_idle_add_full(G_PRIORITY_DEFAULT, start_windows, state_.get(), nullptr);
  gtk_main();
  state_->running = false;
  return state_->exit_code;
}

Builder& Builder::plugin(Plugin plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  // Hooks and the handler replace an earlier value, while plugins accumulate in the order they are
  // added.
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::invoke_handler(InvokeHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

Builder& Builder::on_page_load(PageLoadHook hook) {
  page_load_ = std::move(hook);
  return *this;
}

// Checks the display and the scheme before anything is moved out of the builder. After that the
// plugins and hooks belong to the new state, so a further build would need them to be set again.
Expected<App> Builder::build(Context context) {
  if (!gtk_init_check(nullptr, nullptr)) return unexpected(std::string("failed to initialise GTK: cannot open display"));
  if (context.uri_scheme.empty()) return unexpected(std::string("the application has no URI scheme"));

  auto state = std::make_shared<AppState>();
  state->context = std::move(context);
  state->plugins = std::move(plugins_);
  state->setup = std::move(setup_);
  state->handler = std::move(handler_);
  state->page_load = std::move(page_load_);
  // Plugins without commands are left out of the dispatch table but stay in the plugin list for
  // their page script and initialiser.
  for (const Plugin& plugin : state->plugins)
    if (!plugin.commands.empty()) state->plugin_commands.push_back({plugin.name, plugin.commands});

  state->web_context.reset(webkit_web_context_new());
  // WebKit receives the bare state pointer with no release function, so registering the scheme
  // does not keep the state alive.
  webkit_web_context_register_uri_scheme(state->web_context.get(), state->context.uri_scheme.c_str(), serve_asset,
                                         state.get(), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(state->web_context.get());
  // Marking the scheme as secure spares its pages mixed-content treatment, and the next line
  // allows cross-origin requests to it under the CORS rules.
  webkit_security_manager_register_uri_scheme_as_secure(security, state->context.uri_scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, state->context.uri_scheme.c_str());

  AppHandle handle(state);
  // Initialisers run in the order of registration with the state filled in but no window created
  // yet, so a window lookup finds nothing here. The first failure abandons the build, and later
  // plugins are not initialised.
  for (Plugin& plugin : state->plugins) {
    if (!plugin.init) continue;
    if (auto status = plugin.init(handle); !status)
      return unexpected("plugin " + plugin.name + " failed to initialise: " + status.error());
  }
  return App(std::move(state));
}

Expected<std::filesystem::path> app_data_dir_for(std::string_view identifier) {
  std::filesystem::path data_home;
  // A relative value is ignored, as the XDG base directory rules require, and the home directory
  // is used instead.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    data_home = xdg;
  } else {
    std::filesystem::path home;
    if (const char* env_home = std::getenv("HOME"); env_home != nullptr && env_home[0] != '\0') {
      home = env_home;
    } else {
      struct passwd entry {};
      struct passwd* found = nullptr;
      char buffer[4096];
      // A return of 0 with a null result means the user has no entry, so both are tested. The
      // directory text lives in the local buffer and is copied into the path before that goes out
      // of scope.
      if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
          found->pw_dir != nullptr && found->pw_dir[0] != '\0')
        home = found->pw_dir;
    }
    if (home.empty()) return unexpected(std::string("unable to determine the application data directory: no home directory"));
    data_home = home / ".local" / "share";
  }
  // With HOME set to "/home/kiosk", no XDG_DATA_HOME and the identifier "de.tovena.kiosk", this
  // gives "/home/kiosk/.local/share/de.tovena.kiosk". The path is only computed; the directory is
  // not created here.
  return data_home / std::string(identifier);
}

}  // namespace tovena::framework

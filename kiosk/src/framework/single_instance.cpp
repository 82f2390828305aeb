/*
 * Makes the first start of the program the one that serves and turns each later start into a
 * message to it. The plugin's init works in a fixed order: check the two names made from the
 * identifier, connect to the session bus, register the object, request the name, then either start
 * the service thread or hand over and exit. Calls reach the application callback on that thread,
 * through a main context no other code iterates. A missing bus or a failed name request lets the
 * program run on alone, while an invalid name or a failed registration makes init fail.
 */
#include "single_instance.hpp"

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "gobject_ptr.hpp"
#include "tovena/files.hpp"

namespace tovena::framework {

namespace {

constexpr const char* kIntrospection = R"XML(
<node>
  <interface name="org.SingleInstance.DBus">
    <method name="ExecuteCallback">
      <arg type="as" name="argv" direction="in"/>
      <arg type="s" name="cwd" direction="in"/>
    </method>
  </interface>
</node>)XML";

// Limits the wait for the running instance's reply, so one that does not answer holds a second
// start in that call for 1.5 s at most.
constexpr gint kHandOverTimeoutMs = 1500;

// Owns the GError that a GLib call may fill in. GLib expects the pointer to be null on entry, so
// one object can serve several calls in a row only because each failure returns before the next
// call.
struct ErrorText {
  GError* error = nullptr;
  ~ErrorText() {
    if (error != nullptr) g_error_free(error);
  }
  std::string text() const { return error != nullptr ? error->message : "unknown error"; }
};

// Serves the bus name for the first instance: a main loop of its own on a
// dedicated thread receives the method calls.
class Service {
 public:
  Service(GDBusConnection* connection, AppHandle app, SingleInstanceCallback callback)
      : connection_(G_DBUS_CONNECTION(g_object_ref(connection))),
        app_(std::move(app)),
        callback_(std::move(callback)),
        context_(g_main_context_new()),
        loop_(g_main_loop_new(context_, FALSE)) {}

  // The thread must have ended before the loop and context it runs on are released. If start() was
  // never called there is nothing to join, and only the registration is undone; init relies on
  // this when the name turns out to be taken.
  ~Service() {
    if (registration_ != 0) g_dbus_connection_unregister_object(connection_.get(), registration_);
    if (thread_.joinable()) {
      // Quitting from inside the loop cannot be lost to a loop that has not
      // begun to run yet.
      g_main_context_invoke(
          context_, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); return G_SOURCE_REMOVE; }, loop_);
      thread_.join();
    }
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  // Registers `this` as the handler's data, so the Service must stay at one address while
  // registered; init keeps it behind a unique_ptr for that. Must run before start().
  Status register_object(const std::string& path) {
    ErrorText failure;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, &failure.error);
    if (node == nullptr) return unexpected(failure.text());
    static const GDBusInterfaceVTable vtable = {handle_call, nullptr, nullptr, {}};
    // Calls are dispatched to the thread-default context at registration.
    g_main_context_push_thread_default(context_);
    registration_ = g_dbus_connection_register_object(connection_.get(), path.c_str(), node->interfaces[0], &vtable,
                                                      this, nullptr, &failure.error);
    g_main_context_pop_thread_default(context_);
    // The registration holds its own reference to the interface description, so the parsed node
    // can be released on success and failure alike.
    g_dbus_node_info_unref(node);
    if (registration_ == 0) return unexpected(failure.text());
    return {};
  }

  // Called once the name is held. Until then nothing iterates the context, so a call that arrives
  // early waits there and is dispatched when the loop runs.
  void start() {
    thread_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      g_main_loop_run(loop_);
      g_main_context_pop_thread_default(context_);
    });
  }

 private:
  // Runs on the service thread. Each path must answer the invocation exactly once, since answering
  // also gives up the handler's hold on it.
  static void handle_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                          GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<Service*>(data);
    if (g_strcmp0(method, "ExecuteCallback") != 0) {
      g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "unknown method %s",
                                            method);
      return;
    }
    GVariantIter* list = nullptr;
    const gchar* cwd = nullptr;
    // "as" allocates an iterator that has to be freed, while "&s" only borrows text from
    // `parameters`. Both are therefore copied into std::string objects before the reply goes out.
    g_variant_get(parameters, "(as&s)", &list, &cwd);
    std::vector<std::string> arguments;
    const gchar* argument = nullptr;
    while (g_variant_iter_next(list, "&s", &argument)) arguments.emplace_back(argument);
    g_variant_iter_free(list);
    std::string working_directory = cwd != nullptr ? cwd : "";
    // Replying before the callback lets the second start end at once, however long the window work
    // takes.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    self->callback_(self->app_, std::move(arguments), std::move(working_directory));
  }

  GObjectPtr<GDBusConnection> connection_;
  AppHandle app_;
  SingleInstanceCallback callback_;
  GMainContext* context_;
  GMainLoop* loop_;
  guint registration_ = 0;
  std::thread thread_;
};

// The result is a floating reference, which g_variant_new takes over through "@as". The builder is
// given its type up front, so an empty list still makes a valid empty array.
GVariant* argument_list(const std::vector<std::string>& arguments) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("as"));
  for (const std::string& argument : arguments) {
    // D-Bus strings must be UTF-8; an argument that is not is handed over lossily.
    std::string text = to_utf8_lossy(argument);
    g_variant_builder_add(&builder, "s", text.c_str());
  }
  return g_variant_builder_end(&builder);
}

[[noreturn]] void hand_over_and_exit(GDBusConnection* connection, const std::string& name, const std::string& path) {
  std::error_code ignored;
  // If the working directory cannot be determined, the path is empty and "" is sent.
  std::string cwd = to_utf8_lossy(std::filesystem::current_path(ignored).string());
  GVariant* parameters = g_variant_new("(@ass)", argument_list(process_arguments()), cwd.c_str());
  // The running instance's answer carries nothing; a failed call changes
  // nothing either: this start ends here.
  GVariant* reply = g_dbus_connection_call_sync(connection, name.c_str(), path.c_str(),
                                                std::string(kSingleInstanceInterface).c_str(), "ExecuteCallback",
                                                parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, kHandOverTimeoutMs,
                                                nullptr, nullptr);
  if (reply != nullptr) g_variant_unref(reply);
  g_dbus_connection_flush_sync(connection, nullptr, nullptr);
  std::fflush(nullptr);
  std::exit(0);
}

}  // namespace

std::string single_instance_bus_name(std::string_view identifier) {
  return std::string(identifier) + ".SingleInstance";
}

// An object path allows neither dots nor hyphens within an element: "org.example.my-app" becomes
// "/org/example/my_app/SingleInstance", while the bus name keeps its hyphen. Other characters pass
// through unchanged, and init checks the result.
std::string single_instance_object_path(std::string_view identifier) {
  std::string path = "/";
  for (char c : identifier) path += (c == '.' ? '/' : (c == '-' ? '_' : c));
  return path + "/SingleInstance";
}

std::vector<std::string> process_arguments() {
  std::vector<std::string> arguments;
  auto cmdline = read_file("/proc/self/cmdline");
  if (!cmdline) return arguments;
  std::string_view rest = *cmdline;
  // Each argument ends in a NUL. For "a", "" and "b" the loop keeps the empty one in the middle,
  // and the last NUL leaves `rest` empty, so no extra argument appears at the end. The npos case
  // takes a last piece without a NUL.
  while (!rest.empty()) {
    auto end = rest.find('\0');
    arguments.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return arguments;
}

Plugin single_instance_plugin(SingleInstanceCallback callback) {
  // A holder shared by all copies of init: the Service moved into it lives until the last copy is
  // gone, and its destructor then stops the thread. It stays empty while the program runs without
  // hand-over.
  auto service = std::make_shared<std::unique_ptr<Service>>();
  Plugin plugin;
  plugin.name = "single-instance";
  plugin.init = [service, callback = std::move(callback)](AppHandle& app) -> Status {
    const std::string identifier = app.identifier();
    const std::string name = single_instance_bus_name(identifier);
    const std::string path = single_instance_object_path(identifier);
    // An identifier such as "a..b" stops here, because it leaves an empty element in both names.
    // GLib treats an invalid name passed to its calls as a programming error.
    if (!g_dbus_is_name(name.c_str()) || !g_variant_is_object_path(path.c_str()))
      return unexpected("identifier " + identifier + " gives no valid bus name");

    ErrorText failure;
    GObjectPtr<GDBusConnection> connection(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure.error));
    if (!connection) {
      std::fprintf(stderr, "no session bus (%s): running without single-instance hand-over\n",
                   failure.text().c_str());
      return {};
    }
    // The object is there before the name is, so a second start never finds
    // the name without the method behind it.
    auto owner = std::make_unique<Service>(connection.get(), app, callback);
    if (auto registered = owner->register_object(path); !registered) return registered;

    // Without DO_NOT_QUEUE, a start that finds the name taken would wait in the bus's queue for
    // it. With the flag the bus answers "exists" at once, which leads to the hand-over below.
    GVariant* reply = g_dbus_connection_call_sync(
        connection.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name.c_str(), static_cast<guint32>(G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE)),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &failure.error);
    if (reply == nullptr) {
      std::fprintf(stderr, "cannot request bus name %s (%s): running without single-instance hand-over\n",
                   name.c_str(), failure.text().c_str());
      return {};
    }
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    // The bus answers 4 when this same connection already holds the name, so that counts as being
    // first too.
    constexpr guint32 kPrimaryOwner = 1, kAlreadyOwner = 4;
    if (result != kPrimaryOwner && result != kAlreadyOwner) {
      // std::exit does not unwind the stack, so the registration has to be undone by hand before a
      // call that never returns.
      owner.reset();
      hand_over_and_exit(connection.get(), name, path);
    }
    owner->start();
    *service = std::move(owner);
    return {};
  };
  return plugin;
}

}  // namespace tovena::framework

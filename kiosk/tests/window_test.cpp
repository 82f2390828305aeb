// Window tests: the real program on a virtual display with a window manager
// and a session bus (run through scripts/virtual-display.sh).
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>

#include "framework/assets.hpp"
#include "framework/ipc.hpp"
#include "loopback_http_server.hpp"
#include "test_process.hpp"
#include "test_support.hpp"
#include "tovena/json.hpp"
#include "x11_probe.hpp"

namespace tovena::kiosk {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::TempDir;
using testing::WindowId;
using testing::X11Probe;
// One run of a kiosk binary, ended with SIGKILL as the supervisor ends it.
using KioskProcess = testing::TestProcess;

// Asks the session bus whether some process holds `name`. A missing bus or a failed call gives
// false, the same answer as a free name.
bool bus_name_has_owner(const std::string& name) {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) return false;
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name.c_str()),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  // The "b" format writes a gboolean, which is an int; a C++ bool here would be too small for it.
  gboolean owned = FALSE;
  if (reply != nullptr) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  // g_bus_get_sync hands out a reference to a shared connection, so this gives back the reference
  // and does not close the bus for others.
  g_object_unref(bus);
  return owned;
}

constexpr const char* kBusName = "de.tovena.kiosk.SingleInstance";

// Runs kiosk binaries against the virtual display with a private home folder. The processes are
// locals of each test, so they are killed before the fixture removes `dir`.
class KioskWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.valid()) << "no display: run through scripts/virtual-display.sh";
    ASSERT_TRUE(eventually([this] { return x.window_manager_running(); })) << "no window manager";
    // The previous test's instance must have left the bus.
    ASSERT_TRUE(eventually([] { return !bus_name_has_owner(kBusName); }));
    // An empty object gives every test a readable descriptor; tests that need more overwrite it
    // before they start a kiosk.
    write_descriptor(OrderedJson::object());
  }

  // Starts a kiosk that sees only this test's descriptor and home folders, whatever the user's own
  // settings are. The process is killed when the returned pointer goes, so the caller must keep it
  // for as long as the window is needed.
  std::unique_ptr<KioskProcess> start(const std::string& binary, std::vector<std::string> arguments = {},
                                      std::vector<std::string> env = {}) {
    auto home = dir.path() / "home";
    env.insert(env.end(), {"TOVENA_RUNTIME_FILE=" + (dir.path() / "runtime.json").string(), "HOME=" + home.string(),
                           "XDG_DATA_HOME=" + (home / "data").string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                           "XDG_CACHE_HOME=" + (home / "cache").string()});
    // Every start in a test appends both output streams to the same log, so a failure message
    // shows all instances in order.
    return std::make_unique<KioskProcess>(binary, testing::ProcessOptions{.arguments = std::move(arguments),
                                                                          .extra_env = std::move(env),
                                                                          .log = dir.path() / "kiosk.log"});
  }

  // The one window titled "Tovena" that belongs to `pid`, once it is managed.
  std::optional<WindowId> window_of(pid_t pid) {
    // Polls because the window appears some time after the process starts. Matching the pid as
    // well as the title keeps another instance's window from being taken for this one. After the
    // default patience of 30 seconds the result is empty.
    std::optional<WindowId> found;
    eventually([&] {
      for (WindowId window : x.clients_titled("Tovena"))
        if (x.pid_of(window) == pid) found = window;
      return found.has_value();
    });
    return found;
  }

  void write_descriptor(const OrderedJson& descriptor) { dir.write("runtime.json", to_pretty_json(descriptor)); }

  std::string log() const {
    auto text = read_file(dir.path() / "kiosk.log");
    return text ? *text : std::string();
  }

  X11Probe x;
  TempDir dir;
};

// The window test runs on screens other than the window's configured size
// (see CMakeLists.txt): the window must cover the monitor all the same.
TEST_F(KioskWindowTest, OpensOneFullScreenUndecoratedWindowCoveringTheMonitor) {
  auto kiosk = start(TOVENA_KIOSK_BINARY);
  auto window = window_of(kiosk->pid());
  ASSERT_TRUE(window) << log();
  EXPECT_TRUE(eventually([&] { return x.has_state(*window, "_NET_WM_STATE_FULLSCREEN"); })) << log();
  // In the Motif hints a decorations value of 0 asks the window manager for no frame or title bar.
  EXPECT_EQ(x.motif_decorations(*window), 0);
  EXPECT_EQ(x.clients_titled("Tovena").size(), 1u);
  const auto screen = x.screen();
  auto covers_screen = [&] {
    auto area = x.geometry(*window);
    return area.x == 0 && area.y == 0 && area.width == screen.width && area.height == screen.height;
  };
  // Polled, since the full-screen state can be set before the window has reached its final size.
  EXPECT_TRUE(eventually(covers_screen)) << "window " << x.geometry(*window).width << "x" << x.geometry(*window).height
                                         << " on a " << screen.width << "x" << screen.height << " screen";
  // The page paints its background #f8fafc; an unpainted window shows the
  // toolkit's grey and an empty web view white.
  EXPECT_TRUE(eventually([&] { return x.colour_share(*window, 0xf8fafc) > 0.5; })) << log();
  // The share was already judged above, so the result is dropped here. The picture name holds the
  // screen size, which keeps runs on different screens from using the same name.
  x.colour_share(*window, 0xf8fafc, "kiosk-window-" + std::to_string(screen.width) + "x" + std::to_string(screen.height) + ".ppm");

  // Out of full screen, a resize by the user is still refused.
  x.remove_state(*window, "_NET_WM_STATE_FULLSCREEN");
  // The window must have left full screen before the resize is asked for; otherwise the
  // full-screen state alone could explain why its size holds.
  ASSERT_TRUE(eventually([&] { return !x.has_state(*window, "_NET_WM_STATE_FULLSCREEN"); }));
  x.request_size(*window, screen.width / 2, screen.height / 2);
  // Here eventually() watches for the unwanted outcome: it returns true as soon as the window
  // stops covering the screen, so a pass means a full second without any change.
  EXPECT_FALSE(eventually([&] { return !covers_screen(); }, 1s))
      << "resized to " << x.geometry(*window).width << "x" << x.geometry(*window).height;
}

TEST_F(KioskWindowTest, SecondStartHandsOverAndRestoresKioskMode) {
  auto first = start(TOVENA_KIOSK_BINARY);
  auto window = window_of(first->pid());
  ASSERT_TRUE(window) << log();
  // Waits for the first full screen before taking it away. Removed too early, the state could
  // still be set by the start itself and pass for the effect of the hand-over.
  ASSERT_TRUE(eventually([&] { return x.has_state(*window, "_NET_WM_STATE_FULLSCREEN"); }));

  // The desktop takes the window out of full-screen.
  x.remove_state(*window, "_NET_WM_STATE_FULLSCREEN");
  ASSERT_TRUE(eventually([&] { return !x.has_state(*window, "_NET_WM_STATE_FULLSCREEN"); }));

  // How fast the hand-over is belongs to bench/kiosk.bench.sh; here only
  // that it ends, with status 0.
  auto second = start(TOVENA_KIOSK_BINARY, {"--any", "argument"});
  // A second start must end by itself. An empty result means that it was still running after 30
  // seconds, most likely as an instance of its own.
  auto status = second->wait_exit(30s);
  ASSERT_TRUE(status) << "the second start did not end";
  EXPECT_EQ(*status, 0);
  EXPECT_TRUE(eventually([&] { return x.has_state(*window, "_NET_WM_STATE_FULLSCREEN"); })) << log();
  EXPECT_TRUE(eventually([&] { return x.active_window() == window; }));
  EXPECT_EQ(x.clients_titled("Tovena").size(), 1u);

  // Hidden by the desktop: the next hand-over brings it back, focused.
  x.iconify(*window);
  // Makes sure the window is really hidden first; if not, the checks after the third start could
  // pass without it having done anything.
  ASSERT_TRUE(eventually([&] { return !x.viewable(*window); }));
  auto third = start(TOVENA_KIOSK_BINARY);
  // An empty optional never equals 0, so a start that does not end within ten seconds fails here
  // just like one with another status.
  EXPECT_EQ(third->wait_exit(10s), 0);
  EXPECT_TRUE(eventually([&] { return x.viewable(*window) && x.active_window() == window; })) << log();
  EXPECT_TRUE(eventually([&] { return x.has_state(*window, "_NET_WM_STATE_FULLSCREEN"); }));
  EXPECT_EQ(x.clients_titled("Tovena").size(), 1u);
}

TEST_F(KioskWindowTest, WithoutASessionBusRunsAloneWithoutHandOver) {
  // Points the kiosk at a socket path in the test's folder where no bus listens. The entry
  // replaces the inherited address for the kiosk only, so the test itself can still ask the real
  // bus below.
  auto kiosk = start(TOVENA_KIOSK_BINARY, {},
                     {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir.path() / "no-bus").string()});
  auto window = window_of(kiosk->pid());
  ASSERT_TRUE(window) << log();
  EXPECT_TRUE(eventually([&] { return x.has_state(*window, "_NET_WM_STATE_FULLSCREEN"); }));
  EXPECT_FALSE(bus_name_has_owner(kBusName));
  EXPECT_NE(log().find("running without single-instance hand-over"), std::string::npos) << log();
}

// ---- the test page's calls over the bridge

struct Report {
  // The name a report is filed under: the called command, a "foreign-" name from the other
  // origin's page, or a topic such as "bridge" or "asset-types".
  std::string command;
  bool ok = false;
  // Null when the page sent no value.
  OrderedJson value;
  std::string error;
  std::string error_type;
};

// Adds a loopback server that acts both as the foreign web site and as the mailbox for the page's
// reports. Tests write a descriptor with a plan, start the test page binary and wait for reports
// by name.
class PageTest : public KioskWindowTest {
 protected:
  PageTest()
      : server([this](const tovena::testing::RecordedRequest& request) { return serve(request); }) {}

  // Reports need no handling of their own: they get the empty 200 at the end, and reports() reads
  // them later from the server's record of requests.
  tovena::testing::ScriptedReply serve(const tovena::testing::RecordedRequest& request) {
    if (request.target == "/redirect") return {302, {{"Location", "/foreign.html"}}, ""};
    if (request.target == "/foreign.html") return {200, {{"Content-Type", "text/html"}}, foreign_page()};
    return {200, {{"Content-Type", "text/plain"}}, ""};
  }

  // A page of another origin: looks for the bridge and posts to the
  // message handler directly, with no token and with a guessed one.
  static std::string foreign_page() {
    // The messages go out one after another, so "foreign-done" is sent last. If the handler does
    // not exist, postMessage throws inside the try and is reported as an error too, though with
    // another text than the one the test expects.
    return R"HTML(<!doctype html><html><body><h1>elsewhere</h1><script>
const report = (entry) => fetch("/report?entry=" + encodeURIComponent(JSON.stringify(entry)));
(async () => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tovenaIpc;
  await report({ command: "foreign-bridge", ok: true, value: { bridge: typeof window.__TOVENA_BRIDGE__, url: location.href } });
  const messages = [
    { cmd: "get_runtime_config", args: {} },
    { token: "0123456789abcdef", cmd: "get_runtime_diagnostics", args: {} },
    { cmd: "plugin:opener|open_url", args: { url: "https://example.org/" } },
  ];
  for (const message of messages) {
    try {
      await report({ command: "foreign-" + message.cmd, ok: true, value: await handler.postMessage(message) });
    } catch (error) {
      await report({ command: "foreign-" + message.cmd, ok: false, error: String(error && error.message || error) });
    }
  }
  await report({ command: "foreign-done", ok: true });
})();
</script></body></html>)HTML";
  }

  std::vector<Report> reports() {
    std::vector<Report> found;
    constexpr std::string_view kPrefix = "/report?entry=";
    for (const auto& request : server.requests()) {
      if (!request.target.starts_with(kPrefix)) continue;
      // Undoes the page's encodeURIComponent before parsing: "%7B%22ok%22%3Atrue%7D" becomes
      // {"ok":true}. Entries that do not parse are skipped, so a lost report shows up as a missing
      // one.
      auto entry = parse_json_strict(framework::percent_decode(request.target.substr(kPrefix.size())));
      if (!entry) continue;
      Report report;
      report.command = entry->value("command", "");
      report.ok = entry->value("ok", false);
      report.value = entry->contains("value") ? (*entry)["value"] : OrderedJson();
      // An error that is not a string leaves this empty instead of throwing, and a comparison with
      // the expected text then fails.
      if (entry->contains("error") && (*entry)["error"].is_string()) report.error = (*entry)["error"];
      report.error_type = entry->value("errorType", "");
      found.push_back(std::move(report));
    }
    return found;
  }

  // Reads the whole record again on each try until a report with this name is there; if there are
  // several, the last one wins. Empty after 30 seconds without one.
  std::optional<Report> report_for(const std::string& command) {
    std::optional<Report> found;
    eventually([&] {
      for (auto& report : reports())
        if (report.command == command) found = report;
      return found.has_value();
    });
    return found;
  }

  // Builds the descriptor that the test page reads: the calls to make and the address to report
  // to. A null `core` leaves the key out altogether, which is how the test for a missing core gets
  // its file.
  OrderedJson descriptor(OrderedJson core, OrderedJson plan) {
    OrderedJson document = OrderedJson::object();
    document["schemaVersion"] = 1;
    if (!core.is_null()) document["core"] = std::move(core);
    document["testReportUrl"] = server.base_url();
    document["testPlan"] = std::move(plan);
    return document;
  }

  tovena::testing::LoopbackHttpServer server;
};

TEST_F(PageTest, CommandsAnswerTheApplicationsPage) {
  OrderedJson core = {{"pid", 42}, {"status", "READY"}, {"httpUrl", "http://127.0.0.1:43120"},
                      {"wsUrl", "ws://127.0.0.1:43120"}};
  // Each inner array is one call: the command name, then its arguments if it has any. The last two
  // are meant to fail in different ways: one command exists but is not granted to the window, the
  // other is a misspelt name that does not exist.
  OrderedJson plan = OrderedJson::array({
      OrderedJson::array({"get_runtime_config"}),
      OrderedJson::array({"get_windows_prerequisite_status"}),
      OrderedJson::array({"plugin:window|set_size", {{"width", 10}, {"height", 10}}}),
      OrderedJson::array({"get_runtime_confg"}),
  });
  write_descriptor(descriptor(core, plan));
  auto kiosk = start(TOVENA_KIOSK_TESTPAGE_BINARY);

  auto config = report_for("get_runtime_config");
  ASSERT_TRUE(config) << log();
  ASSERT_TRUE(config->ok) << config->error;
  // The descriptor holds bare addresses; the command adds "/api/v1" to the HTTP one and "/ws" to
  // the socket one.
  EXPECT_EQ(to_compact_json(config->value),
            R"({"coreHttpUrl":"http://127.0.0.1:43120/api/v1","coreWsUrl":"ws://127.0.0.1:43120/ws"})");

  auto prerequisites = report_for("get_windows_prerequisite_status");
  ASSERT_TRUE(prerequisites);
  EXPECT_TRUE(prerequisites->ok);
  EXPECT_EQ(prerequisites->value["platform"], "linux");
  EXPECT_TRUE(prerequisites->value["visualCppRuntimeVersion"].is_null());

  auto not_granted = report_for("plugin:window|set_size");
  ASSERT_TRUE(not_granted);
  EXPECT_FALSE(not_granted->ok);
  EXPECT_EQ(not_granted->error, "command plugin:window|set_size not allowed on window main");
  EXPECT_EQ(not_granted->error_type, "string") << "the page's promise rejects with the plain error text";

  auto misspelt = report_for("get_runtime_confg");
  ASSERT_TRUE(misspelt);
  EXPECT_EQ(misspelt->error, "command get_runtime_confg not found");

  auto bridge = report_for("bridge");
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->value["url"], "tovena://localhost/index.html");
}

TEST_F(PageTest, AssetsCarryTheirTypeAsAHeader) {
  // No core and no calls: this report comes from the page itself and not from a planned command.
  write_descriptor(descriptor(nullptr, OrderedJson::array()));
  auto kiosk = start(TOVENA_KIOSK_TESTPAGE_BINARY);
  auto types = report_for("asset-types");
  ASSERT_TRUE(types) << log();
  EXPECT_EQ(types->value["/index.html"], "text/html; charset=utf-8");
  EXPECT_EQ(types->value["/report.js"], "text/javascript; charset=utf-8");
  EXPECT_EQ(types->value["/parents/tasks"], "text/html; charset=utf-8") << "a route is answered with the start page";
}

TEST_F(PageTest, RuntimeConfigRejectsWithoutACoreObject) {
  write_descriptor(descriptor(nullptr, OrderedJson::array({OrderedJson::array({"get_runtime_config"})})));
  auto kiosk = start(TOVENA_KIOSK_TESTPAGE_BINARY);
  auto config = report_for("get_runtime_config");
  ASSERT_TRUE(config) << log();
  EXPECT_FALSE(config->ok);
  EXPECT_EQ(config->error, "runtime descriptor has no core object");
}

TEST_F(PageTest, PageOfAnotherOriginCannotCallAnyCommand) {
  auto document = descriptor(nullptr, OrderedJson::array());
  // Reaching the foreign page through a redirect checks that the origin is judged by where the
  // page ends up; the reported address below confirms that it got to /foreign.html.
  document["foreignUrl"] = server.base_url() + "/redirect";  // a link, then a redirect
  write_descriptor(document);
  auto kiosk = start(TOVENA_KIOSK_TESTPAGE_BINARY);

  // The foreign page sends this report last, so once it is here the others have been sent as well.
  auto done = report_for("foreign-done");
  ASSERT_TRUE(done) << log();
  auto seen = report_for("foreign-bridge");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->value["url"], server.base_url() + "/foreign.html");
  EXPECT_EQ(seen->value["bridge"], "undefined");
  for (const char* command : {"foreign-get_runtime_config", "foreign-get_runtime_diagnostics",
                              "foreign-plugin:opener|open_url"}) {
    auto refused = report_for(command);
    ASSERT_TRUE(refused) << command;
    EXPECT_FALSE(refused->ok) << command;
    // The same refusal comes back without a token and with a guessed one, so the answer does not
    // reveal whether the token was the problem.
    EXPECT_EQ(refused->error, framework::kForeignPage) << command;
  }
}

TEST_F(PageTest, LinksLeavingThePageOpenWithTheDesktopsDefaultHandler) {
  // A desktop whose default handler for web and mail addresses records them.
  const auto home = dir.path() / "home";
  const auto opened = dir.path() / "opened.log";
  // Appends one address per line, so several openings add up and the trailing newline lets the
  // test match whole addresses.
  auto handler = dir.write("handler.sh", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.string() + "'\n");
  std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
  // `home` is already an absolute path inside `dir`, and joining an absolute path replaces the
  // left side, so the file lands in the folder that start() passes as XDG_DATA_HOME.
  dir.write(home / "data" / "applications" / "tovena-test-handler.desktop",
            "[Desktop Entry]\nType=Application\nName=Test handler\nExec=" + handler.string() +
                " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;x-scheme-handler/ftp;\nNoDisplay=true\n");
  // Makes the script the default for the three schemes. ftp is included on purpose: without a
  // handler for it, the check that ftp is never opened would prove nothing.
  dir.write(home / "config" / "mimeapps.list",
            "[Default Applications]\nx-scheme-handler/https=tovena-test-handler.desktop\n"
            "x-scheme-handler/mailto=tovena-test-handler.desktop\nx-scheme-handler/ftp=tovena-test-handler.desktop\n");

  auto document = descriptor(nullptr, OrderedJson::array());
  document["blankLinks"] = OrderedJson::array({
      {{"href", "https://example.org/signin?x=1"}},
      {{"href", "mailto:family@example.org"}, {"modifier", "ctrlKey"}},
      {{"href", "ftp://example.org/file"}},  // another scheme: not caught
  });
  write_descriptor(document);
  auto kiosk = start(TOVENA_KIOSK_TESTPAGE_BINARY);

  auto bridge = report_for("bridge");
  ASSERT_TRUE(bridge) << log();
  // Reads the file afresh on each call. Until the handler has run for the first time there is no
  // file, which counts as empty text.
  auto lines = [&] {
    auto text = read_file(opened);
    return text ? *text : std::string();
  };
  // Looks for both addresses anywhere in the file, since each is recorded by a process of its own
  // and they may arrive in either order.
  EXPECT_TRUE(eventually([&] {
    auto text = lines();
    return text.find("https://example.org/signin?x=1\n") != std::string::npos &&
           text.find("mailto:family@example.org\n") != std::string::npos;
  })) << lines() << log();
  // The desktop could open ftp addresses too, but the opener leaves them be.
  EXPECT_FALSE(eventually([&] { return lines().find("ftp:") != std::string::npos; }, 1s)) << lines();
  EXPECT_EQ(bridge->value["url"], "tovena://localhost/index.html") << "the kiosk stays on its page";
}

}  // namespace
}  // namespace tovena::kiosk

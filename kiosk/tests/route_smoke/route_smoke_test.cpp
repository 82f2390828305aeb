// Every route of the web UI in the kiosk's own engine: tovena-kiosk's
// start-up, app scheme, embedded assets and get_runtime_config answer,
// against the stand-in core on a free loopback port. Each route is loaded
// signed out, then visited signed in as Anna (PIN 1234); each must draw its
// page and raise no uncaught error, unhandled rejection or console error.
// Runs on the virtual display (scripts/virtual-display.sh). With
// TOVENA_ROUTE_SCREENSHOTS naming a folder, it leaves a PNG of each page
// there, as WebKitGTK draws it.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include "lib/run.hpp"
#include "page_driver.hpp"
#include "stand_in_core.hpp"
#include "test_support.hpp"

namespace tovena::kiosk {
namespace {

using namespace std::chrono_literals;
using testing::DemoRoute;
using testing::kPatience;
using testing::PageDriver;

constexpr const char* kProbeHandler = "tovenaRouteProbe";
constexpr auto kPageTimeout = 30s;  // one page on a loaded machine; a healthy one draws in well under a second
constexpr auto kPoll = 100ms;
constexpr int kQuietMs = 300;  // how long a drawn page stays unchanged before it counts as settled
constexpr auto kPictureDelay = 1s;
const std::string kOrigin = "tovena://localhost";

struct Visit {
  std::string phase;
  std::string path;
  std::vector<std::string> problems;
};

std::string js(const OrderedJson& value) { return to_compact_json(value); }

// "/" is "home"; "/parents/tasks" is "parents-tasks".
std::string screenshot_name(const std::string& path) {
  std::string name;
  for (char c : path) name += (c == '/') ? '-' : c;
  while (!name.empty() && name.front() == '-') name.erase(0, 1);
  return name.empty() ? "home" : name;
}

class RouteVisitor {
 public:
  RouteVisitor(PageDriver& page, std::optional<std::filesystem::path> screenshots)
      : page_(page), screenshots_(std::move(screenshots)) {}

  // The window covers the virtual screen before the first page is judged.
  bool wait_for_full_screen() {
    return page_.run_until(
        [&] {
          auto sizes = page_.evaluate("return [innerWidth, innerHeight, screen.width, screen.height];", kPatience);
          return sizes && (*sizes)[0] == (*sizes)[2] && (*sizes)[1] == (*sizes)[3];
        },
        kPatience);
  }

  // Loads the page afresh at `route`'s path, as after a reload.
  Visit load(const std::string& phase, const DemoRoute& route, const OrderedJson& landmark) {
    Visit visit{phase, route.path, {}};
    const auto mark = page_.reports().size();
    if (auto loaded = page_.load(kOrigin + route.path, kPageTimeout); !loaded)
      visit.problems.push_back(loaded.error());
    else
      await_drawn(visit, landmark, OrderedJson::array());
    finish(visit, mark);
    return visit;
  }

  // Moves to `route` inside the running application, keeping its session.
  Visit go(const std::string& phase, const DemoRoute& route, const OrderedJson& landmark, const OrderedJson& refused) {
    Visit visit{phase, route.path, {}};
    const auto mark = page_.reports().size();
    if (auto moved = page_.evaluate("window.__tovenaRouteProbe.go(" + js(route.path) + ");", kPatience); !moved)
      visit.problems.push_back(moved.error());
    else
      await_drawn(visit, landmark, refused);
    finish(visit, mark);
    return visit;
  }

  // Presses the element with `test_id`, once it is shown.
  Status click(const std::string& test_id) {
    bool pressed = false;
    page_.run_until(
        [&] {
          auto clicked = page_.evaluate("return window.__tovenaRouteProbe.click(" + js(test_id) + ");", kPatience);
          pressed = clicked && clicked->is_boolean() && clicked->get<bool>();
          if (!pressed) page_.run_for(kPoll);
          return pressed;
        },
        kPageTimeout);
    if (!pressed) return unexpected("nothing to press with the test id " + test_id);
    return {};
  }

 private:
  // Waits until the page at the visit's path shows `landmark`, has nothing
  // loading, no request in flight and has not changed for a while.
  void await_drawn(Visit& visit, const OrderedJson& landmark, const OrderedJson& refused) {
    const std::string script = "return window.__tovenaRouteProbe.check(" + js(landmark) + ", " + js(refused) + ");";
    OrderedJson last;
    const bool settled = page_.run_until(
        [&] {
          auto state = page_.evaluate(script, kPatience);
          last = state && state->is_object() ? *state : OrderedJson{{"error", state ? "no answer" : state.error()}};
          const bool ready = last.value("path", "") == visit.path && last.value("drawn", false) &&
                             !last.value("busy", true) && last.value("inflight", 1) == 0 &&
                             last.value("quietMs", 0) >= kQuietMs;
          if (!ready) page_.run_for(kPoll);
          return ready;
        },
        kPageTimeout);
    if (!settled) {
      visit.problems.push_back("did not draw " + js(landmark) + "; last seen: " + js(last));
      return;
    }
    for (const auto& failure : last.value("failures", OrderedJson::array()))
      visit.problems.push_back(failure.get<std::string>());
  }

  void finish(Visit& visit, std::size_t mark) {
    const auto& reports = page_.reports();
    for (auto i = mark; i < reports.size(); ++i)
      visit.problems.push_back(reports[i].kind + " at " + reports[i].url + ": " + reports[i].text);
    if (!screenshots_) return;
    // Pictures are for people: the last cards may still be growing to their measured height.
    page_.run_for(kPictureDelay);
    auto folder = *screenshots_ / visit.phase;
    std::filesystem::create_directories(folder);
    auto saved = page_.save_page_picture(folder / (screenshot_name(visit.path) + ".png"), kPatience);
    if (!saved) visit.problems.push_back(saved.error());
  }

  PageDriver& page_;
  std::optional<std::filesystem::path> screenshots_;
};

std::vector<Visit> visit_every_route(PageDriver& page, const std::vector<DemoRoute>& routes,
                                     std::optional<std::filesystem::path> screenshots) {
  RouteVisitor visitor(page, std::move(screenshots));
  std::vector<Visit> visits;
  if (!visitor.wait_for_full_screen()) return {{"start", "", {"the window never covered the screen"}}};

  for (const auto& route : routes) visits.push_back(visitor.load("signed-out", route, route.signed_out));

  // The session lives in the page's memory: sign in once, then move inside.
  const DemoRoute parents{.route = "/parents", .path = "/parents"};
  Visit sign_in = visitor.load("sign-in", parents, {{"testId", "parent-sign-in-card"}});
  for (const char* step : {"auth-account-tile-user-anna", "parent-pin-key-1", "parent-pin-key-2", "parent-pin-key-3",
                           "parent-pin-key-4", "parent-unlock-button"}) {
    if (!sign_in.problems.empty()) break;
    if (auto pressed = visitor.click(step); !pressed) sign_in.problems.push_back(pressed.error());
  }
  if (sign_in.problems.empty()) sign_in = visitor.go("sign-in", parents, {{"testId", "admin-tile-tasks"}}, OrderedJson::array());
  visits.push_back(sign_in);
  if (!sign_in.problems.empty()) return visits;

  const OrderedJson refused = {"parent-access-denied", "parent-sign-in-card"};
  for (const auto& route : routes) visits.push_back(visitor.go("anna", route, route.signed_in, refused));
  return visits;
}

std::optional<std::filesystem::path> screenshot_folder() {
  const char* folder = std::getenv("TOVENA_ROUTE_SCREENSHOTS");
  if (folder == nullptr || folder[0] == '\0') return std::nullopt;
  return std::filesystem::absolute(folder);
}

TEST(KioskRouteSmokeTest, EveryRouteDrawsWithoutErrorsSignedOutAndSignedInAsAnna) {
  testing::TempDir dir;
  testing::StandInCore core(TOVENA_SOURCE_DIR, dir.path() / "core");
  auto routes = testing::read_demo_routes(TOVENA_SOURCE_DIR, dir.path());
  ASSERT_TRUE(routes) << routes.error();
  auto port = core.wait_ready();
  ASSERT_TRUE(port) << port.error();
  const std::string address = "127.0.0.1:" + std::to_string(*port);
  auto runtime_file = dir.write("runtime/runtime.json",
                                to_pretty_json(OrderedJson{{"schemaVersion", 1},
                                                           {"core", {{"httpUrl", "http://" + address},
                                                                     {"wsUrl", "ws://" + address}}}}));
  const std::string probe = testing::read_text(TOVENA_ROUTE_PROBE_SCRIPT);
  ASSERT_FALSE(probe.empty()) << "missing " << TOVENA_ROUTE_PROBE_SCRIPT;

  // The kiosk runs in this process, as tovena-kiosk itself starts.
  const auto home = dir.path() / "home";
  testing::ScopedEnv env[] = {{"TOVENA_RUNTIME_FILE", runtime_file.string()},
                              {"HOME", home.string()},
                              {"XDG_DATA_HOME", (home / "data").string()},
                              {"XDG_CONFIG_HOME", (home / "config").string()},
                              {"XDG_CACHE_HOME", (home / "cache").string()}};
  std::vector<Visit> visits;
  std::function<void(framework::AppHandle&)> drive = [&](framework::AppHandle& app) {
    WebKitWebView* view = testing::find_web_view("Tovena");
    if (view == nullptr) {
      visits.push_back({"start", "", {"the kiosk made no web view"}});
    } else {
      PageDriver page(view, kProbeHandler);
      visits = visit_every_route(page, *routes, screenshot_folder());
    }
    app.exit(0);
  };
  const int status = run_with(embedded_context, [&](framework::Builder& builder) {
    builder.plugin({.name = "route-probe", .page_script = probe});
    builder.setup([&](framework::AppHandle& app) {
      auto ready = setup(app);
      // After the set-up has returned, from the event loop it drives.
      struct Start {
        std::function<void(framework::AppHandle&)>* drive;
        framework::AppHandle app;
      };
      g_idle_add_full(
          G_PRIORITY_DEFAULT_IDLE,
          [](gpointer data) {
            auto* start = static_cast<Start*>(data);
            (*start->drive)(start->app);
            return G_SOURCE_REMOVE;
          },
          new Start{&drive, app}, [](gpointer data) { delete static_cast<Start*>(data); });
      return ready;
    });
  });
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(visits.empty());
  for (const auto& visit : visits) {
    std::ostringstream problems;
    for (const auto& problem : visit.problems) problems << "\n  " << problem;
    EXPECT_TRUE(visit.problems.empty()) << visit.phase << " " << visit.path << ":" << problems.str();
  }
}

}  // namespace
}  // namespace tovena::kiosk

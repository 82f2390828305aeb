/*
 * Drives a page in a WebKitGTK view by turning the GLib main loop until a condition holds or time
 * runs out. Loads, scripts and snapshots each start an asynchronous call and then wait in
 * run_until, while callbacks on the same loop fill the shared state or a Pending answer. Pictures
 * of long pages build on this: scripts scroll the page, and the snapshots are joined into one PNG.
 * Page reports can arrive during each of these waits.
 */
#include "page_driver.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <optional>

namespace tovena::kiosk::testing {

// The signal handlers get this object's raw address, so it must stay in place until the destructor
// has disconnected them.
struct PageDriver::State {
  // Borrowed, with no reference taken; the view and its content manager have to outlive the
  // driver, whose destructor still uses them.
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  std::string handler;
  std::vector<PageReport> reports;
  // The load asked for last: committed, ended (finished or failed), and how it failed.
  std::string requested;
  bool committed = false;
  bool ended = false;
  std::optional<std::string> load_error;
};

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

void on_report(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* state = static_cast<PageDriver::State*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  gchar* text = jsc_value_to_string(value);
  auto parsed = parse_json_lenient(text != nullptr ? text : "");
  g_free(text);
  if (!parsed || !parsed->is_object()) return;
  state->reports.push_back({parsed->value("kind", ""), parsed->value("text", ""), parsed->value("url", "")});
}

// A new load cancels the one before it, whose end is reported after the new
// one began: only the events of the load asked for last count.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* state = static_cast<PageDriver::State*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  // load() clears committed, so the late FINISHED of a cancelled load is ignored below. After a
  // redirect the address no longer equals requested, and load() then waits until its timeout.
  if (event == WEBKIT_LOAD_COMMITTED && uri != nullptr && state->requested == uri) state->committed = true;
  if (event == WEBKIT_LOAD_FINISHED && state->committed) state->ended = true;
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto* state = static_cast<PageDriver::State*>(data);
  if (state->requested != uri) return FALSE;
  state->load_error = std::string(uri) + ": " + error->message;
  // A load that fails before it commits would not be ended by on_load_changed.
  state->ended = true;
  return FALSE;  // the engine's own error page
}

// An asynchronous call's answer, kept alive by the call until it arrives,
// so that a driver that gave up waiting leaves nothing dangling.
template <class T>
struct Pending {
  std::optional<Expected<T>> result;
};

// A timeout does not cancel the call: its answer is still written to the Pending, which goes away
// with the callback's own share.
template <class T>
Expected<T> await(PageDriver& driver, const std::shared_ptr<Pending<T>>& pending, std::chrono::milliseconds timeout,
                  const char* what) {
  if (!driver.run_until([&] { return pending->result.has_value(); }, timeout))
    return unexpected(std::string(what) + " gave no answer in time");
  return std::move(*pending->result);
}

}  // namespace

PageDriver::PageDriver(WebKitWebView* view, const std::string& message_handler) : state_(std::make_shared<State>()) {
  state_->view = view;
  state_->handler = message_handler;
  state_->content = webkit_web_view_get_user_content_manager(view);
  const std::string signal = "script-message-received::" + message_handler;
  // Connected before the handler is registered, so that no message can slip in between unheard.
  g_signal_connect(state_->content, signal.c_str(), G_CALLBACK(on_report), state_.get());
  webkit_user_content_manager_register_script_message_handler(state_->content, message_handler.c_str());
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), state_.get());
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), state_.get());
}

PageDriver::~PageDriver() {
  webkit_user_content_manager_unregister_script_message_handler(state_->content, state_->handler.c_str());
  g_signal_handlers_disconnect_by_data(state_->content, state_.get());
  g_signal_handlers_disconnect_by_data(state_->view, state_.get());
}

bool PageDriver::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // A timer wakes the loop, so that the deadline is seen on an idle page too.
  guint wake = g_timeout_add(
      50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool held = done();
  // A condition that already holds succeeds even with a timeout of zero. The deadline is looked at
  // between iterations: with 120 ms on an idle page the wakes come at about 50, 100 and 150 ms,
  // and the call returns after the third.
  while (!held && Clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    held = done();
  }
  g_source_remove(wake);
  return held;
}

void PageDriver::run_for(std::chrono::milliseconds duration) {
  // A plain sleep would hold up the engine's callbacks; this keeps the loop turning for the whole
  // time.
  run_until([] { return false; }, duration);
}

Status PageDriver::load(const std::string& uri, std::chrono::milliseconds timeout) {
  state_->requested = uri;
  state_->committed = false;
  state_->ended = false;
  state_->load_error.reset();
  webkit_web_view_load_uri(state_->view, uri.c_str());
  if (!run_until([&] { return state_->ended; }, timeout))
    return unexpected("the load of " + uri + " did not finish in time");
  if (state_->load_error) return unexpected("the load failed: " + *state_->load_error);
  return {};
}

// script is the body of a function and needs a return to give a value: "return 1 + 1;" yields 2,
// and a script without one yields null, since JSON.stringify of undefined gives no JSON text. A
// promise is not waited for.
Expected<OrderedJson> PageDriver::evaluate(const std::string& script, std::chrono::milliseconds timeout) {
  auto pending = std::make_shared<Pending<OrderedJson>>();
  // JSON text crosses over whole, whatever the value's shape.
  const std::string wrapped = "JSON.stringify((() => {" + script + "})() ?? null)";
  // The null world name means the page's own world, so what one script puts on window is there for
  // the next; save_page_picture relies on it.
  webkit_web_view_evaluate_javascript(
      state_->view, wrapped.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        // Takes back the shared_ptr allocated for the call, so that it is deleted on each way out
        // of the callback.
        std::unique_ptr<std::shared_ptr<Pending<OrderedJson>>> owner(
            static_cast<std::shared_ptr<Pending<OrderedJson>>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (value == nullptr) {
          (*owner)->result = unexpected(std::string("the page's script failed: ") + error->message);
          g_error_free(error);
          return;
        }
        gchar* text = jsc_value_to_string(value);
        g_object_unref(value);
        (*owner)->result = parse_json_strict(text != nullptr ? text : "");
        g_free(text);
      },
      new std::shared_ptr<Pending<OrderedJson>>(pending));
  return await(*this, pending, timeout, "the page's script");
}

namespace {

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// What the window shows of the page now.
Expected<Surface> snapshot_window(PageDriver& driver, WebKitWebView* view, std::chrono::milliseconds timeout) {
  // Held by a shared_ptr, so a snapshot that comes after the timeout still frees its surface.
  auto pending = std::make_shared<Pending<std::shared_ptr<cairo_surface_t>>>();
  webkit_web_view_get_snapshot(
      view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Pending<std::shared_ptr<cairo_surface_t>>>> owner(
            static_cast<std::shared_ptr<Pending<std::shared_ptr<cairo_surface_t>>>*>(data));
        GError* error = nullptr;
        cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (surface == nullptr) {
          (*owner)->result = unexpected(std::string("no snapshot: ") + error->message);
          g_error_free(error);
          return;
        }
        (*owner)->result = std::shared_ptr<cairo_surface_t>(surface, cairo_surface_destroy);
      },
      new std::shared_ptr<Pending<std::shared_ptr<cairo_surface_t>>>(pending));
  auto shot = await(driver, pending, timeout, "the snapshot");
  if (!shot) return unexpected(shot.error());
  // shot gives up its reference on return, so the caller gets one of its own.
  return Surface(cairo_surface_reference(shot->get()));
}

constexpr int kMaxPictureHeight = 32000;  // cairo's limit is 32767
constexpr int kEdge = 16;                 // pixels
constexpr auto kPaint = 200ms;            // for the engine to draw what a scroll brought into view

// The page's own scroll area (the window's, or the largest element that
// scrolls) and what stays in place while it scrolls: fixed elements, and
// sticky ones while they stick, which would stand again on every slice of
// a picture.
constexpr const char* kPictureHelper = R"JS(
  const scrolls = (element) =>
    element.scrollHeight > element.clientHeight + 1 && /auto|scroll/.test(getComputedStyle(element).overflowY);
  const candidates = [...document.querySelectorAll("body *")].filter(scrolls);
  const area = candidates.sort((a, b) => b.clientWidth * b.clientHeight - a.clientWidth * a.clientHeight)[0];
  const usesWindow = !area || area.clientHeight * area.clientWidth < innerWidth * innerHeight / 4;
  const element = usesWindow ? document.scrollingElement : area;
  const top = usesWindow ? 0 : Math.max(0, area.getBoundingClientRect().top);
  const height = usesWindow ? innerHeight : Math.min(area.clientHeight, innerHeight - top);
  const hidden = [];
  window.__tovenaPicture = {
    top, height, range: Math.max(0, element.scrollHeight - element.clientHeight),
    scroll(to) {
      element.scrollTo({ top: to, behavior: "instant" });
      return element.scrollTop;
    },
    hideStill() {
      for (const still of document.querySelectorAll("body *")) {
        const style = getComputedStyle(still);
        const stuck = style.position === "sticky" && style.top !== "auto" &&
          Math.abs(still.getBoundingClientRect().top - top - parseFloat(style.top)) < 1;
        if ((style.position === "fixed" || stuck) && still.style.visibility !== "hidden") {
          hidden.push(still);
          still.style.visibility = "hidden";
        }
      }
    },
    showStill() {
      for (const still of hidden.splice(0)) still.style.visibility = "";
    },
  };
  return { top, height, range: window.__tovenaPicture.range, viewport: innerHeight };
)JS";

}  // namespace

Status PageDriver::save_page_picture(const std::filesystem::path& png, std::chrono::milliseconds timeout) {
  // Example for the steps below: a bar of 100 pixels above an area of 700 in a window of 800, with
  // 2000 pixels of content. That gives top 100, height 700, range 1300 and viewport 800, and a
  // picture of 800 + 1300 = 2100 rows.
  auto area = evaluate(kPictureHelper, timeout);
  if (!area) return unexpected(area.error());
  const int top = area->value("top", 0);
  const int height = std::max(1, area->value("height", 1));
  const int range = area->value("range", 0);
  const int viewport = area->value("viewport", height);
  Surface picture;
  // The window as it is at the top, then each further stretch of the scroll
  // area below the stretch before, painted where it lies on the page; each
  // stretch leaves out the area's top edge, where shadows of the bar above
  // fall, and the one before covers it.
  const int edge = std::min(kEdge, height / 2);
  for (int wanted = 0;; wanted += height - edge) {
    // The engine stops at the end of the range: in the example 0, 684 and 1368 are wanted, and the
    // last one gives 1300. The slice is painted by the position reached, not the one wanted.
    auto at = evaluate("return window.__tovenaPicture.scroll(" + std::to_string(wanted) + ");", timeout);
    if (!at || !at->is_number()) return unexpected(at ? std::string("no scroll position") : at.error());
    const int scrolled = at->get<int>();
    (void)evaluate("window.__tovenaPicture.showStill();", timeout);
    // The first slice keeps the fixed elements, so they appear once. Later ones show and hide them
    // afresh, because which sticky elements stick depends on the scroll position.
    if (wanted > 0) (void)evaluate("window.__tovenaPicture.hideStill();", timeout);
    run_for(kPaint);
    auto slice = snapshot_window(*this, state_->view, timeout);
    if (!slice) return unexpected(slice.error());
    if (!picture)
      picture.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(slice->get()),
                                               std::min(viewport + range, kMaxPictureHeight)));
    cairo_t* cr = cairo_create(picture.get());
    // Window row y lands on picture row y + scrolled. In the example the second slice fills rows
    // 800 to 1483 and the third 1416 to 2099, overlapping instead of leaving a gap.
    cairo_set_source_surface(cr, slice->get(), 0, scrolled);
    if (wanted > 0)
      cairo_rectangle(cr, 0, top + edge + scrolled, cairo_image_surface_get_width(slice->get()), height - edge);
    else cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(slice->get()), viewport);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Ends at the bottom, at a position short of the one wanted, where further steps would not
    // advance, or when the picture's height limit is reached.
    if (scrolled >= range || scrolled < wanted || viewport + scrolled >= kMaxPictureHeight) break;
  }
  (void)evaluate("window.__tovenaPicture.showStill(); window.__tovenaPicture.scroll(0);", timeout);
  const cairo_status_t written = cairo_surface_write_to_png(picture.get(), png.c_str());
  if (written != CAIRO_STATUS_SUCCESS) return unexpected(png.string() + ": " + cairo_status_to_string(written));
  return {};
}

// The live list: it can grow during the waits in this class, which may move its elements.
const std::vector<PageReport>& PageDriver::reports() const { return state_->reports; }

// Finds a view only as the direct child of a top-level window, takes the first whose title matches
// exactly, and returns null if there is none. The view stays owned by its window.
WebKitWebView* find_web_view(const std::string& title) {
  WebKitWebView* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item != nullptr && found == nullptr; item = item->next) {
    GtkWindow* window = GTK_WINDOW(item->data);
    const char* window_title = gtk_window_get_title(window);
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (window_title != nullptr && title == window_title && child != nullptr && WEBKIT_IS_WEB_VIEW(child))
      found = WEBKIT_WEB_VIEW(child);
  }
  g_list_free(windows);
  return found;
}

}  // namespace tovena::kiosk::testing

#pragma once
// Drives the kiosk's web view from inside its own event loop, one step after
// the other: each call runs the loop until its answer is there. Used from a
// callback of that loop on the GUI thread.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tovena/expected.hpp"
#include "tovena/json.hpp"

typedef struct _WebKitWebView WebKitWebView;

namespace tovena::kiosk::testing {

// What the page reported to the test's script-message handler.
struct PageReport {
  std::string kind;  // "uncaught error", "unhandled rejection", "console error"
  std::string text;
  std::string url;
};

class PageDriver {
 public:
  // Takes the view's pages' reports under `message_handler`.
  PageDriver(WebKitWebView* view, const std::string& message_handler);
  ~PageDriver();
  PageDriver(const PageDriver&) = delete;
  PageDriver& operator=(const PageDriver&) = delete;

  // Runs the event loop until `done` holds or `timeout` has passed; whether it held.
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  void run_for(std::chrono::milliseconds duration);

  // Loads `uri` and waits until that load has finished (or failed).
  Status load(const std::string& uri, std::chrono::milliseconds timeout);
  // Runs `script` (the body of a function) in the page; its value as JSON.
  Expected<OrderedJson> evaluate(const std::string& script, std::chrono::milliseconds timeout);
  // The whole page as a PNG file, from top to bottom as the window shows it
  // while scrolling down (then back to the top); the engine's own picture of
  // the whole document leaves out what it composites off screen, such as map
  // tiles.
  Status save_page_picture(const std::filesystem::path& png, std::chrono::milliseconds timeout);

  const std::vector<PageReport>& reports() const;

  struct State;  // shared with the engine's callbacks

 private:
  std::shared_ptr<State> state_;
};

// The web view of the application's window titled `title`, once the
// framework has made it.
WebKitWebView* find_web_view(const std::string& title);

}  // namespace tovena::kiosk::testing

#pragma once
// What the window tests see of the X display: the window manager's client
// list and the properties of one window. Kept free of Xlib's own types so
// that its macros stay out of the tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tovena::kiosk::testing {

using WindowId = unsigned long;

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class X11Probe {
 public:
  X11Probe();  // opens $DISPLAY; valid() tells whether it worked
  ~X11Probe();
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;

  bool valid() const;
  bool window_manager_running();
  Geometry screen();

  // Managed client windows whose title is `title`, from _NET_CLIENT_LIST.
  std::vector<WindowId> clients_titled(const std::string& title);
  std::optional<int> pid_of(WindowId window);
  std::vector<std::string> net_wm_state(WindowId window);
  bool has_state(WindowId window, const std::string& state);
  // The decorations field of _MOTIF_WM_HINTS, when the window sets it.
  std::optional<long> motif_decorations(WindowId window);
  std::optional<WindowId> active_window();
  bool viewable(WindowId window);
  Geometry geometry(WindowId window);  // in root coordinates

  // Desktop actions: what a user or the desktop might do to the window.
  void remove_state(WindowId window, const std::string& state);
  void iconify(WindowId window);
  // Asks the window manager, as a pager or the user would, for another size.
  void request_size(WindowId window, int width, int height);

  // The share (0 to 1) of the window's pixels, as shown on screen, that
  // have the colour `rgb` (0xRRGGBB); writes the picture as a PPM file when
  // `ppm_path` is not empty.
  double colour_share(WindowId window, std::uint32_t rgb, const std::string& ppm_path = "");

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tovena::kiosk::testing

#pragma once
// How large a window may be. GTK's own non-resizable window keeps the size it
// was first given as both its minimum and its maximum, so a window manager
// cannot enlarge it to a full-screen or maximised size: the window then
// covers only part of a larger monitor, and a smaller monitor cuts it off.
// A window the user may not resize but that is meant to fill its monitor
// therefore takes that monitor's size as its one allowed size, and follows
// the monitor when it changes.
#include <gtk/gtk.h>

#include <optional>

namespace tovena::framework {

struct WindowSizing {
  GdkGeometry limits{};             // the configured minimum and maximum
  GdkWindowHints limit_hints{};     // which of them are set
  bool resizable = true;            // by the user
  bool fullscreen = false;          // as the application asked for it
  bool maximized = false;
  std::optional<GdkRectangle> fixed;  // the monitor area the window is held to
};

// Sets the window's size rules from `sizing`; cheap when nothing changed, so
// it may run on every configure event and monitor change.
void apply_window_sizing(GtkWindow* window, WindowSizing& sizing);

}  // namespace tovena::framework

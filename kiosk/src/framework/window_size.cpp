/*
 * Switches a window between two states: free, with the configured limits and the user's resizable
 * flag, and held, with one allowed size taken from its monitor. `sizing.fixed` records the area
 * while the window is held. Each call compares that record and GTK's flag with what is wanted, and
 * changes the window only when they differ.
 */
#include "window_size.hpp"

namespace tovena::framework {

namespace {

// A window that is not yet realised has no GdkWindow, so the primary monitor stands in, then the
// first one listed. The result is null when none of these gives a monitor.
GdkMonitor* monitor_of(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkMonitor* monitor = nullptr;
  if (GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window)))
    monitor = gdk_display_get_monitor_at_window(display, shown);
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  return monitor;
}

bool same_area(const GdkRectangle& a, const GdkRectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void free_size(GtkWindow* window, WindowSizing& sizing, bool resizable) {
  // Forgetting the area matters as much as restoring the limits: otherwise a later return to the
  // same monitor area would look unchanged and be skipped.
  sizing.fixed.reset();
  gtk_window_set_geometry_hints(window, nullptr, &sizing.limits, sizing.limit_hints);
  gtk_window_set_resizable(window, resizable);
}

}  // namespace

void apply_window_sizing(GtkWindow* window, WindowSizing& sizing) {
  if (sizing.resizable || (!sizing.fullscreen && !sizing.maximized)) {
    // A held window has GTK's flag set to TRUE, so when it becomes resizable the flags already
    // agree and only `fixed` shows that the limits must be restored.
    if (sizing.fixed || gtk_window_get_resizable(window) != sizing.resizable) free_size(window, sizing, sizing.resizable);
    return;
  }
  GdkMonitor* monitor = monitor_of(window);
  if (monitor == nullptr) {
    // With no monitor there is no area to hold to, so GTK's own non-resizable state is used until
    // a later call finds one.
    if (sizing.fixed || gtk_window_get_resizable(window)) free_size(window, sizing, false);
    return;
  }
  GdkRectangle area{};
  // Full screen covers the whole monitor; maximised leaves the desktop's panels.
  if (sizing.fullscreen)
    gdk_monitor_get_geometry(monitor, &area);
  else
    gdk_monitor_get_workarea(monitor, &area);
  // The resize below can itself cause a configure event that leads back here; returning on an
  // unchanged area ends that cycle.
  if (sizing.fixed && same_area(*sizing.fixed, area)) return;
  sizing.fixed = area;
  // Minimum equal to maximum is what keeps the user from resizing; GTK's
  // resizable flag would impose a size of its own on top.
  GdkGeometry fixed{};
  // For an area of 1920 by 1080, both the minimum and the maximum become 1920 by 1080.
  fixed.min_width = fixed.max_width = area.width;
  fixed.min_height = fixed.max_height = area.height;
  gtk_window_set_resizable(window, TRUE);
  gtk_window_set_geometry_hints(window, nullptr, &fixed, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  gtk_window_resize(window, area.width, area.height);
}

}  // namespace tovena::framework

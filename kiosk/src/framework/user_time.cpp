/*
 * Asks the X server for its current time through the window, or gives GDK_CURRENT_TIME when the
 * window is unrealised or not on X11.
 */
#include "user_time.hpp"

#include <gdk/gdkx.h>

namespace tovena::framework {

guint32 user_time(GtkWindow* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk_window != nullptr && GDK_IS_X11_WINDOW(gdk_window)) return gdk_x11_get_server_time(gdk_window);
  return GDK_CURRENT_TIME;
}

}  // namespace tovena::framework

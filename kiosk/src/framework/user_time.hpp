#pragma once
// Kept apart from the rest of the framework: the X11 headers define macros
// (Status, None, ...) that clash with ordinary C++ names.
#include <gtk/gtk.h>

namespace tovena::framework {

// A timestamp the window manager accepts as "now" for focus requests; an
// old or missing one lets focus-stealing prevention refuse them.
guint32 user_time(GtkWindow* window);

}  // namespace tovena::framework

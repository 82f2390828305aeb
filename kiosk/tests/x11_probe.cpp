/*
 * Reads window properties, geometry and pixels from an X display for the window tests, and plays
 * the part of a pager or user towards the window manager. Queries go through two property readers
 * that give back an empty result when a property is absent, of another type or in another format.
 * Requests are client messages to the root window, so their effect appears only after the window
 * manager has acted, and a test has to poll for it. All methods share one connection and use it
 * untested, so valid() must be true before the others are called.
 */
#include "x11_probe.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace tovena::kiosk::testing {

struct X11Probe::Impl {
  Display* display = nullptr;
  Window root = 0;

  Atom atom(const char* name) { return XInternAtom(display, name, False); }

  // One property as a list of 32-bit items (returned as longs by Xlib).
  std::vector<unsigned long> cardinals(Window window, const char* property, Atom type) {
    Atom actual_type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, atom(property), 0, 1024, False, type, &actual_type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr) {
      // The format decides how wide the items in the buffer are; reading another format as longs
      // would run past its end.
      if (format == 32) {
        auto* items = reinterpret_cast<unsigned long*>(data);
        values.assign(items, items + count);
      }
      // Xlib allocated the buffer, so it is freed whatever the format was.
      XFree(data);
    }
    return values;
  }

  // Text counterpart of cardinals(): the same limit of 1024 units here means 4096 bytes, and
  // longer text is cut there. The byte count sets the length, so embedded zero bytes are kept.
  std::string text(Window window, const char* property, Atom type) {
    Atom actual_type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, atom(property), 0, 1024, False, type, &actual_type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr) {
      if (format == 8) value.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    return value;
  }
};

namespace {

// Xlib's default handler ends the process on a protocol error, for instance when a window was
// destroyed between listing and reading it. With this one the failing call just reports failure or
// no data. The handler applies to the whole process, not to one connection.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

X11Probe::X11Probe() : impl_(std::make_unique<Impl>()) {
  impl_->display = XOpenDisplay(nullptr);
  if (impl_->display != nullptr) {
    impl_->root = DefaultRootWindow(impl_->display);
    // Windows come and go while the tests look at them.
    XSetErrorHandler(ignore_errors);
  }
}

X11Probe::~X11Probe() {
  if (impl_->display != nullptr) XCloseDisplay(impl_->display);
}

bool X11Probe::valid() const { return impl_->display != nullptr; }

bool X11Probe::window_manager_running() {
  return !impl_->cardinals(impl_->root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

Geometry X11Probe::screen() {
  int number = DefaultScreen(impl_->display);
  return {0, 0, DisplayWidth(impl_->display, number), DisplayHeight(impl_->display, number)};
}

// The UTF-8 title comes first and WM_NAME is the fallback for clients that set only the older
// property. A window that vanishes during the loop reads as an empty name.
std::vector<WindowId> X11Probe::clients_titled(const std::string& title) {
  std::vector<WindowId> found;
  for (unsigned long window : impl_->cardinals(impl_->root, "_NET_CLIENT_LIST", XA_WINDOW)) {
    std::string name = impl_->text(window, "_NET_WM_NAME", impl_->atom("UTF8_STRING"));
    if (name.empty()) name = impl_->text(window, "WM_NAME", XA_STRING);
    if (name == title) found.push_back(window);
  }
  return found;
}

std::optional<int> X11Probe::pid_of(WindowId window) {
  auto values = impl_->cardinals(window, "_NET_WM_PID", XA_CARDINAL);
  if (values.empty()) return std::nullopt;
  return static_cast<int>(values[0]);
}

std::vector<std::string> X11Probe::net_wm_state(WindowId window) {
  std::vector<std::string> names;
  for (unsigned long state : impl_->cardinals(window, "_NET_WM_STATE", XA_ATOM)) {
    // The name is a string allocated by Xlib, so it is copied and then freed.
    char* name = XGetAtomName(impl_->display, state);
    if (name != nullptr) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

bool X11Probe::has_state(WindowId window, const std::string& state) {
  for (const auto& name : net_wm_state(window))
    if (name == state) return true;
  return false;
}

// The property starts with flags, functions and decorations, and bit 1 of the flags says whether
// the third item counts. Items {2, 0, 0} give 0, an explicit wish for no decorations, while {1, 0,
// 0} give nullopt because the field was not set.
std::optional<long> X11Probe::motif_decorations(WindowId window) {
  auto hints = impl_->cardinals(window, "_MOTIF_WM_HINTS", impl_->atom("_MOTIF_WM_HINTS"));
  constexpr unsigned long kDecorationsFlag = 1UL << 1;
  if (hints.size() < 3 || (hints[0] & kDecorationsFlag) == 0) return std::nullopt;
  return static_cast<long>(hints[2]);
}

std::optional<WindowId> X11Probe::active_window() {
  auto values = impl_->cardinals(impl_->root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // The window manager may keep the property and set it to 0 when no window has the focus, so both
  // cases mean none.
  if (values.empty() || values[0] == 0) return std::nullopt;
  return values[0];
}

// IsViewable needs every ancestor to be mapped too, so a mapped client inside an unmapped frame
// counts as not viewable.
bool X11Probe::viewable(WindowId window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(impl_->display, window, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

Geometry X11Probe::geometry(WindowId window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(impl_->display, window, &attributes)) return {};
  // The attributes give a position relative to the parent, which may be the window manager's
  // frame. Translating the window's own corner (0, 0) to the root gives the place on screen
  // instead.
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(impl_->display, window, impl_->root, 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

void X11Probe::remove_state(WindowId window, const std::string& state) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = impl_->atom("_NET_WM_STATE");
  event.xclient.format = 32;
  event.xclient.data.l[0] = 0;  // _NET_WM_STATE_REMOVE
  event.xclient.data.l[1] = static_cast<long>(impl_->atom(state.c_str()));
  event.xclient.data.l[3] = 2;  // from a pager or the desktop
  // The message goes to the root with the redirect mask because that is where the window manager
  // listens; sent to the window itself it would miss it.
  XSendEvent(impl_->display, impl_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // No reply is awaited, so without the flush the request could stay in Xlib's output buffer.
  XFlush(impl_->display);
}

void X11Probe::request_size(WindowId window, int width, int height) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = impl_->atom("_NET_MOVERESIZE_WINDOW");
  event.xclient.format = 32;
  // Gravity from the window, width and height given, from a pager or the user.
  event.xclient.data.l[0] = (1L << 10) | (1L << 11) | (2L << 12);
  // Items 1 and 2, the position, stay 0 and are not used, since their flag bits 8 and 9 are clear.
  event.xclient.data.l[3] = width;
  event.xclient.data.l[4] = height;
  XSendEvent(impl_->display, impl_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(impl_->display);
}

void X11Probe::iconify(WindowId window) {
  XIconifyWindow(impl_->display, window, DefaultScreen(impl_->display));
  XFlush(impl_->display);
}

double X11Probe::colour_share(WindowId window, std::uint32_t rgb, const std::string& ppm_path) {
  Geometry area = geometry(window);
  Geometry whole = screen();
  // XGetImage fails when the rectangle leaves the screen, so such a window gives 0, as does the
  // empty geometry of a window that is gone.
  if (area.width <= 0 || area.height <= 0 || area.x < 0 || area.y < 0 || area.x + area.width > whole.width ||
      area.y + area.height > whole.height)
    return 0;
  // Reading from the root rather than the window captures what is really visible, including
  // anything that covers the window.
  XImage* image = XGetImage(impl_->display, impl_->root, area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  std::size_t matching = 0;
  std::FILE* ppm = ppm_path.empty() ? nullptr : std::fopen(ppm_path.c_str(), "wb");
  if (ppm != nullptr) std::fprintf(ppm, "P6\n%d %d\n255\n", area.width, area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      // The mask drops the unused or alpha byte of a 32-bit pixel. The comparison takes the rest
      // as 0xRRGGBB, so `rgb` must have its top byte clear to match.
      unsigned long pixel = XGetPixel(image, x, y) & 0xffffff;
      if (pixel == rgb) ++matching;
      if (ppm != nullptr) {
        // PPM wants red, green, blue in that order: 0x336699 is written as 0x33, 0x66, 0x99.
        unsigned char bytes[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                  static_cast<unsigned char>(pixel)};
        std::fwrite(bytes, 1, 3, ppm);
      }
    }
  }
  if (ppm != nullptr) std::fclose(ppm);
  XDestroyImage(image);
  // The width becomes a double before multiplying, so the area cannot overflow an int. With 5000
  // matches in a 200 by 100 window the share is 0.25.
  return static_cast<double>(matching) / (static_cast<double>(area.width) * area.height);
}

}  // namespace tovena::kiosk::testing

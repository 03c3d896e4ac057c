/*
 * Wraps the Xlib and window-manager hint requests the desktop lock makes. Most helpers act on one
 * window in one of two ways: they write the window's own hint properties, or they send the window
 * manager a client message through the root window. StateKeeper decides which, from whether the
 * window is mapped and managed. Property reads go through Items, which yields a property's 32-bit
 * items or nothing. Two helpers decode raw xcb events passed in as untyped pointers. Each change
 * is flushed so it reaches the server at once.
 */
#include "kiosk_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kiosk_x11 {

void SuspendScreenSaver(Display* display, bool suspend) {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XScreenSaverQueryExtension(display, &event, &error)) return;
  // Suspending needs version 1.1 of the extension.
  if (!XScreenSaverQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 1)) return;
  // The server's own saver stays off until the same call is made with false.
  XScreenSaverSuspend(display, suspend ? True : False);
  XFlush(display);
}

namespace {

Atom AtomOf(Display* display, const char* name) {
  return XInternAtom(display, name, False);
}

// A request to the window manager about one of the program's windows.
void AskWindowManager(Display* display, unsigned long window, const char* request, std::array<long, 5> data) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = AtomOf(display, request);
  message.xclient.format = 32;
  for (std::size_t i = 0; i < data.size(); ++i) message.xclient.data.l[i] = data[i];
  // Client messages to the window manager go to the root window with these masks; the window field
  // names the window the request is about.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

// The 32-bit items of a window's property (atoms, windows, cardinals).
std::vector<long> Items(Display* display, Window window, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  // At most 1024 items are read, and only of the asked type. Xlib hands back 32-bit items as
  // longs, so each item fills a long even on 64-bit systems.
  if (XGetWindowProperty(display, window, AtomOf(display, name), 0, 1024, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data && format == 32)
    items.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  if (data) XFree(data);
  return items;
}

// true when a window's list of atoms (its states, the window manager's supported hints) holds `name`.
bool HasAtom(Display* display, Window window, const char* property, const char* name) {
  return std::ranges::count(Items(display, window, property, XA_ATOM), static_cast<long>(AtomOf(display, name))) > 0;
}

// Who answers for a window's states: the window manager once it manages the
// window (shown or minimised), the window's own property before and after.
// Between mapping and being managed, and between being hidden and no longer
// managed, both are told.
struct TStateKeeper {
  bool WindowManager;
  bool Property;
};
TStateKeeper StateKeeper(Display* display, Window window) {
  const std::vector<long> state = Items(display, window, "WM_STATE", AtomOf(display, "WM_STATE"));
  // The first item of WM_STATE is the window's state; a missing property or the withdrawn state
  // means the window manager does not manage it.
  const bool managed = !state.empty() && state[0] != WithdrawnState;
  XWindowAttributes attributes{};
  const bool mapped = XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
  // Unmapped and unmanaged: property only. Mapped and managed, or minimised (managed but
  // unmapped): window manager only. Mapped but not yet managed: both.
  return {managed || mapped, !managed || !mapped};
}

}  // namespace

void SetStates(Display* display, unsigned long window, bool add, std::initializer_list<const char*> states) {
  const TStateKeeper keeper = StateKeeper(display, window);
  if (keeper.Property) {
    std::vector<long> list = Items(display, window, "_NET_WM_STATE", XA_ATOM);
    for (const char* name : states) {
      const long state = static_cast<long>(AtomOf(display, name));
      // Erasing before adding keeps each state in the list once, and removes it when add is false.
      std::erase(list, state);
      if (add) list.push_back(state);
    }
    XChangeProperty(display, window, AtomOf(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(list.data()), static_cast<int>(list.size()));
  }
  if (keeper.WindowManager) {
    // Two states to a request; _NET_WM_STATE_ADD is 1, _NET_WM_STATE_REMOVE 0; 1 = asked by an application.
    const std::vector<const char*> names(states);
    for (std::size_t i = 0; i < names.size(); i += 2) {
      // With three states there are two requests: the first two states together, then the third
      // with 0 as its partner.
      const long second = i + 1 < names.size() ? static_cast<long>(AtomOf(display, names[i + 1])) : 0;
      AskWindowManager(display, window, "_NET_WM_STATE",
                       {add ? 1 : 0, static_cast<long>(AtomOf(display, names[i])), second, 1, 0});
    }
  }
  XFlush(display);
}

namespace {

// The monitors as the server lists them (the Xinerama order); none without the extension.
std::vector<XRRMonitorInfo> Monitors(Display* display) {
  int event = 0, error = 0, count = 0;
  std::vector<XRRMonitorInfo> list;
  if (!XRRQueryExtension(display, &event, &error)) return list;
  // Only active monitors are listed.
  if (XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count)) {
    list.assign(monitors, monitors + count);
    XRRFreeMonitors(monitors);
  }
  return list;
}

}  // namespace

bool Supported(Display* display, const char* name) {
  return HasAtom(display, DefaultRootWindow(display), "_NET_SUPPORTED", name);
}

bool FullScreenCoversAllMonitors(Display* display) {
  return Monitors(display).size() <= 1 || Supported(display, "_NET_WM_FULLSCREEN_MONITORS");
}

void SpanAllMonitors(Display* display, unsigned long window, bool fullScreen) {
  const std::vector<XRRMonitorInfo> monitors = Monitors(display);
  if (monitors.empty()) return;
  // The monitors at the top, bottom, left and right edge of the whole desktop.
  long top = 0, bottom = 0, left = 0, right = 0;
  // Each edge starts at monitor 0 and moves only to a monitor strictly further out. With 1920x1080
  // monitors at (0,0) and (1920,0), top, bottom and left stay 0 and right becomes 1.
  for (long i = 0; i < static_cast<long>(monitors.size()); ++i) {
    const XRRMonitorInfo& m = monitors[i];
    if (m.y < monitors[top].y) top = i;
    if (m.y + m.height > monitors[bottom].y + monitors[bottom].height) bottom = i;
    if (m.x < monitors[left].x) left = i;
    if (m.x + m.width > monitors[right].x + monitors[right].width) right = i;
  }
  if (fullScreen) {
    // The hint takes monitor indices in the order top, bottom, left, right, then 1 for a request
    // from an application.
    AskWindowManager(display, window, "_NET_WM_FULLSCREEN_MONITORS", {top, bottom, left, right, 1});
  } else {
    // The window manager would place the window on one monitor: asked for the whole desktop instead.
    const int x = monitors[left].x, y = monitors[top].y;
    // In the two-monitor example the window is moved to (0,0) and sized 3840x1080.
    XMoveResizeWindow(display, window, x, y, static_cast<unsigned>(monitors[right].x + monitors[right].width - x),
                      static_cast<unsigned>(monitors[bottom].y + monitors[bottom].height - y));
  }
  XFlush(display);
}

void KeepAboveDocks(Display* display, unsigned long window, bool above) {
  // The layers of the hint: 4 normal, 10 above the docks.
  AskWindowManager(display, window, "_WIN_LAYER", {above ? 10 : 4, CurrentTime, 0, 0, 0});
  XFlush(display);
}

TRequest WindowManagerRequest(Display* display, const void* event) {
  const auto* message = static_cast<const xcb_client_message_event_t*>(event);
  // The high bit of the response type marks an event sent by another client, so it is masked off.
  if ((message->response_type & 0x7F) != XCB_CLIENT_MESSAGE || message->format != 32 ||
      message->type != AtomOf(display, "WM_PROTOCOLS"))
    return TRequest::Other;
  // For WM_PROTOCOLS the first data item names the protocol.
  const Atom protocol = message->data.data32[0];
  if (protocol == AtomOf(display, "WM_DELETE_WINDOW")) return TRequest::Close;
  if (protocol == AtomOf(display, "WM_TAKE_FOCUS")) return TRequest::TakeFocus;
  return TRequest::Other;
}

unsigned long RequestWindow(const void* event) {
  return static_cast<const xcb_client_message_event_t*>(event)->window;
}

std::optional<bool> StateAfterChange(Display* display, const void* event, unsigned long window, const char* state) {
  const auto* notify = static_cast<const xcb_property_notify_event_t*>(event);
  // Unrelated events give nullopt; a change to the window's states is answered by reading them
  // again.
  if ((notify->response_type & 0x7F) != XCB_PROPERTY_NOTIFY || notify->window != window ||
      notify->atom != AtomOf(display, "_NET_WM_STATE"))
    return std::nullopt;
  return HasAtom(display, window, "_NET_WM_STATE", state);
}

unsigned long TransientFor(Display* display, unsigned long window) {
  const std::vector<long> owner = Items(display, window, "WM_TRANSIENT_FOR", XA_WINDOW);
  // Zero when the window has no owner.
  return owner.size() == 1 ? static_cast<unsigned long>(owner[0]) : 0;
}

void SetTransientFor(Display* display, unsigned long window, unsigned long owner) {
  if (owner)
    XSetTransientForHint(display, window, owner);
  else
    XDeleteProperty(display, window, XA_WM_TRANSIENT_FOR);
  XFlush(display);
}

void Raise(Display* display, unsigned long window) {
  XRaiseWindow(display, window);
  XFlush(display);
}

long CurrentDesktop(Display* display) {
  const std::vector<long> desktop = Items(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  // -1 when the window manager publishes no current desktop, which ShowDesktop then ignores.
  return desktop.size() == 1 ? desktop[0] : -1;
}

void ShowDesktop(Display* display, long desktop) {
  if (desktop < 0 || CurrentDesktop(display) == desktop) return;
  AskWindowManager(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP", {desktop, CurrentTime, 0, 0, 0});
  XFlush(display);
}

void PutOnDesktop(Display* display, unsigned long window, long desktop) {
  const TStateKeeper keeper = StateKeeper(display, window);
  if (keeper.Property) {
    const Atom property = AtomOf(display, "_NET_WM_DESKTOP");
    if (desktop < 0)
      XDeleteProperty(display, window, property);
    else
      XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&desktop), 1);
  }
  // A negative desktop only removes the property; the window manager is asked only for a real
  // desktop.
  if (keeper.WindowManager && desktop >= 0) AskWindowManager(display, window, "_NET_WM_DESKTOP", {desktop, 1, 0, 0, 0});
  XFlush(display);
}

unsigned long SetGroupLeader(Display* display, unsigned long window, unsigned long leader) {
  XWMHints* hints = XGetWMHints(display, window);
  if (!hints) return 0;
  // The previous leader is returned, 0 when there was none, so the caller can put it back; 0 is
  // also returned when the window has no hints at all.
  const unsigned long before = (hints->flags & WindowGroupHint) ? hints->window_group : 0;
  hints->flags |= WindowGroupHint;
  hints->window_group = leader;
  XSetWMHints(display, window, hints);
  XFree(hints);
  XFlush(display);
  return before;
}

bool PlaceAsAsked(Display* display, unsigned long window) {
  XSizeHints hints{};
  long supplied = 0;
  // Only a window that asked for a position, by the user or by the program, is moved back.
  if (!XGetWMNormalHints(display, window, &hints, &supplied) || !(hints.flags & (USPosition | PPosition))) return false;
  Window child = 0;
  int x = 0, y = 0;
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return false;
  // The place asked is that of the window's own corner under static gravity, else that of its frame's.
  if (!(hints.flags & PWinGravity) || hints.win_gravity != StaticGravity) {
    const std::vector<long> frame =
        Items(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);  // left, right, top, bottom
    // With a frame 2 pixels wide on the left and 30 high on top, a window corner at (102,130)
    // means a frame at (100,130-30=100), compared with the asked (100,100).
    if (frame.size() == 4) x -= static_cast<int>(frame[0]), y -= static_cast<int>(frame[2]);
  }
  // Nothing is sent when the window already stands where it asked to be.
  if (x == hints.x && y == hints.y) return false;
  XMoveWindow(display, window, hints.x, hints.y);
  XFlush(display);
  return true;
}

void Restore(Display* display, unsigned long window) {
  // Mapping a minimised window asks the window manager to show it again.
  XMapWindow(display, window);
  XFlush(display);
}

void Focus(Display* display, unsigned long window) {
  // Only a window that is mapped and visible can take the focus.
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return;
  // Should the window go away, the focus falls back to its parent.
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XFlush(display);
}

void Refocus(Display* display, unsigned long window) {
  Window focus = 0;
  int revert = 0;
  // Only a window that already has the focus is refocused.
  if (!XGetInputFocus(display, &focus, &revert) || focus != window) return;
  // Dropping the focus and giving it back puts the window through a full focus change.
  XSetInputFocus(display, None, RevertToNone, CurrentTime);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XFlush(display);
}

void UngrabKeyboard(Display* display) {
  // Releases any keyboard grab this connection holds.
  XUngrabKeyboard(display, CurrentTime);
  XFlush(display);
}

}  // namespace kiosk_x11

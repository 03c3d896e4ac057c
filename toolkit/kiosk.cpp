#include "kiosk.h"

#include <QtGui/qguiapplication_platform.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "forms.h"
#include "kiosk_covers.h"
#include "kiosk_saver.h"
#include "kiosk_x11.h"

namespace {

enum class TDesktop {
  StateOnly,  // offscreen (tests) or a platform without a desktop to lock
  X11,
  Wayland,
};

TDesktop CurrentDesktop() {
  if (!qGuiApp) return TDesktop::StateOnly;
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb")) return TDesktop::X11;
  if (platform.startsWith(QLatin1String("wayland"))) return TDesktop::Wayland;
  return TDesktop::StateOnly;
}

_XDisplay* X11Display() {
#if QT_CONFIG(xcb)
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) return x11->display();
#endif
  return nullptr;
}

// How long the focus may stay away from the run before it is taken back, and
// how often the run tries in a row.
constexpr int kRecoverDelayMs = 100;
constexpr int kRecoverTries = 20;

// The lock's state and its watch over the program's windows while it holds.
class TKiosk : public QObject, public QAbstractNativeEventFilter {
 public:
  int Depth = 0;
  QPointer<QWidget> Backdrop;  // kept between runs

  void Lock() {
    desktop_ = CurrentDesktop();
    if (desktop_ == TDesktop::StateOnly) return;
    saverCookie_ = kiosk_saver::Inhibit();
    if (desktop_ != TDesktop::X11) return;
    display_ = X11Display();
    if (!display_) return;
    kiosk_x11::SuspendScreenSaver(display_, true);
    qApp->installNativeEventFilter(this);
    qApp->installEventFilter(this);
    virtualDesktop_ = kiosk_x11::CurrentDesktop(display_);
    spanned_ = kiosk_x11::FullScreenCoversAllMonitors(display_);
    // A window manager that can neither stretch full screen over several
    // monitors nor keep a window above the others: the backdrop is full screen
    // on the monitor of the run's windows, every other monitor gets a cover.
    coverEach_ = !spanned_ && !kiosk_x11::Supported(display_, "_NET_WM_STATE_ABOVE");
    spanned_ = spanned_ || coverEach_;
    // The windows already on the screen (the counsellor's main window) are not
    // the run's: they stay behind the backdrop for the whole run.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (IsRunWindow(w) && w->isVisible()) KeepOutside(w);
    // Windows shown from now on are kept above the panels and hold the keyboard (eventFilter).
    focusWatch_ = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { WatchFocus(); });
    recover_.setSingleShot(true);
    recover_.setInterval(kRecoverDelayMs);
    recoverConnection_ = connect(&recover_, &QTimer::timeout, this, [this] { Recover(); });
    HoldKeyboard();
  }

  void Unlock() {
    if (desktop_ == TDesktop::StateOnly) return;
    if (display_) {
      qApp->removeEventFilter(this);
      qApp->removeNativeEventFilter(this);
      disconnect(focusWatch_);
      disconnect(recoverConnection_);
      recover_.stop();
      kiosk_x11::UngrabKeyboard(display_);
      // The run's windows were on every virtual desktop; if another one was
      // put on the screen meanwhile, the desktop the run began on comes back,
      // with the counsellor's windows and the run's windows still shown.
      kiosk_x11::ShowDesktop(display_, virtualDesktop_);
      for (const TKept& kept : kept_) {
        if (!kept.Window) continue;
        // A window on the screen goes back to the desktop the run began on; a
        // hidden one loses the wish, so that its next showing is as before the run.
        const unsigned long id = kept.Window->winId();
        SetKeptStates(kept, false);
        kiosk_x11::PutOnDesktop(display_, id, kept.Window->isVisible() ? virtualDesktop_ : -1);
        // Some window managers note every desktop as a state of the window.
        if (!kept.Window->isVisible()) kiosk_x11::SetStates(display_, id, false, {"_NET_WM_STATE_STICKY"});
        if (IsBackdrop(kept))
          kept.Window->setWindowState(kept.Window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
        ReleaseRunWindow(kept.Window);
      }
      // The windows from before the run as they were, also when the window
      // manager minimised them together with a window of the run.
      for (const TOutside& outside : outside_) {
        if (!outside.Window) continue;
        if (outside.Window->isMinimized() && !outside.State.testFlag(Qt::WindowMinimized))
          kiosk_x11::Restore(display_, outside.Window->winId());
        if (outside.Group) kiosk_x11::SetTransientFor(display_, outside.Window->winId(), outside.Group);
        if (outside.Leader) kiosk_x11::SetGroupLeader(display_, outside.Window->winId(), outside.Leader);
      }
      kiosk_x11::SuspendScreenSaver(display_, false);
    }
    covers_.Hide();
    kept_.clear();
    outside_.clear();
    owners_.clear();
    unplaced_.clear();
    recoverTries_ = 0;
    holdTries_ = 0;
    fullScreenAsks_ = 0;
    display_ = nullptr;
    if (saverCookie_) kiosk_saver::Allow(*std::exchange(saverCookie_, std::nullopt));
  }

 protected:
  // Two requests of the window manager are declined while the lock holds:
  // its close command to a window of the program (a frame's close button, a
  // task list's "Close"), as the run's own commands and its key combination
  // are the only ways out; and its offer of the focus to the backdrop, which
  // takes no keyboard input, so that the keys stay with the run's window and
  // no request to activate that window follows (a window manager that keeps
  // full screen only the window it focuses and what belongs to that window
  // ends the backdrop's full screen on such a request).
  // Full screen taken away from the backdrop on the screen is asked for again
  // (a few times in a row, should the window manager refuse it), read from the
  // window's own states at each change: a window manager may end it when a
  // window of the run is activated (as the program does for each modal window
  // it shows) before the program has read the change that made it full screen.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    if (spanned_ && BackdropShown() && !backdropUnmapped_ && !Backdrop->isMinimized())
      if (const std::optional<bool> full =
              kiosk_x11::StateAfterChange(display_, message, Backdrop->internalWinId(), "_NET_WM_STATE_FULLSCREEN")) {
        if (*full)
          fullScreenAsks_ = 0;
        else if (++fullScreenAsks_ < kRecoverTries)
          CoverScreen();
      }
    const kiosk_x11::TRequest request = kiosk_x11::WindowManagerRequest(display_, message);
    return request == kiosk_x11::TRequest::Close ||
           (request == kiosk_x11::TRequest::TakeFocus && Covering(kiosk_x11::RequestWindow(message)));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // The keyboard can be held on the backdrop only once it is on the screen,
    // which a window manager may take its time over, and the hold ends when
    // the window manager unmaps it (another virtual desktop put on the screen,
    // which some window managers then bring the run to): taken when the
    // backdrop comes on the screen. The backdrop asks to cover the screen
    // and to be on every virtual desktop then as well: a window manager takes
    // such requests only once it has the window (a wish written on a window
    // it has not taken yet may be ignored), and one that applies its own
    // placement after taking a window would move a window that came to it
    // full screen.
    if (type == QEvent::Expose) {
      if (Backdrop && watched == Backdrop->windowHandle()) {
        const bool exposed = Backdrop->windowHandle()->isExposed();
        if (exposed && backdropUnmapped_) {
          kiosk_x11::PutOnDesktop(display_, Backdrop->winId(), kiosk_x11::AllDesktops);
          CoverScreen();
          HoldKeyboard();
        }
        backdropUnmapped_ = !exposed;
      }
      return false;
    }
    // A window manager that moves the backdrop (a drag with a modifier key
    // held) would uncover part of the desktop: it is put back over every
    // monitor once it has been moved.
    if (type == QEvent::Move) {
      if (watched == Backdrop && Backdrop->isVisible() && !backdropUnmapped_ && !Backdrop->isMinimized() &&
          Backdrop->geometry() != Backdrop->screen()->virtualGeometry())
        kiosk_x11::SpanAllMonitors(display_, Backdrop->winId(), spanned_);
      if (event->spontaneous()) PlaceAsAsked(watched);
      return false;
    }
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate &&
        type != QEvent::WindowStateChange)
      return false;
    if (type == QEvent::Show && watched->isWindowType()) GiveToBackdrop(watched);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow() || IsOutside(w) || covers_.Holds(w)) return false;
    // Showing and hiding by the window system (minimising) is no new showing.
    if (event->spontaneous() && (type == QEvent::Show || type == QEvent::Hide)) return false;
    switch (type) {
      case QEvent::Show:
        // Sent before the window reaches the window system, so what it asks
        // of the window manager is in place when it is mapped.
        if (IsRunWindow(w)) PrepareRunWindow(w);
        Review(w, true);
        break;
      case QEvent::Hide:
        if (IsRunWindow(w)) ReleaseRunWindow(w);
        if (w->windowType() == Qt::Popup) popupClosed_ = true;
        Review(w, false);
        break;
      case QEvent::WindowActivate:
        Review(w, false);
        break;
      case QEvent::WindowStateChange:
        // A window of the run minimised (its own button, or the window manager
        // minimising it with the window it belongs to) comes back at once.
        if (w->isVisible() && w->windowState().testFlag(Qt::WindowMinimized)) recover_.start(0);
        // Full screen: stretched over every monitor.
        if (w == Backdrop && w->isVisible() && spanned_ && w->windowState().testFlag(Qt::WindowFullScreen)) Spread();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  struct TKept {
    QPointer<QWidget> Window;
    bool Above;  // kept above the other windows (a window shown without the backdrop, or a backdrop that is not full
                 // screen)
  };
  // A window of the run that was given to the backdrop, and the window it belonged to before.
  struct TOwned {
    QPointer<QWidget> Window;
    QPointer<QWindow> Owner;
  };
  struct TOutside {
    QPointer<QWidget> Window;
    Qt::WindowStates State;  // as it was when the lock began
    unsigned long Group;     // the window it was transient for when it belonged to the whole program, else 0
    unsigned long Leader;    // the leader of the group of windows it belonged to, else 0
  };

  // A window from before the run. A dialog that belongs to no window belongs
  // to the whole program (transient for its group), and window managers keep
  // such a window above every other window of the program, the backdrop
  // included; some lift every window of the group with a modal window of the
  // run: for the run it belongs to no window and to no group.
  void KeepOutside(QWidget* w) {
    const unsigned long id = w->winId();
    const unsigned long group = w->windowHandle()->transientParent() ? 0 : kiosk_x11::TransientFor(display_, id);
    if (group) kiosk_x11::SetTransientFor(display_, id, 0);
    outside_.push_back({w, w->windowState(), group, kiosk_x11::SetGroupLeader(display_, id, id)});
  }

  static bool IsRunWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog);
  }

  bool IsOutside(const QWidget* w) const { return w->windowHandle() && IsOutsideWindow(w->windowHandle()); }

  bool IsOutsideWindow(const QWindow* window) const {
    for (const TOutside& outside : outside_)
      if (outside.Window && outside.Window->windowHandle() == window) return true;
    return false;
  }

  bool IsBackdrop(const TKept& kept) const { return kept.Window && kept.Window == Backdrop; }
  bool BackdropShown() const { return Backdrop && Backdrop->isVisible() && Backdrop->windowHandle(); }

  // A window of the run about to be shown. The backdrop becomes a plain
  // top-level window that takes no keyboard input (a dialog, or a window that
  // belongs to another, is floated by tiling window managers; one that takes
  // the focus drops out of the full-screen layer whenever it hands the focus
  // on) and is left out of task lists and pagers; it asks to cover the
  // screen once the window manager has it (Keep). Every window is put on
  // every virtual desktop, so that a switch of desktops leaves it on the
  // screen, and every other window belongs to the backdrop when it belongs to
  // no window of the run, so that the window manager keeps it above the backdrop in the
  // backdrop's own layer, else at least to no window from before the run
  // (raised with it, that one would come above the backdrop); and it asks for
  // no minimise or maximise button (window managers that honour the request
  // leave them out).
  void PrepareRunWindow(QWidget* w) {
    QWindow* handle = w->windowHandle();
    if (!handle) return;
    kiosk_x11::PutOnDesktop(display_, w->winId(), kiosk_x11::AllDesktops);
    if (w == Backdrop) {
      handle->setTransientParent(nullptr);
      handle->setFlags((handle->flags() & ~Qt::WindowType_Mask) | Qt::Window | Qt::WindowDoesNotAcceptFocus);
      // Not stretched full screen, the backdrop keeps the size of all monitors
      // together: a window of one fixed size is placed, not fitted into a
      // tiling window manager's layout.
      if (!spanned_) {
        handle->setMinimumSize(w->size());
        handle->setMaximumSize(w->size());
      }
      if (coverEach_) w->setGeometry(QGuiApplication::primaryScreen()->geometry());
      SetKeptStates({w, !spanned_}, true);
      backdropUnmapped_ = true;
      return;
    }
    if (std::find(unplaced_.begin(), unplaced_.end(), w) == unplaced_.end()) unplaced_.emplace_back(w);
    QWindow* owner = handle->transientParent();
    if (BackdropShown() && (!owner || IsOutsideWindow(owner))) {
      owners_.push_back({w, owner});  // given to the backdrop once placed (GiveToBackdrop)
    } else if (owner && IsOutsideWindow(owner)) {
      handle->setTransientParent(nullptr);
    }
    Qt::WindowFlags flags = handle->flags();
    if (flags.testFlag(Qt::FramelessWindowHint)) return;
    // Without the customise hint a plain window gets every button; with it, exactly those asked for.
    if (!flags.testFlag(Qt::CustomizeWindowHint))
      flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags |= Qt::CustomizeWindowHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    if (flags != handle->flags()) handle->setFlags(flags);
  }

  // A dialog that belongs to no window is placed over the window it is
  // transient for when it is shown, so a window of the run is given to the
  // backdrop only once placed (the middle of a backdrop over several monitors
  // lies where two of them meet), still before it reaches the window manager.
  void GiveToBackdrop(QObject* window) {
    for (const TOwned& owned : owners_)
      if (owned.Window && owned.Window->windowHandle() == window && BackdropShown())
        owned.Window->windowHandle()->setTransientParent(Backdrop->windowHandle());
  }

  // A window of the run as it was before it was shown: its own buttons again,
  // and the window it belonged to, for a showing after the run.
  void ReleaseRunWindow(QWidget* w) {
    QWindow* handle = w->windowHandle();
    if (!handle) return;
    if (handle->flags() != w->windowFlags()) handle->setFlags(w->windowFlags());
    if (w == Backdrop) covers_.Hide();
    handle->setMinimumSize(w->minimumSize());
    handle->setMaximumSize(w->maximumSize());
    std::erase(unplaced_, w);
    for (auto it = owners_.begin(); it != owners_.end(); ++it)
      if (it->Window == w) {
        if (Backdrop && handle->transientParent() == Backdrop->windowHandle()) handle->setTransientParent(it->Owner);
        owners_.erase(it);
        return;
      }
  }

  // The backdrop (or a cover) by its window: it takes no keyboard input.
  bool Covering(unsigned long id) const {
    return (Backdrop && Backdrop->internalWinId() == id) || covers_.HoldsWindow(id);
  }

  // A window manager may place a new window by rules of its own rather than
  // where the window asked to stand (away from the windows on the screen, even
  // those behind the backdrop): a window of the run that it moves elsewhere
  // after it was shown is asked there once more.
  void PlaceAsAsked(QObject* watched) {
    const auto it = std::find(unplaced_.begin(), unplaced_.end(), watched);
    if (it != unplaced_.end() && kiosk_x11::PlaceAsAsked(display_, (*it)->winId())) unplaced_.erase(it);
  }

  // The window-manager states the lock gives a window of the run, added or
  // taken away. The backdrop's full screen is only taken away here: it is
  // asked for once the backdrop is on the screen (CoverScreen).
  void SetKeptStates(const TKept& kept, bool add) {
    const unsigned long id = kept.Window->winId();
    const bool backdrop = IsBackdrop(kept);
    if (backdrop) kiosk_x11::SetStates(display_, id, add, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    if (backdrop && !kept.Above && !add) kiosk_x11::SetStates(display_, id, false, {"_NET_WM_STATE_FULLSCREEN"});
    // A window manager may also maximise a window as large as the screen when it takes it on.
    if (backdrop && !add)
      kiosk_x11::SetStates(display_, id, false, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
    if (kept.Above) kiosk_x11::SetStates(display_, id, add, {"_NET_WM_STATE_ABOVE"});
    if (backdrop && !add) kiosk_x11::KeepAboveDocks(display_, id, false);
  }

  // The backdrop on the screen asks to cover the screen: full screen and
  // stretched over every monitor, asked again once the window manager has
  // made it full screen (Spread); a backdrop that cannot be stretched full
  // screen is placed over all monitors at once.
  void CoverScreen() {
    if (coverEach_ && !covers_.Shown()) covers_.Show(display_, Backdrop);
    if (spanned_) kiosk_x11::SetStates(display_, Backdrop->winId(), true, {"_NET_WM_STATE_FULLSCREEN"});
    Spread();
  }
  void Spread() {
    kiosk_x11::SpanAllMonitors(display_, Backdrop->winId(), spanned_);
    kiosk_x11::KeepAboveDocks(display_, Backdrop->winId(), true);
  }

  // A window was shown, hidden or activated: once the window system has
  // acted on it, a newly shown window is kept above the panels and the
  // keyboard is held again (it is lost when its window is hidden, and a
  // drop-down list takes it for itself while it is open).
  void Review(QWidget* w, bool shown) {
    if (shown && IsRunWindow(w)) pendingAbove_.push_back(w);
    if (reviewPosted_) return;
    reviewPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          reviewPosted_ = false;
          if (!display_) return;
          for (const QPointer<QWidget>& w : pendingAbove_)
            if (w && w->isVisible()) Keep(w);
          pendingAbove_.clear();
          HoldKeyboard();
          if (std::exchange(popupClosed_, false)) ReturnKeys();
        },
        Qt::QueuedConnection);
  }

  // A window of the run on the screen: on every virtual desktop, in front,
  // the backdrop over every monitor, a window without a backdrop kept above.
  void Keep(QWidget* w) {
    const TKept kept{w, w == Backdrop ? !spanned_ : !BackdropShown()};
    const unsigned long id = w->winId();
    if (w != Backdrop && kept.Above) SetKeptStates(kept, true);
    // Asked again now that it is on the screen: a window manager may have
    // given it the desktop of the window it belongs to.
    kiosk_x11::PutOnDesktop(display_, id, kiosk_x11::AllDesktops);
    kiosk_x11::Raise(display_, id);
    for (const TKept& k : kept_)
      if (k.Window == w) return;
    kept_.push_back(kept);
  }

  // The keyboard is held on a window that lasts: the window covering the
  // screen when there is one, else the window in front. The program's own
  // focus window still gets the keys.
  void HoldKeyboard() {
    QWidget* holder = nullptr;
    for (const TKept& kept : kept_)
      if (kept.Window && kept.Window->isVisible() && IsBackdrop(kept)) holder = kept.Window;
    if (!holder) holder = FrontWindow();
    if (!holder || !holder->isVisible() || !holder->windowHandle()) return;
    // Refused while another program holds the keyboard for a moment (a
    // window manager taking a new window): tried again a few times.
    if (holder->windowHandle()->setKeyboardGrabEnabled(true))
      holdTries_ = 0;
    else if (++holdTries_ < kRecoverTries)
      QTimer::singleShot(kRecoverDelayMs, this, [this] {
        if (display_) HoldKeyboard();
      });
    else
      holdTries_ = 0;  // the desktop refuses; the next showing tries again
  }

  // A pop-up (a drop-down list, a menu) takes the keyboard for itself while
  // it is open and lets it go entirely when it closes; taking the hold again
  // tells the program that its focus window has lost the keyboard to the
  // holder. Under a window manager the front window is activated again and
  // told it has the focus back; without one the X focus never moved, nothing
  // says so, and the keys would go to the holder, which takes none while a
  // modal window is open. Moving the focus off the front window and back
  // tells it.
  void ReturnKeys() {
    QWidget* front = FrontWindow();
    if (front && front->isVisible()) kiosk_x11::Refocus(display_, front->winId());
  }

  // The run's window that the respondent works in: the modal window on top,
  // else the last shown window of the run still on the screen.
  QWidget* FrontWindow() const {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && !IsOutside(modal)) return modal;
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
      if (it->Window && it->Window->isVisible() && !IsBackdrop(*it)) return it->Window;
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
      if (it->Window && it->Window->isVisible()) return it->Window;
    return nullptr;
  }

  // true when the keys would not reach the run's front window: no window of
  // the program has the focus (another program took it), or a window from
  // before the run or the backdrop has it while a window of the run is in front.
  bool FocusLost() const {
    QWidget* front = FrontWindow();
    if (!front) return false;
    if (front->windowState().testFlag(Qt::WindowMinimized)) return true;
    const QWindow* focus = QGuiApplication::focusWindow();
    if (!focus) return true;
    if (IsOutsideWindow(focus)) return true;
    for (const TKept& kept : kept_)
      if (IsBackdrop(kept) && kept.Window != front && kept.Window->windowHandle() == focus) return true;
    return false;
  }

  void WatchFocus() {
    // Focus passes through no window for a moment when a window of the run
    // closes and the next one opens: a short wait lets that settle first.
    if (FocusLost() && !recover_.isActive()) recover_.start(kRecoverDelayMs);
  }

  // Every minimised window of the run shown again, the front window raised
  // and given the focus. Checked again a few times, as the window manager
  // maps the restored windows and moves the focus in its own time.
  void Recover() {
    if (!display_) return;
    for (const TKept& kept : kept_) {
      QWidget* w = kept.Window;
      if (!w || !w->isVisible() || !w->windowState().testFlag(Qt::WindowMinimized)) continue;
      // Mapped again directly: the window manager shows it where it was.
      kiosk_x11::Restore(display_, w->winId());
      kiosk_x11::Raise(display_, w->winId());
    }
    if (!FocusLost()) {
      recoverTries_ = 0;
      return;
    }
    if (QWidget* front = FrontWindow()) {
      front->raise();
      front->activateWindow();
      kiosk_x11::Focus(display_, front->winId());
      HoldKeyboard();
    }
    if (++recoverTries_ < kRecoverTries)
      recover_.start(kRecoverDelayMs);
    else
      recoverTries_ = 0;  // the desktop refuses; the next loss of focus tries again
  }

  TDesktop desktop_ = TDesktop::StateOnly;
  _XDisplay* display_ = nullptr;
  long virtualDesktop_ = -1;  // the virtual desktop the run began on
  std::vector<TKept> kept_;
  std::vector<TOutside> outside_;
  std::vector<TOwned> owners_;
  // The windows of the run shown and not yet placed by the window manager.
  std::vector<QPointer<QWidget>> unplaced_;
  bool spanned_ = true;     // a full-screen window covers every monitor (stretched, or with the covers)
  bool coverEach_ = false;  // every monitor beside the backdrop's has a cover of its own
  TMonitorCovers covers_;
  bool backdropUnmapped_ = false;  // the backdrop is not on the screen (not yet, or taken off by the window manager)
  QMetaObject::Connection focusWatch_;
  QMetaObject::Connection recoverConnection_;
  QTimer recover_;
  int recoverTries_ = 0;
  int holdTries_ = 0;
  int fullScreenAsks_ = 0;  // full screen asked for again since the window manager last granted it
  std::vector<QPointer<QWidget>> pendingAbove_;
  bool reviewPosted_ = false;
  bool popupClosed_ = false;
  std::optional<unsigned> saverCookie_;  // the desktop's screen saver held off
};

TKiosk& Kiosk() {
  static TKiosk kiosk;
  return kiosk;
}

}  // namespace

void EnterKioskMode() {
  TKiosk& kiosk = Kiosk();
  if (kiosk.Depth++ == 0) kiosk.Lock();
}

void LeaveKioskMode() {
  TKiosk& kiosk = Kiosk();
  if (kiosk.Depth == 0) return;
  if (--kiosk.Depth == 0) kiosk.Unlock();
}

void SetKioskBackdrop(QWidget* backdrop) {
  Kiosk().Backdrop = backdrop;
}

bool KioskLocked() {
  return Kiosk().Depth > 0;
}

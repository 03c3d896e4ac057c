// A test run on a real X server started by this test in a temporary folder of
// its own (Xorg with its dummy driver and two monitors where it can run as
// root, else Xvfb), the mouse and the keyboard driven through the X server.
// Without a window manager: a choice from a drop-down list leaves the keys
// with the form. Under each window manager of the list below (with its panel
// or bar): the run's windows and the result's save dialog stay in front of the
// backdrop with the keys, the backdrop covers every monitor, panel and earlier
// window, and the focus and the virtual desktop come back to the run. Skipped
// when a program is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "about.h"
#include "blank.h"
#include "dialogs.h"
#include "framework.h"
#include "gui_driver.h"
#include "input.h"
#include "intro.h"
#include "kiosk.h"
#include "main.h"
#include "resultfile.h"
#include "translation.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

Display* X = nullptr;  // the test's own connection, as another program's

// Starts a program that ends with this process, in a process group of its
// own (so that the helpers it starts can be ended with it); its output is dropped.
pid_t Spawn(const std::vector<std::string>& args) {
  if (const pid_t child = fork(); child != 0) return child;
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  dup2(null, 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

std::vector<long> Property(Window w, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(X, w, XInternAtom(X, name, False), 0, 1024, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data) {
    values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    XFree(data);
  }
  return values;
}

bool Installed(const char* program) {
  return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// An X server on a free display of its choosing, connected to; false when it does not start in time.
bool StartServer(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  args.insert(args.begin() + 1, {"-displayfd", std::to_string(fds[1]), "-nolisten", "tcp"});
  const pid_t server = Spawn(args);
  close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&ready, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty() && (X = XOpenDisplay((":" + number).c_str()))) return true;
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  return false;
}

bool twoMonitors = false;  // the display has two monitors side by side

// Xorg with the dummy video driver, its first two outputs side by side at
// 1280 x 1024 each (as xrandr sets up two real monitors). It needs root.
bool StartTwoMonitors(const QString& home) {
  if (geteuid() != 0 || !Installed("Xorg") || !Installed("xrandr") ||
      !QFile::exists(QStringLiteral("/usr/lib/xorg/modules/drivers/dummy_drv.so")))
    return false;
  const std::string folder = home.toStdString();
  std::ofstream(folder + "/xorg.conf") << R"(Section "Device" Identifier "d" Driver "dummy" VideoRam 256000 EndSection
Section "Monitor" Identifier "m" HorizSync 5-1000 VertRefresh 5-200 EndSection
Section "Screen" Identifier "s" Device "d" Monitor "m" DefaultDepth 24
  SubSection "Display" Depth 24 Virtual 2560 1024 EndSubSection EndSection
)";
  // No configuration from the system's folder or the home folder's other files.
  if (!StartServer({"Xorg", "-config", folder + "/xorg.conf", "-configdir", folder + "/none", "-logfile",
                    folder + "/xorg.log", "-noreset"}))
    return false;
  const std::string display = std::string("DISPLAY=") + DisplayString(X) + " ";
  twoMonitors = std::system((display + "xrandr --addmode DUMMY1 1280x1024 && " + display +
                             "xrandr --output DUMMY0 --mode 1280x1024 --output DUMMY1 --mode 1280x1024 "
                             "--right-of DUMMY0 && " +
                             // Asked once more, as a session's start does: the server then shows programs that
                             // connect from now on the whole new size (xfwm4 saw one monitor otherwise).
                             display + "xrandr --listmonitors >/dev/null")
                                .c_str()) == 0;
  return twoMonitors;
}

// The test's X server; false when none can be started.
bool StartDisplay(const QString& home) {
  if (!StartTwoMonitors(home) && !(Installed("Xvfb") && StartServer({"Xvfb", "-screen", "0", "1280x1024x24"})))
    return false;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    setenv(name, home.toLocal8Bit().constData(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  setenv("DISPLAY", DisplayString(X), 1);
  return true;
}

bool WaitFor(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 10000);
}

// Shown (mapped, not minimised) as the window manager has it.
bool Shown(Window w) {
  XWindowAttributes a{};
  const std::vector<long> state = Property(w, "WM_STATE", XInternAtom(X, "WM_STATE", False));
  return XGetWindowAttributes(X, w, &a) && a.map_state == IsViewable && !state.empty() && state[0] == NormalState;
}

// A window manager with what it starts along: its panels or bars.
struct TDesktopKind {
  const char* Name;
  std::vector<std::string> Command;
  std::vector<const char*> Needs;  // the programs it runs
  bool Bar;                        // it shows a panel or bar along an edge of the screen
};

void PrintTo(const TDesktopKind& kind, std::ostream* os) {
  *os << kind.Name;
}

// The backdrop's colour, as the X server reads it back.
constexpr unsigned long kBackdropColour = 0x202020;

// The pixel at a point of the screen.
unsigned long Pixel(QPoint p) {
  XImage* image = XGetImage(X, DefaultRootWindow(X), p.x(), p.y(), 1, 1, AllPlanes, ZPixmap);
  const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
  if (image) XDestroyImage(image);
  return pixel;
}

// Points along the edges of every monitor, where panels and bars lie.
std::vector<QPoint> EdgePoints() {
  std::vector<QPoint> points;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect g = screen->geometry().adjusted(2, 2, -2, -2);
    points.insert(points.end(),
                  {g.topLeft(), g.topRight(), g.bottomLeft(), g.bottomRight(), QPoint(g.center().x(), g.top()),
                   QPoint(g.center().x(), g.bottom()), QPoint(g.left(), g.center().y())});
  }
  return points;
}

// A window manager started on the display and ready: it manages a window of
// its own, shown again until it is, and its panels or bars are drawn; 0 when
// it is missing or never ready.
pid_t StartWindowManager(const TDesktopKind& kind) {
  const pid_t wm = Spawn(kind.Command);
  const Window probe = XCreateSimpleWindow(X, DefaultRootWindow(X), 0, 0, 50, 50, 0, 0, 0);
  bool ready = false;
  for (int i = 0; wm > 0 && i < 20 && !ready; ++i) {
    XUnmapWindow(X, probe);
    XMapWindow(X, probe);
    XFlush(X);
    ready = QTest::qWaitFor([&] { return Shown(probe); }, 1000);
  }
  XDestroyWindow(X, probe);
  XFlush(X);
  const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
  if (ready && kind.Bar)
    ready =
        WaitFor([&] { return std::ranges::any_of(EdgePoints(), [&](QPoint p) { return Pixel(p) != Pixel(middle); }); });
  return ready ? wm : 0;
}

Window Id(QWidget* w) {
  return static_cast<Window>(w->winId());
}

bool KeptAbove(QWidget* w) {
  const std::vector<long> state = Property(Id(w), "_NET_WM_STATE", XA_ATOM);
  return std::ranges::count(state, static_cast<long>(XInternAtom(X, "_NET_WM_STATE_ABOVE", False))) > 0;
}

bool Shown(QWidget* w) {
  return Shown(Id(w));
}

// The windows a window holds, bottom first, and the window that holds it.
std::vector<Window> Children(Window w, Window* parent = nullptr) {
  Window root = 0, up = 0, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> list;
  if (XQueryTree(X, w, &root, &up, &children, &count)) list.assign(children, children + count);
  if (children) XFree(children);
  if (parent) *parent = up;
  return list;
}

// Place in the stacking order of the screen (the window managers' frames around the windows), bottom first, as it
// is seen: a window manager's own list may keep the order in which it raised them; -1 when not on the screen.
long Level(QWidget* w) {
  Window top = Id(w), parent = 0;
  while (Children(top, &parent), parent && parent != DefaultRootWindow(X)) top = parent;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(X, top, &a) || a.map_state != IsViewable) return -1;
  const std::vector<Window> order = Children(DefaultRootWindow(X));
  const auto at = std::ranges::find(order, top);
  return at == order.end() ? -1 : at - order.begin();
}

Window Focus() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(X, &focus, &revert);
  return focus;
}

// true while the program holds the keyboard, so that no other program can.
bool KeyboardHeld() {
  if (XGrabKeyboard(X, DefaultRootWindow(X), False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess)
    return true;
  XUngrabKeyboard(X, CurrentTime);
  XFlush(X);
  return false;
}

// The number of virtual desktops that the window manager keeps.
long Desktops() {
  const std::vector<long> count = Property(DefaultRootWindow(X), "_NET_NUMBER_OF_DESKTOPS", XA_CARDINAL);
  return count.empty() ? 0 : count[0];
}

// A pager shows the second desktop: true when the window and the backdrop
// are on it as well and the keyboard is still held.
bool ShownOnAnotherDesktop(QWidget* w) {
  XEvent message{};
  message.xclient = {
      ClientMessage, 0, False, X, DefaultRootWindow(X), XInternAtom(X, "_NET_CURRENT_DESKTOP", False), 32, {.l = {1}}};
  XSendEvent(X, DefaultRootWindow(X), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
  return WaitFor([&] {
    return Property(DefaultRootWindow(X), "_NET_CURRENT_DESKTOP", XA_CARDINAL) == std::vector<long>{1} && Shown(w) &&
           Shown(BlankForm) && KeyboardHeld();
  });
}

// The mouse's left button clicked at a point of a control, through the X server.
void ClickOn(QWidget* control, QPoint at) {
  const QPoint p = control->mapToGlobal(at);
  XTestFakeMotionEvent(X, -1, p.x(), p.y(), CurrentTime);
  for (const Bool down : {True, False}) XTestFakeButtonEvent(X, 1, down, CurrentTime);
  XFlush(X);
}

// A click on a control as above, and true once the control has had it. A window manager that takes
// every click first (to raise the window clicked) hands it on in its own time, which keys typed at
// once may overtake.
bool ClickedOn(QWidget* control, QPoint at) {
  struct TReleaseSeen : QObject {
    bool Seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
      Seen |= event->type() == QEvent::MouseButtonRelease;
      return false;
    }
  } release;
  control->installEventFilter(&release);
  ClickOn(control, at);
  const bool seen = WaitFor([&] { return release.Seen; });
  control->removeEventFilter(&release);
  return seen;
}

// A drag with the Alt key held down from one point of the screen to another,
// as window managers move a window by any point of it.
void AltDrag(QPoint from, QPoint to) {
  const KeyCode alt = XKeysymToKeycode(X, XK_Alt_L);
  XTestFakeKeyEvent(X, alt, True, CurrentTime);
  XTestFakeMotionEvent(X, -1, from.x(), from.y(), CurrentTime);
  XTestFakeButtonEvent(X, 1, True, CurrentTime);
  XFlush(X);
  for (int step = 1; step <= 10; ++step) {
    const QPoint p = from + (to - from) * step / 10;
    XTestFakeMotionEvent(X, -1, p.x(), p.y(), CurrentTime);
    XFlush(X);
    QTest::qWait(20);
  }
  XTestFakeButtonEvent(X, 1, False, CurrentTime);
  XTestFakeKeyEvent(X, alt, False, CurrentTime);
  XFlush(X);
}

// A key pressed on the keyboard, through the X server.
void Press(KeySym key) {
  for (const Bool down : {True, False}) XTestFakeKeyEvent(X, XKeysymToKeycode(X, key), down, CurrentTime);
  XFlush(X);
}

// Lower-case letters and digits typed on the keyboard, through the X server.
void Type(const char* keys) {
  for (; *keys; ++keys) Press(static_cast<KeySym>(*keys));
}

// Notes that a window of the program was minimised (the window manager
// minimises a window together with the windows it belongs to or owns).
struct TMinimiseSeen : QObject {
  bool Seen = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    Seen |= event->type() == QEvent::WindowStateChange && w && w->isMinimized();
    return false;
  }
};

// Minimises a window as the window manager's button or a pager does; true
// once a window of the program was minimised. The window manager may let a
// request pass while it settles a new window: asked again until it acts. A
// window manager that minimises no window without a minimise button refuses.
bool Minimise(QWidget* w) {
  TMinimiseSeen minimise;
  qApp->installEventFilter(&minimise);
  for (int i = 0; i < 10 && !minimise.Seen; ++i) {
    XIconifyWindow(X, Id(w), DefaultScreen(X));
    XFlush(X);
    (void)QTest::qWaitFor([&] { return minimise.Seen; }, 500);
  }
  qApp->removeEventFilter(&minimise);
  return minimise.Seen;
}

// Asks the window manager for what a task entry or a pager does with a window of the program.
void Activate(QWidget* w) {
  XEvent message{};
  message.xclient = {ClientMessage, 0, False, X, Id(w), XInternAtom(X, "_NET_ACTIVE_WINDOW", False), 32, {.l = {2}}};
  XSendEvent(X, DefaultRootWindow(X), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XFlush(X);
}

// The backdrop's colour along the edges of every monitor, where panels lie:
// nothing else is seen there.
bool BackdropCoversEveryMonitor() {
  return std::ranges::all_of(EdgePoints(), [](QPoint p) { return Pixel(p) == kBackdropColour; });
}

// Asks the window manager to close a window, as a frame's close button or a
// task list's "Close" does, and sends the window the request a window manager
// sends for it.
void RequestClose(QWidget* w) {
  XEvent message{};
  message.xclient = {ClientMessage, 0, False, X, Id(w), XInternAtom(X, "_NET_CLOSE_WINDOW", False), 32, {.l = {0, 2}}};
  XSendEvent(X, DefaultRootWindow(X), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
  message.xclient.message_type = XInternAtom(X, "WM_PROTOCOLS", False);
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(X, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(X, Id(w), False, NoEventMask, &message);
  XFlush(X);
}

// In front of the backdrop, and the backdrop in front of the main window, as
// the window manager and the program both have it: keys typed now reach it.
bool InFront(QWidget* w) {
  return Shown(w) && Shown(BlankForm) && Level(MainForm) < Level(BlankForm) && Level(BlankForm) < Level(w) &&
         Focus() == Id(w) && !BlankForm->isMinimized() && !w->isMinimized() &&
         QGuiApplication::focusWindow() == w->windowHandle();
}

// In front still after a moment: the window manager may move the focus once
// more while it shows minimised windows again.
bool SettledInFront(QWidget* w) {
  return WaitFor([&] { return InFront(w); }) && (QTest::qWait(500), WaitFor([&] { return InFront(w); }));
}

bool desktopStarted = false;

class DesktopLock : public GuiTest {};

// Without a window manager, the sex chosen from its list with the mouse, then
// name and age typed: the keys reach the form and the keyboard stays held.
TEST_F(DesktopLock, KeysReachTheFormAfterAChoiceFromAListWithoutAWindowManager) {
  if (!desktopStarted) GTEST_SKIP() << "Xvfb is needed for the desktop tests";
  InitFrameworkTables();
  if (!MainForm) CreateZoviForms();
  TModalAnswers answers({
                            [](QWidget* intro) {
                              Click(intro, QStringLiteral("nextbuttonimage"));
                              Click(intro, QStringLiteral("nextbuttonimage"));
                            },
                            [](QWidget* input) {
                              QComboBox* sex = InputForm->PohlaviComboBox;
                              ASSERT_TRUE(WaitFor([&] { return input->windowHandle()->isExposed(); }));
                              ClickOn(sex, sex->rect().center());
                              ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget(); }));
                              ClickOn(sex->view()->viewport(),
                                      sex->view()->visualRect(sex->model()->index(1, 0)).center());
                              ASSERT_TRUE(WaitFor([&] { return sex->currentIndex() == 1; }));
                              QTest::qWait(300);  // as long as a hand takes to the next field
                              ClickOn(InputForm->JmenoEdit, QPoint(4, 4));
                              Type("eva");
                              ClickOn(InputForm->VekEdit, QPoint(4, 4));
                              Type("15");
                              (void)WaitFor([] { return InputForm->VekEdit->text() == QStringLiteral("15"); });
                              EXPECT_EQ(InputForm->JmenoEdit->text(), QStringLiteral("eva"));
                              EXPECT_EQ(InputForm->VekEdit->text(), QStringLiteral("15"));
                              EXPECT_TRUE(KeyboardHeld());
                              EXPECT_TRUE(WaitFor(BackdropCoversEveryMonitor));
                              PressCtrlJ(input);
                            },
                        },
                        30000);
  MainForm->NewTestMenuItemClick();
  EXPECT_TRUE(answers.Done()) << answers.Windows().join(QLatin1Char(' ')).toStdString();
  EXPECT_FALSE(KeyboardHeld());
}

// Under each window manager. The run's windows and the backdrop only: the window manager's own stacking
// decides, so a window of the run below the backdrop, a panel or a second monitor left open shows here.
class DesktopLockUnder : public GuiTest, public ::testing::WithParamInterface<TDesktopKind> {
 protected:
  void SetUp() override {
    if (!desktopStarted) GTEST_SKIP() << "Xvfb is needed for the desktop tests";
    for (const char* program : GetParam().Needs)
      if (!Installed(program)) GTEST_SKIP() << program << " is needed for this desktop test";
    wm_ = StartWindowManager(GetParam());
    if (!wm_) GTEST_SKIP() << GetParam().Name << " did not start";
    InitFrameworkTables();
    if (!MainForm) CreateZoviForms();
  }
  void TearDown() override {
    GuiTest::TearDown();
    // Ended at once, with its panels: fluxbox, for one, may take no notice of a request to end.
    if (wm_ > 0 && kill(-wm_, SIGKILL) == 0) waitpid(wm_, nullptr, 0);
  }
  bool Named(const char* name) const { return std::string(GetParam().Name) == name; }
  pid_t wm_ = 0;
};

// Xfce's panel runs on a session bus of its own; i3 without the wizard that its stock configuration starts.
INSTANTIATE_TEST_SUITE_P(
    WindowManagers, DesktopLockUnder,
    ::testing::Values(TDesktopKind{"openbox", {"openbox"}, {"openbox"}, false},
                      TDesktopKind{"fluxbox", {"fluxbox"}, {"fluxbox"}, false},
                      TDesktopKind{"metacity", {"metacity"}, {"metacity"}, false},
                      TDesktopKind{"icewm", {"icewm"}, {"icewm"}, false},
                      TDesktopKind{"xfwm4",
                                   {"dbus-run-session", "--", "sh", "-c", "xfce4-panel & exec xfwm4"},
                                   {"dbus-run-session", "xfce4-panel", "xfwm4"},
                                   true},
                      TDesktopKind{"awesome", {"awesome"}, {"awesome"}, true},
                      TDesktopKind{
                          "i3",
                          {"sh", "-c", "grep -v i3-config-wizard /etc/i3/config >i3.conf && exec i3 -c i3.conf"},
                          {"i3", "i3bar"},
                          true}),
    [](const auto& info) { return std::string(info.param.Name); });

// From the intro pages through the personal-data form and an error box, with
// the counsellor's main window on the screen.
TEST_P(DesktopLockUnder, RunWindowsStayInFrontOfTheBackdropAndKeepTheFocus) {
  MainForm->ShowCentred();
  ASSERT_TRUE(WaitFor([] { return Shown(MainForm); }));

  bool minimised = false;
  TModalAnswers answers({
                            [](QWidget* intro) {
                              // The main window stays behind the backdrop, the run's window in front of it.
                              EXPECT_TRUE(WaitFor([&] {
                                return Shown(intro) && Shown(BlankForm) && Level(MainForm) < Level(BlankForm) &&
                                       Level(BlankForm) < Level(intro);
                              }));
                              EXPECT_FALSE(KeptAbove(MainForm));
                              EXPECT_TRUE(ShownOnAnotherDesktop(intro) || Desktops() < 2);
                              Click(intro, QStringLiteral("nextbuttonimage"));
                              Click(intro, QStringLiteral("nextbuttonimage"));
                            },
                            [&](QWidget* input) {
                              // The backdrop covers every monitor and panel; activated as from a task entry or
                              // minimised, it stays behind the form, which keeps the keys.
                              EXPECT_TRUE(WaitFor([&] { return InFront(input); }));
                              EXPECT_EQ(QGuiApplication::screens().size(), twoMonitors ? 2 : 1);
                              EXPECT_TRUE(WaitFor(BackdropCoversEveryMonitor));
                              Activate(BlankForm);
                              EXPECT_TRUE(WaitFor([&] { return InFront(input); })) << "after activating the backdrop";
                              Minimise(BlankForm);
                              EXPECT_TRUE(SettledInFront(input)) << "after minimising the backdrop";
                              // A click beside the form and a close request to it change nothing.
                              ClickOn(BlankForm, QPoint(10, BlankForm->height() / 2));
                              EXPECT_TRUE(SettledInFront(input)) << "after a click on the backdrop";
                              EXPECT_TRUE(WaitFor(BackdropCoversEveryMonitor)) << "after a click on the backdrop";
                              // Dragged with Alt on each monitor, as window managers move a window: it stays
                              // over every monitor.
                              for (const QScreen* screen : QGuiApplication::screens()) {
                                const QRect g = screen->geometry();
                                AltDrag(QPoint(g.left() + 10, g.center().y()), g.center() + QPoint(0, 200));
                                EXPECT_TRUE(SettledInFront(input)) << "after a drag on the backdrop";
                                EXPECT_TRUE(WaitFor(BackdropCoversEveryMonitor)) << "after a drag on the backdrop";
                              }
                              RequestClose(input);
                              EXPECT_TRUE(SettledInFront(input)) << "after a close request";
                              // Name typed and sex given, no education: one error box.
                              EXPECT_TRUE(ClickedOn(InputForm->JmenoEdit, QPoint(4, 4)));
                              Type("jan");
                              EXPECT_TRUE(WaitFor([] { return InputForm->JmenoEdit->text() == QLatin1String("jan"); }));
                              InputForm->PohlaviComboBox->setCurrentIndex(0);
                              Click(input, QStringLiteral("nextbuttonimage"));
                            },
                            [&](QWidget* box) {
                              EXPECT_TRUE(BoxText(box).startsWith(QStringLiteral("Prosím zadejte své vzdělání.")));
                              ASSERT_TRUE(WaitFor([&] { return Shown(box) && Focus() == Id(box); }));
                              // Minimised as the window manager's button does it: back at once, in front, with the
                              // focus.
                              minimised = Minimise(box);
                              EXPECT_TRUE(WaitFor([&] { return InFront(box) && Shown(InputForm); }));
                              // Another program takes the focus: the box takes it back. i3 shows no new window
                              // of another program over a full-screen window, so there it never gets the focus.
                              const Window other =
                                  XCreateSimpleWindow(X, DefaultRootWindow(X), 10, 10, 200, 150, 0, 0, 0);
                              XMapWindow(X, other);
                              const bool otherShown = WaitFor([&] { return Shown(other); });
                              EXPECT_TRUE(otherShown || Named("i3"));
                              if (otherShown) {
                                XSetInputFocus(X, other, RevertToParent, CurrentTime);
                                EXPECT_EQ(Focus(), other);
                              }
                              EXPECT_TRUE(WaitFor([&] { return Focus() == Id(box); }));
                              XDestroyWindow(X, other);
                              PressBoxButton(box, QMessageBox::Ok);
                            },
                            [](QWidget* input) {
                              // What was entered survives the minimising.
                              EXPECT_EQ(InputForm->JmenoEdit->text(), QStringLiteral("jan"));
                              EXPECT_EQ(InputForm->PohlaviComboBox->currentIndex(), 0);
                              PressCtrlJ(input);
                            },
                        },
                        30000);
  MainForm->NewTestMenuItemClick();
  EXPECT_TRUE(answers.Done()) << answers.Windows().join(QLatin1Char(' ')).toStdString();
  // openbox minimises a window without a minimise button; icewm, for one, does not.
  EXPECT_TRUE(minimised || !Named("openbox"));
  // Every window as before the run: the form belongs to no window, the backdrop keeps no state of the run, the main
  // window is on the desktop the run began on.
  EXPECT_FALSE(KioskLocked());
  EXPECT_EQ(InputForm->windowHandle()->transientParent(), nullptr);
  EXPECT_TRUE(WaitFor([] { return Property(Id(BlankForm), "_NET_WM_STATE", XA_ATOM).empty(); })) << [] {
    std::string names;
    for (const long state : Property(Id(BlankForm), "_NET_WM_STATE", XA_ATOM))
      if (char* name = XGetAtomName(X, static_cast<Atom>(state))) names += std::string(name) + " ", XFree(name);
    return names;
  }();
  EXPECT_TRUE(WaitFor([] { return Shown(MainForm); }));
  EXPECT_FALSE(KeptAbove(MainForm));
  // Nothing of the backdrop's colour is left on any monitor.
  EXPECT_TRUE(
      WaitFor([] { return std::ranges::none_of(EdgePoints(), [](QPoint p) { return Pixel(p) == kBackdropColour; }); }));

  // A dialog with a frame opened again stands where it stood, centred, and so does a message box over it.
  if (!Named("openbox")) return MainForm->hide();
  std::vector<QRect> places;  // the about dialog's, then the box's, at each showing
  const auto place = [&](QWidget* w) {
    EXPECT_TRUE(WaitFor([&] { return Shown(w); }));
    QTest::qWait(200);  // the window manager may still move it
    Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(X, Id(w), DefaultRootWindow(X), 0, 0, &x, &y, &child);
    places.emplace_back(QPoint(x, y), w->size());
    if (w == aboutform) ShowInformation(QStringLiteral("Informace"));
    w->close();
  };
  TModalAnswers reopened(std::vector<TModalAnswers::Step>(6, place));
  for (int i = 0; i < 3; ++i) aboutform->ShowModal();
  EXPECT_TRUE(reopened.Done());
  EXPECT_EQ(places.size(), 6u);
  for (std::size_t i = 0; i + 1 < places.size(); i += 2) {
    EXPECT_EQ(places[i], Centred(aboutform->width(), aboutform->height())) << "showing " << i / 2 + 1;
    EXPECT_EQ(places[i + 1], CentredIn(places[i], places[i + 1].size())) << "box at showing " << i / 2 + 1;
  }
  MainForm->hide();
}

// The result file kept at the end of a run on a computer without the database, the program's window from before the
// run on the screen: Escape in the save dialog, No to the question whether to go on without the result, the dialog
// again, Escape, Yes. Each stands centred over that window on its monitor, in front of the backdrop with the keys, and
// the backdrop covers every monitor.
TEST_P(DesktopLockUnder, ResultSaveDialogAndItsQuestionStayCentredInFrontOfTheBackdrop) {
  // Placed in the middle of the first monitor before it is shown, as the remote program places its window.
  const QPoint centre = TForm::ScreenRect().center();
  MainForm->move(centre - MainForm->rect().center());
  MainForm->show();
  ASSERT_TRUE(WaitFor([] { return Shown(MainForm); }));
  XTestFakeMotionEvent(X, -1, centre.x(), centre.y(), CurrentTime);  // a box without an owner opens on its monitor
  const auto inFront = [&](QWidget* w, KeySym key) {
    EXPECT_TRUE(SettledInFront(w)) << w->windowTitle().toStdString();
    EXPECT_TRUE(WaitFor(BackdropCoversEveryMonitor)) << w->windowTitle().toStdString();
    // Over the window it belongs to, else on its monitor, within the frame that the toolkit allows for.
    const QPoint middle = w->parentWidget() ? w->parentWidget()->geometry().center() : centre;
    EXPECT_LE((w->geometry().center() - middle).manhattanLength(), 100)
        << w->windowTitle().toStdString() << " at " << w->x() << "," << w->y();
    if (key) Press(key);
  };
  TModalAnswers answers(
      {[](QWidget* intro) { PressCtrlJ(intro); }, [&](QWidget* save) { inFront(save, XK_Escape); },
       [&](QWidget* question) { inFront(question, XK_Return); }, [&](QWidget* save) { inFront(save, XK_Escape); },
       [&](QWidget* question) {
         inFront(question, 0);
         PressBoxButton(question, QMessageBox::Yes);
       }},
      30000);
  {
    const TKioskLock lock;
    const TBackdrop backdrop;
    IntroForm->UseSplashPages();
    IntroForm->ShowModal();  // the last window of the run before the result is kept
    TResultSaveDialog dialog(QStringLiteral("SaveDialog"));
    EXPECT_FALSE(SaveResultFileAsked(dialog, MainForm, TResultRecord{}, QStringLiteral("jan.zvr"),
                                     QStringLiteral("Opravdu chcete pokračovat BEZ ULOŽENÍ výsledků?"),
                                     [](const std::exception&, const QString&) {}));
  }
  EXPECT_TRUE(answers.Done()) << answers.Windows().join(QLatin1Char(' ')).toStdString();
  MainForm->hide();
}

}  // namespace

// The X server and the window manager end with this process; it works in its own temporary home.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QTemporaryDir home;
  // Listing the tests needs no desktop.
  desktopStarted =
      !GTEST_FLAG_GET(list_tests) && home.isValid() && QDir::setCurrent(home.path()) && StartDisplay(home.path());
  qputenv("QT_QPA_PLATFORM", desktopStarted ? "xcb" : "offscreen");
  QApplication app(argc, argv);
  LoadCzechTranslation();
  const int result = RUN_ALL_TESTS();
  FreeForms();
  return result;
}

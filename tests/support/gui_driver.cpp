/*
 * Drives real Qt windows from tests. TModalAnswers polls every 10 ms for an active modal widget
 * other than the last one it acted on, and runs the next step on it from a queued call. An event
 * filter forgets a window once it is hidden, so a window shown again counts as new, and a stack of
 * busy windows keeps a window from being answered while its own step runs. When the time limit
 * passes, a failure is reported and the dialog is ended with QDialog::done. The mouse and key
 * helpers send events through the top-level QWindow with QTest. The fixtures fail a test that
 * leaves a visible top-level window.
 */
#include "gui_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>

namespace {

// Falls back to the class name when objectName is empty; failure messages and Windows() use it.
QString NameOf(const QWidget* w) {
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QWindow* HandleOf(QWidget* window) {
  QWindow* handle = window ? window->window()->windowHandle() : nullptr;
  // windowHandle() stays null until the top-level widget is shown, so callers get null and send
  // nothing after the failure is reported.
  if (!handle) ADD_FAILURE() << "window is not shown: " << (window ? NameOf(window).toStdString() : "null");
  return handle;
}

// Ends a modal window's loop whatever the window would say, so a failing test
// ends instead of waiting.
void ForceClose(QWidget* modal) {
  // The qualified call dispatches statically to QDialog::done, so a subclass override of done is
  // not run; modal widgets that are not QDialogs are left as they are.
  if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->QDialog::done(QDialog::Rejected);
}

}  // namespace

TModalAnswers::TModalAnswers(std::vector<Step> steps, int timeoutMs) : steps_(std::move(steps)), timeoutMs_(timeoutMs) {
  // The modal widget already active, or null, becomes last_, so the first step waits for a
  // different window.
  Watch(QApplication::activeModalWidget());
  waitingSince_ = QDateTime::currentMSecsSinceEpoch();
  connect(&timer_, &QTimer::timeout, this, &TModalAnswers::Poll);
  timer_.start(10);
}

// last_ is a QPointer, so it is null here when the watched window has already been destroyed.
TModalAnswers::~TModalAnswers() {
  timer_.stop();
  if (last_) last_->removeEventFilter(this);
}

void TModalAnswers::Watch(QWidget* window) {
  // Only one window carries this filter at a time: the previous one is released before the new one
  // is watched.
  if (last_) last_->removeEventFilter(this);
  last_ = window;
  if (window) window->installEventFilter(this);
}

bool TModalAnswers::eventFilter(QObject* watched, QEvent* event) {
  // A window minimised by the window manager (a spontaneous hide) is not closed.
  if (event->type() == QEvent::Hide && !event->spontaneous() && watched == last_) {
    // Clearing last_ makes Poll take this same window as new if it is shown again, because modal
    // != last_ then holds.
    last_->removeEventFilter(this);
    last_ = nullptr;
  }
  // Returning false lets the hide event still reach the window.
  return false;
}

void TModalAnswers::Poll() {
  // Between choosing a window and the start of its queued step, polls do nothing, so acted_ still
  // names that step and no time limit can fire.
  if (running_) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (Done()) {
    // Every step has run: a modal window that stays open now would wait for
    // ever (a step that stopped early, or a window nobody answers).
    if (!modal) {
      // While no modal window is open the clock keeps restarting, so the limit measures how long a
      // leftover window has stayed open.
      waitingSince_ = QDateTime::currentMSecsSinceEpoch();
    } else if (QDateTime::currentMSecsSinceEpoch() - waitingSince_ > timeoutMs_) {
      ADD_FAILURE() << "modal window " << NameOf(modal).toStdString() << " left open after the last step";
      ForceClose(modal);
    }
    return;
  }
  // A window whose step still runs (an export, a nested box) is not the next
  // window, and the wait for the next one starts only when that step is done.
  if (std::find(busy_.begin(), busy_.end(), modal) != busy_.end()) {
    // The clock restarts on each poll while a busy window is active, so the wait for the next
    // window starts once its step has returned.
    waitingSince_ = QDateTime::currentMSecsSinceEpoch();
    return;
  }
  // Worked case: step 1 on form F clicks a button that opens box B. A poll inside that click takes
  // B for step 2. When B hides, last_ becomes null and F is active again but still busy. After
  // step 1 returns, F != last_ and it gets step 3.
  if (modal && modal != last_ && modal->isVisible()) {
    // Run the step from a posted call, not inside this timer's own event, so
    // that the polling goes on while the step waits in a nested modal window.
    running_ = true;
    Watch(modal);
    windows_ << NameOf(modal);
    // The QPointer lets the queued call see null if the window is destroyed before the call runs.
    QPointer<QWidget> target = modal;
    QMetaObject::invokeMethod(
        this,
        [this, target] {
          Step step = steps_[acted_];
          // acted_ advances and running_ clears before the step runs, so polls from the step's
          // nested modal loops can already pick a window for the next step.
          ++acted_;
          running_ = false;
          waitingSince_ = QDateTime::currentMSecsSinceEpoch();
          // A window destroyed before its turn still uses up its step.
          if (!target) return;
          // busy_ grows innermost-last through nested steps and shrinks as each step returns.
          busy_.push_back(target.data());
          step(target);
          busy_.pop_back();
        },
        Qt::QueuedConnection);
    return;
  }
  if (QDateTime::currentMSecsSinceEpoch() - waitingSince_ > timeoutMs_) {
    ADD_FAILURE() << "no modal window appeared for step " << acted_ + 1 << " of " << steps_.size();
    // Marking every step as done stops later windows from getting steps, and the Done branch then
    // times out any window left open. ForceClose does nothing for a null modal.
    acted_ = static_cast<int>(steps_.size());  // give up the remaining steps
    ForceClose(modal);
  }
}

void MoveMouse(QWidget* window, QPoint at) {
  // The point is taken in the coordinates of the top-level window whose handle receives the event.
  if (QWindow* handle = HandleOf(window)) QTest::mouseMove(handle, at);
}

void ClickAt(QWidget* window, QPoint at) {
  if (QWindow* handle = HandleOf(window)) QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
}

// For a child of 80x24 with no offset, the point is rect().center() = (39, 11), mapped into the
// window. A missing child gives (0, 0); a hidden or covered child is reported, but its point is
// still returned.
QPoint PointOf(QWidget* window, const QString& childName, QPoint offset) {
  auto* child = window->findChild<QWidget*>(childName);
  if (!child) {
    ADD_FAILURE() << "no control " << childName.toStdString() << " on " << NameOf(window).toStdString();
    return {};
  }
  if (!child->isVisible()) ADD_FAILURE() << childName.toStdString() << " is hidden";
  const QPoint local = offset == QPoint(-1, -1) ? child->rect().center() : offset;
  const QPoint at = child->mapTo(window, local);
  // The hit test passes when the topmost widget at the point is the child or one of its
  // descendants.
  QWidget* hit = window->childAt(at);
  if (hit != child && !child->isAncestorOf(hit))
    ADD_FAILURE() << childName.toStdString() << " is covered by " << (hit ? NameOf(hit).toStdString() : "nothing");
  return at;
}

void MoveOver(QWidget* window, const QString& childName, QPoint offset) {
  MoveMouse(window, PointOf(window, childName, offset));
}

void Click(QWidget* window, const QString& childName) {
  const QPoint at = PointOf(window, childName);
  // The move comes before the press so the control gets enter and hover events, as from a real
  // pointer.
  MoveMouse(window, at);
  ClickAt(window, at);
}

void DoubleClick(QWidget* window, const QString& childName) {
  const QPoint at = PointOf(window, childName);
  MoveMouse(window, at);
  if (QWindow* handle = HandleOf(window)) QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, at);
}

void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
  // The key goes to the window's focus widget through the window handle, so shortcuts and focus
  // handling take part.
  if (QWindow* handle = HandleOf(window)) QTest::keyClick(handle, static_cast<Qt::Key>(key), modifiers);
}

void PressCtrlJ(QWidget* window) {
  PressKey(window, Qt::Key_J, Qt::ControlModifier);
}

void TypeText(QWidget* control, const QString& text) {
  for (const QChar c : text) {
    // Only newline has a key code. Other characters are sent as text with Key_unknown, so letters
    // without a key of their own still reach widgets that read the event text.
    const int key = c == QLatin1Char('\n') ? Qt::Key_Return : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(control, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(control, &release);
  }
}

void PlatformClose(QWidget* window) {
  if (QWindow* handle = HandleOf(window)) {
    QCloseEvent close;
    // The close event goes to the QWindow, as a close from the platform would, so the widget's
    // close handling may still refuse it.
    QCoreApplication::sendEvent(handle, &close);
  }
}

void TryToLeave(QWidget* window) {
  // Each key is pressed in turn and the platform close comes last; the caller then checks that the
  // window is still open.
  PressKey(window, Qt::Key_Escape);
  PressKey(window, Qt::Key_Return);
  PressKey(window, Qt::Key_J);
  PressKey(window, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
  PressKey(window, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
  PressKey(window, Qt::Key_K, Qt::ControlModifier);
  PlatformClose(window);
}

QRect Centred(int width, int height) {
  // For a 1920x1080 screen at (0,0) and an 800x600 window, the result starts at (560, 240), with
  // integer division rounding down.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return QRect(screen.left() + (screen.width() - width) / 2, screen.top() + (screen.height() - height) / 2, width,
               height);
}

QString BoxText(QWidget* window) {
  auto* box = qobject_cast<QMessageBox*>(window);
  // An empty string is returned for any window that is not a QMessageBox.
  return box ? box->text() : QString();
}

void PressBoxButton(QWidget* window, QMessageBox::StandardButton button) {
  auto* box = qobject_cast<QMessageBox*>(window);
  if (!box) {
    ADD_FAILURE() << "not a message box: " << NameOf(window).toStdString();
    return;
  }
  QAbstractButton* control = box->button(button);
  if (!control) {
    ADD_FAILURE() << "the message box has no such button";
    return;
  }
  // The button widget is clicked directly, not through the window handle.
  QTest::mouseClick(control, Qt::LeftButton);
}

TModalAnswers::Step AnswerBox(const QString& caption, QMessageBox::StandardButton button, QString* text) {
  // caption and button are captured by value, but text is a pointer, and whatever it points to
  // must outlive the step.
  return [caption, button, text](QWidget* window) {
    EXPECT_EQ(window->windowTitle().toStdString(), caption.toStdString());
    if (text) *text = BoxText(window);
    PressBoxButton(window, button);
  };
}

TModalAnswers::Step AnswerFileDialog(const QString& name, const QString& path, QString* proposed, bool staysOpen) {
  return [name, path, proposed, staysOpen](QWidget* window) {
    auto* dialog = qobject_cast<QFileDialog*>(window);
    ASSERT_NE(dialog, nullptr) << "expected a file dialog, got " << NameOf(window).toStdString();
    EXPECT_EQ(dialog->objectName(), name);
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(buttons && edit);
    // The proposed name is read before setText overwrites the field.
    if (proposed) *proposed = dialog->directory().absolutePath() + QLatin1Char('/') + edit->text();
    // An empty path picks the reject role (Cancel), any other path the accept role; the first
    // button with that role is clicked.
    const auto role = path.isEmpty() ? QDialogButtonBox::RejectRole : QDialogButtonBox::AcceptRole;
    edit->setText(path);
    for (QAbstractButton* b : buttons->buttons())
      if (buttons->buttonRole(b) == role) {
        QTest::mouseClick(b, Qt::LeftButton);
        // Any overwrite question opens as a nested modal during this click and is answered by the
        // next step, so visibility after the click shows whether the dialog took the name.
        EXPECT_EQ(dialog->isVisible(), staysOpen) << "the dialog on " << path.toStdString();
        return;
      }
    ADD_FAILURE() << "the file dialog has no such button";
  };
}

QStringList VisibleTopLevels() {
  QStringList names;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) names << NameOf(w);
  return names;
}

void GuiTest::TearDown() {
  const QStringList left = VisibleTopLevels();
  EXPECT_TRUE(left.isEmpty()) << "windows left open: " << left.join(", ").toStdString();
  // The windows are hidden after the expectation so the next test starts with none visible, even
  // when this one failed.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->hide();
}

void GuiFolderTest::SetUp() {
  // A failed ASSERT in SetUp skips the test body; saved_ is only set once the temporary folder
  // exists.
  ASSERT_TRUE(dir_.isValid());
  saved_ = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
}

void GuiFolderTest::TearDown() {
  // The folder is restored before the base check, so the next test starts in the original folder.
  QDir::setCurrent(saved_);
  GuiTest::TearDown();
}

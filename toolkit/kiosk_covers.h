#pragma once
// Covers for the monitors beside the backdrop's, where the window manager
// can neither stretch a full-screen window over several monitors nor keep a
// window above the others: one window as dark as the backdrop, full screen on
// each other monitor, on every virtual desktop and left out of task lists and
// pagers. They take no keyboard input.
#include <QPointer>
#include <vector>

class QObject;
class QWidget;
struct _XDisplay;

class TMonitorCovers {
 public:
  // Shown after the backdrop (on the primary monitor, where the run's windows
  // are), so that the window manager puts the backdrop there.
  void Show(_XDisplay* display, const QWidget* backdrop);
  void Hide();
  bool Shown() const { return !covers_.empty(); }
  // true for a cover, by its widget or by its window.
  bool Holds(const QObject* w) const;
  bool HoldsWindow(unsigned long id) const;

 private:
  std::vector<QPointer<QWidget>> covers_;
};

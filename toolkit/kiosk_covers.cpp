/*
 * Creates, finds and removes the dark cover windows on the monitors other than the primary one.
 * Show makes one frameless window per such screen, painted with the backdrop's palette. Each is
 * held through a QPointer, so a cover destroyed elsewhere reads as null and is skipped by every
 * lookup. Hide empties the list, which also makes Shown false.
 */
#include "kiosk_covers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "kiosk_x11.h"

// Shown full screen and as large as its monitor, a window is put on that monitor.
void TMonitorCovers::Show(_XDisplay* display, const QWidget* backdrop) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen == QGuiApplication::primaryScreen()) continue;
    auto* cover = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    covers_.emplace_back(cover);
    cover->setPalette(backdrop->palette());
    cover->setAutoFillBackground(true);
    cover->setScreen(screen);
    cover->setGeometry(screen->geometry());
    // winId() creates the native window before it is shown, so the desktop and the skip states go
    // into the window's own properties, which the window manager reads when it maps it.
    kiosk_x11::PutOnDesktop(display, cover->winId(), kiosk_x11::AllDesktops);
    kiosk_x11::SetStates(display, cover->winId(), true, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    cover->showFullScreen();
  }
}

void TMonitorCovers::Hide() {
  for (const QPointer<QWidget>& cover : covers_)
    if (cover) cover->hide(), cover->deleteLater();
  covers_.clear();
}

bool TMonitorCovers::Holds(const QObject* w) const {
  return std::ranges::any_of(covers_, [&](const QWidget* c) { return c && c == w; });
}

bool TMonitorCovers::HoldsWindow(unsigned long id) const {
  return std::ranges::any_of(covers_, [&](const QWidget* c) { return c && c->internalWinId() == id; });
}

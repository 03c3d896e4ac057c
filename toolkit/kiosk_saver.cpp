/*
 * Holds off the desktop's screen saver over the session bus. Inhibit asks it to stay off and
 * returns its cookie; Allow hands that cookie back. Each call blocks for at most one second, so a
 * bus without the service delays the lock only briefly.
 */
#include "kiosk_saver.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>

namespace kiosk_saver {
namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr int kBusTimeoutMs = 1000;

QDBusMessage Call(const QString& method) {
  return QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/ScreenSaver"), kService, method);
}

}  // namespace

std::optional<unsigned> Inhibit() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return std::nullopt;
  QDBusMessage call = Call(QStringLiteral("Inhibit"));
  call << QApplication::applicationName() << QStringLiteral("Probíhá testování");
  const QDBusMessage reply = bus.call(call, QDBus::Block, kBusTimeoutMs);
  // An error reply, a timeout and a reply without arguments all yield no cookie.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
  return reply.arguments().first().toUInt();
}

void Allow(unsigned cookie) {
  QDBusMessage call = Call(QStringLiteral("UnInhibit"));
  call << cookie;
  // The reply is not looked at: a screen saver that has gone leaves nothing to undo.
  QDBusConnection::sessionBus().call(call, QDBus::Block, kBusTimeoutMs);
}

}  // namespace kiosk_saver

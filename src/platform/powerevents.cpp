/*
 * Listens on the system bus for the login manager's PrepareForSleep signal and passes each one to
 * the handler given at construction. Events arrive only after a successful Register. The
 * destructor calls Unregister, which acts only when registered.
 */
#include "powerevents.h"

#include <QDBusConnection>
#include <QDBusError>

namespace {
const char* const Service = "org.freedesktop.login1";
const char* const Path = "/org/freedesktop/login1";
const char* const Interface = "org.freedesktop.login1.Manager";
const char* const Signal = "PrepareForSleep";
}  // namespace

TPowerEvents::TPowerEvents(std::function<void(int)> handler, QObject* parent)
    : QObject(parent), FHandler(std::move(handler)) {}

TPowerEvents::~TPowerEvents() { Unregister(); }

bool TPowerEvents::Register() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    FLastError = bus.lastError().message();
    // An unconnected bus may carry no message, so a fixed reason keeps LastError from being empty.
    if (FLastError.isEmpty()) FLastError = QStringLiteral("no system bus");
    return false;
  }
  FRegistered = bus.connect(QString::fromLatin1(Service), QString::fromLatin1(Path),
                            QString::fromLatin1(Interface), QString::fromLatin1(Signal), this,
                            SLOT(PrepareForSleep(bool)));
  if (!FRegistered) FLastError = bus.lastError().message();
  return FRegistered;
}

void TPowerEvents::Unregister() {
  if (!FRegistered) return;
  QDBusConnection::systemBus().disconnect(QString::fromLatin1(Service), QString::fromLatin1(Path),
                                          QString::fromLatin1(Interface),
                                          QString::fromLatin1(Signal), this,
                                          SLOT(PrepareForSleep(bool)));
  FRegistered = false;
}

void TPowerEvents::PrepareForSleep(bool start) {
  // true maps to PowerSuspend (4) and false to PowerResumeSuspend (7); without a handler the
  // signal is ignored.
  if (FHandler) FHandler(start ? PowerSuspend : PowerResumeSuspend);
}

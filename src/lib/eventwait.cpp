/*
 * Waits for a time while the thread's events keep running, asking again for a start that may have
 * moved after each wait.
 */
#include "eventwait.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

void WaitRunningEvents(int ms) {
  if (ms <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void WaitUntilHeld(const std::function<QDateTime()>& start, int holdMs) {
  for (;;) {
    const QDateTime from = start();
    if (!from.isValid()) return;
    // With holdMs 500 and a start 200 ms ago, 300 ms are waited, then start() is asked again.
    const qint64 left = holdMs - from.msecsTo(QDateTime::currentDateTime());
    if (left <= 0) return;
    WaitRunningEvents(static_cast<int>(left));
  }
}

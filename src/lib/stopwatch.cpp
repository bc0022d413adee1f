#include "stopwatch.h"

#include <QElapsedTimer>

namespace {
struct TStopwatch {
  QDateTime Start;       // wall-clock start, for display
  QElapsedTimer Timer;   // monotonic, so a clock change does not distort the duration
};

TStopwatch& Watch() {
  static TStopwatch watch;
  return watch;
}
}  // namespace

void StopwatchReset() {
  Watch().Start = QDateTime::currentDateTime();
  Watch().Timer.start();
}

QString StopwatchElapsed() {
  const qint64 ms = Watch().Timer.isValid() ? Watch().Timer.elapsed() % (24LL * 3600 * 1000) : 0;
  return QStringLiteral("%1:%2:%3:%4")
      .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
      .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
      .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
      .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QDateTime StopwatchStart() { return Watch().Start; }

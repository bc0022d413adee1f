#pragma once
// A process-wide stopwatch for logging how long an operation took.
#include <QDateTime>
#include <QString>

// Stores the current date and time as the start.
void StopwatchReset();
// The time since the last reset as "hh:mm:ss:zzz" (valid below 24 hours);
// "00:00:00:000" when the stopwatch was never reset.
QString StopwatchElapsed();
// The start of the stopwatch; an invalid QDateTime before the first reset.
QDateTime StopwatchStart();

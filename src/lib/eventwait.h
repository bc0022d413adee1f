#pragma once
// Waiting while the windows stay painted and responsive: a local event loop ended by a timer,
// never a loop that spins the event queue.
#include <QDateTime>
#include <functional>

// Runs the events of the thread for `ms` milliseconds, then returns.
void WaitRunningEvents(int ms);

// Runs the events until `holdMs` milliseconds have passed since `start()`, which is asked
// again after every wait, so a start moved later during the wait lengthens it. Returns at
// once when start() is not valid.
void WaitUntilHeld(const std::function<QDateTime()>& start, int holdMs);

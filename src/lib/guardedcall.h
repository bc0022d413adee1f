#pragma once
// Runs a piece of work started by the user (a key, a click, an edited cell) and reports what
// it throws, so no exception travels into the toolkit's event handling: the silent abort
// ends the work quietly, any other error is reported with its text (ErrorText).
#include <QString>
#include <functional>

// Runs `work`; returns true when it ran to its end. The silent abort returns false without a
// report; any other std::exception calls `report` with its text and returns false.
bool ReportUnlessAbort(const std::function<void()>& work,
                       const std::function<void(const QString&)>& report);

// ReportUnlessAbort with an error box as the report.
bool GuardedCall(const std::function<void()>& work);

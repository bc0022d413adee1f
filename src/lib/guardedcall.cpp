/*
 * Runs user-started work in a try block and turns what it throws into a report, or into nothing
 * for the silent abort.
 */
#include "guardedcall.h"

#include "talerrors.h"
#include "userinteraction.h"

#include <exception>

bool ReportUnlessAbort(const std::function<void()>& work,
                       const std::function<void(const QString&)>& report) {
  try {
    work();
    return true;
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    // Without a report function the error text is dropped, and the call still returns false.
    if (report) report(ErrorText(e));
  }
  return false;
}

bool GuardedCall(const std::function<void()>& work) {
  return ReportUnlessAbort(work, [](const QString& text) { ShowMessage(TMsgKind::Error, text); });
}

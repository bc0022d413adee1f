#include "guardedcall.h"

#include "talerrors.h"
#include "userinteraction.h"

#include <QString>
#include <exception>

bool GuardedCall(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const EAbort&) {
  } catch (const EVrixError& e) {
    ShowMessage(TMsgKind::Error, e.Message());
  } catch (const std::exception& e) {
    ShowMessage(TMsgKind::Error, QString::fromLocal8Bit(e.what()));
  }
  return false;
}

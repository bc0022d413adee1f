#include "vrixapplication.h"

#include "talerrors.h"
#include "userinteraction.h"

bool TVrixApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const EAbort&) {
  } catch (const EVrixError& e) {
    ShowMessage(TMsgKind::Error, e.Message());
  } catch (const std::exception& e) {
    ShowMessage(TMsgKind::Error, QString::fromLocal8Bit(e.what()));
  }
  return false;
}

/*
 * Runs each event delivery inside GuardedCall; a failed delivery returns false.
 */
#include "vrixapplication.h"

#include "guardedcall.h"

bool TVrixApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  GuardedCall([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

#pragma once
// Expert mode and its listings: ActionExpert (Ctrl+Alt+E) switches the expert mode of the
// window; the expert menu lists the settings, the session values, the Windows information and
// the settings locations in the log window.
#include "tmainwindowhost.h"

class QAction;
class TFormVrixVersie;

class TExpertFeature : public TWindowFeature {
public:
  explicit TExpertFeature(TFormVrixVersie& window);
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TExpertFeature* self);

  void ActionTellLocalVarsExecute();
  void ActionWindowsInfoExecute();
  void ActionTellTalsExecute();

private:
  TFormVrixVersie& FWindow;
  QAction* FExpert = nullptr;
};

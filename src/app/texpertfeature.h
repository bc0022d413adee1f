#pragma once
// Expert mode and its listings: ActionExpert (Ctrl+Alt+E) switches the expert mode of the
// window; the expert menu lists the settings, the session values, the Windows information and
// the settings locations in the log window, which this feature owns: it shows in expert mode.
#include "tmainwindowhost.h"

#include <QPointer>

class QAction;
class TFormLog;
class TFormVrixVersie;

class TExpertFeature : public TWindowFeature {
public:
  explicit TExpertFeature(TFormVrixVersie& window);
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TExpertFeature* self);

  // The log window, made on first use. The start makes it right after the main window, so
  // what the session start logs is not kept.
  TFormLog* FormLog();
  void ExpertChanged(bool on) override;

  void ActionTellLocalVarsExecute();
  void ActionWindowsInfoExecute();
  void ActionTellTalsExecute();

private:
  TFormVrixVersie& FWindow;
  QAction* FExpert = nullptr;
  QPointer<TFormLog> FFormLog;
};

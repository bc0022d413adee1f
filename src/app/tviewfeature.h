#pragma once
// The view of the main window: the font size, the split screen with the browser, the preview
// switches, the log window, the about box and closing.
#include "tmainwindowhost.h"

#include <QPointer>

class QAction;
class TAboutBox;
class TExpertFeature;
class TFormVrixVersie;

class TViewFeature : public TWindowFeature {
public:
  // `expert` owns the log window "Show Log" shows.
  TViewFeature(TFormVrixVersie& window, TExpertFeature& expert);
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TViewFeature* self);

  // "Font grootte": 8 to 13 and back, over the window and its grids.
  void ActionFontSizeExecute();
  // "Deelbeeld": with the browser preview on, the browser takes the left half of the work
  // area and the main window the right half.
  void ActionDeelbeeldExecute();
  void ActionAboutExecute();

private:
  TFormVrixVersie& FWindow;
  TExpertFeature& FExpert;
  QAction* FShowBrowser = nullptr;
  QPointer<TAboutBox> FAboutBox;
  int FFontSize = 9;
};

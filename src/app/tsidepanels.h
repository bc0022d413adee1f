#pragma once
// The left and right panels of the main window: the left panel button ("<" / ">") between
// collapsed, normal and wide, the right panel check button, and a left panel dragged too
// narrow. The widths follow the rules of mainwindowrules.h.
#include "mainwindowrules.h"

#include <QList>
#include <QObject>
#include <functional>

class QSplitter;
class QToolButton;
class QWidget;

class TSidePanels : public QObject {
public:
  struct TParts {
    QSplitter* Main = nullptr;          // left panel | the rest
    QToolButton* LeftButton = nullptr;
    QList<QWidget*> LeftContent;        // hidden while the left panel is collapsed
    QSplitter* Right = nullptr;         // drawings | right panel
    QToolButton* RightButton = nullptr;
    QWidget* RightContent = nullptr;    // hidden while the right panel is collapsed
    std::function<bool()> ViewerPreviewOn;
  };
  TSidePanels(const TParts& parts, QObject* parent);

  // Back to the normal left width (start of the session).
  void ResetLeft();
  void LeftButtonClick();
  void RightButtonClick(bool checked);
  int LeftWidth() const;
  int RightWidth() const;
  const TLeftPanelState& Left() const { return FLeft; }

private:
  void ApplyLeft();
  void ApplyRight();
  void LeftMoved();

  TParts FParts;
  TLeftPanelState FLeft;
  TRightPanelState FRight;
};

/*
 * Keeps the state of the two side panels and pushes it into the splitters, buttons and content
 * widgets. A click or a drag first reads the live width back from its splitter. The state then
 * goes through the rule functions of mainwindowrules.h, and ApplyLeft or ApplyRight writes the
 * sizes, the button text and the visibility. The constructor applies both states once, so the
 * widgets match FLeft and FRight before any click.
 */
#include "tsidepanels.h"

#include <QSplitter>
#include <QToolButton>

TSidePanels::TSidePanels(const TParts& parts, QObject* parent) : QObject(parent), FParts(parts) {
  connect(FParts.LeftButton, &QToolButton::clicked, this, [this] { LeftButtonClick(); });
  // The right panel follows the button's checked state from toggled, while the left button reacts
  // to plain clicks.
  connect(FParts.RightButton, &QToolButton::toggled, this, [this](bool on) { RightButtonClick(on); });
  connect(FParts.Main, &QSplitter::splitterMoved, this, [this] { LeftMoved(); });
  ApplyLeft();
  ApplyRight();
}

int TSidePanels::LeftWidth() const { return FParts.Main->sizes().value(0); }

int TSidePanels::RightWidth() const { return FParts.Right->sizes().value(1); }

void TSidePanels::ResetLeft() {
  FLeft = TLeftPanelState{LeftPanelNormal, QStringLiteral("<")};
  ApplyLeft();
}

void TSidePanels::LeftButtonClick() {
  FLeft.Width = LeftWidth();
  // An unset ViewerPreviewOn counts as preview off instead of being called.
  FLeft = LeftPanelButtonClick(FLeft, FParts.ViewerPreviewOn && FParts.ViewerPreviewOn());
  ApplyLeft();
}

void TSidePanels::RightButtonClick(bool checked) {
  FRight.Width = RightWidth();
  FRight = RightPanelButtonClick(FRight, checked);
  ApplyRight();
}

void TSidePanels::ApplyLeft() {
  QSplitter* main = FParts.Main;
  // Before the splitter has been laid out its width is 0, so the width falls back to the whole
  // window.
  const int total = main->width() > 0 ? main->width() : main->window()->width();
  // The rest keeps at least 100 px: with total 800 and left 750 the sizes are {750, 100}.
  main->setSizes({FLeft.Width, qMax(100, total - FLeft.Width)});
  FParts.LeftButton->setText(FLeft.Button);
  for (QWidget* w : std::as_const(FParts.LeftContent)) w->setVisible(FLeft.Width > LeftPanelCollapsed);
}

void TSidePanels::ApplyRight() {
  // A width of zero or less becomes 280 for both the width and the remembered width.
  if (FRight.Width <= 0) {
    FRight.Width = 280;
    FRight.Remembered = 280;
  }
  const int total = FParts.Right->width() > 0 ? FParts.Right->width() : 900;
  FParts.Right->setSizes({qMax(100, total - FRight.Width), FRight.Width});
  FParts.RightButton->setText(FRight.Button);
  FParts.RightContent->setVisible(FRight.Width > RightPanelCollapsed);
}

void TSidePanels::LeftMoved() {
  FLeft.Width = LeftWidth();
  const TLeftPanelState s = LeftPanelResized(FLeft);
  const bool changed = s.Width != FLeft.Width || s.Button != FLeft.Button;
  FLeft = s;
  if (changed) ApplyLeft();
  // After every drag the first content widget's visibility is set again, even when ApplyLeft did
  // not run.
  if (!FParts.LeftContent.isEmpty()) FParts.LeftContent.constFirst()->setVisible(FLeft.Width > LeftPanelCollapsed);
}

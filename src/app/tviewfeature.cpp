/*
 * Registers the main window's view commands through AddCommands and runs their handlers. These
 * cycle the font size, place the window on the right half of the screen beside the browser, show
 * the log window and the about box, and close the window. The constructor keeps the
 * ActionShowBrowser action, whose check Deelbeeld reads. It enables the PDF preview action only
 * when the window has a viewer. The two preview actions have no Run handler in this table.
 */
#include "tviewfeature.h"

#include "eventwait.h"
#include "mainwindowrules.h"
#include "taboutbox.h"
#include "texpertfeature.h"
#include "tdbgrid.h"
#include "tformlog.h"
#include "tformvrixversie.h"
#include "userinteraction.h"

#include <QAction>
#include <QScreen>

TViewFeature::TViewFeature(TFormVrixVersie& window, TExpertFeature& expert) : FWindow(window), FExpert(expert) {
  const TCommandActions made = FWindow.AddCommands(Commands(this), Context());
  FShowBrowser = made.Action(QStringLiteral("ActionShowBrowser"));
  made.Action(QStringLiteral("ActionShowActiveXpdf"))->setEnabled(FWindow.HasPdfViewer());
}

TCommandTable TViewFeature::Commands(TViewFeature* self) {
  return {
      {.Name = "ActionFontSize", .Caption = "Font grootte", .Hint = "Letters groter (8 tot 13)", .Menus = {"MenuBeeld"},
       .Run = [self] { self->ActionFontSizeExecute(); }},
      {.Name = "ActionDeelbeeld", .Caption = "Deelbeeld", .Hint = "Browser links, VRIXversie rechts",
       .Menus = {"MenuBeeld"}, .Run = [self] { self->ActionDeelbeeldExecute(); }},
      // Enabled when the window has a PDF viewer.
      {.Name = "ActionShowActiveXpdf", .Caption = "Preview VRIXversie", .Hint = "Preview in Hoofdscherm",
       .Menus = {"-MenuBeeld"}, .Checkable = true, .Awaits = "the preview switches"},
      {.Name = "ActionShowBrowser", .Caption = "Preview Browser", .Menus = {"MenuBeeld"}, .Checkable = true,
       .Enabled = false, .Awaits = "the browser window"},
      {.Name = "ActionShowLog", .Caption = "Show Log", .Hint = "Toon het logvenster", .Menus = {"-MenuBeeld"},
       .Run = [self] {
         // The log window belongs to FExpert; an already visible log is left as it is.
         if (TFormLog* log = self->FExpert.FormLog(); !log->isVisible()) log->show();
       }},
      {.Name = "ActionAbout", .Caption = "About", .Menus = {"MenuHelp"}, .Run = [self] { self->ActionAboutExecute(); }},
      {.Name = "ActionClose", .Caption = "Afsluiten", .Hint = "VRIXversie afsluiten", .Keys = {QKeySequence::Quit},
       .Menus = {"MenuBestand"}, .Run = [self] { self->FWindow.close(); }},
  };
}

void TViewFeature::ActionFontSizeExecute() {
  FFontSize = NextFontSize(FFontSize);
  QFont f = FWindow.font();
  f.setPointSize(FFontSize);
  FWindow.setFont(f);
  // Each of the three grids gets the same font through SetGridFont, next to the window itself.
  for (TRulesGrid g : {TRulesGrid::Projects, TRulesGrid::Drawings, TRulesGrid::Revisions})
    FWindow.Grid(g)->SetGridFont(f);
  ShowStatus(QStringLiteral("Fontsize: ") + QString::number(FFontSize));
}

void TViewFeature::ActionDeelbeeldExecute() {
  // Deelbeeld does nothing unless the browser preview is checked.
  if (!FShowBrowser->isChecked()) return;
  // Without a screen, a 1280 x 800 area at the origin is used.
  const QRect area = FWindow.screen() ? FWindow.screen()->availableGeometry() : QRect(0, 0, 1280, 800);
  // The maximized state is cleared first so the window can take the geometry set below.
  FWindow.setWindowState(FWindow.windowState() & ~Qt::WindowMaximized);
  // The odd pixel goes to the right half: an area 1281 wide at x 0 puts the window at x 640 with
  // width 641.
  FWindow.setGeometry(area.left() + area.width() / 2, area.top(), area.width() - area.width() / 2, area.height());
}

void TViewFeature::ActionAboutExecute() {
  // The QPointer turns null once the box is deleted, so a new box is made then; otherwise the same
  // box is reused.
  if (!FAboutBox) FAboutBox = new TAboutBox(&FWindow);
  FAboutBox->MakeAbout();
  FAboutBox->show();
  FAboutBox->raise();
  WaitRunningEvents(1000);
}

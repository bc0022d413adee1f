/*
 * Registers the expert commands with the main window and carries them out. The constructor adds
 * the command table and keeps the checkable Expert action; its handler passes the checked state to
 * the window's Setexpert, which calls ExpertChanged on each feature, and here that shows or hides
 * the log window. The listing commands write their lines into that log window, which is created on
 * first use with the main window as parent.
 */
#include "texpertfeature.h"

#include "settingsreports.h"
#include "tallocations.h"
#include "tformlog.h"
#include "tformvrixversie.h"
#include "tregisterrules.h"

#include <QAction>

TExpertFeature::TExpertFeature(TFormVrixVersie& window) : FWindow(window) {
  // Commands captures this before FExpert is set; the handlers read FExpert only when they run,
  // which is after the constructor has finished.
  FExpert = FWindow.AddCommands(Commands(this), Context()).Action(QStringLiteral("ActionExpert"));
}

TCommandTable TExpertFeature::Commands(TExpertFeature* self) {
  return {
      // It starts checked, so its first use switches expert mode off (it already is).
      {.Name = "ActionExpert", .Caption = "Expert", .Hint = "Expertmodus aan of uit",
       .Keys = {Qt::CTRL | Qt::ALT | Qt::Key_E}, .Menus = {"MenuExpert"}, .Checkable = true, .Checked = true,
       .Run = [self] { self->FWindow.Setexpert(self->FExpert->isChecked()); }},
      {.Name = "ActionSettings", .Caption = "ActionSettings", .Hint = "Tell Settings", .Menus = {"-MenuExpert"},
       .Run = [] { Iniinfo(); }},
      {.Name = "ActionIniInfo", .Caption = "Ini-Info", .Hint = "Simpele ini info", .Menus = {"MenuExpert"},
       .Run = [] { Iniinfo(); }},
      {.Name = "ActionTellLocalVars", .Caption = "TellLocalVars", .Menus = {"MenuExpert"},
       .Run = [self] { self->ActionTellLocalVarsExecute(); }},
      {.Name = "ActionWindowsInfo", .Caption = "WindowsInfo", .Menus = {"MenuExpert"},
       .Run = [self] { self->ActionWindowsInfoExecute(); }},
      {.Name = "ActionTellTals", .Caption = "TellTals", .Hint = "Show Conversion locations", .Menus = {"MenuExpert"},
       .Run = [self] { self->ActionTellTalsExecute(); }},
  };
}

TFormLog* TExpertFeature::FormLog() {
  // FFormLog is a QPointer, so it turns null when the log window is deleted elsewhere, and a new
  // one is then made here.
  if (!FFormLog) FFormLog = new TFormLog(&FWindow);
  return FFormLog;
}

void TExpertFeature::ExpertChanged(bool on) { FormLog()->setVisible(on); }

void TExpertFeature::ActionTellLocalVarsExecute() {
  TLocalVarsArgs args;
  args.TempStr = FWindow.Rules().TekTemplateLine();
  args.Int_Panelrigh = FWindow.RightPanelWidth();
  args.Int_Panelleft = FWindow.LeftPanelWidth();
  TFormLog* log = FormLog();
  // This listing replaces the log's content and also shows the window; the Windows info listing
  // clears it but leaves its visibility as it is.
  log->Clear();
  for (const QString& l : TellLocalVarsLines(args)) log->AddLine(l);
  log->show();
}

void TExpertFeature::ActionWindowsInfoExecute() {
  TFormLog* log = FormLog();
  log->Clear();
  for (const QString& l : WindowsInfoLines()) log->AddLine(l);
}

// Unlike the other two listings, this one appends to what the log already holds and does not clear
// it first.
void TExpertFeature::ActionTellTalsExecute() {
  TFormLog* log = FormLog();
  QStringList lines;
  TellTals(lines);
  for (const QString& l : lines) log->AddLine(l);
}

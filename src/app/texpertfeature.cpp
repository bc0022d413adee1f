#include "texpertfeature.h"

#include "settingsreports.h"
#include "tallocations.h"
#include "tformlog.h"
#include "tformvrixversie.h"
#include "tregisterrules.h"

#include <QAction>

TExpertFeature::TExpertFeature(TFormVrixVersie& window) : FWindow(window) {
  // ActionExpert starts checked, so its first use switches expert mode off (it already is).
  FExpert = FWindow.AddActions({
      {"ActionExpert", "Expert", "Expertmodus aan of uit", QKeySequence(QStringLiteral("Ctrl+Alt+E")),
       {"MenuExpert"}, [this] { FWindow.Setexpert(FExpert->isChecked()); }, true, true},
      {"ActionSettings", "ActionSettings", "Tell Settings", {}, {"-MenuExpert"}, [] { Iniinfo(); }},
      {"ActionIniInfo", "Ini-Info", "Simpele ini info", {}, {"MenuExpert"}, [] { Iniinfo(); }},
      {"ActionTellLocalVars", "TellLocalVars", "", {}, {"MenuExpert"}, [this] { ActionTellLocalVarsExecute(); }},
      {"ActionWindowsInfo", "WindowsInfo", "", {}, {"MenuExpert"}, [this] { ActionWindowsInfoExecute(); }},
      {"ActionTellTals", "TellTals", "Show Conversion locations", {}, {"MenuExpert"},
       [this] { ActionTellTalsExecute(); }},
  }, Context()).constFirst();
}

TFormLog* TExpertFeature::FormLog() {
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
  log->Clear();
  for (const QString& l : TellLocalVarsLines(args)) log->AddLine(l);
  log->show();
}

void TExpertFeature::ActionWindowsInfoExecute() {
  TFormLog* log = FormLog();
  log->Clear();
  for (const QString& l : WindowsInfoLines()) log->AddLine(l);
}

void TExpertFeature::ActionTellTalsExecute() {
  TFormLog* log = FormLog();
  QStringList lines;
  TellTals(lines);
  for (const QString& l : lines) log->AddLine(l);
}

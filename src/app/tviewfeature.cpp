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
  const QList<QAction*> actions = FWindow.AddActions({
      {"ActionFontSize", "Font grootte", "Letters groter (8 tot 13)", {}, {"MenuBeeld"},
       [this] { ActionFontSizeExecute(); }},
      {"ActionDeelbeeld", "Deelbeeld", "Browser links, VRIXversie rechts", {}, {"MenuBeeld"},
       [this] { ActionDeelbeeldExecute(); }},
      {"ActionShowActiveXpdf", "Preview VRIXversie", "Preview in Hoofdscherm", {}, {"-MenuBeeld"}, {}, true, false,
       true, FWindow.HasPdfViewer()},
      // There is no browser window yet.
      {"ActionShowBrowser", "Preview Browser", "", {}, {"MenuBeeld"}, {}, true, false, true, false},
      {"ActionShowLog", "Show Log", "Toon het logvenster", {}, {"-MenuBeeld"},
       [this] {
         if (TFormLog* log = FExpert.FormLog(); !log->isVisible()) log->show();
       }},
      {"ActionAbout", "About", "", {}, {"MenuHelp"}, [this] { ActionAboutExecute(); }},
      {"ActionClose", "Afsluiten", "VRIXversie afsluiten", QKeySequence::Quit, {"MenuBestand"},
       [this] { FWindow.close(); }},
  }, Context());
  for (QAction* a : actions)
    if (a->objectName() == QStringLiteral("ActionShowBrowser")) FShowBrowser = a;
}

void TViewFeature::ActionFontSizeExecute() {
  FFontSize = NextFontSize(FFontSize);
  QFont f = FWindow.font();
  f.setPointSize(FFontSize);
  FWindow.setFont(f);
  for (TRulesGrid g : {TRulesGrid::Projects, TRulesGrid::Drawings, TRulesGrid::Revisions})
    FWindow.Grid(g)->SetGridFont(f);
  ShowStatus(QStringLiteral("Fontsize: ") + QString::number(FFontSize));
}

void TViewFeature::ActionDeelbeeldExecute() {
  if (!FShowBrowser->isChecked()) return;
  const QRect area = FWindow.screen() ? FWindow.screen()->availableGeometry() : QRect(0, 0, 1280, 800);
  FWindow.setWindowState(FWindow.windowState() & ~Qt::WindowMaximized);
  FWindow.setGeometry(area.left() + area.width() / 2, area.top(), area.width() - area.width() / 2, area.height());
}

void TViewFeature::ActionAboutExecute() {
  if (!FAboutBox) FAboutBox = new TAboutBox(&FWindow);
  FAboutBox->MakeAbout();
  FAboutBox->show();
  FAboutBox->raise();
  WaitRunningEvents(1000);
}

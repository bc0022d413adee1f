// The main window on the demo drive: expert mode, the log, F2 on each grid, the caption,
// power events, the font size, the panels and the shutdown.
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "powerevents.h"
#include "programstart.h"
#include "recordoptions.h"
#include "scriptedinteraction.h"
#include "tallocations.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "tformlog.h"
#include "tformvrixversie.h"
#include "localpath.h"
#include "tinifile.h"
#include "trecordpanel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    Start = std::make_unique<TStartSequence>(TestCommandLine(), &Ui);
    Start->Start();
    Main = Start->MainWindow();
    ASSERT_NE(Main, nullptr);
    Main->SetCloseWait(0);
    Dm = Start->DataModule();
    Ui.Statuses.clear();
  }
  void TearDown() override { Start.reset(); }

  void Focus(QWidget* w) {
    Main->activateWindow();
    QApplication::processEvents();
    w->setFocus();
    QApplication::processEvents();
  }
  // Presses F2 and records what the editor shows, then closes it with Cancel.
  struct TEditorSeen {
    bool Ran = false;
    QString Options;
    int FixedRows = -1;
    int Rows = -1;
    QString FirstLabel;
  };
  TEditorSeen PressF2() {
    TEditorSeen seen;
    TFormDBEdit* editor = Start->FormDBEdit();
    QTimer timer;  // fires inside the editor's modal loop; stopped when no editor ran
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, editor, [editor, &seen] {
      seen.Ran = editor->isVisible();
      seen.Options = editor->Options();
      seen.FixedRows = editor->FixedRows();
      seen.Rows = editor->StringGridDB()->rowCount();
      seen.FirstLabel = editor->StringGridDB()->item(0, 0)->text();
      editor->reject();
    });
    timer.start(0);
    Main->ActionDBEditTek()->trigger();
    timer.stop();
    return seen;
  }
  QString Field(TDataset& ds, const char* name) { return ds.FieldByName(QString::fromLatin1(name)).AsString(); }

  TAppEnvironment Env{true};
  TScriptedInteraction Ui;
  std::unique_ptr<TStartSequence> Start;
  TFormVrixVersie* Main = nullptr;
  TDataModKADRFD* Dm = nullptr;
};

TEST_F(MainWindowTest, ExpertModeStartsOffAndTheFirstToggleReportsOff) {
  QAction* expert = Main->ActionExpert();
  EXPECT_EQ(expert->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+E")));
  EXPECT_TRUE(expert->isChecked());
  EXPECT_FALSE(Main->Expert());
  const int docid = Main->DBGridTek()->ColumnIndexByFieldName(QStringLiteral("docid"));
  EXPECT_FALSE(Main->DBGridTek()->ColumnVisible(docid));

  expert->trigger();  // first use: off (it already was)
  EXPECT_EQ(Ui.Statuses.constLast(), QStringLiteral("Epertmodus uitgeschakeld"));
  EXPECT_FALSE(Main->Expert());
  EXPECT_FALSE(Main->MenuExpert()->menuAction()->isVisible());

  expert->trigger();  // second use: on
  EXPECT_EQ(Ui.Statuses.constLast(), QStringLiteral("Expertmodus ingeschakeld"));
  EXPECT_TRUE(Main->Expert());
  EXPECT_TRUE(Main->MenuExpert()->menuAction()->isVisible());
  EXPECT_EQ(Main->TopMenus().indexOf(Main->MenuExpert()), 7);  // the eighth top-level entry
  EXPECT_EQ(Main->MenuExpert()->title(), QStringLiteral("E&xpert"));
  EXPECT_TRUE(Main->DBGridTek()->ColumnVisible(docid));
  EXPECT_TRUE(Main->DBGridWijz()->TitleArrows());
  EXPECT_TRUE(Main->PanelTest()->isVisible());
  EXPECT_TRUE(Start->FormLog()->isVisible());

  expert->trigger();
  EXPECT_FALSE(Main->Expert());
  EXPECT_FALSE(Main->DBGridTek()->ColumnVisible(docid));
  EXPECT_FALSE(Start->FormLog()->isVisible());
  EXPECT_FALSE(Main->PanelTest()->isVisible());
}

TEST_F(MainWindowTest, ShortcutCtrlAltEToggles) {
  Focus(Main->DBGridTek());
  QTest::keyClick(Main, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
  QTest::keyClick(Main, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(Main->Expert());
}

TEST_F(MainWindowTest, ExpertListingsFillTheLogWindow) {
  Main->ActionExpert()->trigger();
  Main->ActionExpert()->trigger();  // on
  TFormLog* log = Start->FormLog();
  Main->ActionTellLocalVarsExecute();
  const QStringList lines = log->Lines();
  ASSERT_EQ(lines.size(), 24);
  EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Vroegste               \t=")));
  EXPECT_EQ(lines.at(7), QStringLiteral("GetHistoryRoot         \t=k:\\historie\\"));
  Main->ActionTellTalsExecute();
  EXPECT_TRUE(log->Lines().constLast().startsWith(QStringLiteral("GetTalsAppPath ")));
  Main->ActionWindowsInfoExecute();
  EXPECT_TRUE(log->Lines().constFirst().startsWith(QStringLiteral("ThisUserRoamingBuffer=")));
}

TEST_F(MainWindowTest, F2RunsTheEditorWithTheOptionsOfTheFocusedGrid) {
  // Projects: 4001 has drawings.
  Focus(Main->DBGridPrnr());
  TEditorSeen p = PressF2();
  EXPECT_TRUE(p.Ran);
  EXPECT_EQ(p.Options, QStringLiteral("aB"));
  EXPECT_EQ(p.FixedRows, 1);
  EXPECT_EQ(p.Rows, 8);
  EXPECT_EQ(Dm->TablePrnr.State(), TDataSetState::dsBrowse);  // Cancel ended the edit

  // Drawings: 101 has revisions, 103 has none.
  Focus(Main->DBGridTek());
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  TEditorSeen d = PressF2();
  EXPECT_EQ(d.Options, DrawingOptions);
  EXPECT_EQ(d.FixedRows, 2);
  EXPECT_EQ(d.Rows, 12);  // docid and pdate are not listed
  EXPECT_EQ(d.FirstLabel, QStringLiteral("Prnr"));
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("103")));
  Focus(Main->DBGridTek());
  EXPECT_EQ(PressF2().Options, DrawingFreeOptions);

  // Revisions.
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("201")));
  Focus(Main->DBGridWijz());
  TEditorSeen w = PressF2();
  EXPECT_EQ(w.Options, RevisionOptions);
  EXPECT_EQ(w.FixedRows, 3);
  EXPECT_EQ(w.Rows, 8);

  // Elsewhere: nothing.
  Focus(Main->EditTnr());
  EXPECT_FALSE(PressF2().Ran);
}

TEST_F(MainWindowTest, F2OnAProjectWithoutDrawingsMakesTheNameEditableAndOkPosts) {
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("5400")));
  // A01's revision goes with its files (all checked); S01 has no revisions.
  Ui.AnswerCheckList(QVector<bool>{});
  Dm->TableTek.First();
  while (!Dm->TableTek.IsEmpty()) Dm->TableTek.Delete();
  Focus(Main->DBGridPrnr());
  TFormDBEdit* editor = Start->FormDBEdit();
  QString options;
  QTimer::singleShot(0, editor, [&] {
    options = editor->Options();
    editor->StringGridDB()->item(1, 1)->setText(QStringLiteral("Eigenaar gewijzigd"));
    editor->accept();
  });
  Main->ActionDBEditTek()->trigger();
  EXPECT_EQ(options, QStringLiteral("AB"));
  EXPECT_EQ(Field(Dm->TablePrnr, "own"), QStringLiteral("Eigenaar gewijzigd"));
  EXPECT_EQ(Dm->TablePrnr.State(), TDataSetState::dsBrowse);
}

TEST_F(MainWindowTest, F2StoresTheDateAsTypedAndRefusesAnImpossibleOne) {
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  TFormDBEdit* editor = Start->FormDBEdit();
  // Types `text` into the date row of the drawing editor as a user does and presses OK.
  const auto typeDate = [&](const QString& text) {
    Focus(Main->DBGridTek());
    QTimer::singleShot(0, editor, [editor, text] {
      editor->activateWindow();
      EXPECT_TRUE(QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }));
      QTableWidget* g = editor->StringGridDB();
      const int row = 9;  // tekdat
      ASSERT_EQ(g->item(row, 0)->text().toLower(), QStringLiteral("datum"));
      g->scrollToItem(g->item(row, 1));  // the window shows fewer rows than the drawing has
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
      // Then into the date box that now lies over the cell.
      QWidget* picker = editor->DateTimePicker();
      const QPoint at(5, picker->height() / 2);
      QWidget* box = picker->childAt(at) ? picker->childAt(at) : picker;
      QTest::mouseClick(box, Qt::LeftButton, {}, box->mapFrom(picker, at));
      for (QChar ch : text)
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, ch.toLatin1());
      if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab);
      editor->findChild<QPushButton*>(QStringLiteral("BitBtnOK"))->click();
      if (editor->isVisible()) editor->reject();  // refused: Cancel
    });
    Main->ActionDBEditTek()->trigger();
    Dm->TableTek.Refresh();
  };
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  typeDate(QStringLiteral("15-03-2024"));
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("tekdat")).AsDate(), QDate(2024, 3, 15));
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();

  typeDate(QStringLiteral("31-02-2024"));
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Error")), QStringList{QStringLiteral("'31-02-2024' is geen geldige datum")});
  EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("tekdat")).AsDate(), QDate(2024, 3, 15));
  EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsBrowse);
}

TEST_F(MainWindowTest, DoubleClickOnTheRecordPanelEditsTheDrawing) {
  TRecordPanel* panel = Main->RecordPanel();
  EXPECT_EQ(panel->item(3, 1)->text(), QStringLiteral("101"));
  TFormDBEdit* editor = Start->FormDBEdit();
  QString options;
  int row = -1;
  QTimer::singleShot(0, editor, [&] {
    options = editor->Options();
    row = editor->StringGridDB()->currentRow();
    editor->StringGridDB()->item(6, 1)->setText(QStringLiteral("Situatie en omgeving"));
    editor->accept();
  });
  Main->StringGridDBDblClick(6);
  EXPECT_EQ(options, DrawingOptions);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(Field(Dm->TableTek, "onderw"), QStringLiteral("Situatie en omgeving"));
  EXPECT_EQ(panel->item(6, 1)->text(), QStringLiteral("Situatie en omgeving"));
}

TEST_F(MainWindowTest, CaptionFollowsTheFocusedGrid) {
  Focus(Main->DBGridTek());
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("102")));
  EXPECT_EQ(Main->windowTitle(),
            QStringLiteral("VRIXversie: 4001 Nieuwbouw basisschool De Regenboog, BLAD :102 Plattegrond "
                           "begane grond ,WIJZIGING :A dd:18-09-2023"));
  // With the focus elsewhere the caption stays.
  Focus(Main->DBGridPrnr());
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  EXPECT_TRUE(Main->windowTitle().contains(QStringLiteral("BLAD :102")));
  // The revisions grid rebuilds it when its revision changes.
  Focus(Main->DBGridWijz());
  Dm->TableWijz.Last();
  EXPECT_TRUE(Main->windowTitle().endsWith(QStringLiteral("BLAD :101 Situatie ,WIJZIGING :B dd:02-10-2023")))
      << Main->windowTitle().toStdString();
}

TEST_F(MainWindowTest, SuspendPostsThePendingEditAndResumeReconnects) {
  TDataset& tek = Dm->TableTek;
  ASSERT_TRUE(tek.Locate(QStringLiteral("tnr"), QStringLiteral("102")));
  tek.Edit();
  tek.FieldByName(QStringLiteral("onderw")).SetAsString(QStringLiteral("Voor de slaapstand"));
  TPowerEvents events([this](int e) { Main->WMPowerBroadcast(e); });
  events.PrepareForSleep(true);
  EXPECT_FALSE(tek.Active());
  EXPECT_FALSE(Dm->TablePrnr.Active());
  events.PrepareForSleep(false);
  ASSERT_GE(Ui.Statuses.size(), 2);
  EXPECT_EQ(Ui.Statuses.at(Ui.Statuses.size() - 2), QStringLiteral("Reconnecting database..."));
  EXPECT_EQ(Ui.Statuses.constLast(), QStringLiteral("Database reconnected."));
  ASSERT_TRUE(tek.Active());
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
  ASSERT_TRUE(tek.Locate(QStringLiteral("tnr"), QStringLiteral("102")));
  EXPECT_EQ(Field(tek, "onderw"), QStringLiteral("Voor de slaapstand"));
  // Other power events change nothing.
  Main->WMPowerBroadcast(10);
  EXPECT_TRUE(tek.Active());
}

TEST_F(MainWindowTest, FontSizeCyclesOverWindowAndGrids) {
  const int start = Main->FontSize();
  Main->ActionFontSizeExecute();
  const int next = start + 1 > 13 ? 8 : start + 1;
  EXPECT_EQ(Main->FontSize(), next);
  EXPECT_EQ(Main->DBGridTek()->font().pointSize(), next);
  EXPECT_EQ(Main->DBGridWijz()->font().pointSize(), next);
  EXPECT_EQ(Ui.Statuses.constLast(), QStringLiteral("Fontsize: ") + QString::number(next));
}

TEST_F(MainWindowTest, LeftPanelButtonCollapsesAndOpens) {
  EXPECT_EQ(Main->LeftPanel().Button, QStringLiteral("<"));
  Main->BtnLeftPanelClick();
  EXPECT_EQ(Main->LeftPanel().Width, 32);
  EXPECT_EQ(Main->LeftPanel().Button, QStringLiteral(">"));
  EXPECT_FALSE(Main->PageControlNav()->isVisible());
  Main->BtnLeftPanelClick();
  EXPECT_EQ(Main->LeftPanel().Width, 248);
  EXPECT_EQ(Main->LeftPanel().Button, QStringLiteral("<"));
  EXPECT_TRUE(Main->PageControlNav()->isVisible());
}

TEST_F(MainWindowTest, DeactivationIsReported) {
  Main->FormDeactivate();
  EXPECT_TRUE(Ui.Statuses.constLast().startsWith(QStringLiteral("Left VRIXversie at:")));
  EXPECT_TRUE(Ui.Statuses.constLast().endsWith(QString(55, u'=')));
  EXPECT_TRUE(Main->LeftAt().isValid());
}

TEST_F(MainWindowTest, ClosingSavesPlacementAndLayoutAndPostsPendingEdits) {
  TDataset& tek = Dm->TableTek;
  tek.Edit();
  tek.FieldByName(QStringLiteral("onderw")).SetAsString(QStringLiteral("Laatste wijziging"));
  QSignalSpy closed(Main, &TFormVrixVersie::Closed);
  ASSERT_TRUE(Main->close());
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(tek.Active());
  // The placement went to the session file (the user settings file), the layout to the
  // user's program INI, which closing creates.
  const TIniFile session(Main->SessionFile().isEmpty() ? QString() : Env.UserFile);
  bool placed = false;
  for (const QString& s : session.ReadSections())
    if (s.startsWith(QStringLiteral("FormVrixVersie"))) placed = true;
  EXPECT_TRUE(placed);
  const TIniFile layout(LocalPath(GetTalUserAppIni()));
  EXPECT_TRUE(layout.Exists());
  EXPECT_EQ(layout.ReadInteger(QStringLiteral("Layout"), QStringLiteral("LeftPanelWidth"), -1),
            Main->LeftPanel().Width);
  EXPECT_TRUE(layout.ValueExists(QStringLiteral("Projects"), QStringLiteral("Columnwidth0")));
  // The edit was posted before the tables closed.
  ASSERT_TRUE(Dm->TryOpenDatabase());
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
  ASSERT_TRUE(tek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  EXPECT_EQ(Field(tek, "onderw"), QStringLiteral("Laatste wijziging"));
}

}  // namespace

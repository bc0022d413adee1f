// The main window on the demo drive: expert mode, the log, F2 on each grid, the caption,
// power events, the font size, the panels and the shutdown.
#include "apptestenv.h"
#include "tpreviewpane.h"
#include "tfoundfilespane.h"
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
#include "trecordeditorrunner.h"
#include "trecordpanel.h"
#include "windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QUrl>
#include <QMap>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QToolButton>
#include <QTabWidget>
#include <QMenuBar>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Main, Dm, Start, Ui and Env come from TMainWindowTest, which starts the program on the demo
// drive before each test.
class MainWindowTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    // If the base SetUp stopped on a fatal assertion, Main may not be usable, so nothing more is
    // done. Otherwise the statuses of the start are cleared, so constLast and lastIndexOf see only
    // what the test itself causes.
    if (HasFatalFailure()) return;
    Ui.Statuses.clear();
  }

  // Presses F2 and records what the editor shows, then closes it with Cancel.
  struct TEditorSeen {
    // Ran stays false when no editor opens. The timer is then stopped before it can fire, so no
    // field is filled.
    bool Ran = false;
    QString Options;
    int FixedRows = -1;
    int Rows = -1;
    QString FirstLabel;
  };
  TEditorSeen PressF2() {
    TEditorSeen seen;
    TFormDBEdit* editor = Main->RecordEditor()->DBEditForm();
    // With a zero timeout the timer fires at the first event loop turn, and that turn is the
    // editor's modal loop. The editor is the connection's context, so the lambda runs in its
    // thread while it is open.
    QTimer timer;  // fires inside the editor's modal loop; stopped when no editor ran
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, editor, [editor, &seen] {
      seen.Ran = editor->isVisible();
      seen.Options = editor->Options();
      seen.FixedRows = editor->FixedRows();
      seen.Rows = editor->StringGridDB()->rowCount();
      seen.FirstLabel = editor->StringGridDB()->item(0, 0)->text();
      // reject ends the modal loop as Cancel does, so the trigger call returns and any edit begun
      // by the editor is cancelled.
      editor->reject();
    });
    timer.start(0);
    Child<QAction>(Main, "ActionDBEditTek")->trigger();
    timer.stop();
    return seen;
  }
  // Reads a field of the dataset's current record as a string.
  QString Field(TDataset& ds, const char* name) { return ds.FieldByName(QString::fromLatin1(name)).AsString(); }
};

// The action starts checked while expert mode is off. The first trigger therefore leaves the mode
// off and reports that, and only the second trigger turns it on.
TEST_F(MainWindowTest, ExpertModeStartsOffAndTheFirstToggleReportsOff) {
  QAction* expert = Child<QAction>(Main, "ActionExpert");
  EXPECT_EQ(expert->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+E")));
  EXPECT_TRUE(expert->isChecked());
  EXPECT_FALSE(Main->Expert());
  const int docid = Child<TDBGrid>(Main, "DBGridTek")->ColumnIndexByFieldName(QStringLiteral("docid"));
  EXPECT_FALSE(Child<TDBGrid>(Main, "DBGridTek")->ColumnVisible(docid));

  expert->trigger();  // first use: off (it already was)
  EXPECT_EQ(Ui.Statuses.constLast(), QStringLiteral("Epertmodus uitgeschakeld"));
  EXPECT_FALSE(Main->Expert());
  EXPECT_FALSE(Child<QMenu>(Main, "MenuExpert")->menuAction()->isVisible());

  expert->trigger();  // second use: on
  EXPECT_EQ(Ui.Statuses.constLast(), QStringLiteral("Expertmodus ingeschakeld"));
  EXPECT_TRUE(Main->Expert());
  EXPECT_TRUE(Child<QMenu>(Main, "MenuExpert")->menuAction()->isVisible());
  // The Expert menu must sit at index 7 of the menu bar's actions.
  EXPECT_EQ(Main->menuBar()->actions().indexOf(Child<QMenu>(Main, "MenuExpert")->menuAction()), 7);  // the eighth top-level entry
  EXPECT_EQ(Child<QMenu>(Main, "MenuExpert")->title(), QStringLiteral("E&xpert"));
  EXPECT_TRUE(Child<TDBGrid>(Main, "DBGridTek")->ColumnVisible(docid));
  EXPECT_TRUE(Child<TDBGrid>(Main, "DBGridWijz")->TitleArrows());
  EXPECT_TRUE(Child<QWidget>(Main, "PanelTest")->isVisible());
  EXPECT_TRUE(Start->FormLog()->isVisible());

  // A third trigger undoes each effect of turning the mode on: the docid column, the log window
  // and the test panel are hidden again.
  expert->trigger();
  EXPECT_FALSE(Main->Expert());
  EXPECT_FALSE(Child<TDBGrid>(Main, "DBGridTek")->ColumnVisible(docid));
  EXPECT_FALSE(Start->FormLog()->isVisible());
  EXPECT_FALSE(Child<QWidget>(Main, "PanelTest")->isVisible());
}

// The first press only confirms that the mode is off, so two presses are needed to turn it on, as
// in the previous test.
TEST_F(MainWindowTest, ShortcutCtrlAltEToggles) {
  Focus(Child<TDBGrid>(Main, "DBGridTek"));
  QTest::keyClick(Main, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
  QTest::keyClick(Main, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(Main->Expert());
}

// The listings are used with expert mode on, so the two triggers come first. The local-variables
// listing writes exactly 24 lines, the eighth of them being the history root.
TEST_F(MainWindowTest, ExpertListingsFillTheLogWindow) {
  Child<QAction>(Main, "ActionExpert")->trigger();
  Child<QAction>(Main, "ActionExpert")->trigger();  // on
  TFormLog* log = Start->FormLog();
  Child<QAction>(Main, "ActionTellLocalVars")->trigger();
  const QStringList lines = log->Lines();
  ASSERT_EQ(lines.size(), 24);
  EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Vroegste               \t=")));
  EXPECT_EQ(lines.at(7), QStringLiteral("GetHistoryRoot         \t=k:\\historie\\"));
  Child<QAction>(Main, "ActionTellTals")->trigger();
  EXPECT_TRUE(log->Lines().constLast().startsWith(QStringLiteral("GetTalsAppPath ")));
  Child<QAction>(Main, "ActionWindowsInfo")->trigger();
  EXPECT_TRUE(log->Lines().constFirst().startsWith(QStringLiteral("ThisUserRoamingBuffer=")));
}

// The focused grid chooses the editor's options, fixed rows and row count. A project gives "aB", 1
// fixed row and 8 rows. A drawing with revisions gives DrawingOptions, 2 fixed rows and 12 rows. A
// drawing without revisions gives DrawingFreeOptions. A revision gives RevisionOptions, 3 fixed
// rows and 8 rows.
TEST_F(MainWindowTest, F2RunsTheEditorWithTheOptionsOfTheFocusedGrid) {
  // Projects: 4001 has drawings.
  Focus(Child<TDBGrid>(Main, "DBGridPrnr"));
  TEditorSeen p = PressF2();
  EXPECT_TRUE(p.Ran);
  EXPECT_EQ(p.Options, QStringLiteral("aB"));
  EXPECT_EQ(p.FixedRows, 1);
  EXPECT_EQ(p.Rows, 8);
  EXPECT_EQ(Dm->TablePrnr.State(), TDataSetState::dsBrowse);  // Cancel ended the edit

  // Drawings: 101 has revisions, 103 has none.
  Focus(Child<TDBGrid>(Main, "DBGridTek"));
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  TEditorSeen d = PressF2();
  EXPECT_EQ(d.Options, DrawingOptions);
  EXPECT_EQ(d.FixedRows, 2);
  EXPECT_EQ(d.Rows, 12);  // docid and pdate are not listed
  EXPECT_EQ(d.FirstLabel, QStringLiteral("Prnr"));
  // Locate moves the drawing record, and the grid is focused again before F2 is pressed.
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("103")));
  Focus(Child<TDBGrid>(Main, "DBGridTek"));
  EXPECT_EQ(PressF2().Options, DrawingFreeOptions);

  // Revisions.
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("201")));
  Focus(Child<TDBGrid>(Main, "DBGridWijz"));
  TEditorSeen w = PressF2();
  EXPECT_EQ(w.Options, RevisionOptions);
  EXPECT_EQ(w.FixedRows, 3);
  EXPECT_EQ(w.Rows, 8);

  // Elsewhere: nothing.
  Focus(Child<QLineEdit>(Main, "EditTnr"));
  // With the focus outside the three grids no editor opens, so the timer never fires and Ran stays
  // false.
  EXPECT_FALSE(PressF2().Ran);
}

TEST_F(MainWindowTest, F2OnAProjectWithoutDrawingsMakesTheNameEditableAndOkPosts) {
  // The scripted answer is set before the deletes, because deleting a drawing asks about its
  // revision files.
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("5400")));
  // A01's revision goes with its files (all checked); S01 has no revisions.
  Ui.AnswerCheckList(QVector<bool>{});
  Dm->TableTek.First();
  while (!Dm->TableTek.IsEmpty()) Dm->TableTek.Delete();
  Focus(Child<TDBGrid>(Main, "DBGridPrnr"));
  TFormDBEdit* editor = Main->RecordEditor()->DBEditForm();
  QString options;
  // The single shot runs inside the editor's modal loop. accept posts the typed owner, and
  // afterwards the table is back in browse state.
  QTimer::singleShot(0, Timers(), [&] {
    options = editor->Options();
    editor->StringGridDB()->item(1, 1)->setText(QStringLiteral("Eigenaar gewijzigd"));
    editor->accept();
  });
  Child<QAction>(Main, "ActionDBEditTek")->trigger();
  // Without drawings the options become "AB" instead of "aB", the change that makes the name
  // editable. Row 1 of the editor is the "own" field.
  EXPECT_EQ(options, QStringLiteral("AB"));
  EXPECT_EQ(Field(Dm->TablePrnr, "own"), QStringLiteral("Eigenaar gewijzigd"));
  EXPECT_EQ(Dm->TablePrnr.State(), TDataSetState::dsBrowse);
}

TEST_F(MainWindowTest, F2StoresTheDateAsTypedAndRefusesAnImpossibleOne) {
  // Real mouse clicks and keystrokes need a window that is shown and exposed.
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  TFormDBEdit* editor = Main->RecordEditor()->DBEditForm();
  // Types `text` into the date row of the drawing editor as a user does and presses OK.
  const auto typeDate = [&](const QString& text) {
    Focus(Child<TDBGrid>(Main, "DBGridTek"));
    QTimer::singleShot(0, editor, [editor, text] {
      editor->activateWindow();
      EXPECT_TRUE(QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }));
      QTableWidget* g = editor->StringGridDB();
      // Row 9 of the drawing editor is tekdat. Its label is checked so that a change in row order
      // fails here and does not type into another field.
      const int row = 9;  // tekdat
      ASSERT_EQ(g->item(row, 0)->text().toLower(), QStringLiteral("datum"));
      g->scrollToItem(g->item(row, 1));  // the window shows fewer rows than the drawing has
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
      // Then into the date box that now lies over the cell.
      QWidget* picker = editor->DateTimePicker();
      // The click lands 5 pixels from the picker's left edge, on whatever child is there, so
      // typing starts in the first section of the date.
      const QPoint at(5, picker->height() / 2);
      QWidget* box = picker->childAt(at) ? picker->childAt(at) : picker;
      QTest::mouseClick(box, Qt::LeftButton, {}, box->mapFrom(picker, at));
      for (QChar ch : text)
        if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, ch.toLatin1());
      // Tab leaves the date box so the typed value is committed before OK is clicked. If OK
      // refuses the date, the editor is still visible and is cancelled.
      if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Tab);
      editor->findChild<QPushButton*>(QStringLiteral("BitBtnOK"))->click();
      if (editor->isVisible()) editor->reject();  // refused: Cancel
    });
    Child<QAction>(Main, "ActionDBEditTek")->trigger();
    // Refresh reloads the drawings from what was stored, so the check below reads the posted value
    // and not an edit buffer.
    Dm->TableTek.Refresh();
  };
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  // "15-03-2024" is read day-month-year and stored as 15 March 2024, with no message shown.
  typeDate(QStringLiteral("15-03-2024"));
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("tekdat")).AsDate(), QDate(2024, 3, 15));
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();

  // 31 February does not exist. The editor shows the error, the earlier date of 15 March stays
  // stored, and the cancel leaves the table in browse state.
  typeDate(QStringLiteral("31-02-2024"));
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Error")), QStringList{QStringLiteral("'31-02-2024' is geen geldige datum")});
  EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("tekdat")).AsDate(), QDate(2024, 3, 15));
  EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsBrowse);
}

// Row 3 of the record panel shows the drawing number 101, and row 6 is the "onderw" field.
// EditRequested(6) opens the editor with the drawing options and its current row on 6. After
// accept, the table and the panel show the new text.
TEST_F(MainWindowTest, DoubleClickOnTheRecordPanelEditsTheDrawing) {
  TRecordPanel* panel = Child<TRecordPanel>(Main, "StringGridDB");
  EXPECT_EQ(panel->item(3, 1)->text(), QStringLiteral("101"));
  TFormDBEdit* editor = Main->RecordEditor()->DBEditForm();
  QString options;
  int row = -1;
  QTimer::singleShot(0, Timers(), [&] {
    options = editor->Options();
    row = editor->StringGridDB()->currentRow();
    editor->StringGridDB()->item(6, 1)->setText(QStringLiteral("Situatie en omgeving"));
    editor->accept();
  });
  Q_EMIT Child<TRecordPanel>(Main, "StringGridDB")->EditRequested(6);
  EXPECT_EQ(options, DrawingOptions);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(Field(Dm->TableTek, "onderw"), QStringLiteral("Situatie en omgeving"));
  EXPECT_EQ(panel->item(6, 1)->text(), QStringLiteral("Situatie en omgeving"));
}

TEST_F(MainWindowTest, CaptionFollowsTheCurrentRowsWhereverTheFocusIs) {
  Focus(Child<TDBGrid>(Main, "DBGridTek"));
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("102")));
  // The caption is updated through queued events, so processEvents must run before windowTitle is
  // read. For drawing 102 the caption joins the project, the drawing and its revision with that
  // revision's date.
  QApplication::processEvents();  // the caption follows once the events ran
  EXPECT_EQ(Main->windowTitle(),
            QStringLiteral("VRIXversie: 4001 Nieuwbouw basisschool De Regenboog, BLAD :102 Plattegrond "
                           "begane grond ,WIJZIGING :A dd:18-09-2023"));
  // With the focus elsewhere the caption follows all the same.
  Focus(Child<TDBGrid>(Main, "DBGridPrnr"));
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  QApplication::processEvents();
  // Moving the drawing record updates the caption even while the project grid has the focus.
  EXPECT_TRUE(Main->windowTitle().contains(QStringLiteral("BLAD :101"))) << Main->windowTitle().toStdString();
  // And when the revision changes.
  Focus(Child<TDBGrid>(Main, "DBGridWijz"));
  // Last moves to drawing 101's final revision, B, so the caption now ends with its date.
  Dm->TableWijz.Last();
  QApplication::processEvents();
  EXPECT_TRUE(Main->windowTitle().endsWith(QStringLiteral("BLAD :101 Situatie ,WIJZIGING :B dd:02-10-2023")))
      << Main->windowTitle().toStdString();
}

// A pending edit of drawing 102 is open when sleep is announced. Closing the tables posts it. On
// wake the tables reopen, and the edited text is found stored.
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
  // Reopening the projects reloads the project chooser in between (its own status).
  ASSERT_GE(Ui.Statuses.size(), 2);
  const qsizetype reconnecting = Ui.Statuses.lastIndexOf(QStringLiteral("Reconnecting database..."));
  ASSERT_GE(reconnecting, 0);
  // Reopening the projects reloads the project chooser, which adds its own status between
  // "Reconnecting database..." and "Database reconnected.", so the first one is not last.
  EXPECT_LT(reconnecting, Ui.Statuses.size() - 1);
  EXPECT_EQ(Ui.Statuses.constLast(), QStringLiteral("Database reconnected."));
  ASSERT_TRUE(tek.Active());
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
  ASSERT_TRUE(tek.Locate(QStringLiteral("tnr"), QStringLiteral("102")));
  EXPECT_EQ(Field(tek, "onderw"), QStringLiteral("Voor de slaapstand"));
  // Other power events change nothing.
  Main->WMPowerBroadcast(10);
  EXPECT_TRUE(tek.Active());
}

// Each trigger adds one point, and after 13 it wraps to 8. Starting at 9, the sequence is 10, 11,
// 12, 13, 8, 9, so six presses bring back the start size. The window and each of the three grids
// take the new size.
TEST_F(MainWindowTest, FontSizeCyclesOverWindowAndGrids) {
  QAction* fontSize = Child<QAction>(Main, "ActionFontSize");
  ASSERT_NE(fontSize, nullptr);
  // From the start size 9 up to 13, then back to 8; the window and each grid follow.
  for (const int expected : {10, 11, 12, 13, 8, 9}) {
    fontSize->trigger();
    EXPECT_EQ(Ui.Statuses.constLast(), QStringLiteral("Fontsize: ") + QString::number(expected));
    EXPECT_EQ(Main->font().pointSize(), expected);
    for (const char* grid : {"DBGridPrnr", "DBGridTek", "DBGridWijz"})
      EXPECT_EQ(Child<TDBGrid>(Main, grid)->font().pointSize(), expected) << grid;
  }
}

// Collapsing narrows the left panel to 32 and hides the navigation tabs, and the button shows ">".
// Opening restores the width to 248, and the button shows "<".
TEST_F(MainWindowTest, LeftPanelButtonCollapsesAndOpens) {
  EXPECT_EQ(Main->LeftPanel().Button, QStringLiteral("<"));
  Child<QToolButton>(Main, "BtnLeftPanel")->click();
  EXPECT_EQ(Main->LeftPanel().Width, 32);
  EXPECT_EQ(Main->LeftPanel().Button, QStringLiteral(">"));
  EXPECT_FALSE(Child<QTabWidget>(Main, "PageControlNav")->isVisible());
  Child<QToolButton>(Main, "BtnLeftPanel")->click();
  EXPECT_EQ(Main->LeftPanel().Width, 248);
  EXPECT_EQ(Main->LeftPanel().Button, QStringLiteral("<"));
  EXPECT_TRUE(Child<QTabWidget>(Main, "PageControlNav")->isVisible());
}

TEST_F(MainWindowTest, DeactivationIsReported) {
  Main->FormDeactivate();
  EXPECT_TRUE(Ui.Statuses.constLast().startsWith(QStringLiteral("Left VRIXversie at:")));
  // The status of leaving ends with a rule of 55 '=' signs, and the time of leaving is kept in
  // LeftAt.
  EXPECT_TRUE(Ui.Statuses.constLast().endsWith(QString(55, u'=')));
  EXPECT_TRUE(Main->LeftAt().isValid());
}

// An edit to a drawing is pending when the window closes. The save question is answered Yes, so
// the edit is posted before the tables close, and Closed is emitted once.
TEST_F(MainWindowTest, ClosingSavesPlacementAndLayoutAndStoresPendingEditsOnJa) {
  TDataset& tek = Dm->TableTek;
  tek.Edit();
  tek.FieldByName(QStringLiteral("onderw")).SetAsString(QStringLiteral("Laatste wijziging"));
  QSignalSpy closed(Main, &TFormVrixVersie::Closed);
  Ui.Answer(TAnswer::Yes);
  ASSERT_TRUE(Main->close());
  EXPECT_EQ(Ui.Texts(QStringLiteral("YesNoCancel")), QStringList{QStringLiteral("Wijzigingen opslaan?")});
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(tek.Active());
  // The placement went to the session file (the user settings file), the layout to the
  // user's program INI, which closing creates.
  const TIniFile session(Main->SessionFile().isEmpty() ? QString() : Env.UserFile);
  bool placed = false;
  for (const QString& s : session.ReadSections())
    if (s.startsWith(QStringLiteral("FormVrixVersie"))) placed = true;
  EXPECT_TRUE(placed);
  // The layout goes to the user's program INI: the left panel's current width, and each column
  // width under Projects.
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

// Every shortcut of every action is grouped by its portable text, for example "Ctrl+Alt+E", with
// the names of the actions that use it. Each key must have exactly one owner.
TEST_F(MainWindowTest, EveryShortcutOfTheWindowIsUnique) {
  QMap<QString, QStringList> owners;
  for (QAction* a : Main->findChildren<QAction*>())
    for (const QKeySequence& key : a->shortcuts())
      if (!key.isEmpty()) owners[key.toString(QKeySequence::PortableText)].append(a->objectName());
  // The window's own keys are there: expert mode, the record editor, closing.
  for (const char* key : {"Ctrl+Alt+E", "F2", "Ctrl+Del"}) EXPECT_TRUE(owners.contains(QString::fromLatin1(key))) << key;
  for (auto it = owners.cbegin(); it != owners.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(u',').toStdString();
}

TEST_F(MainWindowTest, ALayoutThatCannotBeWrittenIsReported) {
  // The folder of the user's program INI cannot be made: a file stands in its place.
  const QString ini = LocalPath(GetTalUserAppIni());
  const QString folder = QFileInfo(ini).absolutePath();
  // The folder does not exist in a fresh environment, so a plain file can be created at its path.
  // Making the folder then fails, and closing still succeeds while reporting the path that was not
  // written.
  ASSERT_FALSE(QFileInfo::exists(folder));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(folder).absolutePath()));
  QFile blocker(folder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ASSERT_TRUE(Main->close());
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Indeling niet opgeslagen in ") + ini))
      << Ui.Statuses.join(u'|').toStdString();
}

// The placement saved in the session file is restored once, at start, maximised state
// included; activating the window later (after a dialog) never moves or resizes it.
TEST(MainWindowPlacement, RestoredOnceAtStartNeverOnActivation) {
  // A placement of 700 by 500 is saved under the window's object name before the start, and the
  // start restores it. The screen must be at least 700 wide, since a larger rectangle is not
  // restored.
  TAppEnvironment env(true);
  {
    QWidget saved;
    saved.setObjectName(QStringLiteral("FormVrixVersie"));
    // Within the screen: a larger stored rectangle is not restored.
    saved.setGeometry(40, 30, 700, 500);
    ASSERT_TRUE(SaveWindowPlacement(&saved, env.UserFile));
  }
  TScriptedInteraction ui;
  TStartSequence start(TestCommandLine(), &ui);
  start.Start();
  TFormVrixVersie* main = start.MainWindow();
  ASSERT_NE(main, nullptr);
  main->SetCloseWait(0);
  ASSERT_GE(main->screen()->geometry().width(), 700);
  EXPECT_EQ(main->geometry().size(), QSize(700, 500));

  // The user arranges the window; a dialog comes and goes, the window is activated again.
  main->setGeometry(60, 50, 1000, 700);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(main, &activate);
  EXPECT_EQ(main->geometry(), QRect(60, 50, 1000, 700));
}

// A placement saved with the maximised state makes the main window start maximised.
TEST(MainWindowPlacement, AMaximisedWindowStartsMaximised) {
  TAppEnvironment env(true);
  {
    QWidget saved;
    saved.setObjectName(QStringLiteral("FormVrixVersie"));
    saved.setGeometry(40, 30, 900, 640);
    saved.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(SaveWindowPlacement(&saved, env.UserFile));
  }
  TScriptedInteraction ui;
  TStartSequence start(TestCommandLine(), &ui);
  start.Start();
  ASSERT_NE(start.MainWindow(), nullptr);
  start.MainWindow()->SetCloseWait(0);
  EXPECT_TRUE(start.MainWindow()->windowState() & Qt::WindowMaximized);
}

}  // namespace

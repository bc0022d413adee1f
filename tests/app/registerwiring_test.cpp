// The drawing and revision rules and the archive folder actions through the real main window
// on the demo drive: keys, actions and menus reach the rules, the grids' focus drives the
// revision update, deletes go through the rules with their files, and the found-files list
// and the grid colours follow the current rows.
#include "apptestenv.h"
#include "drivehashes.h"
#include "tpreviewpane.h"
#include "tfoundfilespane.h"
#include "datamodkadrfd.h"
#include "docid.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "shellservices.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "tformvrixversie.h"
#include "tformwijz.h"
#include "trecordeditorrunner.h"
#include "trecordpanel.h"
#include "tregisterrules.h"

#include <QMap>
#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QMenuBar>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Project folder name under the historie/ and publ/ roots of the demo drive; HistoryFile,
// PublicationFile and the folder test build their paths from it.
const QString Project = QStringLiteral("4001 Basisschool De Regenboog");

// Every test starts in the real main window with project 4001 current and an empty status record,
// so drawing and revision lookups work on that project's rows.
class RegisterWiringTest : public TMainWindowTest {
protected:
  // The base SetUp starts the window; this one makes project 4001 current and forgets the status
  // messages written so far, so a test sees only the statuses it causes itself.
  void SetUp() override {
    TMainWindowTest::SetUp();
    // After a fatal failure in the base SetUp, Dm and Main cannot be relied on, so nothing more is
    // done.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
    Ui.Statuses.clear();
  }
  // Finds the architect's (aut ARCH) drawing by tnr in TableTek. The ASSERT leaves only this
  // helper, so the calling test runs on after a miss; the tnr is printed in the failure.
  void GotoDrawing(const QString& tnr) {
    ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("ARCH"), tnr})) << tnr.toStdString();
  }
  // Text of a field in the current drawing row.
  QString Tek(const char* field) { return Dm->TableTek.FieldByName(QString::fromLatin1(field)).AsString(); }
  // Text of a field in the current revision row.
  QString Wijz(const char* field) { return Dm->TableWijz.FieldByName(QString::fromLatin1(field)).AsString(); }
  // The revision letters of the current drawing, and the identifier of one of them.
  QStringList Letters() {
    // Reads the wijz column of every TableWijz row in row order; for drawing 102 on the demo drive
    // this starts as {"A"}.
    QStringList out;
    const int f = Dm->TableWijz.FieldIndex(QStringLiteral("wijz"));
    for (int row = 0; row < Dm->TableWijz.RowCount(); ++row) out.append(Dm->TableWijz.TextAt(row, f));
    return out;
  }
  // Returns the docid of the first row with that letter, or an empty string when no row has it.
  QString DocIdOf(const QString& letter) {
    const int w = Dm->TableWijz.FieldIndex(QStringLiteral("wijz"));
    const int d = Dm->TableWijz.FieldIndex(QStringLiteral("docid"));
    for (int row = 0; row < Dm->TableWijz.RowCount(); ++row)
      if (Dm->TableWijz.TextAt(row, w) == letter) return Dm->TableWijz.TextAt(row, d);
    return QString();
  }
  // Builds historie/<Project>/tekeningen/<aut>/<docid>.pdf, with docid passed through StripBraces,
  // so each revision has its own history file.
  QString HistoryFile(const QString& docid, const QString& aut = QStringLiteral("ARCH")) {
    return Env.Drive.Path(QStringLiteral("historie/") + Project + QStringLiteral("/tekeningen/") + aut + u'/' +
                          StripBraces(docid) + QStringLiteral(".pdf"));
  }
  // Builds publ/<Project>/tekeningen/ARCH/<tnr>.pdf. The name comes from the drawing number, not a
  // revision, so each drawing has one publication file: for tnr 102 it ends in ARCH/102.pdf.
  QString PublicationFile(const QString& tnr) {
    return Env.Drive.Path(QStringLiteral("publ/") + Project + QStringLiteral("/tekeningen/ARCH/") + tnr +
                          QStringLiteral(".pdf"));
  }
  static bool Exists(const QString& path) { return QFileInfo::exists(path); }
  // Looks the action up by objectName among the window's children. A missing action is a non-fatal
  // failure and comes back as nullptr, which the captions test skips with continue.
  QAction* Action(const char* name) {
    auto* a = Main->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // Answers the next TFormWijz with `date` and `initials`, recording its caption.
  void AnswerFormWijz(const QString& date, const QString& initials, QString& caption) {
    // The dialog already exists before the action runs, so the answer is queued on a zero-length
    // timer. It fires once an event loop runs, such as the dialog's own. An empty date rejects the
    // dialog instead of filling it. The caption is captured by reference, so the caller's string
    // must live until the timer has fired.
    TFormWijz* dlg = Main->RecordEditor()->FormWijz();
    ASSERT_NE(dlg, nullptr);
    QTimer::singleShot(0, Timers(), [dlg, date, initials, &caption] {
      caption = dlg->windowTitle();
      if (date.isEmpty()) {
        dlg->reject();
        return;
      }
      dlg->EditDatum()->setText(date);
      dlg->EditInit()->setText(initials);
      dlg->ButtonOk()->click();
    });
  }
  // The colour painted in a corner of a cell, clear of its text.
  QColor CellBackground(TDBGrid* grid, int row, const QString& field) {
    // grab() only paints what is in the viewport, so the cell is scrolled into view first. The
    // sample is taken two pixels inside the cell's top-right corner, away from the text.
    const QModelIndex index = grid->Model()->index(row, grid->ColumnIndexByFieldName(field));
    grid->scrollTo(index);
    const QImage painted = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(index);
    return painted.pixelColor(cell.right() - 2, cell.top() + 2);
  }

  // Opened collects each folder the program asks the shell to open; the folder test compares it in
  // call order.
  TRecordingShell Shell;  // installed before the window starts, for the whole test
};

// Each case checks one action's caption, status tip, shortcut and visibility, and that it sits in
// the named menu.
TEST_F(RegisterWiringTest, ActionsCarryTheirCaptionsHintsAndPlaces) {
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    const char* menu;
    QKeySequence shortcut;
    bool visible;
  } cases[] = {
      {"ActionActualiseren", "Actualiseren", "", "MenuOpties", {}, true},
      {"ActionWijziging", "Wijziging", "", "MenuOpties", {}, true},
      {"Wijzigingsdatum1", "&Wijzigingsdatum", "", "PopupMenuTek", {}, true},
      {"ActionCopyIDtoLast", "ActionCopyIDtoLast", "", "MenuExpert", {}, true},
      {"DeleteWijziging", "Delete Wijziging", "", "PopupMenuWijz", QKeySequence(Qt::CTRL | Qt::Key_Delete), false},
      {"ActionViewAutPubl", "Auteur-Publ", "", "MenuHistorie", {}, true},
      {"OpenHistory", "Open Historie", "", "MenuHistorie", {}, true},
      {"OpenFileLocation", "Open Bestandslocatie", "", "PopupMenuListBoxOpen", {}, true},
      {"ActionCopyPublDirsToHistory", "CopyPublDirsToHistory", "Kopieer Mappenstructuur tekeningen naar Historie",
       "MenuExpert", {}, true},
      {"ActionHistoryDirToPubl", "HistoryDirToPubl", "Kopieer mappenstructuur van Historie naar Publicatie",
       "MenuExpert", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QAction* a = Action(c.name);
    // Action has already reported the missing name, so the remaining checks are skipped for this
    // case only.
    if (!a) continue;
    EXPECT_EQ(a->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.hint));
    EXPECT_EQ(a->shortcut(), c.shortcut);
    EXPECT_EQ(a->isVisible(), c.visible);
    auto* menu = Main->findChild<QMenu*>(QString::fromLatin1(c.menu));
    // A missing menu stops the whole test, since every later case would fail the same way.
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().contains(a));
  }
  // OpenHistory is also in the found-files pane's popup, in addition to MenuHistorie from the
  // table.
  EXPECT_TRUE(Main->findChild<QMenu*>(QStringLiteral("PopupMenuListBoxOpen"))->actions().contains(Action("OpenHistory")));
  EXPECT_EQ(Child<TFoundFilesPane>(Main, "ListBoxOpen")->objectName(), QStringLiteral("ListBoxOpen"));
  EXPECT_EQ(Child<TFoundFilesPane>(Main, "ListBoxOpen")->statusTip(), QStringLiteral("De gevonden wijzigingen"));
}

// Insert in the drawing grid copies the current drawing's aut and onderw into the new row and
// gives it the next number: 103 becomes 104. tekwak stays empty because the new drawing has no
// revision yet.
TEST_F(RegisterWiringTest, InsertInTheDrawingGridStartsTheNextDrawingFromTheCurrentOne) {
  GotoDrawing(QStringLiteral("103"));
  Focus(Child<TDBGrid>(Main, "DBGridTek"));
  QTest::keyClick(Child<TDBGrid>(Main, "DBGridTek"), Qt::Key_Insert);
  TDataset& tek = Dm->TableTek;
  ASSERT_EQ(tek.State(), TDataSetState::dsInsert);
  EXPECT_EQ(Tek("tnr"), QStringLiteral("104"));
  EXPECT_EQ(Tek("aut"), QStringLiteral("ARCH"));
  EXPECT_EQ(Tek("onderw"), QStringLiteral("Plattegrond verdieping"));
  EXPECT_EQ(Tek("tekwak"), QString());
  EXPECT_TRUE(Ui.Statuses.contains(
      QStringLiteral("Nieuwe regel toegevoegd, pas TNR aan of druk <Esc> om af te breken")));
  // The cursor waits in the tnr column; the editor holds the new row with tnr editable.
  EXPECT_EQ(Child<TDBGrid>(Main, "DBGridTek")->currentIndex().column(), Child<TDBGrid>(Main, "DBGridTek")->ColumnIndexByFieldName(QStringLiteral("tnr")));
  EXPECT_EQ(Main->RecordEditor()->DBEditForm()->windowTitle(), QStringLiteral("Edit item"));
  // The editor's option string as set for a new drawing row; only its exact value is compared.
  EXPECT_EQ(Main->RecordEditor()->DBEditForm()->Options(), QStringLiteral("abCDEFGHIJklmno"));
  // Posting stores the row, so Locate can find 104; fase is checked only once the row is stored.
  tek.Post();
  EXPECT_TRUE(tek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("ARCH"), QStringLiteral("104")}));
  EXPECT_EQ(Tek("fase"), QStringLiteral("04"));
}

// "+" in the revisions grid holds the previous publication until the new revision is posted:
// Escape drops the new row and the publication is back, with the same bytes.
TEST_F(RegisterWiringTest, EscapeOnANewRevisionPutsThePreviousPublicationBack) {
  GotoDrawing(QStringLiteral("102"));
  const QString publication = PublicationFile(QStringLiteral("102"));
  // Hashes the whole publ tree so that after Escape the check covers the file's bytes, not just
  // its name.
  const TDriveHashes publBefore = HashDrive(Env.Drive.Path(QStringLiteral("publ")));
  auto* grid = Child<TDBGrid>(Main, "DBGridWijz");
  Focus(grid);
  // One Ok is queued for the question about the previous publication; AllAnswersUsed at the end
  // proves that exactly one question was asked.
  Ui.Answer(TAnswer::Ok);  // the previous publication makes way
  QTest::keyClick(grid, Qt::Key_Insert);
  ASSERT_EQ(Dm->TableWijz.State(), TDataSetState::dsInsert);
  // While the new revision is open, the publication file is already gone from its place.
  EXPECT_FALSE(Exists(publication));
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Letters(), (QStringList{"A"}));
  // An empty difference means every file under publ has the same hash as before the insert.
  EXPECT_EQ(DriveDifference(publBefore, HashDrive(Env.Drive.Path(QStringLiteral("publ")))), "");
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_F(RegisterWiringTest, ANewRevisionTakesTheNextLetterAndTheDrawingTakesItOverOnLeavingTheGrid) {
  GotoDrawing(QStringLiteral("102"));
  const QString publication = PublicationFile(QStringLiteral("102"));
  ASSERT_TRUE(Exists(publication));
  Focus(Child<TDBGrid>(Main, "DBGridWijz"));
  Ui.Answer(TAnswer::Ok);  // the previous publication goes
  QTest::keyClick(Child<TDBGrid>(Main, "DBGridWijz"), Qt::Key_Insert);
  ASSERT_EQ(Dm->TableWijz.State(), TDataSetState::dsInsert);
  EXPECT_EQ(Wijz("wijz"), QStringLiteral("B"));
  // Ui.Texts of kind OkCancel lists the questions asked; exactly one must name 102.pdf.
  const QStringList asked = Ui.Texts(QStringLiteral("OkCancel"));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.constFirst().contains(QStringLiteral("102.pdf"))) << asked.constFirst().toStdString();
  EXPECT_TRUE(asked.constFirst().endsWith(QStringLiteral(" Vervangen/Verwijderen ?")));
  EXPECT_FALSE(Exists(publication));
  // After the insert, the cursor moves to the date column for the new revision.
  EXPECT_EQ(Child<TDBGrid>(Main, "DBGridWijz")->currentIndex().column(),
            Child<TDBGrid>(Main, "DBGridWijz")->ColumnIndexByFieldName(QStringLiteral("wijzdat")));

  // The fields are set on the dataset directly; the grid only has to post them when it loses
  // focus.
  Dm->TableWijz.FieldByName(QStringLiteral("wijzdat")).SetAsString(QStringLiteral("20-03-2024"));
  Dm->TableWijz.FieldByName(QStringLiteral("wijzinit")).SetAsString(QStringLiteral("TS"));
  // Focus moves with the ordinary focus reason, which the menu-and-dialog test shows is the one
  // that finishes a revision.
  Focus(Child<TDBGrid>(Main, "DBGridTek"));  // leaving the revisions grid finishes the revision
  EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Letters(), (QStringList{"A", "B"}));
  EXPECT_EQ(Tek("tnr"), QStringLiteral("102"));
  // Finishing the revision copies its letter and date onto the drawing: B and 20-03-2024.
  EXPECT_EQ(Tek("tekwak"), QStringLiteral("B"));
  EXPECT_EQ(Tek("tekakt"), QStringLiteral("20-03-2024"));
  EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsBrowse);
  // The record panel follows the drawing it shows.
  EXPECT_EQ(Child<TRecordPanel>(Main, "StringGridDB")->item(10, 1)->text(), QStringLiteral("B"));
}

// Walking the drawings with the arrow keys: once the events ran, the revisions grid shows
// the current drawing's revisions (read again in place, never reset) and the record panel the
// current drawing.
TEST_F(RegisterWiringTest, WalkingTheDrawingsTheRevisionsAndTheRecordPanelFollow) {
  TDBGrid* tek = Child<TDBGrid>(Main, "DBGridTek");
  TDBGrid* wijz = Child<TDBGrid>(Main, "DBGridWijz");
  TRecordPanel* panel = Child<TRecordPanel>(Main, "StringGridDB");
  ASSERT_TRUE(tek && wijz && panel);
  // Starts at the first drawing and lets the queued updates run before the grid gets focus, so the
  // walk begins from a settled state.
  Dm->TableTek.First();
  QApplication::processEvents();
  Focus(tek);
  const int drawings = Dm->TableTek.RowCount();
  ASSERT_GE(drawings, 3);
  // Checks that every panel row shows its field formatted as the dataset would, and that every
  // revision cell matches the dataset text. Revision cells are matched by the column's field name,
  // not by position. Both grids' current rows must match their datasets.
  const auto expectFollowed = [&] {
    TDataset& t = Dm->TableTek;
    TDataset& w = Dm->TableWijz;
    for (int i = 0; i < t.FieldCount(); ++i)
      EXPECT_EQ(panel->item(i, 1)->text(), t.Fields(i).FormatValue(t.Fields(i).Value())) << i;
    ASSERT_EQ(wijz->model()->rowCount(), w.RowCount());
    for (int row = 0; row < w.RowCount(); ++row)
      for (int column = 0; column < wijz->ColumnCount(); ++column)
        EXPECT_EQ(wijz->model()->index(row, column).data().toString(),
                  w.TextAt(row, w.FieldIndex(wijz->ColumnFieldName(column))));
    EXPECT_EQ(tek->currentIndex().row(), t.CurrentRow());
    // A drawing without revisions has no current revision row to compare.
    if (w.RowCount() > 0) {
      EXPECT_EQ(wijz->currentIndex().row(), w.CurrentRow());
    }
  };
  // Counts model resets of the revisions grid; the revisions must be read again in place, so the
  // count must stay 0.
  QSignalSpy reset(wijz->model(), &QAbstractItemModel::modelReset);
  // drawings - 1 presses from row 0 end on the last row: with 3 drawings, 2 presses reach row 2.
  for (int i = 0; i + 1 < drawings; ++i) QTest::keyClick(tek, Qt::Key_Down);
  EXPECT_EQ(Dm->TableTek.CurrentRow(), drawings - 1);
  QApplication::processEvents();
  expectFollowed();
  // Up again, a few steps at a time with the events in between.
  for (int i = 0; i < drawings - 1; ++i) {
    QTest::keyClick(tek, Qt::Key_Up);
    // Checks after every third press (i = 2, 5, 8 …), so updates left queued by several quick
    // presses are also covered.
    if (i % 3 == 2) {
      QApplication::processEvents();
      expectFollowed();
    }
  }
  QApplication::processEvents();
  EXPECT_EQ(Dm->TableTek.CurrentRow(), 0);
  expectFollowed();
  EXPECT_EQ(reset.count(), 0);
  // The walk must not show any message; if one appears, its texts are printed.
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();
}

TEST_F(RegisterWiringTest, LeavingForAMenuOrADialogDoesNotFinishTheRevision) {
  GotoDrawing(QStringLiteral("202"));
  Focus(Child<TDBGrid>(Main, "DBGridWijz"));
  // Puts the current revision of 202 into edit mode with a changed value, which a real focus move
  // would post.
  Dm->TableWijz.Edit();
  Dm->TableWijz.FieldByName(QStringLiteral("wijzinit")).SetAsString(QStringLiteral("XX"));
  // The focus-out events are sent directly with the popup and active-window reasons, as a menu or
  // a dialog would cause, without opening either.
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(Child<TDBGrid>(Main, "DBGridWijz"), &popup);
  EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsEdit);
  QFocusEvent dialog(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(Child<TDBGrid>(Main, "DBGridWijz"), &dialog);
  EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsEdit);
  // A real move elsewhere in the window does.
  Focus(Child<QLineEdit>(Main, "EditTnr"));
  EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Wijz("wijz"), QStringLiteral("B"));
  EXPECT_EQ(Wijz("wijzinit"), QStringLiteral("XX"));
}

TEST_F(RegisterWiringTest, WijzigingGivesEverySelectedDrawingTheNextCommonLetter) {
  TDBGrid* grid = Child<TDBGrid>(Main, "DBGridTek");
  // Without a selection: the caption shows "/" and nothing is added.
  GotoDrawing(QStringLiteral("101"));
  // With no selected rows, the dialog still opens but has no common letter to show.
  grid->ClearSelectedRows();
  QString caption;
  AnswerFormWijz(QStringLiteral("01-04-2024"), QStringLiteral("TS"), caption);
  Action("Wijzigingsdatum1")->trigger();
  EXPECT_EQ(caption, QStringLiteral("Wijziging /"));
  // Drawing 101 keeps A and B: nothing was added.
  EXPECT_EQ(Letters(), (QStringList{"A", "B"}));

  // 101 and 202 both stand at B.
  GotoDrawing(QStringLiteral("101"));
  // Rows are selected through the grid, and the action works on the selected rows, not on the
  // current one.
  grid->SetRowSelected(Dm->TableTek.CurrentRow(), true);
  GotoDrawing(QStringLiteral("202"));
  grid->SetRowSelected(Dm->TableTek.CurrentRow(), true);
  // The answers are used in order: one removal question per selected drawing that has a
  // publication.
  Ui.Answer(TAnswer::Ok);  // 101's publication goes
  Ui.Answer(TAnswer::Ok);  // 202's publication goes
  AnswerFormWijz(QStringLiteral("01-04-2024"), QStringLiteral("TS"), caption);
  Action("ActionWijziging")->trigger();
  // Both drawings stand at B, so the common next letter is C.
  EXPECT_EQ(caption, QStringLiteral("Wijziging C"));
  EXPECT_TRUE(Ui.AllAnswersUsed());
  EXPECT_FALSE(Exists(PublicationFile(QStringLiteral("101"))));
  // Each selected drawing gets a revision C with the date and initials typed once into the dialog.
  for (const char* tnr : {"101", "202"}) {
    SCOPED_TRACE(tnr);
    GotoDrawing(QString::fromLatin1(tnr));
    EXPECT_EQ(Tek("tekwak"), QStringLiteral("C"));
    EXPECT_EQ(Tek("tekakt"), QStringLiteral("01-04-2024"));
    EXPECT_EQ(Letters(), (QStringList{"A", "B", "C"}));
    ASSERT_TRUE(Dm->TableWijz.Locate(QStringLiteral("wijz"), QStringLiteral("C")));
    EXPECT_EQ(Wijz("wijzinit"), QStringLiteral("TS"));
  }
  // Drawings outside the selection keep their letter.
  GotoDrawing(QStringLiteral("102"));
  EXPECT_EQ(Tek("tekwak"), QStringLiteral("A"));
}

TEST_F(RegisterWiringTest, CtrlDelInTheRevisionsGridDeletesTheRevisionWithItsCheckedFiles) {
  GotoDrawing(QStringLiteral("201"));
  // Makes the last revision, C, current, so Ctrl+Del targets it.
  Dm->TableWijz.Last();
  const QString history = HistoryFile(DocIdOf(QStringLiteral("C")));
  const QString publication = PublicationFile(QStringLiteral("201"));
  ASSERT_TRUE(Exists(history));
  ASSERT_TRUE(Exists(publication));
  Focus(Child<TDBGrid>(Main, "DBGridWijz"));
  // An empty vector answers the check list with OK and leaves every listed file checked.
  Ui.AnswerCheckList(QVector<bool>{});  // OK with every file checked
  QTest::keyClick(Child<TDBGrid>(Main, "DBGridWijz"), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Ui.Texts(QStringLiteral("CheckList")), QStringList{QStringLiteral("Bestanden verwijderen")});
  ASSERT_EQ(Ui.CheckListItems.size(), 1);
  // The one check list offers two files, the revision's history file and the drawing's
  // publication, and both are deleted.
  EXPECT_EQ(Ui.CheckListItems.constFirst().size(), 2);
  EXPECT_FALSE(Exists(history));
  EXPECT_FALSE(Exists(publication));
  EXPECT_EQ(Letters(), (QStringList{"A", "B"}));
  // The drawing no longer carries the deleted revision's letter and document.
  EXPECT_EQ(Tek("tekwak"), QString());
  EXPECT_EQ(Tek("docid"), QString());
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList());  // the check list was the question

  // The navigator's delete goes the same way: Cancel keeps the revision and its files.
  GotoDrawing(QStringLiteral("202"));
  Dm->TableWijz.Last();
  const QString kept = HistoryFile(DocIdOf(QStringLiteral("B")));
  Ui.Answer(TAnswer::Ok);  // "Record verwijderen?"
  Ui.AnswerCheckList(std::nullopt);
  Main->findChild<QToolButton*>(QStringLiteral("NavWijzDelete"))->click();
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList{QStringLiteral("Record verwijderen?")});
  // CheckListItems keeps every check list shown during the test: one from the Ctrl+Del above plus
  // this one makes 2.
  EXPECT_EQ(Ui.CheckListItems.size(), 2);
  // The check list was cancelled, so B's history file and the revision stay.
  EXPECT_TRUE(Exists(kept));
  EXPECT_EQ(Letters(), (QStringList{"A", "B"}));
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_F(RegisterWiringTest, DeletingADrawingAsksFirstAndThenTakesItsRevisionsLastFirst) {
  GotoDrawing(QStringLiteral("201"));
  // Document ids are taken before the delete, in the order C, B, A in which the revisions are
  // expected to go.
  const QStringList docids{DocIdOf(QStringLiteral("C")), DocIdOf(QStringLiteral("B")), DocIdOf(QStringLiteral("A"))};
  Focus(Child<TDBGrid>(Main, "DBGridTek"));
  // Cancel on the first question stops the delete before any revision's check list is shown.
  Ui.Answer(TAnswer::Cancel);
  QTest::keyClick(Child<TDBGrid>(Main, "DBGridTek"), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList{QStringLiteral("Record verwijderen?")});
  EXPECT_TRUE(Ui.CheckListItems.isEmpty());
  // Locates 201 again so that the second delete starts from that drawing.
  GotoDrawing(QStringLiteral("201"));

  Ui.Answer(TAnswer::Ok);
  // One Ok for the question, then one check list answer for each of the three revisions.
  for (int i = 0; i < 3; ++i) Ui.AnswerCheckList(QVector<bool>{});
  QTest::keyClick(Child<TDBGrid>(Main, "DBGridTek"), Qt::Key_Delete, Qt::ControlModifier);
  ASSERT_EQ(Ui.CheckListItems.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The first item of each check list is the history file of the revision being deleted, in the
    // order C, B, A; paths are compared after cleanPath.
    EXPECT_EQ(QDir::cleanPath(Ui.CheckListItems.at(i).constFirst()), QDir::cleanPath(HistoryFile(docids.at(i))));
    EXPECT_FALSE(Exists(HistoryFile(docids.at(i))));
  }
  EXPECT_FALSE(Dm->TableTek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("ARCH"), QStringLiteral("201")}));
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_F(RegisterWiringTest, FoundFilesListAndGridColoursFollowTheCurrentRows) {
  QListWidget* list = Child<TFoundFilesPane>(Main, "ListBoxOpen");
  const int entry = Child<TFoundFilesPane>(Main, "ListBoxOpen")->EntryHeight();
  GotoDrawing(QStringLiteral("101"));
  Focus(Child<TDBGrid>(Main, "DBGridWijz"));
  // Making revision A current in the focused grid fills the found-files list with A's history
  // file, selects it and shows it in the preview.
  Dm->TableWijz.First();  // revision A becomes current in the focused grid
  const QString historyA = HistoryFile(DocIdOf(QStringLiteral("A")));
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(QDir::cleanPath(list->item(0)->text()), QDir::cleanPath(historyA));
  // With one entry, the list is at most one entry high plus 10 pixels.
  EXPECT_EQ(list->maximumHeight(), entry + 10);
  EXPECT_TRUE(list->item(0)->isSelected());
  EXPECT_EQ(QDir::cleanPath(Child<TPreviewPane>(Main, "PanelPreview")->File()), QDir::cleanPath(historyA));

  // The drawing carries B's document: with A current nothing is green; with B current the
  // drawing's tnr and tekwak are, and so is B's letter in the revisions grid.
  const QColor green(153, 204, 153), skyBlue(166, 202, 240);
  const int tekRow = Dm->TableTek.CurrentRow();
  // Drawing 101 carries B's document, so with A current the tnr cell is not green.
  EXPECT_NE(CellBackground(Child<TDBGrid>(Main, "DBGridTek"), tekRow, QStringLiteral("tnr")), green);
  // With B current the drawing's tnr and tekwak cells turn green; the onderw cell is sky blue.
  Dm->TableWijz.Last();
  EXPECT_EQ(CellBackground(Child<TDBGrid>(Main, "DBGridTek"), tekRow, QStringLiteral("tnr")), green);
  EXPECT_EQ(CellBackground(Child<TDBGrid>(Main, "DBGridTek"), tekRow, QStringLiteral("tekwak")), green);
  EXPECT_EQ(CellBackground(Child<TDBGrid>(Main, "DBGridTek"), tekRow, QStringLiteral("onderw")), skyBlue);
  // Row 1 of the revisions grid is B, the revision whose document the drawing carries; row 0, A,
  // is not green.
  EXPECT_EQ(CellBackground(Child<TDBGrid>(Main, "DBGridWijz"), 1, QStringLiteral("wijz")), green);
  EXPECT_NE(CellBackground(Child<TDBGrid>(Main, "DBGridWijz"), 0, QStringLiteral("wijz")), green);

  // Empty searches: one entry high after the publication, 10 pixels after the history.
  GotoDrawing(QStringLiteral("103"));
  // Drawing 103 gives an empty publication search, and the list keeps its one-entry height.
  Main->Rules().searchTekInPubl();
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(list->maximumHeight(), entry + 10);
  // An empty history search shrinks the list's maximum height to 10 pixels.
  Main->Rules().searchWijzInArch();
  EXPECT_EQ(list->maximumHeight(), 10);
  // The real height follows the maximum only after the layout has run in the event loop.
  QApplication::processEvents();
  EXPECT_EQ(list->height(), 10);
}

TEST_F(RegisterWiringTest, FolderActionsOpenTheAuthorsFoldersAndMirrorMissingOnes) {
  GotoDrawing(QStringLiteral("101"));
  // Each action opens the author's folder for the current drawing: first under publ, then under
  // historie.
  Action("ActionViewAutPubl")->trigger();
  Action("OpenHistory")->trigger();
  const QString tail = Project + QStringLiteral("/tekeningen/ARCH");
  EXPECT_EQ(Shell.Opened, (QStringList{QDir::cleanPath(Env.Drive.Path(QStringLiteral("publ/") + tail)),
                                       QDir::cleanPath(Env.Drive.Path(QStringLiteral("historie/") + tail))}));

  // "Open Bestandslocatie": the folder of the selected found file; nothing without a selection.
  Shell.Opened.clear();
  // The publication search for 101 finds one file, whose folder Open Bestandslocatie uses.
  Main->Rules().searchTekInPubl();
  QListWidget* list = Child<TFoundFilesPane>(Main, "ListBoxOpen");
  ASSERT_EQ(list->count(), 1);
  // With no selected entry, Open Bestandslocatie asks the shell for nothing.
  list->clearSelection();
  Action("OpenFileLocation")->trigger();
  EXPECT_TRUE(Shell.Opened.isEmpty());
  list->item(0)->setSelected(true);
  Action("OpenFileLocation")->trigger();
  EXPECT_EQ(Shell.Opened, QStringList{QDir::cleanPath(Env.Drive.Path(QStringLiteral("publ/") + tail))});

  // The installations' history folder is missing: mirroring lists it once and creates it.
  const QString inst = Env.Drive.Path(QStringLiteral("historie/") + Project + QStringLiteral("/tekeningen/INST"));
  // Removes the INST folder under historie so that mirroring the publication folders finds exactly
  // one folder missing.
  ASSERT_TRUE(QDir(inst).removeRecursively());
  Ui.Answer(TAnswer::Ok);
  Action("ActionCopyPublDirsToHistory")->trigger();
  // The question gives the number of folders found missing (":1"), and Ok creates them.
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList{QStringLiteral("Getoonde Mappen aanmaken ? :1")});
  EXPECT_TRUE(QFileInfo(inst).isDir());
  ASSERT_EQ(list->count(), 1);
  // Listed as the settings write paths: under the history root of the settings.
  EXPECT_EQ(list->item(0)->text().toLower(),
            (QStringLiteral("k:\\historie\\") + Project + QStringLiteral("\\tekeningen\\INST")).toLower());
}

}  // namespace

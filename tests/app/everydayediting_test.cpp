// Everyday editing in the real main window on the demo drive: cancelling a new revision in
// each way the user can, the drawing grid's selection under the mouse and the keys, and the
// start-up state of the grids and the caption.
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "drivehashes.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "tformvrixversie.h"
#include "tformwijz.h"
#include "trecordeditorrunner.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class EverydayEditingTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
  }

  TDBGrid* TekGrid() { return Child<TDBGrid>(Main, "DBGridTek"); }
  TDBGrid* WijzGrid() { return Child<TDBGrid>(Main, "DBGridWijz"); }
  void GotoDrawing(const QString& tnr) {
    ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("ARCH"), tnr})) << tnr.toStdString();
  }
  int RowOf(const QString& tnr) {
    const int f = Dm->TableTek.FieldIndex(QStringLiteral("tnr"));
    for (int row = 0; row < Dm->TableTek.RowCount(); ++row)
      if (Dm->TableTek.TextAt(row, f) == tnr) return row;
    ADD_FAILURE() << "no drawing " << tnr.toStdString();
    return -1;
  }
  QString Tek(const char* field) { return Dm->TableTek.FieldByName(QString::fromLatin1(field)).AsString(); }
  QString Wijz(const char* field) { return Dm->TableWijz.FieldByName(QString::fromLatin1(field)).AsString(); }
  QStringList Letters() {
    QStringList out;
    const int f = Dm->TableWijz.FieldIndex(QStringLiteral("wijz"));
    for (int row = 0; row < Dm->TableWijz.RowCount(); ++row) out.append(Dm->TableWijz.TextAt(row, f));
    return out;
  }
  // What the register file holds, read past the data sets.
  int StoredCount(const QString& sql) {
    TDataset count(&Dm->MyConnection1, QStringLiteral("StoredCount"));
    count.SetSQL(sql);
    count.Open();
    return count.Fields(0).AsInteger();
  }
  int StoredRevisions() { return StoredCount(QStringLiteral("SELECT COUNT(*) FROM tekwijz")); }
  int StoredDrawings() { return StoredCount(QStringLiteral("SELECT COUNT(*) FROM teknrs")); }
  void ClickRow(TDBGrid* grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const int subject = grid->ColumnIndexByFieldName(QStringLiteral("onderw"));
    const QModelIndex index = grid->Model()->index(row, subject >= 0 ? subject : 3);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(index).center());
  }
  // Closes the next modal dialog `dialog` with Cancel once it shows.
  void CancelWhenShown(QDialog* dialog, bool& shown) {
    QTimer::singleShot(0, Timers(), [dialog, &shown] {
      shown = dialog->isVisible();
      dialog->reject();
    });
  }

};

// "+" on the revisions navigator proposes the next letter; every way of cancelling removes the
// pending revision without writing it, the drawing keeps its letter and its publication (held
// while the row waited), and the next "+" asks and proposes the same letter again.
TEST_F(EverydayEditingTest, CancellingANewRevisionWritesNothingInEveryWay) {
  enum class Way { NavigatorCancel, EscapeInGrid, RecordEditorCancel };
  // `twice`: the new row is asked for twice ("+" double-clicked, Insert pressed again) before
  // the cancel; the second request must not store the first row half-filled.
  const struct {
    const char* name;
    Way way;
    bool twice;
  } cases[] = {{"navigator cancel", Way::NavigatorCancel, false},
               {"navigator cancel after a double click on +", Way::NavigatorCancel, true},
               {"Escape in the grid", Way::EscapeInGrid, false},
               {"Escape in the grid after Insert twice", Way::EscapeInGrid, true},
               {"Cancel in the record editor", Way::RecordEditorCancel, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GotoDrawing(QStringLiteral("202"));
    const int stored = StoredRevisions();
    const TDriveHashes publ = HashDrive(Env.Drive.Path(QStringLiteral("publ")));
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(attempt);
      Focus(WijzGrid());
      Ui.Answer(TAnswer::Ok);  // the previous publication makes way
      QTest::mouseClick(Child<QToolButton>(Main, "NavWijzInsert"), Qt::LeftButton);
      if (c.twice && c.way == Way::NavigatorCancel)
        QTest::mouseClick(Child<QToolButton>(Main, "NavWijzInsert"), Qt::LeftButton);
      if (c.twice && c.way == Way::EscapeInGrid) QTest::keyClick(WijzGrid(), Qt::Key_Insert);
      ASSERT_EQ(Dm->TableWijz.State(), TDataSetState::dsInsert);
      EXPECT_EQ(Wijz("wijz"), QStringLiteral("C"));
      EXPECT_EQ(Dm->TableWijz.RowCount(), 3);
      switch (c.way) {
        case Way::NavigatorCancel:
          QTest::mouseClick(Child<QToolButton>(Main, "NavWijzCancel"), Qt::LeftButton);
          break;
        case Way::EscapeInGrid:
          QTest::keyClick(WijzGrid(), Qt::Key_Escape);
          break;
        case Way::RecordEditorCancel: {
          bool shown = false;
          CancelWhenShown(Main->RecordEditor()->DBEditForm(), shown);
          QTest::keyClick(WijzGrid(), Qt::Key_F2);
          EXPECT_TRUE(shown);
          break;
        }
      }
      QApplication::processEvents();
      EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsBrowse);
      EXPECT_EQ(Letters(), (QStringList{"A", "B"}));
      EXPECT_EQ(Tek("tekwak"), QStringLiteral("B"));
      EXPECT_EQ(StoredRevisions(), stored);
      EXPECT_EQ(DriveDifference(publ, HashDrive(Env.Drive.Path(QStringLiteral("publ")))), "");
      EXPECT_TRUE(Ui.AllAnswersUsed());
    }
    // Leaving the grid afterwards writes nothing either.
    Focus(TekGrid());
    EXPECT_EQ(StoredRevisions(), stored);
    EXPECT_EQ(Tek("tekwak"), QStringLiteral("B"));
  }
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), QStringList());
}

// The first revision of a drawing that carries a document is proposed in "Nieuwe versie";
// Cancel there leaves the drawing without revisions.
TEST_F(EverydayEditingTest, CancelInNieuweVersieLeavesTheDrawingWithoutRevisions) {
  GotoDrawing(QStringLiteral("103"));
  Dm->TableTek.Edit();
  Dm->TableTek.FieldByName(QStringLiteral("docid")).SetAsString(QStringLiteral("{4001-ARCH-103}"));
  Dm->TableTek.Post();
  const int stored = StoredRevisions();
  Focus(WijzGrid());
  bool shown = false;
  CancelWhenShown(Main->RecordEditor()->DBEditForm(), shown);
  QTest::mouseClick(Child<QToolButton>(Main, "NavWijzInsert"), Qt::LeftButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Main->RecordEditor()->DBEditForm()->windowTitle(), QStringLiteral("Nieuwe versie"));
  EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Letters(), QStringList());
  Focus(TekGrid());
  EXPECT_EQ(StoredRevisions(), stored);
  EXPECT_EQ(Tek("docid"), QStringLiteral("{4001-ARCH-103}"));
}

// Insert on the drawing grid starts a new drawing; Escape and the record editor's Cancel
// remove it without writing.
TEST_F(EverydayEditingTest, CancellingANewDrawingWritesNothing) {
  for (bool editor : {false, true}) {
    SCOPED_TRACE(editor ? "record editor" : "Escape");
    GotoDrawing(QStringLiteral("103"));
    const int stored = StoredDrawings();
    const int rows = Dm->TableTek.RowCount();
    Focus(TekGrid());
    QTest::keyClick(TekGrid(), Qt::Key_Insert);
    if (!editor) QTest::keyClick(TekGrid(), Qt::Key_Insert);  // pressed again: still one new row
    ASSERT_EQ(Dm->TableTek.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Dm->TableTek.RowCount(), rows + 1);
    if (editor) {
      bool shown = false;
      CancelWhenShown(Main->RecordEditor()->DBEditForm(), shown);
      QTest::keyClick(TekGrid(), Qt::Key_F2);
      EXPECT_TRUE(shown);
    } else {
      QTest::keyClick(TekGrid(), Qt::Key_Escape);
    }
    EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Dm->TableTek.RowCount(), rows);
    Focus(WijzGrid());
    Focus(TekGrid());
    EXPECT_EQ(StoredDrawings(), stored);
  }
}

// The selection is what the grid shows: a plain click selects only the clicked row, also after
// a multi-selection; Ctrl and Shift build one; the keys move it.
TEST_F(EverydayEditingTest, APlainClickSelectsOnlyTheClickedRow) {
  TDBGrid* grid = TekGrid();
  Focus(grid);
  const auto selected = [this, grid] {
    QStringList out;
    for (const char* tnr : {"101", "102", "103", "201", "202", "210", "211", "220"})
      if (grid->RowSelected(RowOf(QString::fromLatin1(tnr)))) out.append(QString::fromLatin1(tnr));
    return out;
  };
  ClickRow(grid, RowOf(QStringLiteral("210")));
  EXPECT_EQ(selected(), QStringList{"210"});
  ClickRow(grid, RowOf(QStringLiteral("211")), Qt::ShiftModifier);
  EXPECT_EQ(selected(), (QStringList{"210", "211"}));
  ClickRow(grid, RowOf(QStringLiteral("101")), Qt::ControlModifier);
  EXPECT_EQ(selected(), (QStringList{"101", "210", "211"}));
  ClickRow(grid, RowOf(QStringLiteral("101")), Qt::ControlModifier);
  EXPECT_EQ(selected(), (QStringList{"210", "211"}));

  // The bulk revision on the two, then a plain click on 201: "Wijziging" works on 201 alone.
  Ui.Answer(TAnswer::Ok);  // 210's publication goes
  Ui.Answer(TAnswer::Ok);  // 211's publication goes
  QTimer::singleShot(0, Timers(), [this] {
    Main->RecordEditor()->FormWijz()->EditDatum()->setText(QStringLiteral("01-04-2024"));
    Main->RecordEditor()->FormWijz()->ButtonOk()->click();
  });
  Child<QAction>(Main, "ActionWijziging")->trigger();
  GotoDrawing(QStringLiteral("211"));
  EXPECT_EQ(Tek("tekwak"), QStringLiteral("B"));
  ClickRow(grid, RowOf(QStringLiteral("201")));
  EXPECT_EQ(selected(), QStringList{"201"});
  EXPECT_EQ(Tek("tnr"), QStringLiteral("201"));
  QString caption;
  QTimer::singleShot(0, Timers(), [this, &caption] {
    caption = Main->RecordEditor()->FormWijz()->windowTitle();
    Main->RecordEditor()->FormWijz()->reject();
  });
  Child<QAction>(Main, "ActionWijziging")->trigger();
  EXPECT_EQ(caption, QStringLiteral("Wijziging D"));  // 201 stands at C; 210 and 211 at B

  // The keys: Down selects only the next row, Shift+Down extends from the anchor.
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(selected(), QStringList{"202"});
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(selected(), (QStringList{"202", "210"}));
  // A delete with one row shown selected does not warn about several.
  Ui.Answer(TAnswer::Ok);
  ClickRow(grid, RowOf(QStringLiteral("220")));
  QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")).size(), 3);
  EXPECT_TRUE(Ui.AllAnswersUsed());
  EXPECT_FALSE(Ui.Texts().contains(QStringLiteral("Wis regels 1 voor 1 aub...")));
  EXPECT_FALSE(Dm->TableTek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("ARCH"), QStringLiteral("220")}));

  // The revisions grid keeps no selection of plain clicks: its rows keep the colours of the
  // revision marks.
  GotoDrawing(QStringLiteral("201"));
  ClickRow(WijzGrid(), 0);
  EXPECT_EQ(WijzGrid()->SelectedCount(), 0);
}

// At start the revisions stand on the latest; the caption follows the drawing while the
// revisions grid has the focus; "−" on the navigator asks before it deletes.
TEST_F(EverydayEditingTest, RevisionsGridStartsOnTheLatestFollowsTheCaptionAndAsksBeforeDeleting) {
  ASSERT_GT(Dm->TableWijz.RowCount(), 1);
  EXPECT_EQ(Dm->TableWijz.CurrentRow(), Dm->TableWijz.RowCount() - 1);
  EXPECT_EQ(WijzGrid()->currentIndex().row(), Dm->TableWijz.RowCount() - 1);

  Focus(WijzGrid());
  for (const char* tnr : {"102", "103", "210", "220", "101"}) {
    SCOPED_TRACE(tnr);
    GotoDrawing(QString::fromLatin1(tnr));
    QApplication::processEvents();  // the caption follows once the events ran
    EXPECT_TRUE(Main->windowTitle().contains(QStringLiteral(", BLAD :") + QString::fromLatin1(tnr) + u' '))
        << Main->windowTitle().toStdString();
  }

  // A drawing chosen while the focus was elsewhere is named as soon as its revisions are entered.
  Focus(Child<QLineEdit>(Main, "EditTnr"));
  GotoDrawing(QStringLiteral("211"));
  Focus(WijzGrid());
  EXPECT_TRUE(Main->windowTitle().contains(QStringLiteral(", BLAD :211 "))) << Main->windowTitle().toStdString();

  GotoDrawing(QStringLiteral("202"));
  Ui.Answer(TAnswer::Cancel);
  QTest::mouseClick(Child<QToolButton>(Main, "NavWijzDelete"), Qt::LeftButton);
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList{QStringLiteral("Record verwijderen?")});
  EXPECT_TRUE(Ui.CheckListItems.isEmpty());
  EXPECT_EQ(Letters(), (QStringList{"A", "B"}));
}

// On a 1280 pixels wide window the drawing grid shows its revision columns without scrolling;
// the subject gives up width first and every column keeps its title in sight.
TEST_F(EverydayEditingTest, AtTwelveEightyTheRevisionColumnsOfTheDrawingGridAreInSight) {
  Main->showNormal();
  Main->resize(1280, 800);
  QApplication::processEvents();
  Child<QAction>(Main, "ActionTekFit")->trigger();
  QApplication::processEvents();
  TDBGrid* grid = TekGrid();
  ASSERT_EQ(grid->horizontalScrollBar()->value(), 0);
  QFont bold = grid->font();
  bold.setBold(true);
  for (const char* field : {"prnr", "onderw", "tekdat", "tekwak", "tekakt"}) {
    SCOPED_TRACE(field);
    const int c = grid->ColumnIndexByFieldName(QString::fromLatin1(field));
    EXPECT_LE(grid->columnViewportPosition(c) + grid->columnWidth(c), grid->viewport()->width());
    EXPECT_GE(grid->columnWidth(c), QFontMetrics(bold).horizontalAdvance(grid->ColumnTitle(c)) + 10);
  }
  // A date is shown whole.
  const int date = grid->ColumnIndexByFieldName(QStringLiteral("tekdat"));
  EXPECT_GT(grid->columnWidth(date), QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("04-09-2023")));
}

}  // namespace

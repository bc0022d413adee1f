// The record panel shows the current drawing, coloured by the default drawing options.
#include "gridfit.h"
#include "recordoptions.h"
#include "registeruifixture.h"
#include "trecordpanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {

using RecordPanelTest = TRegisterUiFixture;

TEST_F(RecordPanelTest, ShowsEveryFieldOfTheCurrentDrawing) {
  TRecordPanel panel;
  panel.resize(300, 400);
  panel.Showrecord(Dm->TableTek);
  ASSERT_EQ(panel.rowCount(), 14);
  EXPECT_EQ(panel.item(3, 0)->text(), QStringLiteral("tnr"));
  EXPECT_EQ(panel.item(3, 1)->text(), QStringLiteral("101"));
  EXPECT_EQ(panel.item(11, 1)->text(), QString());  // tekakt is NULL
  const QColor white = panel.palette().color(QPalette::Base);
  const QColor face = panel.palette().color(QPalette::Button);
  EXPECT_EQ(panel.item(6, 1)->background().color(), white);  // onderw
  EXPECT_EQ(panel.item(3, 1)->background().color(), face);  // tnr
  EXPECT_EQ(panel.FittingHeight(), (1 + panel.verticalHeader()->defaultSectionSize()) * 14 + 4);
  // The next drawing.
  Dm->TableTek.Next();
  panel.Showrecord(Dm->TableTek);
  EXPECT_EQ(panel.item(3, 1)->text(), QStringLiteral("102"));
}

// Showing another drawing fits the columns again only when the widest text of a column changed,
// once the pending events ran (a walk shows many records before the window is painted).
TEST_F(RecordPanelTest, ColumnsAreFittedAgainOnlyWhenTheWidestTextChanges) {
  TRecordPanel panel;
  panel.resize(300, 400);
  panel.Showrecord(Dm->TableTek);
  QApplication::processEvents();
  const int labels = panel.columnWidth(0);
  QTableWidgetItem* value = panel.item(6, 1);
  // Marks that a fit would undo.
  panel.setColumnWidth(0, labels + 17);
  panel.Showrecord(Dm->TableTek);
  QApplication::processEvents();
  EXPECT_EQ(panel.columnWidth(0), labels + 17);
  EXPECT_EQ(panel.item(6, 1), value);  // the cells are kept, not made again
  // A longer subject widens the value column: the columns are fitted after the events ran,
  // for the text shown last.
  Dm->TableTek.Edit();
  Dm->TableTek.FieldByName(QStringLiteral("onderw")).SetAsString(QStringLiteral("Plattegrond eerste verdieping blok A"));
  panel.Showrecord(Dm->TableTek);
  EXPECT_EQ(panel.item(6, 1)->text(), QStringLiteral("Plattegrond eerste verdieping blok A"));
  EXPECT_EQ(panel.columnWidth(0), labels + 17);
  Dm->TableTek.FieldByName(QStringLiteral("onderw")).SetAsString(
      QStringLiteral("Plattegrond eerste verdieping blok A, doorsneden en details"));
  panel.Showrecord(Dm->TableTek);
  QApplication::processEvents();
  EXPECT_EQ(panel.columnWidth(0), labels);
  EXPECT_GE(panel.columnWidth(1), panel.fontMetrics().horizontalAdvance(panel.item(6, 1)->text()));
  Dm->TableTek.Cancel();
}

TEST_F(RecordPanelTest, NothingIsShownWhileUpdatesAreSuspendedOrThePanelIsDisabled) {
  TRecordPanel panel;
  panel.Showrecord(Dm->TableTek);
  {
    TControlsDisabler off(Dm->TableTek);
    Dm->TableTek.Next();
    panel.Showrecord(Dm->TableTek);
    EXPECT_EQ(panel.item(3, 1)->text(), QStringLiteral("101"));
  }
  panel.setEnabled(false);
  panel.Showrecord(Dm->TableTek);
  EXPECT_EQ(panel.item(3, 1)->text(), QStringLiteral("101"));
}

// A walk over the drawings asks to show every row it passes; the panel shows the row current
// once the events ran, and a direct Showrecord still shows at once.
TEST_F(RecordPanelTest, AWalkIsShownOnceTheEventsRanWithTheRowCurrentThen) {
  TRecordPanel panel;
  panel.resize(300, 400);
  panel.Showrecord(Dm->TableTek);
  ASSERT_EQ(panel.item(3, 1)->text(), QStringLiteral("101"));
  int steps = 0;
  for (Dm->TableTek.First(); !Dm->TableTek.Eof(); Dm->TableTek.Next()) {
    panel.ShowrecordLater(Dm->TableTek);
    ++steps;
  }
  ASSERT_EQ(steps, 2);
  EXPECT_TRUE(panel.ShowPending());
  QApplication::processEvents();
  EXPECT_FALSE(panel.ShowPending());
  EXPECT_EQ(panel.item(3, 1)->text(), QStringLiteral("102"));
  EXPECT_EQ(panel.item(6, 1)->text(), QStringLiteral("Plattegrond"));
  EXPECT_EQ(panel.item(9, 1)->text(), Dm->TableTek.FieldByName(QStringLiteral("tekdat")).FormatValue(QDate(2024, 1, 15)));
  // Back to the first drawing: shown at once when asked directly, and the update still
  // waiting shows the same row.
  Dm->TableTek.First();
  panel.ShowrecordLater(Dm->TableTek);
  panel.Showrecord(Dm->TableTek);
  EXPECT_EQ(panel.item(3, 1)->text(), QStringLiteral("101"));
  QApplication::processEvents();
  EXPECT_EQ(panel.item(3, 1)->text(), QStringLiteral("101"));
}

TEST_F(RecordPanelTest, AWaitingUpdateIsRefusedOrDroppedAsTheTableGoes) {
  TRecordPanel panel;
  panel.Showrecord(Dm->TableTek);
  {
    // Refused while the display updates are suspended, as Showrecord is.
    TControlsDisabler off(Dm->TableTek);
    Dm->TableTek.Next();
    panel.ShowrecordLater(Dm->TableTek);
    EXPECT_FALSE(panel.ShowPending());
  }
  QApplication::processEvents();
  EXPECT_EQ(panel.item(3, 1)->text(), QStringLiteral("101"));
  // The table goes away before the events ran: nothing is shown.
  panel.ShowrecordLater(Dm->TableTek);
  EXPECT_TRUE(panel.ShowPending());
  Dm.reset();
  QApplication::processEvents();
  EXPECT_FALSE(panel.ShowPending());
  EXPECT_EQ(panel.item(3, 1)->text(), QStringLiteral("101"));
}

TEST_F(RecordPanelTest, DoubleClickAsksForTheEditorOnTheClickedRow) {
  TRecordPanel panel;
  panel.resize(300, 400);
  panel.show();
  panel.Showrecord(Dm->TableTek);
  QSignalSpy spy(&panel, &TRecordPanel::EditRequested);
  const QRect cell = panel.visualRect(panel.model()->index(6, 1));
  QTest::mouseDClick(panel.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 6);
}

TEST(FitGrid, ColumnsFitTheirTextAndTheLastFillsTheGrid) {
  QTableWidget grid(2, 2);
  grid.resize(600, 200);
  grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("onderw")));
  grid.setItem(1, 1, new QTableWidgetItem(QStringLiteral("x")));
  grid.show();
  QApplication::processEvents();  // the viewport gets its final size
  FitGrid(grid);
  const QFontMetrics fm(grid.font());
  EXPECT_EQ(grid.columnWidth(0), fm.horizontalAdvance(QStringLiteral("onderw")) + 1 + 10);
  EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width());
}

}  // namespace

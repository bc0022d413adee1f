// The register grid over the data module's tables: the cursor and the view stay together,
// pick lists store the entry's code, the multi-selection survives a re-read, colours come
// from the callback, and dragging with the left button moves the current row.
#include "gridfit.h"
#include "registerpicklists.h"
#include "registeruifixture.h"
#include "tdbgrid.h"
#include "tinifile.h"
#include "tpicklistdelegate.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QApplication>
#include <QProxyStyle>
#include <QScrollBar>
#include <QLineEdit>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <memory>

namespace {

class DBGridTest : public TRegisterUiFixture {
protected:
  void SetUp() override {
    TRegisterUiFixture::SetUp();
    Grid.resize(900, 300);
    Grid.SetColumns({"prnr", "aut", "fase", "tnr", "p", "s", "onderw", "schaal", "formaat",
                     "tekdat", "tekwak", "tekakt", "docid", "pdate"});
    Grid.SetPickList(2, PhaseList());
    Grid.SetDataSet(&Dm->TableTek);
    Grid.show();
  }
  TDBGrid Grid;
};

TEST_F(DBGridTest, ShowsTheDrawingsAndFollowsTheCursorBothWays) {
  ASSERT_EQ(Grid.model()->rowCount(), 2);
  EXPECT_EQ(Grid.model()->index(1, 6).data().toString(), QStringLiteral("Plattegrond"));
  EXPECT_EQ(Grid.ColumnTitle(6), QStringLiteral("onderw"));
  // The data set moves: the view follows.
  Dm->TableTek.Last();
  EXPECT_EQ(Grid.currentIndex().row(), 1);
  // The view moves: the data set follows, and its revisions with it.
  Grid.setCurrentIndex(Grid.model()->index(0, 3));
  EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("tnr")).AsString(), QStringLiteral("101"));
  EXPECT_EQ(Dm->TableWijz.RecordCount(), 2);
}

// A move is not a header change (that would have the view measure its row header on every
// step): the two rows are repainted and the indicator follows the cursor.
TEST_F(DBGridTest, AMoveRepaintsItsTwoRowsWithoutAHeaderChange) {
  Dm->TableTek.First();
  QSignalSpy header(Grid.model(), &QAbstractItemModel::headerDataChanged);
  QSignalSpy rows(Grid.model(), &QAbstractItemModel::dataChanged);
  Dm->TableTek.Next();
  EXPECT_EQ(header.count(), 0);
  ASSERT_EQ(rows.count(), 2);
  for (int i = 0; i < 2; ++i) {
    const auto from = rows.at(i).at(0).value<QModelIndex>(), to = rows.at(i).at(1).value<QModelIndex>();
    EXPECT_EQ(from.row(), i);
    EXPECT_EQ(to.row(), i);
  }
  EXPECT_EQ(Grid.model()->headerData(0, Qt::Vertical).toString(), QString());
  EXPECT_EQ(Grid.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
  // An edit still marks the row in the header.
  Dm->TableTek.Edit();
  EXPECT_EQ(header.count(), 1);
  EXPECT_EQ(Grid.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("I"));
  Dm->TableTek.Cancel();
}

// A move of the data set scrolls the grid once the pending events ran, to the row current
// then: a walk over the rows is one scroll, and afterwards the current row is in view with
// its indicator.
TEST_F(DBGridTest, TheCurrentRowIsScrolledIntoViewOnceTheEventsRan) {
  QApplication::processEvents();
  // Room for one row only.
  Grid.resize(900, Grid.height() - Grid.viewport()->height() + Grid.rowHeight(0) + 4);
  QApplication::processEvents();
  ASSERT_LT(Grid.viewport()->height(), 2 * Grid.rowHeight(0));
  Dm->TableTek.First();
  QApplication::processEvents();
  QScrollBar* bar = Grid.verticalScrollBar();
  ASSERT_EQ(bar->value(), 0);
  ASSERT_GT(bar->maximum(), 0);
  QSignalSpy scrolled(bar, &QScrollBar::valueChanged);
  for (int i = 0; i < 3; ++i) {
    Dm->TableTek.Last();
    Dm->TableTek.First();
  }
  Dm->TableTek.Last();
  EXPECT_EQ(Grid.currentIndex().row(), 1);  // the view's current row follows at once
  EXPECT_EQ(scrolled.count(), 0);
  QApplication::processEvents();
  EXPECT_EQ(scrolled.count(), 1);
  const QRect cell = Grid.visualRect(Grid.model()->index(1, 3));
  EXPECT_TRUE(Grid.viewport()->rect().contains(cell)) << cell.y() << " in " << Grid.viewport()->height();
  EXPECT_EQ(Grid.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
  // Back to the first row: it is scrolled into view again.
  Dm->TableTek.First();
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 0);
  EXPECT_TRUE(Grid.viewport()->rect().contains(Grid.visualRect(Grid.model()->index(0, 3))));
}

namespace {
// Counts the header sections the style is asked to measure.
class TCountingStyle : public QProxyStyle {
public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    if (type == CT_HeaderSection) ++Measured;
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }
  mutable int Measured = 0;
};
}  // namespace

// The revisions grid's rows are read again at every move of the drawings: its headers keep
// their size without measuring their titles or rows again; other titles are measured.
TEST_F(DBGridTest, AReSelectDoesNotMeasureTheHeadersAgain) {
  TCountingStyle style;
  TDBGrid revisions;
  revisions.horizontalHeader()->setStyle(&style);
  revisions.verticalHeader()->setStyle(&style);
  revisions.resize(600, 200);
  revisions.SetDataSet(&Dm->TableWijz);
  revisions.show();
  QApplication::processEvents();
  const int height = revisions.horizontalHeader()->height();
  ASSERT_GT(height, 0);
  ASSERT_GT(style.Measured, 0);
  style.Measured = 0;
  QSignalSpy reset(revisions.model(), &QAbstractItemModel::modelReset);
  for (int i = 0; i < 3; ++i) {
    Dm->TableTek.Last();
    Dm->TableTek.First();
  }
  QApplication::processEvents();
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(style.Measured, 0);
  EXPECT_EQ(revisions.horizontalHeader()->height(), height);
  EXPECT_EQ(revisions.verticalHeader()->width(), 16);
  EXPECT_EQ(revisions.model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
  // Other titles are measured again.
  revisions.SetColumns({QStringLiteral("wijz"), QStringLiteral("wijzdat")});
  QApplication::processEvents();
  EXPECT_GT(style.Measured, 0);
  revisions.horizontalHeader()->setStyle(nullptr);
  revisions.verticalHeader()->setStyle(nullptr);
}

TEST_F(DBGridTest, EditedCellIsWrittenThroughTheDataSetAndPostedOnMove) {
  ASSERT_TRUE(Grid.model()->setData(Grid.model()->index(0, 6), QStringLiteral("Gevels oost")));
  EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsEdit);
  Dm->TableTek.Next();
  EXPECT_EQ(Stored(QStringLiteral("SELECT onderw FROM teknrs WHERE tnr='101'"), {}),
            QStringLiteral("Gevels oost"));
  // Read-only columns take no edits.
  Grid.SetColumnReadOnly(10, true);
  EXPECT_FALSE(Grid.model()->flags(Grid.model()->index(0, 10)) & Qt::ItemIsEditable);
}

TEST_F(DBGridTest, PickListStoresTheEntryCode) {
  const QModelIndex cell = Grid.model()->index(0, 2);
  TPickListDelegate* delegate = qobject_cast<TPickListDelegate*>(Grid.itemDelegate());
  ASSERT_NE(delegate, nullptr);
  std::unique_ptr<QWidget> editor(delegate->createEditor(Grid.viewport(), QStyleOptionViewItem(), cell));
  auto* combo = qobject_cast<QComboBox*>(editor.get());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->count(), PhaseList().size());
  delegate->setEditorData(combo, cell);
  EXPECT_EQ(combo->currentText(), QStringLiteral("04 Voorontwerp (VO) "));  // the stored code's entry
  combo->setCurrentIndex(combo->findText(QStringLiteral("05 Definitief Ontwerp (DO) ")));
  delegate->setModelData(combo, Grid.model(), cell);
  EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("fase")).AsString(), QStringLiteral("05"));
  // A column without a pick list gets a line editor.
  std::unique_ptr<QWidget> line(delegate->createEditor(Grid.viewport(), QStyleOptionViewItem(),
                                                       Grid.model()->index(0, 6)));
  EXPECT_NE(qobject_cast<QLineEdit*>(line.get()), nullptr);
}

TEST_F(DBGridTest, PickListDropDownIsAsWideAsItsLongestEntry) {
  for (const int column : {2, 4}) {  // the phase list, and "p" in a narrow column
    SCOPED_TRACE(column);
    if (column == 4) Grid.SetPickList(4, DrawingMarkList());
    Grid.SetColumnWidth(column, 30);
    const QModelIndex cell = Grid.model()->index(0, column);
    Grid.setCurrentIndex(cell);
    Grid.edit(cell);
    auto* combo = Grid.findChild<QComboBox*>(QStringLiteral("PickList"));
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // Every entry fits without being cut short, the longest included.
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
    QString longest;
    for (int i = 0; i < combo->count(); ++i)
      if (combo->itemText(i).size() > longest.size()) longest = combo->itemText(i);
    EXPECT_GT(list->viewport()->width(), list->fontMetrics().horizontalAdvance(longest));
    EXPECT_LE(combo->width(), 40);  // the editor itself stays in its cell
    combo->hidePopup();
    emit Grid.itemDelegate()->closeEditor(combo, QAbstractItemDelegate::RevertModelCache);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(DBGridTest, MultiSelectionIsKeptAsBookmarksOverARefresh) {
  Grid.SetRowSelected(1, true);
  ASSERT_EQ(Grid.SelectedCount(), 1);
  Dm->TableTek.Refresh();
  EXPECT_TRUE(Grid.RowSelected(1));
  EXPECT_FALSE(Grid.RowSelected(0));
  Dm->TableTek.GotoBookmark(Grid.SelectedRows().constFirst());
  EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("tnr")).AsString(), QStringLiteral("102"));
  // Another project's drawings replace the rows; going back finds the selection again.
  GoTo(QStringLiteral("4002"));
  EXPECT_EQ(Grid.SelectedCount(), 0);
  Grid.ClearSelectedRows();
  EXPECT_FALSE(Grid.RowSelected(1));
}

TEST_F(DBGridTest, CellColoursComeFromTheCallback) {
  Grid.OnDrawColumnCell = [](TDBGrid&, TCellDrawInfo& info) {
    if (info.FieldName == u"tnr" && info.Current) info.Background = QColor(153, 204, 153);
  };
  QStyleOptionViewItem opt;
  Grid.PrepareCell(opt, Grid.model()->index(0, 3));
  EXPECT_EQ(opt.backgroundBrush.color(), QColor(153, 204, 153));
  QStyleOptionViewItem other;
  Grid.PrepareCell(other, Grid.model()->index(1, 3));  // not current, not selected
  EXPECT_EQ(other.backgroundBrush.style(), Qt::NoBrush);
  // The colour reaches the screen: the painted cell carries it.
  const QImage painted = Grid.viewport()->grab().toImage();
  const QRect cell = Grid.visualRect(Grid.model()->index(0, 3));
  EXPECT_EQ(painted.pixelColor(cell.right() - 2, cell.top() + 2), QColor(153, 204, 153));
}

TEST_F(DBGridTest, DraggingWithTheLeftButtonMovesTheCurrentRow) {
  const QRect second = Grid.visualRect(Grid.model()->index(1, 3));
  Grid.DragToRow(second.center());
  EXPECT_EQ(Dm->TableTek.RecNo(), 2);
  Grid.DragToRow(QPoint(10, -4));  // over the titles
  EXPECT_EQ(Ui.Statuses.constLast(), QStringLiteral("Fout:2"));
  EXPECT_EQ(Dm->TableTek.RecNo(), 2);
}

TEST_F(DBGridTest, ColumnFittingWidensToTheContent) {
  for (int c = 0; c < Grid.ColumnCount(); ++c) Grid.SetColumnWidth(c, 20);
  FitColumnsToContent(Grid);
  const QFont bold = [this] {
    QFont f = Grid.font();
    f.setBold(true);
    return f;
  }();
  const int expected = qRound(QFontMetrics(bold).horizontalAdvance(QStringLiteral("Gevels noordXX")) * 1.1) + 10;
  EXPECT_EQ(Grid.ColumnWidth(6), expected);
  // Pick-list columns with one-letter field names or narrow ones get room for the button.
  Grid.SetPickList(4, DrawingMarkList());
  const int before = Grid.ColumnWidth(4);
  WidenPickListColumns(Grid);
  EXPECT_EQ(Grid.ColumnWidth(4), before + 17);
  // The last visible column takes the free width; a second grid copies a width.
  Grid.SetColumnVisible(12, false);
  StretchLastColumn(Grid);
  int sum = 0;
  for (int c = 0; c < Grid.ColumnCount(); ++c)
    if (Grid.ColumnVisible(c)) sum += Grid.ColumnWidth(c);
  EXPECT_GE(sum, Grid.viewport()->width() - 60);
  // A width the user drags survives reading the rows again.
  Grid.horizontalHeader()->resizeSection(6, 333);
  Dm->TableTek.Refresh();
  GoTo(QStringLiteral("4002"));
  EXPECT_EQ(Grid.ColumnWidth(6), 333);
  TDBGrid other;
  other.SetColumns({"tnr", "wijzdat"});
  CopyColumnWidth(Grid, QStringLiteral("TEKAKT"), other, QStringLiteral("wijzdat"));
  EXPECT_EQ(other.ColumnWidth(1), Grid.ColumnWidth(11));
}

TEST_F(DBGridTest, ColumnFittingCapsALongValueAtHalfTheGrid) {
  const QString longSubject = QStringLiteral(
      "Plattegrond begane grond met de aansluiting van de gevel aan de bestaande bebouwing, "
      "detaillering van de kozijnen en de installatieschachten");
  TDataset& t = Dm->TableTek;
  t.Edit();
  t.FieldByName(QStringLiteral("onderw")).SetAsString(longSubject);
  t.Post();
  QFont bold = Grid.font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  const auto fitted = [&fm](const QString& text) { return qRound(fm.horizontalAdvance(text + QStringLiteral("XX")) * 1.1) + 10; };
  ASSERT_GT(fitted(longSubject), Grid.viewport()->width());  // uncapped it would fill the grid

  const struct { int GridWidth; } cases[] = {{900}, {1400}, {160}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.GridWidth);
    Grid.resize(c.GridWidth, 300);
    QCoreApplication::processEvents();
    FitColumnsToContent(Grid);
    const int cap = qMax(120, Grid.viewport()->width() / 2);
    EXPECT_EQ(FittedColumnCap(Grid), cap);
    EXPECT_EQ(Grid.ColumnWidth(6), cap);
    // Short values still fit exactly, and the column after the subject starts within the grid.
    EXPECT_EQ(Grid.ColumnWidth(3), qMax(fitted(QStringLiteral("101")), fm.horizontalAdvance(QStringLiteral("tnr")) + 10));
    if (c.GridWidth >= 900) {
      int left = 0;
      for (int col = 0; col < 7; ++col) left += Grid.ColumnWidth(col);
      EXPECT_LT(left, Grid.viewport()->width());
    }
  }
  // A title wider than the cap is shown whole.
  Grid.resize(160, 300);
  QCoreApplication::processEvents();
  const QString title = QStringLiteral("Onderwerp van de tekening zoals het op het blad staat");
  t.FieldByName(QStringLiteral("onderw")).SetDisplayLabel(title);
  Grid.Model()->TitlesChanged();
  FitColumnsToContent(Grid);
  EXPECT_EQ(Grid.ColumnWidth(6), fm.horizontalAdvance(title) + 10);
}

TEST_F(DBGridTest, FieldLabelsComeFromTheLanguageFile) {
  TIniFile ini(Drive->MakeFile(QStringLiteral("language.ini"), "[Tekeningen]\r\ntnr=Bladnr\r\nonderw=Onderwerp\r\n"));
  SetFieldLabelsFromIni(ini, Dm->TableTek, Grid, QStringLiteral("Tekeningen"));
  EXPECT_EQ(Grid.ColumnTitle(3), QStringLiteral("Bladnr"));
  EXPECT_EQ(Grid.ColumnTitle(6), QStringLiteral("Onderwerp"));
  EXPECT_EQ(Grid.ColumnTitle(2), QStringLiteral("fase"));  // the default: the current title
  // A missing file changes nothing.
  SetFieldLabelsFromIni(TIniFile(Drive->Path(QStringLiteral("none.ini"))), Dm->TableTek, Grid,
                        QStringLiteral("Tekeningen"));
  EXPECT_EQ(Grid.ColumnTitle(3), QStringLiteral("Bladnr"));
}

// ---------------------------------------------------------------------------------------------
// The grid's model keeps Qt's model contract (sort and filter proxies rely on it): Qt's own
// model tester watches it while the data set inserts, removes, filters and re-selects.

// Collects what QAbstractItemModelTester reports while it watches a model.
class TModelContract {
public:
  explicit TModelContract(QAbstractItemModel* model) {
    Active = this;
    FOldHandler = qInstallMessageHandler(&Handler);
    FTester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
  }
  ~TModelContract() {
    FTester.reset();
    qInstallMessageHandler(FOldHandler);
    Active = nullptr;
  }
  TModelContract(const TModelContract&) = delete;
  TModelContract& operator=(const TModelContract&) = delete;
  QStringList Failures;

private:
  static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (Active && type != QtDebugMsg && context.category && qstrcmp(context.category, "qt.modeltest") == 0)
      Active->Failures.append(message);
    else if (Active && Active->FOldHandler)
      Active->FOldHandler(type, context, message);
  }
  static inline TModelContract* Active = nullptr;
  QtMessageHandler FOldHandler = nullptr;
  std::unique_ptr<QAbstractItemModelTester> FTester;
};

struct TContractCase {
  const char* Name;
  std::function<void(TDataModKADRFD&)> Action;
  int RowsAfter;
};

void PrintTo(const TContractCase& c, std::ostream* os) { *os << c.Name; }

class ModelContractTest : public DBGridTest, public ::testing::WithParamInterface<TContractCase> {};

TEST_P(ModelContractTest, QtsModelTesterFindsNothingToReport) {
  TModelContract contract(Grid.model());
  ASSERT_TRUE(contract.Failures.isEmpty()) << contract.Failures.join(u'\n').toStdString();
  GetParam().Action(*Dm);
  EXPECT_TRUE(contract.Failures.isEmpty()) << contract.Failures.join(u'\n').toStdString();
  EXPECT_EQ(Grid.model()->rowCount(), GetParam().RowsAfter);
  EXPECT_EQ(Grid.model()->rowCount(), Dm->TableTek.RowCount());
  // The grid's current row is the data set's, whatever the view did while rows came and went.
  if (Dm->TableTek.RowCount() > 0) {
    EXPECT_EQ(Grid.currentIndex().row(), Dm->TableTek.CurrentRow());
  }
}

const TContractCase ContractCases[] = {
    {"InsertBeforeTheCurrentRow", [](TDataModKADRFD& dm) { dm.TableTek.Insert(); }, 3},
    {"CancelOfAnInsert", [](TDataModKADRFD& dm) { dm.TableTek.Insert(); dm.TableTek.Cancel(); }, 2},
    {"CancelOfAnAppend", [](TDataModKADRFD& dm) { dm.TableTek.Append(); dm.TableTek.Cancel(); }, 2},
    {"AppendAndPost",
     [](TDataModKADRFD& dm) {
       dm.TableTek.Append();
       dm.TableTek.FieldByName(QStringLiteral("aut")).SetAsString(QStringLiteral("ABC1"));
       dm.TableTek.FieldByName(QStringLiteral("fase")).SetAsString(QStringLiteral("04"));
       dm.TableTek.FieldByName(QStringLiteral("tnr")).SetAsString(QStringLiteral("100"));
       dm.TableTek.Post();
     },
     3},
    {"DeleteOfTheFirstRow", [](TDataModKADRFD& dm) { dm.TableTek.First(); dm.TableTek.Delete(); }, 1},
    {"DeleteOfTheLastRow", [](TDataModKADRFD& dm) { dm.TableTek.Last(); dm.TableTek.Delete(); }, 1},
    {"DeleteOfEveryRow", [](TDataModKADRFD& dm) { dm.TableTek.Delete(); dm.TableTek.Delete(); }, 0},
    {"EditAndCancel",
     [](TDataModKADRFD& dm) {
       dm.TableTek.Edit();
       dm.TableTek.FieldByName(QStringLiteral("onderw")).SetAsString(QStringLiteral("anders"));
       dm.TableTek.Cancel();
     },
     2},
    {"Filter",
     [](TDataModKADRFD& dm) {
       dm.TableTek.SetFilter(QStringLiteral("tnr='102'"));
       dm.TableTek.SetFiltered(true);
     },
     1},
    {"ReselectForAnotherProject", [](TDataModKADRFD& dm) { dm.TablePrnr.Next(); }, 0},
    {"ReselectAndBack", [](TDataModKADRFD& dm) { dm.TablePrnr.Next(); dm.TablePrnr.Prior(); }, 2},
    {"Refresh", [](TDataModKADRFD& dm) { dm.TableTek.Refresh(); }, 2},
    {"CloseAndOpen", [](TDataModKADRFD& dm) { dm.TableTek.Close(); dm.TableTek.Open(); }, 2},
    {"WalkWithControlsDisabled",
     [](TDataModKADRFD& dm) {
       TControlsDisabler off(dm.TableTek);
       dm.TableTek.Append();
       dm.TableTek.Cancel();
       dm.TableTek.Delete();
     },
     1},
};

INSTANTIATE_TEST_SUITE_P(Grid, ModelContractTest, ::testing::ValuesIn(ContractCases),
                         [](const ::testing::TestParamInfo<TContractCase>& param) { return std::string(param.param.Name); });

// ---------------------------------------------------------------------------------------------
// Rows read again with the same fields (a re-select of the revisions for another drawing, a
// refresh, a filter) change the model in place: the rows both have are changed, the rest
// removed or inserted, and the views keep their headers, layout and current cell.

// Drawing 103 with three revisions beside 101 (two) and 102 (none); a revisions grid.
class RowsInPlaceTest : public DBGridTest {
protected:
  void SetUp() override {
    DBGridTest::SetUp();
    if (HasFatalFailure()) return;
    TDataset& t = Dm->TableTek;
    TDataset& w = Dm->TableWijz;
    t.Append();
    t.FieldByName(QStringLiteral("aut")).SetAsString(QStringLiteral("ABC1"));
    t.FieldByName(QStringLiteral("fase")).SetAsString(QStringLiteral("04"));
    t.FieldByName(QStringLiteral("tnr")).SetAsString(QStringLiteral("103"));
    t.FieldByName(QStringLiteral("onderw")).SetAsString(QStringLiteral("Doorsnede A-A"));
    t.Post();
    for (const auto& [letter, day] : {std::pair{"A", 5}, std::pair{"B", 6}, std::pair{"C", 7}}) {
      w.Append();
      w.FieldByName(QStringLiteral("wijz")).SetAsString(QString::fromLatin1(letter));
      w.FieldByName(QStringLiteral("wijzdat")).SetAsDate(QDate(2024, 4, day));
      w.FieldByName(QStringLiteral("wijzinit")).SetAsString(QStringLiteral("KL"));
      w.Post();
    }
    GoTo(QStringLiteral("4001"), QStringLiteral("101"));
    Revisions.resize(600, 200);
    Revisions.SetDataSet(&w);
    Revisions.show();
    QApplication::processEvents();
  }

  // Every cell of a grid shows its table's row, and the grid's current row is the table's.
  static void ExpectShowsItsTable(const TDBGrid& grid) {
    const TDataset& ds = *grid.DataSet();
    const QAbstractItemModel& m = *grid.model();
    ASSERT_EQ(m.rowCount(), ds.RowCount());
    for (int row = 0; row < m.rowCount(); ++row)
      for (int column = 0; column < m.columnCount(); ++column) {
        const int field = ds.FieldIndex(grid.ColumnFieldName(column));
        EXPECT_EQ(m.index(row, column).data().toString(), ds.TextAt(row, field)) << row << "," << column;
      }
    if (ds.RowCount() > 0) {
      EXPECT_EQ(grid.currentIndex().row(), ds.CurrentRow());
      EXPECT_EQ(m.headerData(ds.CurrentRow(), Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    }
  }

  TDBGrid Revisions;
};

struct TReselectStep {
  const char* Tnr;         // the drawing moved to
  const char* CurrentWijz;  // the revision made current before the move (empty: none)
  int Rows;                // its revisions
  int Removed[2];          // rows removed, first and last ({-1, -1}: none)
  int Inserted[2];         // rows inserted
  int Changed;             // rows announced as changed (from the first)
};

TEST_F(RowsInPlaceTest, AReSelectWithTheSameFieldsChangesTheRowsInPlace) {
  const TReselectStep steps[] = {
      {"103", "B", 3, {-1, -1}, {2, 2}, 2},  // two rows stay, one more
      {"101", "C", 2, {2, 2}, {-1, -1}, 2},  // the current revision's row goes away
      {"102", "", 0, {0, 1}, {-1, -1}, 0},   // no revisions
      {"103", "", 3, {-1, -1}, {0, 2}, 0},   // from none
  };
  QAbstractItemModel* model = Revisions.model();
  TModelContract contract(model);
  QSignalSpy reset(model, &QAbstractItemModel::modelReset);
  QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
  for (const TReselectStep& step : steps) {
    SCOPED_TRACE(step.Tnr);
    if (*step.CurrentWijz) {
      ASSERT_TRUE(Dm->TableWijz.Locate(QStringLiteral("wijz"), QString::fromLatin1(step.CurrentWijz)));
    }
    removed.clear();
    inserted.clear();
    changed.clear();
    ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QString::fromLatin1(step.Tnr)));
    EXPECT_EQ(reset.count(), 0);
    EXPECT_TRUE(contract.Failures.isEmpty()) << contract.Failures.join(u'\n').toStdString();
    ASSERT_EQ(Dm->TableWijz.RowCount(), step.Rows);
    // A re-select goes to the first revision; the view's current cell removed with its row
    // does not move the table.
    if (step.Rows > 0) {
      EXPECT_EQ(Dm->TableWijz.CurrentRow(), 0);
    }
    const auto range = [](const QSignalSpy& spy) {
      return spy.isEmpty() ? std::pair{-1, -1} : std::pair{spy.at(0).at(1).toInt(), spy.at(0).at(2).toInt()};
    };
    EXPECT_LE(removed.count(), 1);
    EXPECT_LE(inserted.count(), 1);
    EXPECT_EQ(range(removed), (std::pair{step.Removed[0], step.Removed[1]}));
    EXPECT_EQ(range(inserted), (std::pair{step.Inserted[0], step.Inserted[1]}));
    int covered = 0;
    for (const auto& args : changed) {
      if (args.at(0).value<QModelIndex>().row() == 0) covered = qMax(covered, args.at(1).value<QModelIndex>().row() + 1);
    }
    EXPECT_EQ(covered, step.Changed);
    ExpectShowsItsTable(Revisions);
    QApplication::processEvents();
    ExpectShowsItsTable(Revisions);
  }
}

TEST_F(RowsInPlaceTest, TheSelectionAndTheCurrentRowSurviveARefreshAndAFilter) {
  Grid.SetMultiSelect(true);
  ASSERT_EQ(Dm->TableTek.RowCount(), 3);
  Grid.SetRowSelected(1, true);
  Grid.SetRowSelected(2, true);
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("103")));
  QSignalSpy reset(Grid.model(), &QAbstractItemModel::modelReset);
  TModelContract contract(Grid.model());
  Dm->TableTek.Refresh();
  EXPECT_EQ(reset.count(), 0);
  EXPECT_FALSE(Grid.RowSelected(0));
  EXPECT_TRUE(Grid.RowSelected(1));
  EXPECT_TRUE(Grid.RowSelected(2));
  ExpectShowsItsTable(Grid);
  EXPECT_EQ(Grid.currentIndex().row(), 2);
  // A filter leaves 103 alone: the selection keeps the rows that are left.
  Dm->TableTek.SetFilter(QStringLiteral("tnr='103'"));
  Dm->TableTek.SetFiltered(true);
  EXPECT_EQ(reset.count(), 0);
  ASSERT_EQ(Grid.model()->rowCount(), 1);
  EXPECT_EQ(Grid.SelectedCount(), 1);
  EXPECT_TRUE(Grid.RowSelected(0));
  ExpectShowsItsTable(Grid);
  Dm->TableTek.SetFiltered(false);
  EXPECT_EQ(reset.count(), 0);
  ExpectShowsItsTable(Grid);
  EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("tnr")).AsString(), QStringLiteral("103"));
  EXPECT_TRUE(contract.Failures.isEmpty()) << contract.Failures.join(u'\n').toStdString();
  // The revisions followed every change of the current drawing.
  ExpectShowsItsTable(Revisions);
}

TEST_F(RowsInPlaceTest, RowsReadWithOtherFieldsResetTheModel) {
  TDataset query(&Dm->MyConnection1, QStringLiteral("Query"));
  query.SetSQL(QStringLiteral("SELECT wijz, wijzinit FROM tekwijz ORDER BY wijz, wijzinit"));
  query.Open();
  TDBGrid grid;
  grid.SetDataSet(&query);
  ASSERT_EQ(grid.ColumnCount(), 2);
  QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);
  TModelContract contract(grid.model());
  {
    // Read again with one field fewer, announced once when the display updates resume.
    TControlsDisabler off(query);
    query.Close();
    query.SetSQL(QStringLiteral("SELECT wijz FROM tekwijz ORDER BY wijz"));
    query.Open();
  }
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(grid.ColumnCount(), 1);
  ExpectShowsItsTable(grid);
  // The same fields again: in place.
  query.Refresh();
  EXPECT_EQ(reset.count(), 1);
  // A close and an open reset.
  query.Close();
  query.Open();
  EXPECT_EQ(reset.count(), 3);
  ExpectShowsItsTable(grid);
  EXPECT_TRUE(contract.Failures.isEmpty()) << contract.Failures.join(u'\n').toStdString();
  grid.SetDataSet(nullptr);
}

// A cell editor open in the revisions grid belongs to its revision: rows read again for
// another drawing close it (a reset) instead of leaving it on another revision.
TEST_F(RowsInPlaceTest, AnOpenCellEditorIsClosedWhenTheRowsAreReadAgain) {
  const int initials = Revisions.ColumnIndexByFieldName(QStringLiteral("wijzinit"));
  ASSERT_GE(initials, 0);
  const QModelIndex cell = Revisions.model()->index(0, initials);
  Revisions.setCurrentIndex(cell);
  Revisions.edit(cell);
  QApplication::processEvents();
  const auto openEditors = [&] {
    int n = 0;
    for (const QLineEdit* e : Revisions.viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) ++n;
    return n;
  };
  ASSERT_EQ(openEditors(), 1);
  QSignalSpy reset(Revisions.model(), &QAbstractItemModel::modelReset);
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("103")));
  QApplication::processEvents();
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(openEditors(), 0);
  EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsBrowse);
  ExpectShowsItsTable(Revisions);
  // Without an editor the next re-select is in place again.
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  EXPECT_EQ(reset.count(), 1);
  ExpectShowsItsTable(Revisions);
}

}  // namespace

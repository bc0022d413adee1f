// Filters and search through the real main window on the demo drive: the author, phase and
// number boxes narrow the drawing grid and put the expression on the status line, the filter
// grid with its switch, the filter actions of the drawing pop-up, the subject search, and
// "Zoeken", whose double click lands the main window on the drawing found.
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "tdbgrid.h"
#include "tformvrixversie.h"
#include "tformzoek.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

namespace {

class FilterSearchTest : public TMainWindowTest {
protected:
  void SetUp() override { StartFiltered({}); }

  void StartFiltered(const QStringList& positional) {
    StartWith(positional);
    if (HasFatalFailure()) return;
    Band = Child<QWidget>(Main, "PanelSelectie");
    ASSERT_NE(Band, nullptr);
    if (positional.isEmpty()) {
      ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
    }
    Ui.Statuses.clear();
  }

  QComboBox* Author() { return Child<QComboBox>(Band, "CmbBoxAut"); }
  QComboBox* Phase() { return Child<QComboBox>(Band, "CmbBoxFase"); }
  QLineEdit* Tnr() { return Child<QLineEdit>(Band, "EditTnr"); }
  QLineEdit* Subject() { return Child<QLineEdit>(Band, "EditSearchOnderw"); }
  TDBGrid* GridTek() { return Child<TDBGrid>(Main, "DBGridTek"); }
  QTableWidget* FilterGrid() { return Child<QTableWidget>(Main, "StringGridFilter1"); }
  QAction* Action(const char* name) { return Child<QAction>(Main, name); }

  // Types `text` into a box key by key, as a user does.
  static void TypeInto(QWidget* box, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit) edit = qobject_cast<QComboBox*>(box)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  // The drawings the grid shows, as "aut/tnr", in grid order.
  QStringList Shown() {
    QStringList out;
    TDataset& tek = Dm->TableTek;
    const int aut = tek.FieldIndex(QStringLiteral("aut"));
    const int tnr = tek.FieldIndex(QStringLiteral("tnr"));
    for (int row = 0; row < tek.RowCount(); ++row) out.append(tek.TextAt(row, aut) + u'/' + tek.TextAt(row, tnr));
    EXPECT_EQ(GridTek()->model()->rowCount(), tek.RowCount());
    return out;
  }
  QString Tek(const char* field) { return Dm->TableTek.FieldByName(QString::fromLatin1(field)).AsString(); }
  QString LastStatus() const { return Ui.Statuses.isEmpty() ? QString() : Ui.Statuses.constLast(); }
  int FilterColumn(const QString& name) {
    for (int c = 0; c < FilterGrid()->columnCount(); ++c)
      if (FilterGrid()->item(0, c) && FilterGrid()->item(0, c)->text() == name) return c;
    ADD_FAILURE() << "no filter column " << name.toStdString();
    return 0;
  }

  QWidget* Band = nullptr;
};

const QStringList AllOf4001 = {"ARCH/101", "ARCH/102", "ARCH/103", "ARCH/201", "ARCH/202", "ARCH/210",
                               "ARCH/211", "ARCH/220", "CONS/K01", "CONS/K02", "INST/W01"};

TEST_F(FilterSearchTest, TypingArchAnd05LeavesExactlyThoseDrawingsAndShowsTheExpression) {
  ASSERT_EQ(Shown(), AllOf4001);
  TypeInto(Author(), QStringLiteral("ARCH"));
  TypeInto(Phase(), QStringLiteral("05"));
  EXPECT_EQ(Shown(), (QStringList{"ARCH/201", "ARCH/202", "ARCH/210", "ARCH/211", "ARCH/220"}));
  EXPECT_EQ(LastStatus(), QStringLiteral("((Aut='ARCH')) AND ((fase=\"05\"))"));
  // Emptying the boxes shows the whole project again and clears the expression.
  TypeInto(Author(), QString());
  TypeInto(Phase(), QString());
  EXPECT_EQ(Shown(), AllOf4001);
  EXPECT_EQ(LastStatus(), QString());
}

TEST_F(FilterSearchTest, EveryBoxTextFiltersOnItself) {
  struct TCase {
    const char* Author;
    const char* Phase;
    const char* Tnr;
    QStringList Expected;
  };
  const QList<TCase> cases = {
      {"ARCH,CONS", "05", "", {"ARCH/201", "ARCH/202", "ARCH/210", "ARCH/211", "ARCH/220", "CONS/K01", "CONS/K02"}},
      // A code still being typed adds no author condition.
      {"ARCH,", "", "", AllOf4001},
      // The phase as the list shows it: its first word.
      {"", "04 Voorontwerp (VO) ", "", {"ARCH/101", "ARCH/102", "ARCH/103"}},
      {"", "", "K01,W01", {"CONS/K01", "INST/W01"}},
      {"", "", "<TNR>", AllOf4001},
      // A quote filters on itself: nothing matches, and the grid must not show everything.
      {"O'B", "", "", {}},
      {"", "", "A'1", {}},
      {"ARCH", "", "2'", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1|%2|%3").arg(c.Author, c.Phase, c.Tnr).toStdString());
    TypeInto(Author(), QString::fromUtf8(c.Author));
    TypeInto(Phase(), QString::fromUtf8(c.Phase));
    TypeInto(Tnr(), QString::fromUtf8(c.Tnr));
    EXPECT_EQ(Shown(), c.Expected);
    EXPECT_EQ(LastStatus(), Dm->TableTek.Filter());
  }
  // The quoted expression as it stands on the status line.
  TypeInto(Tnr(), QString());
  TypeInto(Author(), QStringLiteral("O'B"));
  EXPECT_EQ(LastStatus(), QStringLiteral("((Aut='O''B'))"));
  EXPECT_TRUE(Dm->TableTek.Filtered());
}

TEST_F(FilterSearchTest, TheCommandLineFiltersTheDrawings) {
  StartFiltered({"4001", "ARCH", "201"});
  EXPECT_EQ(Shown(), QStringList{"ARCH/201"});
  EXPECT_EQ(Dm->TableTek.Filter(), QStringLiteral("((Aut='ARCH'))and((Tnr='201'))"));
}

TEST_F(FilterSearchTest, FilterGridListsTheFieldsWithAReadOnlyNameRowAndItsSwitchFilters) {
  QTableWidget* grid = FilterGrid();
  // Built when the drawings opened: one column per field of the drawing table.
  ASSERT_EQ(grid->columnCount(), Dm->TableTek.FieldCount());
  EXPECT_EQ(grid->item(0, 0)->text(), Dm->TableTek.FieldNames().constFirst());
  // The panel and the switch show with "Filter dialoog".
  QWidget* panel = Child<QWidget>(Main, "PanelFilter");
  QAction* show = Action("ActionFilterShow");
  QAction* filterSwitch = Action("ActionFilterSwitch");
  EXPECT_FALSE(filterSwitch->isVisible());
  show->trigger();
  EXPECT_TRUE(show->isChecked());
  EXPECT_FALSE(panel->isHidden());
  EXPECT_TRUE(filterSwitch->isVisible());
  EXPECT_EQ(filterSwitch->text(), QStringLiteral("Filter:uit"));

  // The name row cannot be changed by the user, by any edit trigger.
  const int tnr = FilterColumn(QStringLiteral("tnr"));
  EXPECT_FALSE(grid->item(0, tnr)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(grid->item(1, tnr)->flags() & Qt::ItemIsEditable);
  const auto editing = [grid] {
    for (const QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
      if (editor->isVisible()) return true;
    return false;
  };
  grid->setCurrentCell(0, tnr);
  grid->editItem(grid->item(0, tnr));
  EXPECT_FALSE(editing());
  grid->setCurrentCell(1, tnr);
  grid->editItem(grid->item(1, tnr));
  EXPECT_TRUE(editing());
  grid->setCurrentCell(0, 0);
  EXPECT_EQ(grid->item(0, tnr)->text(), QStringLiteral("tnr"));

  // A range on the number: 201 to 210 (text comparison).
  grid->item(1, tnr)->setText(QStringLiteral("201"));
  grid->item(2, tnr)->setText(QStringLiteral("210"));
  filterSwitch->trigger();
  EXPECT_EQ(filterSwitch->text(), QStringLiteral("Filter:aan"));
  EXPECT_TRUE(Child<QCheckBox>(Main, "CheckBoxFilter1")->isChecked());
  EXPECT_EQ(Shown(), (QStringList{"ARCH/201", "ARCH/202", "ARCH/210"}));
  EXPECT_EQ(LastStatus(), QStringLiteral("tnr>='201' AND tnr<='210'"));
  // A quote in the grid filters on itself too.
  grid->item(2, tnr)->setText(QString());
  grid->item(1, tnr)->setText(QStringLiteral("2'1"));
  Child<QCheckBox>(Main, "CheckBoxFilter1")->setChecked(false);
  Child<QCheckBox>(Main, "CheckBoxFilter1")->setChecked(true);
  EXPECT_EQ(Shown(), QStringList{});
  // Off: the whole project again; a box afterwards applies its own filter instead.
  filterSwitch->trigger();
  EXPECT_EQ(filterSwitch->text(), QStringLiteral("Filter:uit"));
  EXPECT_EQ(Shown(), AllOf4001);
  TypeInto(Author(), QStringLiteral("INST"));
  EXPECT_EQ(Shown(), QStringList{"INST/W01"});
  // Hiding the panel hides the switch.
  show->trigger();
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(filterSwitch->isVisible());
}

// While "Filter:aan" is on, each value or bound typed into the filter grid applies at once;
// while it is off, typing filters nothing.
TEST_F(FilterSearchTest, EditedBoundsApplyAtOnceWhileTheGridFilterIsOn) {
  QTableWidget* grid = FilterGrid();
  Action("ActionFilterShow")->trigger();
  Focus(grid);
  const int tnr = FilterColumn(QStringLiteral("tnr"));
  const auto type = [grid, tnr](int row, const QString& text) {
    grid->setCurrentCell(row, tnr);
    grid->editItem(grid->item(row, tnr));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, tnr)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view takes the text once the events ran
  };
  type(1, QStringLiteral("201"));
  type(2, QStringLiteral("210"));
  EXPECT_EQ(Shown(), AllOf4001);  // the switch is still off
  Action("ActionFilterSwitch")->trigger();
  EXPECT_EQ(Shown(), (QStringList{"ARCH/201", "ARCH/202", "ARCH/210"}));
  const struct {
    int row;
    const char* text;
    QStringList shown;
    const char* status;
  } edits[] = {
      {2, "202", {"ARCH/201", "ARCH/202"}, "tnr>='201' AND tnr<='202'"},
      {1, "101", {"ARCH/101", "ARCH/102", "ARCH/103", "ARCH/201", "ARCH/202"}, "tnr>='101' AND tnr<='202'"},
      {2, "", {"ARCH/101"}, "tnr='101'"},
      {1, "K01", {"CONS/K01"}, "tnr='K01'"},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.text);
    type(e.row, QString::fromLatin1(e.text));
    EXPECT_EQ(Shown(), e.shown);
    EXPECT_EQ(LastStatus(), QString::fromLatin1(e.status));
  }
  // Off: the project whole, and edits no longer filter.
  Action("ActionFilterSwitch")->trigger();
  type(1, QStringLiteral("220"));
  EXPECT_EQ(Shown(), AllOf4001);
}

TEST_F(FilterSearchTest, OpeningTheDrawingsBuildsTheFilterGridAndStillFitsTheColumns) {
  TDBGrid* grid = GridTek();
  const int onderw = grid->ColumnIndexByFieldName(QStringLiteral("onderw"));
  ASSERT_GE(onderw, 0);
  FilterGrid()->item(1, 0)->setText(QStringLiteral("stale"));
  Dm->TableTek.Close();
  grid->SetColumnWidth(onderw, 5);
  Dm->TableTek.Open();
  // The drawing rules' fitting ran: the subject column is wide again.
  EXPECT_GT(grid->ColumnWidth(onderw), 50);
  // And the filter grid was rebuilt, with the drawing grid's widths.
  ASSERT_EQ(FilterGrid()->columnCount(), Dm->TableTek.FieldCount());
  EXPECT_EQ(FilterGrid()->item(1, 0)->text(), QString());
  EXPECT_EQ(FilterGrid()->columnWidth(onderw), grid->ColumnWidth(onderw));
}

TEST_F(FilterSearchTest, SubjectSearchFindsAndItsDoubleClickFindsTheNext) {
  TypeInto(Subject(), QStringLiteral("gevel"));
  EXPECT_EQ(Tek("tnr"), QStringLiteral("210"));
  QTest::mouseDClick(Subject(), Qt::LeftButton);
  EXPECT_EQ(Tek("tnr"), QStringLiteral("211"));
  // Typing on while the current drawing still matches keeps it.
  QTest::keyClicks(Subject(), QStringLiteral("s z"));
  EXPECT_EQ(Tek("tnr"), QStringLiteral("211"));
}

TEST_F(FilterSearchTest, FilterActionsOfThePopupAndSelectAll) {
  QMenu* popup = Child<QMenu>(Main, "PopupMenuTek");
  for (const char* name : {"ActionFilterAuthorFase", "ActionFilterTeklijst", "ActionSelectAllTek"})
    EXPECT_TRUE(popup->actions().contains(Action(name))) << name;
  EXPECT_TRUE(Child<QMenu>(Main, "MenuOpties")->actions().contains(Action("ActionSearch")));

  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("K02")));
  Action("ActionFilterAuthorFase")->trigger();
  EXPECT_EQ(Author()->currentText(), QStringLiteral("CONS"));
  EXPECT_EQ(Phase()->currentText(), QStringLiteral("05"));
  EXPECT_EQ(Shown(), (QStringList{"CONS/K01", "CONS/K02"}));
  EXPECT_EQ(LastStatus(), Dm->TableTek.Filter());

  Action("ActionSelectAllTek")->trigger();
  EXPECT_EQ(GridTek()->SelectedCount(), 2);
  EXPECT_TRUE(GridTek()->RowSelected(0));
  EXPECT_TRUE(GridTek()->RowSelected(1));

  Action("ActionFilterTeklijst")->trigger();
  EXPECT_FALSE(Action("ActionFilterAuthorFase")->isChecked());
  EXPECT_EQ(Author()->currentText(), QString());
  EXPECT_EQ(Phase()->currentText(), QString());
  EXPECT_EQ(Shown(), AllOf4001);
}

TEST_F(FilterSearchTest, ZoekenLandsOnTheDrawingDoubleClickedEvenWhenTheFilterHidesIt) {
  // A filter in force that hides every drawing of 4002.
  TypeInto(Author(), QStringLiteral("CONS"));
  Action("ActionSearch")->trigger();
  auto* zoek = Main->findChild<TFormZoek*>();
  ASSERT_NE(zoek, nullptr);
  EXPECT_TRUE(zoek->isVisible());
  EXPECT_EQ(zoek->windowTitle(), QStringLiteral("Zoekformulier"));
  TypeInto(Child<QLineEdit>(zoek, "EditOndw"), QStringLiteral("RENOV"));
  auto* found = Child<QTableWidget>(zoek, "DBGridZoek");
  ASSERT_TRUE(QTest::qWaitFor([found] { return found->rowCount() > 0; }, 5000));
  ASSERT_EQ(found->rowCount(), 1);
  EXPECT_EQ(found->item(0, 0)->text(), QStringLiteral("4002"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(zoek));
  const QPoint cell = found->visualItemRect(found->item(0, 1)).center();
  QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(found->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_FALSE(zoek->isVisible());
  EXPECT_EQ(zoek->windowTitle(), QStringLiteral("4002,011"));
  EXPECT_EQ(Dm->TablePrnr.FieldByName(QStringLiteral("prnr")).AsString(), QStringLiteral("4002"));
  EXPECT_EQ(Tek("aut") + u'/' + Tek("tnr"), QStringLiteral("ARCH/011"));
  EXPECT_EQ(Tek("onderw"), QStringLiteral("Gevelrenovatie"));
  // The hiding filter was let go of, and the boxes say so.
  EXPECT_EQ(Author()->currentText(), QString());
  EXPECT_EQ(Dm->TableTek.Filter(), QString());
  EXPECT_TRUE(Child<QComboBox>(Main, "ComboBoxListPrnr")->currentText().startsWith(QStringLiteral("4002 ")));
  EXPECT_TRUE(Main->windowTitle().contains(QStringLiteral("BLAD :011 Gevelrenovatie"))) << Main->windowTitle().toStdString();
  // The window is kept for the next search.
  Action("ActionSearch")->trigger();
  EXPECT_EQ(Main->findChild<TFormZoek*>(), zoek);
  EXPECT_TRUE(zoek->isVisible());
  // Left open: the program ends with the search window on screen.
}

}  // namespace

// The filters of the drawing list on a real register: the expression of the author, phase and
// number boxes and the drawings it leaves, the filter grid and its switch, the subject search,
// selecting all shown drawings, the buffered-row helpers (the shown or selected rows among them) and the jump of the search window.
#include "fieldvalues.h"
#include "registerbackend.h"
#include "registertestutil.h"
#include "scriptedinteraction.h"
#include "tdataset.h"
#include "tdberrors.h"
#include "tfilterview.h"
#include "tregisterfilters.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The main window as the filters see it: boxes and grid as fields, every effect recorded.
class TFakeFilterView : public TFilterView {
public:
  // The box texts as the filters read them. A test types by assigning these fields, and
  // SetFilterBoxes overwrites them, so what the filters wrote back can be read here too.
  QString Author, Phase, Tnr;
  TFilterGrid Grid;
  // Every effect on the view in call order, as "boxes:a|p|t", "grid:names", "panel:on" or
  // "panel:off", and "switch:1:caption". Assigning the box fields directly records nothing, so
  // only the filters' own writes appear here.
  QStringList Calls;
  // Replaced as a whole by each SetTekSelection call; an empty list is the cleared selection.
  QList<TBookmark> Selection;

  QString AuthorText() const override { return Author; }
  QString PhaseText() const override { return Phase; }
  QString TnrText() const override { return Tnr; }
  void SetFilterBoxes(const QString& author, const QString& phase, const QString& tnr) override {
    Author = author;
    Phase = phase;
    Tnr = tnr;
    Calls.append("boxes:" + author + "|" + phase + "|" + tnr);
  }
  TFilterGrid FilterGrid() const override { return Grid; }
  void SetFilterGrid(const TFilterGrid& grid) override {
    Grid = grid;
    Calls.append("grid:" + grid.Names.join(','));
  }
  void ShowFilterPanel(bool on) override { Calls.append(on ? "panel:on" : "panel:off"); }
  void SetFilterSwitch(bool checked, const QString& caption) override {
    // The flag is formatted as 1 or 0, giving entries such as "switch:1:Filter:aan".
    Calls.append(QString("switch:%1:").arg(checked) + caption);
  }
  void SetTekSelection(const QList<TBookmark>& rows) override { Selection = rows; }
};

// The seeded register plus two drawings, with projects and drawings opened as master and detail
// for the filters to work on.
class RegisterFilters : public TSeededRegisterTest {
protected:
  void SetUp() override {
    TSeededRegisterTest::SetUp();
    // A skipped test returns here, before anything is written to or opened on the connection.
    if (IsSkipped()) return;
    Ui.SetExpert(true);
    const QString tek = "INSERT INTO teknrs (prnr, aut, fase, tnr, onderw) VALUES (?, ?, ?, ?, ?)";
    // Author, number and subject each hold a quote, so the quoting cases have exactly one drawing
    // to match. Its subject also contains "Gevel", which the subject search reaches after
    // ABC1/05/101.
    Conn->ExecSQL(tek, {"4001", "O'Brien", "04", "A'1", "Gevel O'Brien"});
    // A drawing of project 5400, outside the drawings shown for project 4001; the key search moves
    // to this project.
    Conn->ExecSQL(tek, {"5400", "ABC1", "04", "101", "Kantoor"});
    Prnr = std::make_unique<TDataset>(Conn.get(), "TablePrnr");
    Tek = std::make_unique<TDataset>(Conn.get(), "TableTek");
    Prnr->SetTableName("tekprnr");
    Prnr->SetIndexFieldNames("prnr");
    Tek->SetTableName("teknrs");
    // The index order gives the record order of AllOf4001: author, then phase, then number, all
    // compared as text. The author with a quote therefore sorts between ABC1 and QQQ3.
    Tek->SetIndexFieldNames("prnr;aut;fase;tnr");
    // Drawings show only for the current project row. The tests expect project 4001 to be current
    // after opening, which is why the unfiltered list is AllOf4001.
    Tek->SetMasterLink(Prnr.get(), "prnr", "prnr");
    Prnr->Open();
    Tek->Open();
    // Counts every cursor move of the drawings, so a test can require a method to move the cursor
    // once or not at all.
    Tek->AfterScroll = [this](TDataset&) { ++Scrolls; };
    Filters = std::make_unique<TRegisterFilters>(*Prnr, *Tek, View);
  }

  QString Current() const {
    return Tek->FieldByName("aut").AsString() + "/" + Tek->FieldByName("fase").AsString() + "/" +
           Tek->FieldByName("tnr").AsString();
  }
  // Types into the three boxes without going through SetFilterBoxes, so nothing is recorded in
  // Calls. It then runs the box filter, which reads the boxes back through the view.
  void Type(const QString& author, const QString& phase, const QString& tnr) {
    View.Author = author;
    View.Phase = phase;
    View.Tnr = tnr;
    Filters->setfilter();
  }

  TScriptedInteraction Ui;
  TFakeFilterView View;
  std::unique_ptr<TDataset> Prnr, Tek;
  std::unique_ptr<TRegisterFilters> Filters;
  int Scrolls = 0;
};

// Every drawing of project 4001 in index order: what shows when no filter is in force.
const QStringList AllOf4001 = {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150", "O'Brien/04/A'1",
                               "QQQ3/04/120", "XYZ2/04/101", "XYZ2/04/199", "XYZ2/04/200"};

// Each case gives the box texts, the expression they produce and the drawings it leaves. Only the
// first word of a box counts: "ABC1 Architect" gives Aut='ABC1'. A list with an empty item, or the
// text "<TNR>", gives no filter at all. A phase list is joined in reverse, so "04,05" gives 05 OR
// 04. "abc1" shows nothing, so authors match case-exactly on both backends.
TEST_P(RegisterFilters, TheBoxesGiveTheirExpressionAndExactlyItsDrawings) {
  const struct {
    const char* Author;
    const char* Phase;
    const char* Tnr;
    const char* Expression;
    QStringList Shown;
  } cases[] = {
      {"ABC1,XYZ2", "", "", "((Aut='ABC1') or (Aut='XYZ2'))",
       {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150", "XYZ2/04/101", "XYZ2/04/199", "XYZ2/04/200"}},
      {"ABC1,", "", "", "", AllOf4001},
      {"", "04 Voorontwerp (VO) ", "", "((fase=\"04\"))",
       {"ABC1/04/100", "ABC1/04/101", "O'Brien/04/A'1", "QQQ3/04/120", "XYZ2/04/101", "XYZ2/04/199", "XYZ2/04/200"}},
      {"ABC1", "04,05", "", "((Aut='ABC1')) AND ((fase=\"05\") OR (fase=\"04\"))",
       {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150"}},
      {"ABC1 Architect", "05 Definitief Ontwerp (DO) ", "", "((Aut='ABC1')) AND ((fase=\"05\"))",
       {"ABC1/05/101", "ABC1/05/150"}},
      {"ABC1", "", "101", "((Aut='ABC1'))and((Tnr='101'))", {"ABC1/04/101", "ABC1/05/101"}},
      {"", "", "<TNR>", "", AllOf4001},
      {"", "", "101,199", "((Tnr='101') or (Tnr='199'))", {"ABC1/04/101", "ABC1/05/101", "XYZ2/04/101", "XYZ2/04/199"}},
      {"", "", "101,", "", AllOf4001},
      // Quotes and wildcards filter on themselves instead of breaking or widening the filter.
      {"O'Brien", "", "A'1", "((Aut='O''Brien'))and((Tnr='A''1'))", {"O'Brien/04/A'1"}},
      {"%", "", "", "((Aut='%'))", {}},
      {"", "0\"4", "", "((fase=\"0\"\"4\"))", {}},
      {"", "", "1*", "((Tnr='1*'))", {}},
      {"abc1", "", "", "((Aut='abc1'))", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Author) + " | " + c.Phase + " | " + c.Tnr);
    // The pure function must give the same text that the filters then apply.
    EXPECT_EQ(BoxFilterExpression(c.Author, c.Phase, c.Tnr), c.Expression);
    Type(c.Author, c.Phase, c.Tnr);
    EXPECT_EQ(Tek->Filter(), c.Expression);
    // Filtering is on exactly when the expression is not empty.
    EXPECT_EQ(Tek->Filtered(), !QString(c.Expression).isEmpty());
    EXPECT_EQ(DrawingKeys(*Tek), c.Shown);
  }
  // With every box empty, the filter is switched off and all drawings of the project return.
  Type("", "", "");
  EXPECT_FALSE(Tek->Filtered());
  EXPECT_EQ(DrawingKeys(*Tek), AllOf4001);
}

TEST_P(RegisterFilters, EachStepIsLogged) {
  Type("ABC1", "04", "101");
  // There is one log line per non-empty box, each with the expression built so far; the number
  // step joins with a lowercase "and" and no blanks. With only a phase typed, only the phase step
  // logs, and box filtering writes no status line.
  EXPECT_EQ(Ui.Logs, QStringList({"Filter na Aut:((Aut='ABC1'))", "Filter Na Fase:((Aut='ABC1')) AND ((fase=\"04\"))",
                                  "Filter na Tnr :((Aut='ABC1')) AND ((fase=\"04\"))and((Tnr='101'))"}));
  Ui.Logs.clear();
  Type("", "04", "");
  EXPECT_EQ(Ui.Logs, QStringList({"Filter Na Fase:((fase=\"04\"))"}));
  EXPECT_TRUE(Ui.Statuses.isEmpty());
}

TEST_P(RegisterFilters, TheGridListsTheFieldsAndFiltersOnValuesAndBounds) {
  // A grid built from a dataset that is not open has one column without a name. The grid case
  // without a field name uses that same shape.
  TFilterGrid closed = BuildFilterGrid(TDataset(Conn.get(), "closed"));
  EXPECT_EQ(closed.Names, QStringList({""}));
  Filters->BuildFilterGrid();
  // An open dataset gives one column per field, in field order, with every value and upper bound
  // empty.
  ASSERT_EQ(View.Grid.Names, Tek->FieldNames());
  EXPECT_EQ(View.Grid.Values, QStringList(Tek->FieldCount(), QString()));
  EXPECT_EQ(View.Grid.Upper, QStringList(Tek->FieldCount(), QString()));
  // indexOf returns a size type, narrowed here to fit the case table's int column.
  const int tnr = static_cast<int>(View.Grid.Names.indexOf("tnr"));
  const int onderw = static_cast<int>(View.Grid.Names.indexOf("onderw"));
  const struct {
    const char* Name;
    const char* Low;
    const char* High;
    int Column;
    const char* Expression;
    QStringList Shown;
  } cases[] = {
      {"a range, compared as text", "100", "199", tnr, "tnr>='100' AND tnr<='199'",
       {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150", "QQQ3/04/120", "XYZ2/04/101", "XYZ2/04/199"}},
      {"one value", "100", "", tnr, "tnr='100'", {"ABC1/04/100"}},
      {"only an upper bound", "", "101", tnr, "tnr>='' AND tnr<='101'",
       {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "XYZ2/04/101"}},
      {"a quote in the value", "Gevel O'Brien", "", onderw, "onderw='Gevel O''Brien'", {"O'Brien/04/A'1"}},
  };
  // A low bound alone gives equality; with a high bound it gives >= and <=, both compared as text.
  // So "100" to "199" keeps 120 and 199 but not 200, and "A'1" falls outside because 'A' sorts
  // after '1'. A high bound alone still writes a lower bound of '', which every number passes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a copy of the clean grid, so only its own column carries a value.
    TFilterGrid grid = View.Grid;
    grid.Values[c.Column] = c.Low;
    grid.Upper[c.Column] = c.High;
    EXPECT_EQ(FilterFromGrid(grid), c.Expression);
    View.Grid = grid;
    // Switching on applies the grid and puts the expression in the status line, which the next
    // check reads.
    Filters->ActionFilterSwitch(true);
    EXPECT_EQ(Ui.Statuses.last(), c.Expression);
    EXPECT_EQ(DrawingKeys(*Tek), c.Shown);
    // The grid is rebuilt from the drawings to clear the case's values; the filter itself stays in
    // force until the next switch.
    View.Grid = BuildFilterGrid(*Tek);
  }
  // Two columns are joined by AND.
  TFilterGrid two = View.Grid;
  // Columns are joined by AND in field order, aut before tnr.
  two.Values[View.Grid.Names.indexOf("aut")] = "XYZ2";
  two.Values[tnr] = "101";
  EXPECT_EQ(FilterFromGrid(two), "aut='XYZ2' AND tnr='101'");
}

TEST_P(RegisterFilters, TheSwitchTurnsTheGridFilterOnAndOffAndTheBoxesTakeOver) {
  Filters->BuildFilterGrid();
  View.Grid.Values[View.Grid.Names.indexOf("aut")] = "XYZ2";
  Filters->ActionFilterShow(true);
  Filters->ActionFilterSwitch(true);
  // The first call is the grid written by BuildFilterGrid. After it, showing the panel and
  // switching on give one call each.
  EXPECT_EQ(View.Calls.mid(1), QStringList({"panel:on", "switch:1:Filter:aan"}));
  EXPECT_EQ(DrawingKeys(*Tek), QStringList({"XYZ2/04/101", "XYZ2/04/199", "XYZ2/04/200"}));
  // Switching off restores every drawing and shows the "uit" caption.
  Filters->ActionFilterSwitch(false);
  EXPECT_EQ(View.Calls.last(), "switch:0:Filter:uit");
  EXPECT_EQ(DrawingKeys(*Tek), AllOf4001);
  Filters->ActionFilterSwitch(true);
  // With the switch on again, typing into the boxes replaces the grid's XYZ2 filter instead of
  // adding to it.
  Type("QQQ3", "", "");
  EXPECT_EQ(DrawingKeys(*Tek), QStringList({"QQQ3/04/120"}));
}

TEST_P(RegisterFilters, AGridEntryThatCannotBeAppliedKeepsTheFilterInForce) {
  // The box filter that has to survive the refused grid entries.
  Type("XYZ2", "", "");
  const QStringList shown = DrawingKeys(*Tek);
  // Each grid below is refused when applied. The status line first gets the expression and then
  // the error, in that order.
  const struct {
    const char* Name;
    TFilterGrid Grid;
    const char* Expression;
    const char* Error;
  } cases[] = {
      // The grid as it was built before the drawings opened: one column without a name.
      {"no field name", {{""}, {"101"}, {""}}, "='101'", "Ongeldige filterexpressie: veldnaam of waarde verwacht op positie 1, gevonden '='"},
      {"a field the drawings do not have", {{"onbekend"}, {"x"}, {""}}, "onbekend='x'", "Onbekend veld in filter: onbekend"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    View.Grid = c.Grid;
    Ui.Statuses.clear();
    // Checking the box applies the grid. The refusal must leave the box filter's text, its
    // Filtered flag and the shown drawings unchanged.
    Filters->CheckBoxFilter1Click(true);
    EXPECT_EQ(Ui.Statuses, QStringList({c.Expression, c.Error}));
    EXPECT_TRUE(Tek->Filtered());
    EXPECT_EQ(Tek->Filter(), "((Aut='XYZ2'))");
    EXPECT_EQ(DrawingKeys(*Tek), shown);
  }
  // Unchecked, the filter goes off even when the grid's text is refused.
  Filters->CheckBoxFilter1Click(false);
  // Unchecking drops filtering altogether, box filter included, although the last grid text was
  // refused.
  EXPECT_FALSE(Tek->Filtered());
  EXPECT_EQ(DrawingKeys(*Tek), AllOf4001);
}

TEST_P(RegisterFilters, AuthorAndPhaseOfTheCurrentDrawingFillTheBoxes) {
  // Project 4001 has two ABC1 drawings in phase 05, so the author and phase of this one leave
  // exactly those two.
  ASSERT_TRUE(Tek->Locate("aut;fase;tnr", QVariantList{"ABC1", "05", "150"}));
  View.Tnr = "";
  // Switched on, the current drawing's author and phase go into the boxes with the number box left
  // empty. The filter is applied and the cursor stays on the same drawing.
  Filters->ActionFilterAuthorFase(true);
  EXPECT_EQ(View.Calls.last(), "boxes:ABC1|05|");
  EXPECT_EQ(DrawingKeys(*Tek), QStringList({"ABC1/05/101", "ABC1/05/150"}));
  EXPECT_EQ(Current(), "ABC1/05/150");
  // Switched off, all three boxes are emptied and every drawing shows again.
  Filters->ActionFilterAuthorFase(false);
  EXPECT_EQ(View.Calls.last(), "boxes:||");
  EXPECT_EQ(DrawingKeys(*Tek), AllOf4001);
  Filters->ActionFilterAuthorFase(true);
  // The drawing list action empties the boxes and turns filtering off, even while the
  // author-and-phase filter is on.
  Filters->ActionFilterTeklijst();
  EXPECT_EQ(View.Calls.last(), "boxes:||");
  EXPECT_FALSE(Tek->Filtered());
}

TEST_P(RegisterFilters, TheSubjectSearchMovesTheCursorOnce) {
  const struct {
    const char* Step;
    const char* Text;
    bool Next;  // a double click
    const char* Lands;
    int Scrolls;
  } steps[] = {
      {"the first match, case ignored", "gevel", false, "ABC1/04/101", 1},
      {"the current drawing still matches", "gevels", false, "ABC1/04/101", 0},
      {"double click: the next match", "gevel", true, "ABC1/05/101", 1},
      {"double click: the next one further down", "gevel", true, "O'Brien/04/A'1", 1},
      {"double click past the last match: the end", "gevel", true, "XYZ2/04/200", 1},
      {"a text no subject holds: the end", "zolder", false, "XYZ2/04/200", 0},
      {"back up to the first match", "plat", false, "ABC1/04/100", 1},
  };
  // The cursor starts on the first drawing, which does not hold "gevel". A typed text keeps the
  // cursor where the current drawing still matches; otherwise it searches from the top, as "plat"
  // goes back to ABC1/04/100. A double click searches below the current drawing. With no match
  // below, the cursor lands on the last drawing, and a second miss there costs no move.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Step);
    // Reset per step, so the expected count covers that step alone.
    Scrolls = 0;
    if (s.Next)
      Filters->EditSearchOnderwDblClick(s.Text);
    else
      Filters->EditSearchOnderwChange(s.Text);
    EXPECT_EQ(Current(), s.Lands);
    EXPECT_EQ(Scrolls, s.Scrolls);
  }
  // Only the drawings the filter shows are searched.
  Type("XYZ2", "", "");
  // None of the XYZ2 drawings holds "gevel", so the search ends on the last shown drawing; matches
  // that the filter hides are not reached.
  Filters->EditSearchOnderwChange("gevel");
  EXPECT_EQ(Current(), "XYZ2/04/200");
}

TEST_P(RegisterFilters, SelectAllSelectsTheShownDrawingsWithoutMoving) {
  Type("ABC1", "", "");
  // The cursor is put on the last ABC1 drawing, so a selection that moved it would show up in
  // Scrolls.
  ASSERT_TRUE(Tek->Locate("tnr", "150"));
  Scrolls = 0;
  // The view receives bookmarks of the four shown drawings, in record order, without a single
  // cursor move.
  Filters->SelectAllRows(true);
  EXPECT_EQ(Scrolls, 0);
  ASSERT_EQ(View.Selection.size(), 4);
  QStringList selected;
  // Walking the bookmarks moves the cursor, which is why the move count was checked before this
  // loop.
  for (const TBookmark& b : View.Selection) {
    Tek->GotoBookmark(b);
    selected.append(Current());
  }
  EXPECT_EQ(selected, QStringList({"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150"}));
  // Switched off, the view gets an empty selection.
  Filters->SelectAllRows(false);
  EXPECT_TRUE(View.Selection.isEmpty());
}

TEST_P(RegisterFilters, DistinctFieldValuesReadsTheRowsAsAskedWithoutMoving) {
  Type("XYZ2", "", "");
  ASSERT_TRUE(Tek->Locate("tnr", "199"));
  Scrolls = 0;
  QStringList authors{"XYZ2"};
  // Asked for all rows, the call ignores the filter and takes values in record order. A value
  // already in the list, such as XYZ2, is not added again and keeps its place.
  DistinctFieldValues(*Tek, "aut", false, authors);
  EXPECT_EQ(authors, QStringList({"XYZ2", "ABC1", "O'Brien", "QQQ3"}));
  // Reading moves no cursor and leaves the filter and the position as they were.
  EXPECT_EQ(Scrolls, 0);
  EXPECT_TRUE(Tek->Filtered());
  EXPECT_EQ(Current(), "XYZ2/04/199");
  EXPECT_EQ(DrawingKeys(*Tek), QStringList({"XYZ2/04/101", "XYZ2/04/199", "XYZ2/04/200"}));
  QStringList shownOnly;
  // Asked for shown rows only, the three XYZ2 drawings give one distinct value; a list that starts
  // empty gets only what is read.
  DistinctFieldValues(*Tek, "tekwak", true, shownOnly);
  EXPECT_EQ(shownOnly, QStringList({"A"}));
  // A filter that cannot be switched on raises and leaves the table as it was, its display on.
  Type("", "", "");
  // The text is set while filtering is off, so switching it on happens inside the next call and
  // fails there.
  Tek->SetFilter("onbekend='x'");
  QStringList none;
  // The error reaches the caller with controls enabled again, filtering still off and the cursor
  // where it was.
  EXPECT_THROW(DistinctFieldValues(*Tek, "aut", true, none), EFilterError);
  EXPECT_FALSE(Tek->ControlsDisabled());
  EXPECT_FALSE(Tek->Filtered());
  EXPECT_EQ(Current(), "XYZ2/04/199");
}

TEST_P(RegisterFilters, ShownRowsReadTheShownOrTheSelectedRowsInRecordOrderWithoutMoving) {
  // Reads each row by index through TextAt, so building the keys moves no cursor. It also checks
  // that each bookmark leads back to its own row.
  const auto keys = [this](const QList<TShownRow>& rows) {
    const int aut = Tek->FieldIndex("aut"), fase = Tek->FieldIndex("fase"), tnr = Tek->FieldIndex("tnr");
    QStringList out;
    for (const TShownRow& r : rows) {
      out.append(Tek->TextAt(r.Row, aut) + "/" + Tek->TextAt(r.Row, fase) + "/" + Tek->TextAt(r.Row, tnr));
      // The bookmark is the shown row's own.
      EXPECT_EQ(Tek->RowOfBookmark(r.Bookmark), r.Row);
    }
    return out;
  };
  // A drawing the filter will hide, selected before it came into force.
  ASSERT_TRUE(Tek->Locate("aut;tnr", QVariantList{"XYZ2", "199"}));
  // A bookmark of a drawing that the ABC1 filter will hide.
  const TBookmark hidden = Tek->GetBookmark();
  Type("ABC1", "", "");
  ASSERT_EQ(DrawingKeys(*Tek), QStringList({"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150"}));
  ASSERT_TRUE(Tek->Locate("tnr", "150"));
  Scrolls = 0;

  // With no selection given, every shown row is read, in the same order DrawingKeys gives.
  EXPECT_EQ(keys(ShownRows(*Tek)), DrawingKeys(*Tek));
  // Picked from the bottom up, one twice, one no longer shown: the shown ones in record order, once.
  const QList<TBookmark> selection{Tek->BookmarkAt(3), hidden, Tek->BookmarkAt(0), Tek->BookmarkAt(3),
                                   Tek->BookmarkAt(1)};
  // The selection holds bookmarks of row 3, the hidden drawing, row 0, row 3 again and row 1. The
  // result keeps rows 0, 1 and 3, once each and in record order; the hidden drawing is dropped.
  const QStringList selected{"ABC1/04/100", "ABC1/04/101", "ABC1/05/150"};
  EXPECT_EQ(keys(ShownRows(*Tek, selection)), selected);
  // An empty selection gives no rows, not all shown rows.
  EXPECT_TRUE(ShownRows(*Tek, {}).isEmpty());
  // Read again from the database, the selection still finds its rows by their keys.
  Tek->Refresh();
  ASSERT_EQ(Current(), "ABC1/05/150");
  Scrolls = 0;
  EXPECT_EQ(keys(ShownRows(*Tek, selection)), selected);
  EXPECT_EQ(Scrolls, 0);
  EXPECT_EQ(Current(), "ABC1/05/150");
  EXPECT_TRUE(Tek->Filtered());

  // A new row that is not posted yet is not a row to read.
  Tek->Append();
  EXPECT_EQ(keys(ShownRows(*Tek)), QStringList({"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150"}));
  Tek->Cancel();
}

TEST_P(RegisterFilters, QueryLinesAndPlaceholdersReadTheRows) {
  // A project added without a description, to show what a line looks like without one.
  Conn->ExecSQL("INSERT INTO tekprnr (prnr) VALUES (?)", {"6000"});
  TDataset query(Conn.get(), "QueryTemp");
  query.SetSQL("SELECT prnr, promschr FROM tekprnr ORDER BY prnr");
  query.Open();
  // The query's own filter shows one row, but QueryLines reads every row regardless and leaves the
  // filter and its count as they were.
  query.SetFilter("prnr='4002'");
  query.SetFiltered(true);
  QStringList lines;
  QueryLines(query, "prnr", "promschr", lines);
  // Each line is the key, a blank and the description; with an empty description the line is the
  // key alone, as "6000" shows.
  EXPECT_EQ(lines, QStringList({"4001 Woning", "4002 School", "5400 Kantoor", "6000"}));
  EXPECT_TRUE(query.Filtered());
  EXPECT_EQ(query.RecordCount(), 1);
  QStringList keys;
  // With no description field named, only the keys are listed.
  QueryLines(query, "prnr", "", keys);
  EXPECT_EQ(keys, QStringList({"4001", "4002", "5400", "6000"}));

  ASSERT_TRUE(Tek->Locate("aut;fase;tnr", QVariantList{"ABC1", "04", "101"}));
  // Upper-case field names between hashes take the current drawing's values; "#prnr#" in lower
  // case stays as written.
  EXPECT_EQ(ReplaceFieldPlaceholders(*Tek, "#PRNR#-#TNR# #ONDERW# (#prnr#, #TEKWAK#)"),
            "4001-101 Gevels noord (#prnr#, B)");
}

TEST_P(RegisterFilters, ZoekSleutelFindsTheDrawingByAuthorToo) {
  // The project cursor starts on another project, so a found drawing must first move it to 4001.
  ASSERT_TRUE(Prnr->Locate("prnr", "4002"));
  // ABC1 and XYZ2 both have a drawing 101 in phase 04 of project 4001.
  EXPECT_TRUE(Filters->ZoekSleutel({"4001", "xyz2", "04", "101"}));
  EXPECT_EQ(Prnr->FieldByName("prnr").AsString(), "4001");
  EXPECT_EQ(Current(), "XYZ2/04/101");
  EXPECT_TRUE(Filters->ZoekSleutel({"4001", "ABC1", "04", "101"}));
  EXPECT_EQ(Current(), "ABC1/04/101");
  // A drawing that does not exist leaves the position where the project look-up put it.
  EXPECT_TRUE(Filters->ZoekSleutel({"4002", "ABC1", "04", "101"}));
  // The project cursor moves to 5400 before the missing drawing makes the call return false.
  EXPECT_FALSE(Filters->ZoekSleutel({"5400", "ABC1", "04", "999"}));
  EXPECT_EQ(Prnr->FieldByName("prnr").AsString(), "5400");
  // An unknown project returns false and leaves the project cursor on 5400.
  EXPECT_FALSE(Filters->ZoekSleutel({"7777", "ABC1", "04", "101"}));
  EXPECT_EQ(Prnr->FieldByName("prnr").AsString(), "5400");
  // A key search with no filter in force never touches the boxes.
  EXPECT_TRUE(View.Calls.isEmpty());
}

TEST_P(RegisterFilters, ZoekSleutelEmptiesTheBoxesWhenTheFilterHidesTheDrawing) {
  Type("ABC1", "04", "");
  // The ABC1 phase 04 filter hides this drawing, so the boxes are emptied once and filtering goes
  // off before the drawing is located.
  EXPECT_TRUE(Filters->ZoekSleutel({"4001", "XYZ2", "04", "199"}));
  EXPECT_EQ(View.Calls, QStringList({"boxes:||"}));
  EXPECT_FALSE(Tek->Filtered());
  EXPECT_EQ(Current(), "XYZ2/04/199");
  // A drawing the filter shows needs no change of the boxes.
  Type("XYZ2", "", "");
  // The XYZ2 filter shows this drawing, so no further call reaches the view and the filter stays
  // on.
  EXPECT_TRUE(Filters->ZoekSleutel({"4001", "XYZ2", "04", "200"}));
  EXPECT_EQ(View.Calls.size(), 1);
  EXPECT_TRUE(Tek->Filtered());
}

// Every test runs once per backend and is named after it.
INSTANTIATE_TEST_SUITE_P(Backends, RegisterFilters, ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),
                         [](const ::testing::TestParamInfo<TBackendKind>& p) {
                           return BackendName(p.param).toStdString();
                         });

}  // namespace

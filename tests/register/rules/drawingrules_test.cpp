// Drawing rows: the tab line and the new-row template, before-edit and after-scroll, the
// project delete refusal, the grid marks and GetCurrentTek.
#include "gridmarks.h"
#include "rulesfixture.h"
#include "tablines.h"
#include "talerrors.h"
#include "tdberrors.h"

#include <QDate>
#include <utility>
#include "safefilename.h"

namespace {

// The fixture adds nothing to RulesTest; TEST_P makes every test below a parameterized case, and
// VRIX_RULES_BACKENDS at the end of the file is the only other place the suite is named.
class DrawingRulesTest : public RulesTest {};

// Statuses are compared by exact content, so this text must match what Append reports, character
// for character.
const QString NewRowStatus = QStringLiteral("Nieuwe regel toegevoegd, pas TNR aan of druk <Esc> om af te breken");

// The row of `ds` whose field `field` holds `value`; -1 when none does.
int RowOf(const TDataset& ds, const QString& field, const QString& value) {
  // The field index is looked up once, and then the rows are scanned in order. The first match
  // wins, so duplicate values give the earliest row. An empty dataset skips the loop and gives -1.
  const int index = ds.FieldIndex(field);
  for (int row = 0; row < ds.RowCount(); ++row)
    if (ds.TextAt(row, index) == value) return row;
  return -1;
}

}  // namespace

// Drawing 101 is stored with p and pdate left empty, and the rest of this test parses tab lines
// onto that same record.
TEST_P(DrawingRulesTest, TabLineKeepsFieldOrderAndEmptyPlaces) {
  AddDrawing(QStringLiteral("101"), {{"s", QStringLiteral("D")},
                                     {"onderw", QStringLiteral("Plattegrond")},
                                     {"schaal", QStringLiteral("1:100")},
                                     {"formaat", QStringLiteral("A1")},
                                     {"tekdat", QDate(2024, 1, 10)},
                                     {"tekwak", QStringLiteral("B")},
                                     {"tekakt", QDate(2024, 2, 1)},
                                     {"docid", DocB}});
  // TabLineFromRecord is expected to write one tab-separated slot per field, in field order: prnr
  // 4001, aut BK, fase 04, tnr 101, then p. Dates are expected as dd-MM-yyyy, so QDate(2024,1,10)
  // becomes 10-01-2024.
  OpenRegister(QStringLiteral("101"));
  // p is empty in the middle and keeps its place; pdate is empty at the end.
  EXPECT_EQ(TabLineFromRecord(Tek()),
            QStringLiteral("4001\tBK\t04\t101\t\tD\tPlattegrond\t1:100\tA1\t10-01-2024\tB\t01-02-2024\t") + DocB +
                QStringLiteral("\t"));

  const struct {
    const char* line;
    const char* fase;
    const char* tnr;
    const char* onderw;
    const char* tekdat;
  } cases[] = {
      {"4001\tBK\t05\t102", "05", "102", "Plattegrond", "10-01-2024"},             // later fields kept
      {"4001\tBK\t\t103", "", "103", "Plattegrond", "10-01-2024"},                 // empty part empties
      {"4001\tBK\t04\t104\tP\tD\tGevel\t1:50\tA0\tgeen datum", "04", "104", "Gevel", "10-01-2024"},  // no date: kept
      {"", "04", "101", "Plattegrond", "10-01-2024"},                              // nothing to fill
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case edits and then cancels, so it parses onto the stored drawing 101 and not onto the
    // previous case's leftovers.
    Tek().Edit();
    RecordFromTabLine(QString::fromUtf8(c.line), Tek());
    EXPECT_EQ(Tek().FieldByName(QStringLiteral("fase")).AsString(), QString::fromUtf8(c.fase));
    EXPECT_EQ(Tek().FieldByName(QStringLiteral("tnr")).AsString(), QString::fromUtf8(c.tnr));
    EXPECT_EQ(Tek().FieldByName(QStringLiteral("onderw")).AsString(), QString::fromUtf8(c.onderw));
    EXPECT_EQ(Tek().FieldByName(QStringLiteral("tekdat")).AsString(), QString::fromUtf8(c.tekdat));
    EXPECT_EQ(Tek().FieldByName(QStringLiteral("docid")).AsString(), DocB);
    Tek().Cancel();
  }
}

// The proposed number raises the last character and keeps the width: 101 gives 102, K-A09 gives
// K-A10 (the 9 carries into the 0), and 12b gives 12c.
TEST_P(DrawingRulesTest, NewDrawingRowStartsFromTheCurrentDrawing) {
  const struct {
    const char* current;
    const char* proposed;
  } cases[] = {{"101", "102"},
               {"K-A09", "K-A10"},
               {"12b", "12c"},
               // "Z" follows itself, and K-Z is taken: no number to propose.
               {"K-Z", "nextTnr"}};
  // All four drawings exist before any Append, so each proposal is checked against the whole set.
  // That is how K-Z can find its own number taken.
  for (const auto& c : cases)
    AddDrawing(QString::fromUtf8(c.current), {{"p", QStringLiteral("X")},
                                              {"s", QStringLiteral("D")},
                                              {"onderw", QStringLiteral("Doorsnede")},
                                              {"schaal", QStringLiteral("1:50")},
                                              {"tekdat", QDate(2024, 1, 10)},
                                              {"tekwak", QStringLiteral("C")},
                                              {"tekakt", QDate(2024, 2, 1)},
                                              {"docid", DocC},
                                              {"pdate", QDate(2024, 2, 2)}});
  OpenRegister();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    GotoDrawing(QString::fromUtf8(c.current));
    // The calls and statuses are cleared first, so the checks below see only what this Append
    // caused.
    View.Calls.clear();
    Ui.Statuses.clear();
    Tek().Append();
    ASSERT_EQ(Tek().State(), TDataSetState::dsInsert);
    EXPECT_EQ(Tek().FieldByName(QStringLiteral("tnr")).AsString(), QString::fromUtf8(c.proposed));
    // The fields named here are copied from the current drawing. The four in the next loop are
    // expected to start empty, even though every source drawing has a value in them.
    for (const char* kept : {"prnr", "aut", "fase", "p", "s", "onderw", "schaal", "tekdat"})
      EXPECT_EQ(Tek().FieldByName(QString::fromLatin1(kept)).AsString(), StoredDrawing(QString::fromUtf8(c.current), QString::fromLatin1(kept)))
          << kept;
    for (const char* emptied : {"tekwak", "tekakt", "docid", "pdate"})
      EXPECT_EQ(Tek().FieldByName(QString::fromLatin1(emptied)).AsString(), QString()) << emptied;
    EXPECT_TRUE(Ui.Statuses.contains(NewRowStatus));
    EXPECT_TRUE(View.Calls.contains(QStringLiteral("ClearTekSelectionAndFocus")));
    // This view call is matched as an exact string, including its trailing arguments.
    EXPECT_TRUE(View.Calls.contains(QStringLiteral("ShowInRecordEditor:Drawings:Edit item:abCDEFGHIJklmno:2")));
    EXPECT_TRUE(View.Calls.contains(QStringLiteral("SetTekGridColumn:tnr")));
    // Cancel leaves the insert, so the next case starts from browse on a stored drawing.
    Tek().Cancel();
  }

  // A proposal that is free is stored as proposed.
  GotoDrawing(QStringLiteral("101"));
  // From 101 the proposal is 102, which no drawing here uses, so Post stores it under that number.
  // It keeps the copied onderw and an emptied docid.
  Tek().Append();
  Tek().Post();
  EXPECT_EQ(StoredDrawing(QStringLiteral("102"), QStringLiteral("onderw")), QStringLiteral("Doorsnede"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("102"), QStringLiteral("docid")), QString());
}

// In a project without drawings there is no current row to copy. The template line is empty, and
// only prnr is filled, from the open project 4001.
TEST_P(DrawingRulesTest, NewDrawingRowStartsEmptyInAnEmptyProjectAndAfterANewProject) {
  OpenRegister();
  Tek().Append();
  EXPECT_TRUE(Rules->TekTemplateLine().isEmpty());
  EXPECT_EQ(Tek().FieldByName(QStringLiteral("prnr")).AsString(), QStringLiteral("4001"));
  EXPECT_TRUE(Tek().FieldByName(QStringLiteral("tnr")).IsNull());
  Tek().Cancel();

  AddDrawing(QStringLiteral("101"), {{"onderw", QStringLiteral("Situatie")}});
  // AddDrawing writes straight to storage after the register opened, so Tek must be refreshed
  // before GotoDrawing can find 101.
  Tek().Refresh();
  GotoDrawing(QStringLiteral("101"));
  Tek().Append();
  EXPECT_FALSE(Rules->TekTemplateLine().isEmpty());
  Tek().Cancel();
  // Appending a project clears the template, so a later drawing Append would not copy fields
  // across projects.
  Prnr().Append();
  EXPECT_TRUE(Rules->TekTemplateLine().isEmpty());
  Prnr().Cancel();
}

// Opening on 101 makes its latest revision, B, current. The drawing's status D is expected to be
// written into B only, while A keeps P.
TEST_P(DrawingRulesTest, TheLatestRevisionTakesTheDrawingsStatus) {
  AddDrawing(QStringLiteral("101"), {{"s", QStringLiteral("D")}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"s", QStringLiteral("P")}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"s", QStringLiteral("P")}});
  AddDrawing(QStringLiteral("102"), {{"s", QStringLiteral("C")}});
  OpenRegister(QStringLiteral("101"));
  EXPECT_TRUE(View.Calls.contains(QStringLiteral("FitTekGrid")));

  EXPECT_EQ(Wijz().FieldByName(QStringLiteral("wijz")).AsString(), QStringLiteral("B"));
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("B"), QStringLiteral("s")), QStringLiteral("D"));
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("A"), QStringLiteral("s")), QStringLiteral("P"));
  EXPECT_TRUE(View.Calls.contains(QStringLiteral("Showrecord")));

  // A drawing without revisions gets none.
  GotoDrawing(QStringLiteral("102"));
  EXPECT_TRUE(Wijz().IsEmpty());
  // Moving to 102 creates no revision row; the count stays at the two of 101. The revision dataset
  // is left in browse, with nothing pending.
  EXPECT_EQ(CountRows(QStringLiteral("tekwijz")), 2);
  EXPECT_EQ(Wijz().State(), TDataSetState::dsBrowse);

  // A status typed on the drawing reaches the latest revision when the drawing is current again.
  GotoDrawing(QStringLiteral("101"));
  // The status typed here reaches revision B only when 101 becomes current again. That is why the
  // test leaves for 102 and comes back before checking.
  Tek().Edit();
  Tek().FieldByName(QStringLiteral("s")).SetAsString(QStringLiteral("V"));
  Tek().Post();
  GotoDrawing(QStringLiteral("102"));
  GotoDrawing(QStringLiteral("101"));
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("B"), QStringLiteral("s")), QStringLiteral("V"));
}

// The found-files list follows the current drawing once the events ran: its publication
// files, then its PDF in the preview. Not when the revisions grid has the focus or something
// else was listed in between (a revision's files), and a walk lists only where it ended.
TEST_P(DrawingRulesTest, TheCurrentDrawingsFilesAreListedOnceTheEventsRan) {
  for (const char* tnr : {"101", "102", "103"}) AddDrawing(QString::fromLatin1(tnr));
  const QString pdf101 = PublicationFile(QStringLiteral("101"));
  const QString dwg101 = PublicationFile(QStringLiteral("101"), QStringLiteral(".dwg"));
  const QString pdf103 = PublicationFile(QStringLiteral("103"));
  OpenRegister(QStringLiteral("101"));
  // Running and then clearing the files requested by opening gives a baseline, so the checks below
  // see only what the moves cause.
  View.RunPendingDrawingFiles();
  View.Calls.clear();

  GotoDrawing(QStringLiteral("102"));
  ASSERT_TRUE(View.PendingDrawingFiles) << "a move asks for the drawing's files";
  EXPECT_TRUE(View.CallsStarting(QStringLiteral("ShowFound")).isEmpty()) << "nothing is listed during the move";
  View.RunPendingDrawingFiles();
  // Drawing 102 has no publication file (only 101 and 103 got one), so the count is 0 and the PDF
  // preview is empty.
  EXPECT_EQ(View.CallsStarting(QStringLiteral("ShowFound")),
            (QStringList{QStringLiteral("ShowFoundFiles:Publication:0"), QStringLiteral("ShowFoundPdf:")}));

  // A walk: every move asks again, the last request stands.
  View.Calls.clear();
  // Two moves before the pending request runs: only the last, 103, is listed, once, with its one
  // publication PDF.
  GotoDrawing(QStringLiteral("101"));
  GotoDrawing(QStringLiteral("103"));
  View.RunPendingDrawingFiles();
  EXPECT_EQ(View.CallsStarting(QStringLiteral("ShowFoundFiles")), QStringList{QStringLiteral("ShowFoundFiles:Publication:1")});
  EXPECT_EQ(View.FoundFiles, QStringList{pdf103});

  // Each entry runs between a move and the pending request. In both cases the request is expected
  // to list nothing.
  const struct {
    const char* name;
    std::function<void()> between;
  } kept[] = {
      {"a revision's files listed meanwhile", [this] { Rules->searchWijzInArch(); }},
      {"the revisions grid has the focus", [this] { View.WijzFocused = true; }},
  };
  for (const auto& k : kept) {
    SCOPED_TRACE(k.name);
    // The second case sets the focus flag, so it is reset at the start of each pass and again
    // after the loop.
    View.WijzFocused = false;
    GotoDrawing(QStringLiteral("103"));
    GotoDrawing(QStringLiteral("101"));
    k.between();
    View.Calls.clear();
    View.RunPendingDrawingFiles();
    EXPECT_TRUE(View.CallsStarting(QStringLiteral("ShowFound")).isEmpty());
  }
  View.WijzFocused = false;
  // A direct call lists 101's files at once, and the test expects the .dwg before the PDF.
  Rules->ShowDrawingFiles();
  EXPECT_EQ(View.FoundFiles, (QStringList{dwg101, pdf101}));
}

TEST_P(DrawingRulesTest, BeforeEditReportsTheDrawingAndItsRevisionCount) {
  // Expert mode is on so that the log line with the revision count is kept.
  Ui.SetExpert(true);
  AddDrawing(QStringLiteral("101"));
  AddRevision(QStringLiteral("101"), QStringLiteral("A"));
  AddRevision(QStringLiteral("101"), QStringLiteral("B"));
  OpenRegister(QStringLiteral("101"));
  Tek().Edit();
  // The status shows prnr, aut and tnr separated by commas, without fase. The log line adds the
  // revision count, 2 here.
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("Actuele bladnr (beforeEdit):4001,BK,101..."));
  EXPECT_TRUE(Ui.Logs.contains(QStringLiteral("BeforeEdit Actuele bladnr:4001,BK,101:2 wijz")));
  Tek().Cancel();
  // This is called after Cancel, so GetCurrentTek gives the same comma-joined key from the row in
  // browse.
  EXPECT_EQ(Rules->GetCurrentTek(), QStringLiteral("4001,BK,101"));
}

TEST_P(DrawingRulesTest, AProjectWithDrawingsIsNotDeleted) {
  AddDrawing(QStringLiteral("101"));
  AddProject(QStringLiteral("4002"));
  OpenRegister();

  // Delete is refused with EAbort after one plain message, and the project row stays.
  EXPECT_THROW(Prnr().Delete(), EAbort);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Plain")), QStringList{QStringLiteral("Wis eerst alle bijbehorende items")});
  EXPECT_EQ(CountRows(QStringLiteral("tekprnr")), 1);

  // Drawings hidden by a filter still belong to the project.
  Tek().SetFilter(QStringLiteral("tnr='999'"));
  Tek().SetFiltered(true);
  ASSERT_TRUE(Tek().IsEmpty());
  EXPECT_THROW(Prnr().Delete(), EAbort);
  EXPECT_EQ(CountRows(QStringLiteral("tekprnr")), 1);
  Tek().SetFiltered(false);

  // A project without drawings goes.
  ASSERT_TRUE(Prnr().Locate(QStringLiteral("prnr"), QStringLiteral("4002")));
  // Project 4002 has no drawings and is deleted without a message, so the plain texts stay at the
  // two refusals.
  Prnr().Delete();
  EXPECT_EQ(CountRows(QStringLiteral("tekprnr"), QStringLiteral("4002")), 0);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Plain")).size(), 2);
}

// Drawing 101 and its revision B share DocB; 102 has another document, and 103 and its revision A
// have none.
TEST_P(DrawingRulesTest, GridMarksFollowTheDocumentOfTheCurrentRevision) {
  AddDrawing(QStringLiteral("101"), {{"docid", DocB}});
  AddDrawing(QStringLiteral("102"), {{"docid", DocX}});
  AddDrawing(QStringLiteral("103"));
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  AddRevision(QStringLiteral("103"), QStringLiteral("A"));
  OpenRegister(QStringLiteral("101"));  // the latest revision B is current
  const int r101 = RowOf(Tek(), QStringLiteral("tnr"), QStringLiteral("101"));
  const int r102 = RowOf(Tek(), QStringLiteral("tnr"), QStringLiteral("102"));
  const int r103 = RowOf(Tek(), QStringLiteral("tnr"), QStringLiteral("103"));

  // For drawing cells the expected results are these. The tnr and tekwak cells of a row whose
  // docid equals the current revision's get DocumentMatch; field names are matched whatever their
  // case. Other cells of the current row get Current, as does the focused cell and a selected row.
  // An unrelated row gets None.
  const struct {
    int row;
    const char* field;
    bool current, selected, focused;
    TCellMark mark;
  } tekCases[] = {
      {r101, "tnr", true, false, false, TCellMark::DocumentMatch},
      {r101, "TEKWAK", true, false, false, TCellMark::DocumentMatch},
      {r101, "onderw", true, false, false, TCellMark::Current},
      {r101, "tnr", true, false, true, TCellMark::Current},  // the focused cell stays readable
      {r102, "tnr", false, false, false, TCellMark::None},
      {r102, "tnr", false, true, false, TCellMark::Current},
      {r103, "tekwak", false, false, false, TCellMark::None},
  };
  for (const auto& c : tekCases) {
    SCOPED_TRACE(::testing::Message() << c.row << ' ' << c.field);
    EXPECT_EQ(TekCellMark(Tek(), Wijz(), c.row, QString::fromLatin1(c.field), c.current, c.selected, c.focused), c.mark);
  }
  const int rA = RowOf(Wijz(), QStringLiteral("wijz"), QStringLiteral("A"));
  const int rB = RowOf(Wijz(), QStringLiteral("wijz"), QStringLiteral("B"));
  // The revision's wijz cell matches when its docid equals the current drawing's. The last
  // argument set to true, another field, or revision A with DocA each give None.
  EXPECT_EQ(WijzCellMark(Wijz(), Tek(), rB, QStringLiteral("wijz"), false), TCellMark::DocumentMatch);
  EXPECT_EQ(WijzCellMark(Wijz(), Tek(), rB, QStringLiteral("WIJZ"), false), TCellMark::DocumentMatch);
  EXPECT_EQ(WijzCellMark(Wijz(), Tek(), rB, QStringLiteral("wijz"), true), TCellMark::None);
  EXPECT_EQ(WijzCellMark(Wijz(), Tek(), rB, QStringLiteral("wijzdat"), false), TCellMark::None);
  EXPECT_EQ(WijzCellMark(Wijz(), Tek(), rA, QStringLiteral("wijz"), false), TCellMark::None);

  // With revision A current, drawing 101 no longer carries the current revision's document.
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  EXPECT_EQ(TekCellMark(Tek(), Wijz(), r101, QStringLiteral("tnr"), false, false, false), TCellMark::None);

  // Two empty identifiers are no match.
  GotoDrawing(QStringLiteral("103"));
  // Row 0 is the only revision of 103. Its docid and the drawing's are both empty, and the test
  // expects that not to count as a match.
  EXPECT_EQ(WijzCellMark(Wijz(), Tek(), 0, QStringLiteral("wijz"), false), TCellMark::None);
  EXPECT_EQ(TekCellMark(Tek(), Wijz(), r103, QStringLiteral("tnr"), false, false, false), TCellMark::None);

  // Each mark maps to a fixed colour value; None gives 0.
  EXPECT_EQ(CellMarkRgb(TCellMark::Current), 0xA6CAF0u);
  EXPECT_EQ(CellMarkRgb(TCellMark::DocumentMatch), 0x99CC99u);
  EXPECT_EQ(CellMarkRgb(TCellMark::None), 0u);
}

// A drawing or revision whose key is not whole, or whose number the archive could not give a
// file, never enters the register; a duplicate key is refused in words naming the drawing.
TEST_P(DrawingRulesTest, KeysMustBeWholeAndNumbersNamesTheArchiveCanUse) {
  AddDrawing(QStringLiteral("101"));
  OpenRegister(QStringLiteral("101"));
  // Every empty-field message ends in this shared suffix. A tnr of only spaces is expected to give
  // the same message as an empty one.
  const QString missing = QStringLiteral(" is leeg. Vul dit veld in, of druk <Esc> om af te breken.");
  const struct {
    const char* Field;
    QString Value;
    QString Message;
  } cases[] = {
      {"prnr", QString(), QStringLiteral("De tekening is niet opgeslagen: het projectnummer (prnr)") + missing},
      {"aut", QString(), QStringLiteral("De tekening is niet opgeslagen: de auteur (aut)") + missing},
      {"fase", QString(), QStringLiteral("De tekening is niet opgeslagen: de fase (fase)") + missing},
      {"tnr", QString(), QStringLiteral("De tekening is niet opgeslagen: het tekeningnummer (tnr)") + missing},
      {"tnr", QStringLiteral("   "), QStringLiteral("De tekening is niet opgeslagen: het tekeningnummer (tnr)") + missing},
      {"tnr", QStringLiteral("10/1"), UnsafeFileNameMessage(QStringLiteral("10/1"))},
      {"tnr", QStringLiteral("..\\x"), UnsafeFileNameMessage(QStringLiteral("..\\x"))},
      {"tnr", QStringLiteral("A*"), UnsafeFileNameMessage(QStringLiteral("A*"))},
      {"tnr", QStringLiteral("k:12"), UnsafeFileNameMessage(QStringLiteral("k:12"))},
      {"tnr", QStringLiteral("1\t2"), UnsafeFileNameMessage(QStringLiteral("1\t2"))},
      {"tnr", QStringLiteral("."), UnsafeFileNameMessage(QStringLiteral("."))},
      {"tnr", QStringLiteral(" . "), UnsafeFileNameMessage(QStringLiteral(" . "))},
      {"tnr", QStringLiteral(".pdf"), UnsafeFileNameMessage(QStringLiteral(".pdf"))},
  };
  // The count is taken once, and every refused case must leave it unchanged.
  const int drawings = CountRows(QStringLiteral("teknrs"));
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1='%2'").arg(c.Field, c.Value).toStdString());
    Tek().Append();
    // A valid key is filled in first and then one field is overwritten with the case's value, so
    // each case breaks exactly one thing.
    for (const auto& [field, value] : {std::pair{"prnr", "4001"}, {"aut", "BK"}, {"fase", "04"}, {"tnr", "102"}})
      Tek().FieldByName(QString::fromLatin1(field)).SetAsString(QString::fromLatin1(value));
    Tek().FieldByName(QString::fromLatin1(c.Field)).SetAsString(c.Value);
    try {
      Tek().Post();
      ADD_FAILURE() << "posted";
    } catch (const EVrixError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // A refused Post keeps the row in insert so the user can correct it. Cancel then drops it
    // without storing.
    EXPECT_EQ(Tek().State(), TDataSetState::dsInsert);
    Tek().Cancel();
    EXPECT_EQ(CountRows(QStringLiteral("teknrs")), drawings);
  }
  // A drawing's first issue may go without a letter; a second revision without one could not
  // be told from it and is refused.
  GotoDrawing(QStringLiteral("101"));
  // Drawing 101 starts without revisions. Attempt 0 posts a revision with no letter; attempt 1 is
  // refused, so one revision row remains.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Wijz().Append();
    Wijz().FieldByName(QStringLiteral("wijz")).Clear();
    Wijz().FieldByName(QStringLiteral("wijzinit")).SetAsString(QStringLiteral("JB"));
    try {
      Wijz().Post();
      EXPECT_EQ(attempt, 0) << "a second revision without a letter was posted";
    } catch (const EVrixError& e) {
      EXPECT_EQ(attempt, 1);
      EXPECT_EQ(e.Message(), QStringLiteral("De wijziging is niet opgeslagen: de wijzigingsletter (wijz) is leeg, en "
                                            "deze tekening heeft al een wijziging zonder letter. Vul een letter in, "
                                            "of druk <Esc> om af te breken."));
      Wijz().Cancel();
    }
  }
  EXPECT_EQ(CountRows(QStringLiteral("tekwijz")), 1);
  // The same key twice: refused, naming the drawing.
  Tek().Append();
  Tek().FieldByName(QStringLiteral("tnr")).SetAsString(QStringLiteral("101"));
  try {
    Tek().Post();
    ADD_FAILURE() << "posted";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().startsWith(
        QStringLiteral("Tekening 101 (project 4001, auteur BK, fase 04) is niet opgeslagen: deze staat al in het register.")))
        << e.Message().toStdString();
  }
  Tek().Cancel();
  EXPECT_EQ(CountRows(QStringLiteral("teknrs")), drawings);
}

// The share ignores case: a drawing number that differs from another drawing's of the same
// project and author only in case would name its files, in whatever phase. The same number in
// another phase, with the same case, is the same drawing and stays allowed.
TEST_P(DrawingRulesTest, NumbersThatDifferOnlyInCaseAreRefused) {
  AddDrawing(QStringLiteral("K01"));
  AddDrawing(QStringLiteral("102"));
  AddDrawing(QString::fromUtf8("\xc3\x89" "1"));  // É1
  AddDrawing(QStringLiteral("m05"));
  AddDrawing(QStringLiteral("x9"), {{"aut", QStringLiteral("XX")}});
  OpenRegister(QStringLiteral("102"));
  // The refusal names the stored number first and the typed one second, both for author BK.
  const auto refusal = [](const QString& other, const QString& tnr) {
    return QStringLiteral("De tekening is niet opgeslagen: Tekening BK ") + other + QStringLiteral(" bestaat al; ") + tnr +
           QStringLiteral(" verschilt daarvan alleen in hoofd- en kleine letters, en op de projectschijf zouden beide "
                          "tekeningen dezelfde bestanden gebruiken. Kies een ander nummer, of druk <Esc> om af te breken.");
  };
  // Rules from these cases: a case-only difference from another BK number in project 4001 is
  // refused in any phase, É1 against é1 included. The identical number in another phase posts.
  // Changing a drawing's own number's case posts. A case-only difference from another author's
  // number posts.
  const struct {
    const char* What;
    const char* Edit;  // the drawing edited; empty: a new row
    const char* Fase;
    QString Tnr;
    QString Message;  // empty: posted
  } cases[] = {
      {"new row", "", "04", QStringLiteral("k01"), refusal(QStringLiteral("K01"), QStringLiteral("k01"))},
      {"new row in another phase", "", "05", QStringLiteral("k01"), refusal(QStringLiteral("K01"), QStringLiteral("k01"))},
      {"letters beyond A-Z", "", "04", QString::fromUtf8("\xc3\xa9" "1"),
       refusal(QString::fromUtf8("\xc3\x89" "1"), QString::fromUtf8("\xc3\xa9" "1"))},
      {"edited number", "102", "04", QStringLiteral("k01"), refusal(QStringLiteral("K01"), QStringLiteral("k01"))},
      {"same number in another phase", "", "05", QStringLiteral("K01"), QString()},
      {"own number in another case", "m05", "04", QStringLiteral("M05"), QString()},
      {"another author's number in another case", "", "04", QStringLiteral("X9"), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const int drawings = CountRows(QStringLiteral("teknrs"));
    // An empty Edit means a new row: prnr and aut are fixed and fase comes from the case.
    // Otherwise the named drawing is edited in place.
    if (QByteArray(c.Edit).isEmpty()) {
      Tek().Append();
      for (const auto& [field, value] : {std::pair{"prnr", "4001"}, {"aut", "BK"}})
        Tek().FieldByName(QString::fromLatin1(field)).SetAsString(QString::fromLatin1(value));
      Tek().FieldByName(QStringLiteral("fase")).SetAsString(QString::fromLatin1(c.Fase));
    } else {
      GotoDrawing(QString::fromLatin1(c.Edit));
      Tek().Edit();
    }
    Tek().FieldByName(QStringLiteral("tnr")).SetAsString(c.Tnr);
    try {
      Tek().Post();
      EXPECT_TRUE(c.Message.isEmpty()) << "posted";
    } catch (const EVrixError& e) {
      EXPECT_EQ(e.Message(), c.Message);
      Tek().Cancel();
    }
    // Only a new row that posted adds a drawing; edits and refusals keep the count.
    EXPECT_EQ(CountRows(QStringLiteral("teknrs")), drawings + (c.Message.isEmpty() && !*c.Edit ? 1 : 0));
  }
  // The refused edit of 102 was cancelled, so its number is unchanged. k01 was never stored, and
  // m05 is now M05.
  EXPECT_EQ(StoredDrawing(QStringLiteral("102"), QStringLiteral("tnr")), QStringLiteral("102"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("k01"), QStringLiteral("fase")), QStringLiteral("<no row>"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("M05"), QStringLiteral("fase")), QStringLiteral("04"));
}

// Identical rows that an office already has (stored before keys were checked) can be
// deleted one at a time, after a question.
TEST_P(DrawingRulesTest, IdenticalRowsGoOneAtATimeAfterAQuestion) {
  // Two identical drawing rows without a tnr are inserted, which is why the question says
  // "(leeg)". Two revisions of 101 without a letter are added as well.
  for (int i = 0; i < 2; ++i) {
    Insert(QStringLiteral("teknrs"), {{"prnr", QStringLiteral("4001")}, {"aut", QStringLiteral("BK")},
                                      {"fase", QStringLiteral("04")}, {"onderw", QStringLiteral("dubbel")}});
    AddRevision(QStringLiteral("101"), QString());
  }
  // With 101 added there are three drawing rows, two of them the identical pair.
  AddDrawing(QStringLiteral("101"));
  OpenRegister();
  ASSERT_TRUE(Tek().Locate(QStringLiteral("onderw"), QStringLiteral("dubbel")));
  const QString question = QStringLiteral(
      "Tekening (leeg) (project 4001, auteur BK, fase 04) staat 2 keer met precies dezelfde gegevens in het "
      "register.\r\nEén ervan verwijderen? De andere blijven staan.");
  // Answering No aborts the delete and keeps all three rows. Yes deletes one copy only.
  Ui.Answer(TAnswer::No);
  EXPECT_THROW(Tek().Delete(), EAbort);
  EXPECT_EQ(Ui.Texts(QStringLiteral("YesNo")), QStringList{question});
  EXPECT_EQ(CountRows(QStringLiteral("teknrs")), 3);
  Ui.Answer(TAnswer::Yes);
  Tek().Delete();
  EXPECT_EQ(CountRows(QStringLiteral("teknrs")), 2);
  EXPECT_EQ(Tek().RecordCount(), 2);
  // The last copy is a drawing like any other: no question.
  ASSERT_TRUE(Tek().Locate(QStringLiteral("onderw"), QStringLiteral("dubbel")));
  // With its twin gone, the remaining copy is deleted without a question, so there are still two
  // YesNo texts.
  Tek().Delete();
  EXPECT_EQ(CountRows(QStringLiteral("teknrs")), 1);
  EXPECT_EQ(Ui.Texts(QStringLiteral("YesNo")).size(), 2);

  // Two revisions without a letter on drawing 101.
  GotoDrawing(QStringLiteral("101"));
  // The two letterless revisions of 101 get the same question, and one Yes removes just one of
  // them.
  ASSERT_EQ(Wijz().RecordCount(), 2);
  Ui.Answer(TAnswer::Yes);
  EXPECT_TRUE(Rules->DeleteWijziging());
  EXPECT_EQ(Ui.Texts(QStringLiteral("YesNo")).last(),
            QStringLiteral("Wijziging (leeg) van tekening 101 (project 4001, auteur BK) staat 2 keer met precies "
                           "dezelfde gegevens in het register.\r\nEén ervan verwijderen? De andere blijven staan."));
  EXPECT_EQ(CountRows(QStringLiteral("tekwijz")), 1);
  EXPECT_EQ(Wijz().RecordCount(), 1);
  // Every queued answer must have been asked for; an unused answer means a question the code never
  // showed.
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

VRIX_RULES_BACKENDS(DrawingRulesTest);

// The import panel's logic on a register (SQLite and MariaDB) and a temporary project drive:
// the match walks, new drawings from files, the import folder, drops, the walk through the
// list and the texts it shows.
#include "importopen.h"
#include "importtestfiles.h"
#include "kadradd.h"
#include "rulesfixture.h"
#include "shellservices.h"
#include "taldate.h"
#include "timportactions.h"
#include "tvrixuser.h"

#include <QDir>
#include <deque>

namespace {

// The main window as the import logic sees it.
class TFakeImportView : public TImportView {
public:
  // The fake holds the fixture's pointer by reference. EditNewDrawing therefore uses whatever data
  // module Dm points to at call time, not at the time the fixture member was built.
  explicit TFakeImportView(TDataModKADRFD*& dm) : FDm(dm) {}

  // One entry per call, in order, so a test can compare the whole on/off sequence.
  QList<bool> Enabled;  // every EnableImport call
  bool MatchEnabled = false;
  QString MatchCaption, PreviewFile, SelTnrText, SelTnrButton;
  QStringList Memo;
  int TekSelectionCleared = 0;
  // Only the first word of these boxes is used for new rows: this default phase becomes "05".
  QString AuthorBox = QStringLiteral("BK");
  QString PhaseBox = QStringLiteral("05 Definitief Ontwerp (DO) ");
  // Answers of the record editor (true = OK), used in order; Cancel when none is left.
  std::deque<bool> EditorAnswers;
  // Runs before an OK: the user typing in the editor. `call` counts from 0.
  std::function<void(TDataset&, int call)> EditorEdits;
  // What the editor was shown on: "<caption>|<options>|<state>|<tnr>|<onderw>".
  QStringList EditorCalls;
  std::optional<TFindReplaceTexts> FindReplace;

  void EnableImport(bool on) override { Enabled.append(on); }
  void EnableMatch(bool on) override { MatchEnabled = on; }
  void SetMatchCaption(const QString& text) override { MatchCaption = text; }
  void SetPreviewFileName(const QString& path) override { PreviewFile = path; }
  void SetSelTnrText(const QString& text) override { SelTnrText = text; }
  void SetSelTnrButton(const QString& caption) override { SelTnrButton = caption; }
  void AddMemoLines(const QStringList& lines) override { Memo.append(lines); }
  void ClearTekSelection() override { ++TekSelectionCleared; }
  QString AuthorBoxText() const override { return AuthorBox; }
  QString PhaseBoxText() const override { return PhaseBox; }
  // Records what the editor was opened on before answering. Once EditorAnswers runs out it returns
  // false, which acts as Cancel.
  bool EditNewDrawing(const QString& caption, const QString& options) override {
    TDataset& tek = FDm->TableTek;
    // The index of this call among all editor calls so far; EditorEdits receives it to act on a
    // given attempt.
    const int call = static_cast<int>(EditorCalls.size());
    EditorCalls.append(QStringList{caption, options,
                                   tek.State() == TDataSetState::dsInsert ? QStringLiteral("insert") : QStringLiteral("other"),
                                   tek.FieldByName(QStringLiteral("tnr")).AsString(),
                                   tek.FieldByName(QStringLiteral("onderw")).AsString()}
                           .join(u'|'));
    if (EditorAnswers.empty()) return false;
    const bool ok = EditorAnswers.front();
    EditorAnswers.pop_front();
    // Edits run only for an OK answer, so a cancelled attempt leaves the row as the import logic
    // filled it.
    if (ok && EditorEdits) EditorEdits(tek, call);
    return ok;
  }
  // An empty optional stands for Cancel in the find-and-replace dialog.
  std::optional<TFindReplaceTexts> AskFindReplace() override { return FindReplace; }

private:
  TDataModKADRFD*& FDm;
};

// Records what would be opened; starts nothing.
class TRecordingShell : public TShellServices {
public:
  // Installs itself as the shell services and keeps the previous ones, which the destructor puts
  // back. An instance on a test's stack is therefore active only for that test.
  TRecordingShell() : FPrevious(SetShellServices(this)) {}
  ~TRecordingShell() override { SetShellServices(FPrevious); }
  QStringList Opened;
  QString OpenCommand(const QString&) override { return QString(); }
  bool OpenDocument(const QString& localFile) override {
    Opened.append(QStringLiteral("document:") + localFile);
    return true;
  }
  bool OpenFolder(const QString& localFolder) override {
    Opened.append(QStringLiteral("folder:") + localFolder);
    return true;
  }
  // Reports ShellFileNotFound, so any hidden run the code tries fails without starting a process.
  int RunHidden(const QString&, const QStringList&, const QString&) override { return ShellFileNotFound; }
  QString ProgramsMenuDir() override { return QString(); }
  QString LoggedOnUserName() override { return QStringLiteral("tester"); }

private:
  TShellServices* FPrevious;
};

class ImportActionsTest : public RulesTest {
protected:
  // Takes a copy of the current user, because tests change fields such as MyVrixPort on the shared
  // ThisUser().
  ImportActionsTest() : FSavedUser(ThisUser()) {}
  ~ImportActionsTest() override {
    Actions.reset();
    // Restores the user, so a port set by one test does not carry over into the next.
    ThisUser() = FSavedUser;
  }
  void SetUp() override {
    RulesTest::SetUp();
    // No actions object is made when the backend is skipped or the base setup failed fatally.
    if (IsSkipped() || HasFatalFailure()) return;
    // Binds the logic to the fixture's data module and to the fake view, which records every call
    // the logic makes on the window.
    Actions = std::make_unique<TImportActions>(*Dm, ImportView);
  }

  // A PDF in the folder `folder` of the drive, added to the import list.
  QString AddPdf(const QString& name, const QString& folder = QStringLiteral("import")) {
    const QString path = MakePdf(name, folder);
    // Fails the test if the logic refuses the file, yet still returns the path for later checks.
    EXPECT_TRUE(Actions->ListViewDropAdd1File(path));
    return path;
  }
  QString MakePdf(const QString& name, const QString& folder = QStringLiteral("import")) {
    // The PDF's content is built from the file name, so files with different names have different
    // content.
    return Drive.MakeFile(folder + u'/' + name, MinimalPdf(name.toLatin1()));
  }
  QStringList Captions() const {
    QStringList out;
    for (int i = 0; i < Actions->List().Count(); ++i) out.append(Actions->List().Item(i).Caption);
    return out;
  }
  QString CurrentTnr() { return Tek().FieldByName(QStringLiteral("tnr")).AsString(); }
  // Counts the moves of the drawing cursor from now on.
  int* CountTekScrolls() {
    // FScrollCounters and the handler both hold the counter, so the returned raw pointer stays
    // valid for the rest of the test.
    auto counter = std::make_shared<int>(0);
    FScrollCounters.append(counter);
    // The previous handler is chained, so whatever was already hooked to scrolling still runs.
    TDataset::TEvent previous = Tek().AfterScroll;
    Tek().AfterScroll = [counter, previous](TDataset& ds) {
      ++*counter;
      if (previous) previous(ds);
    };
    return counter.get();
  }

  // Declared before Actions, so the view exists when SetUp builds Actions and is destroyed after
  // it.
  TFakeImportView ImportView{Dm};
  std::unique_ptr<TImportActions> Actions;

private:
  TVrixUser FSavedUser;
  QList<std::shared_ptr<int>> FScrollCounters;
};

// ---------------------------------------------------------------------------------------------
// Matching

TEST_P(ImportActionsTest, MatchRuleComparesTheCurrentDrawingsFieldWithTheCaption) {
  AddDrawing(QStringLiteral("A101"), {{"onderw", QStringLiteral("Gevel")}});
  AddDrawing(QStringLiteral("A102"));  // no subject
  OpenRegister(QStringLiteral("A101"));
  // Captions at index 0, 1 and 2. "A1012.pdf" also contains "A101", so the rule is a substring
  // test, not a whole-word test.
  AddPdf(QStringLiteral("Plattegrond a101 rev B.pdf"));
  AddPdf(QStringLiteral("A1012.pdf"));
  AddPdf(QStringLiteral("B101 gevel.pdf"));
  // "Gevel" matches "gevel" in caption 2, so the comparison ignores case. Indexes 3 and -1 fall
  // outside the three-item list and give false.
  const struct {
    int index;
    const char* field;
    bool matches;
  } cases[] = {
      {0, "tnr", true}, {1, "tnr", true}, {2, "tnr", false}, {2, "onderw", true},
      {3, "tnr", false},  // outside the list
      {-1, "tnr", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(Actions->ListviewDropMatchesTeknr(c.index, QString::fromLatin1(c.field)), c.matches) << c.field;
  }
  // Every caption contains the empty string, so an empty field is treated as no match rather than
  // a match everywhere.
  GotoDrawing(QStringLiteral("A102"));  // an empty subject never matches
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Actions->ListviewDropMatchesTeknr(i, QStringLiteral("onderw")));
}

TEST_P(ImportActionsTest, ModeOneSelectsTheNextFileForTheDrawingWithWrapAround) {
  AddDrawing(QStringLiteral("A101"));
  AddDrawing(QStringLiteral("A999"));
  OpenRegister(QStringLiteral("A101"));
  // Items 1 and 3 contain A101 (one in lower case); items 0 and 2 match nothing.
  for (const char* name : {"x.pdf", "A101 Plan.pdf", "y.pdf", "a101 Gevel.pdf"}) AddPdf(QString::fromLatin1(name));
  Actions->SetMatchMode(mmTnrToFile);
  EXPECT_EQ(ImportView.MatchCaption, QStringLiteral("Match Tnr"));
  EXPECT_TRUE(ImportView.MatchEnabled);

  // With nothing selected the search starts at the top and finds 1, then 3. From 3 it runs past
  // the end and wraps to 1.
  const int expected[] = {1, 3, 1};  // the last match wraps around to the first
  for (int e : expected) {
    Actions->ActionMatchDrawingExecute();
    EXPECT_EQ(Actions->List().SelectedIndexes(), QList<int>{e});
  }
  // The caption shows the drawing number and the matched file name in lower case.
  EXPECT_EQ(ImportView.MatchCaption, QStringLiteral("a101==a101 plan.pdf?"));
  // Selecting the match showed its name and details.
  EXPECT_EQ(ImportView.SelTnrText, QStringLiteral("A101 Plan.pdf"));
  // Selecting a file also puts its size on the status line.
  EXPECT_TRUE(Ui.Statuses.last().endsWith(QStringLiteral(" bytes"))) << Ui.Statuses.last().toStdString();

  // No match anywhere: the selection stays, the panel says so in lower case.
  GotoDrawing(QStringLiteral("A999"));
  Actions->ActionMatchDrawingExecute();
  // A failed search keeps the previous selection instead of clearing it.
  EXPECT_EQ(Actions->List().SelectedIndexes(), QList<int>{1});
  EXPECT_EQ(ImportView.MatchCaption, QStringLiteral("a999 not found."));
  // Each of the four match runs so far clears the grid selection at least once.
  EXPECT_GE(ImportView.TekSelectionCleared, 4);

  // A click on a drawing in mode 1 clears the list's selection and matches from the start.
  GotoDrawing(QStringLiteral("A101"));
  // Item 3 is selected so the check can show that the click restarts the search from the top and
  // lands on 1.
  Actions->List().SelectOnly(3);
  Actions->DBGridTekClick();
  EXPECT_EQ(Actions->List().SelectedIndexes(), QList<int>{1});
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("Item toevoegen: Drop een bestand uit de importlijst / + Item / <Shift+Ins>"));
}

TEST_P(ImportActionsTest, ModesTwoAndThreeMoveTheCursorOnceToTheNextMatchingDrawing) {
  for (const char* tnr : {"A101", "A102", "A103", "A104", "A105"}) AddDrawing(QString::fromLatin1(tnr));
  // Only A103 gets a subject, so the subject match later in this test has a single target.
  Exec(QStringLiteral("UPDATE teknrs SET onderw = ? WHERE tnr = ?"), {QStringLiteral("Gevel noord"), QStringLiteral("A103")});
  OpenRegister(QStringLiteral("A104"));
  // List items: 0 matches A102 by number, 1 matches A103 by subject, 2 matches nothing.
  AddPdf(QStringLiteral("A102 detail.pdf"));
  AddPdf(QStringLiteral("Gevel noord.pdf"));
  AddPdf(QStringLiteral("onbekend.pdf"));
  Actions->List().SelectOnly(0);
  Actions->SetMatchMode(mmFileToTnr);
  // Counting starts only after setup, so the counter sees just the moves the walks make.
  const int* scrolls = CountTekScrolls();

  // From A104 on, past the last row, around to A102: one move of the cursor.
  Actions->ActionMatchDrawingExecute();
  EXPECT_EQ(CurrentTnr(), QStringLiteral("A102"));
  EXPECT_EQ(*scrolls, 1);
  // Again: only A102 itself matches, so the walk ends where it started, without a move.
  EXPECT_TRUE(Actions->MatchTeknrsToListViewDrop(QStringLiteral("tnr")));
  EXPECT_EQ(CurrentTnr(), QStringLiteral("A102"));
  EXPECT_EQ(*scrolls, 1);
  EXPECT_FALSE(Ui.Statuses.contains(QStringLiteral("geen nieuwe match gevonden")));

  // Mode 3 by subject, started by a click in the list.
  Actions->SetMatchMode(mmFileToOnderw);
  EXPECT_EQ(ImportView.MatchCaption, QStringLiteral("Match Filename"));
  // The click on an item in the list starts the match in mode 3 and sets the preview to that file.
  Actions->List().SelectOnly(1);
  Actions->ListViewDropClick();
  EXPECT_EQ(CurrentTnr(), QStringLiteral("A103"));
  EXPECT_EQ(ImportView.PreviewFile, Actions->List().Filename(1));
  EXPECT_EQ(*scrolls, 2);

  // No match: the cursor stays, the status line says so.
  Actions->SetMatchMode(mmFileToTnr);
  Actions->List().SelectOnly(2);
  // Nothing matches "onbekend", so the walk returns false and the cursor is not moved.
  EXPECT_FALSE(Actions->MatchTeknrsToListViewDrop(QStringLiteral("tnr")));
  EXPECT_EQ(CurrentTnr(), QStringLiteral("A103"));
  EXPECT_EQ(*scrolls, 2);
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("geen nieuwe match gevonden"));

  // The last row continues at the first.
  GotoDrawing(QStringLiteral("A105"));
  // Started on the last row, the walk continues at A101 and stops at A102, the first row that
  // matches item 0.
  Exec(QStringLiteral("UPDATE teknrs SET onderw = NULL"));
  Actions->List().SelectOnly(0);
  Actions->SetMatchMode(mmFileToTnr);
  EXPECT_TRUE(Actions->MatchTeknrsToListViewDrop(QStringLiteral("tnr")));
  EXPECT_EQ(CurrentTnr(), QStringLiteral("A102"));
}

TEST_P(ImportActionsTest, WalksEndOnAnEmptyTableAnUnpostedRowAndWithoutASelectedFile) {
  OpenRegister();
  AddPdf(QStringLiteral("A101.pdf"));
  Actions->SetMatchMode(mmFileToTnr);

  // Without a selected file the walk does not start and only an information message is shown.
  Actions->ActionMatchDrawingExecute();  // nothing selected
  EXPECT_EQ(Ui.Texts(QStringLiteral("Information")), QStringList{QStringLiteral("Please select a file for MatchDrawing")});

  Actions->List().SelectOnly(0);
  // An empty table gives false with the same no-match status as a failed search.
  EXPECT_FALSE(Actions->MatchTeknrsToListViewDrop(QStringLiteral("tnr")));  // empty table
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("geen nieuwe match gevonden"));

  // With a new row pending (RecNo -1) the walk still ends, on the match.
  AddDrawing(QStringLiteral("A101"));
  AddDrawing(QStringLiteral("B200"));
  Tek().Refresh();
  GotoDrawing(QStringLiteral("B200"));
  // Append leaves an unposted row with no record number.
  Tek().Append();
  ASSERT_EQ(Tek().RecNo(), -1);
  Tek().FieldByName(QStringLiteral("tnr")).SetAsString(QStringLiteral("C300"));
  // Even with that pending row the walk ends, on A101, and the table is back in browse state.
  EXPECT_TRUE(Actions->MatchTeknrsToListViewDrop(QStringLiteral("tnr")));
  EXPECT_EQ(CurrentTnr(), QStringLiteral("A101"));
  EXPECT_EQ(Tek().State(), TDataSetState::dsBrowse);

  // Mode 0 asks for a mode.
  Actions->SetMatchMode(mmOff);
  EXPECT_FALSE(ImportView.MatchEnabled);
  EXPECT_EQ(ImportView.MatchCaption, QStringLiteral("Matchen Uit"));
  Actions->ActionMatchDrawingExecute();
  // Running the match with the mode off only shows this timed message.
  EXPECT_EQ(Ui.Texts(QStringLiteral("Timed:5500")), QStringList{QStringLiteral("Kies matchsoort")});
}

// ---------------------------------------------------------------------------------------------
// New drawings from files

TEST_P(ImportActionsTest, AddImportToKadrStopsAtCancelAndKeepsTheRowsPostedBefore) {
  AddDrawing(QStringLiteral("A101"), {{"schaal", QStringLiteral("1:50")}});
  OpenRegister(QStringLiteral("A101"));
  for (const char* name : {"A201 Doorsnede AA.pdf", "A202 Gevel.pdf", "A203 Detail.pdf"}) AddPdf(QString::fromLatin1(name));
  // All three files are selected. The answers are OK for the first, Cancel for the second, and an
  // OK for the third that is never used.
  for (int i = 0; i < 3; ++i) Actions->List().Select(i);
  ImportView.EditorAnswers = {true, false, true};

  // The Cancel on the second file ends the whole run; the third file never reaches the editor.
  EXPECT_EQ(Actions->AddImportToKadr(), TAnswer::Cancel);
  ASSERT_EQ(ImportView.EditorCalls.size(), 2);
  // The row is in insert state, with the first word of the caption as number and the caption
  // without extension as subject.
  EXPECT_EQ(ImportView.EditorCalls.at(0),
            QStringLiteral("Nieuw item|") + TImportActions::NewDrawingOptions() + QStringLiteral("|insert|A201|A201 Doorsnede AA"));
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Tekening gegevens aanpassen...")));
  // A101 plus the first imported row: the row posted before the Cancel is kept.
  EXPECT_EQ(CountRows(QStringLiteral("teknrs")), 2);
  EXPECT_EQ(StoredDrawing(QStringLiteral("A201"), QStringLiteral("onderw")), QStringLiteral("A201 Doorsnede AA"));
  // The first author of the author box and the phase of the phase box; the rest of the
  // proposal comes from the register's new-row template.
  EXPECT_EQ(StoredDrawing(QStringLiteral("A201"), QStringLiteral("fase")), QStringLiteral("05"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("A201"), QStringLiteral("schaal")), QStringLiteral("1:50"));
  // The cancelled second file left no row behind.
  EXPECT_EQ(StoredDrawing(QStringLiteral("A202"), QStringLiteral("tnr")), QStringLiteral("<no row>"));
  EXPECT_EQ(Tek().State(), TDataSetState::dsBrowse);
}

TEST_P(ImportActionsTest, ARefusedPostOpensTheEditorAgainOnAFreshRowForTheSameCaption) {
  AddDrawing(QStringLiteral("A101"), {{"onderw", QStringLiteral("Bestaand")}});
  OpenRegister(QStringLiteral("A101"));
  AddPdf(QStringLiteral("A101 Plattegrond.pdf"));
  Actions->List().SelectOnly(0);
  // With phase 04 the new row gets the same key as the existing A101, so its post is refused.
  ImportView.PhaseBox = QStringLiteral("04");  // the same key as the existing drawing
  ImportView.EditorAnswers = {true, true};
  // The second time the user gives the drawing another number.
  ImportView.EditorEdits = [](TDataset& tek, int call) {
    if (call == 1) tek.FieldByName(QStringLiteral("tnr")).SetAsString(QStringLiteral("A101b"));
  };

  // The first post fails, and the editor opens again on a new row for the same file. The second
  // OK, with the number changed to A101b, posts.
  EXPECT_EQ(Actions->AddImportToKadr(), TAnswer::Ok);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Plain")), QStringList{QStringLiteral("A101 A101 Plattegrond ongeldig")});
  ASSERT_EQ(ImportView.EditorCalls.size(), 2);
  // Both times a new row filled from the caption, never the existing drawing.
  EXPECT_EQ(ImportView.EditorCalls.at(1), ImportView.EditorCalls.at(0));
  EXPECT_TRUE(ImportView.EditorCalls.at(1).contains(QStringLiteral("|insert|A101|A101 Plattegrond")));
  // The existing drawing keeps its subject: the refused post did not overwrite it.
  EXPECT_EQ(StoredDrawing(QStringLiteral("A101"), QStringLiteral("onderw")), QStringLiteral("Bestaand"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("A101b"), QStringLiteral("onderw")), QStringLiteral("A101 Plattegrond"));
  EXPECT_EQ(CountRows(QStringLiteral("teknrs")), 2);
}

TEST_P(ImportActionsTest, NewRowsTakeTheAuthorOfTheBoxElseTheDrawingAndAreRefusedWithoutOne) {
  OpenRegister();
  AddPdf(QStringLiteral("A301 Gevel noord.pdf"));
  Actions->List().SelectOnly(0);

  // No author in the box and no drawing to take one from.
  ImportView.AuthorBox.clear();
  // This OK answer is not used here, because the editor is never opened. It serves the next import
  // below.
  ImportView.EditorAnswers = {true};
  // Both ways of adding a new row refuse without an author, each with one information message, and
  // no row is stored.
  EXPECT_EQ(Actions->AddImportToKadr(), TAnswer::Cancel);
  EXPECT_FALSE(Actions->ActionImportTnrExecute());
  EXPECT_EQ(Ui.Texts(QStringLiteral("Information")),
            QStringList(2, QStringLiteral("Kies een auteur om een nieuw item te kunnen toevoegen")));
  EXPECT_TRUE(ImportView.EditorCalls.isEmpty());
  EXPECT_EQ(CountRows(QStringLiteral("teknrs")), 0);

  // The first author of "ABC1,XYZ2".
  ImportView.AuthorBox = QStringLiteral("ABC1,XYZ2");
  ImportView.PhaseBox = QStringLiteral("04,05");
  EXPECT_EQ(Actions->AddImportToKadr(), TAnswer::Ok);
  EXPECT_EQ(StoredDrawing(QStringLiteral("A301"), QStringLiteral("fase"), QStringLiteral("ABC1")), QStringLiteral("04"));

  // An empty box: the current drawing's author and phase.
  ImportView.AuthorBox.clear();
  ImportView.PhaseBox.clear();
  Actions->List().Clear();
  AddPdf(QStringLiteral("A302 Gevel zuid.pdf"));
  Actions->List().SelectOnly(0);
  ImportView.EditorAnswers = {true};
  EXPECT_EQ(Actions->AddImportToKadr(), TAnswer::Ok);
  EXPECT_EQ(StoredDrawing(QStringLiteral("A302"), QStringLiteral("fase"), QStringLiteral("ABC1")), QStringLiteral("04"));
}

TEST_P(ImportActionsTest, ImportTnrLeavesANewRowOpenWithTheNameParts) {
  AddDrawing(QStringLiteral("A101"));
  OpenRegister(QStringLiteral("A101"));
  // Without a selected file the action returns false and shows the message checked next.
  EXPECT_FALSE(Actions->ActionImportTnrExecute());
  EXPECT_EQ(Ui.Texts(QStringLiteral("Information")), QStringList{QStringLiteral("No file selected")});

  // The caption holds the number twice, first in lower case.
  AddPdf(QStringLiteral("a301 Gevel A301 noord.pdf"));
  Actions->List().SelectOnly(0);
  ASSERT_TRUE(Actions->ActionImportTnrExecute());
  ASSERT_EQ(Tek().State(), TDataSetState::dsInsert);
  const auto field = [this](const char* name) { return Tek().FieldByName(QString::fromLatin1(name)).AsString(); };
  // The number is the first word exactly as written. The subject is the caption with only that
  // first occurrence removed, so its leading blank and the later "A301" remain.
  EXPECT_EQ(field("tnr"), QStringLiteral("a301"));
  EXPECT_EQ(field("onderw"), QStringLiteral(" Gevel A301 noord"));  // the first occurrence removed
  EXPECT_EQ(field("p"), QStringLiteral("-"));
  EXPECT_EQ(field("s"), QStringLiteral("-"));
  EXPECT_EQ(field("prnr"), QStringLiteral("4001"));
  EXPECT_EQ(field("aut"), QStringLiteral("BK"));
  // Author and phase come from the boxes' defaults; the project number comes from the register.
  EXPECT_EQ(field("fase"), QStringLiteral("05"));
  EXPECT_EQ(field("docid"), QString());
  // The action leaves the row unposted; posting it here shows the proposal is storable as it
  // stands.
  Tek().Post();
  EXPECT_EQ(StoredDrawing(QStringLiteral("a301"), QStringLiteral("s")), QStringLiteral("-"));
}

TEST_P(ImportActionsTest, KadrAddSetsFirstWordsTextsAndRecognisedDates) {
  OpenRegister();
  // Date recognition starts from the application's default short date format, so the read-back
  // pattern does not depend on an earlier test.
  ResetApplicationShortDateFormat();
  KadrAdd(Tek(), QStringLiteral("4001"), QStringLiteral("BK extra"), QStringLiteral("04 Voorontwerp"),
          QStringLiteral("A101 x"), QStringLiteral("P q"), QStringLiteral("C d"), QStringLiteral("Plattegrond begane grond"),
          QStringLiteral("1:100"), QStringLiteral("A1"), QStringLiteral("31-01-2024"), QStringLiteral("B rest"),
          QStringLiteral("geen"), QStringLiteral("{X}"), QString());
  Tek().Post();
  const struct {
    const char* field;
    const char* value;
  } cases[] = {{"aut", "BK"},       {"fase", "04"},     {"tnr", "A101"},
               {"p", "P"},          {"s", "C"},         {"onderw", "Plattegrond begane grond"},
               {"schaal", "1:100"}, {"formaat", "A1"},  {"tekwak", "B"},
               {"tekakt", ""},      {"docid", "{X}"},   {"pdate", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(StoredDrawing(QStringLiteral("A101"), QString::fromLatin1(c.field)), QString::fromUtf8(c.value)) << c.field;
  // The date, read back in the pattern the recognition left.
  EXPECT_EQ(StoredDrawing(QStringLiteral("A101"), QStringLiteral("tekdat")), QStringLiteral("31.01.2024"));
}

// ---------------------------------------------------------------------------------------------
// Filling, walking and emptying the list

TEST_P(ImportActionsTest, ImportFolderFillsTheListAndACancelledPickerLeavesItAsItWas) {
  OpenRegister();
  const QString folder = Drive.MakeDir(QStringLiteral("import"));
  // A file in the import folder and one in a subfolder: the list is filled recursively, and the
  // subfolder's file comes first.
  MakePdf(QStringLiteral("A101.pdf"));
  MakePdf(QStringLiteral("A102.pdf"), QStringLiteral("import/sub"));
  ThisUser().MyVrixPort = QStringLiteral("k:\\import");
  ASSERT_TRUE(Actions->ActionVRIXimportExecute());
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("A102.pdf"), QStringLiteral("A101.pdf")}));
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Input from: k:\\import")));
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Found 2 files in: k:\\import")));
  EXPECT_EQ(ImportView.Memo.first(), QStringLiteral("Import Files:"));
  // A header line plus one line per file found.
  EXPECT_EQ(ImportView.Memo.size(), 3);
  EXPECT_EQ(ImportView.Enabled.last(), true);

  // A missing folder: the message, then the picker; Cancel leaves the list unchanged.
  const TScopedEnv profile("userprofile", Drive.Path(QStringLiteral("profiel")));
  Drive.MakeDir(QStringLiteral("profiel/Documents"));
  MakePdf(QStringLiteral("privé.pdf"), QStringLiteral("profiel/Documents"));
  ThisUser().MyVrixPort = QStringLiteral("k:\\weg");
  // No folder chosen: the picker behaves as if Cancel was pressed.
  Ui.AnswerFolder(std::nullopt);
  EXPECT_FALSE(Actions->ActionVRIXimportExecute());
  EXPECT_EQ(Ui.Texts(QStringLiteral("Plain")),
            QStringList{QStringLiteral("Thisuser.MyVRIXport(k:\\weg): Path not found: k:\\weg")});
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("A102.pdf"), QStringLiteral("A101.pdf")}));
  // A cancelled picker leaves the stored port as it was, even though that path does not exist.
  EXPECT_EQ(ThisUser().MyVrixPort, QStringLiteral("k:\\weg"));

  // A folder picked: it fills the list and is kept for the rest of the run.
  Ui.AnswerFolder(Drive.Path(QStringLiteral("import/sub")));
  EXPECT_TRUE(Actions->ActionVRIXimportExecute());
  EXPECT_EQ(Captions(), QStringList{QStringLiteral("A102.pdf")});
  // The chosen folder replaces the port in the user record.
  EXPECT_EQ(ThisUser().MyVrixPort, Drive.Path(QStringLiteral("import/sub")));
  EXPECT_TRUE(Ui.AllAnswersUsed());
  (void)folder;
}

TEST_P(ImportActionsTest, DropsTakeLocalFilesOnlyAndEveryChangeSetsTheImportActions) {
  OpenRegister();
  const QString a = MakePdf(QStringLiteral("A101.pdf"));
  const QString b = MakePdf(QStringLiteral("A102.pdf"));
  // Two local files and two network URLs; only URLs that map to local files are added, and the
  // count returned is 2.
  const int added = Actions->FormDropFiles({QUrl::fromLocalFile(a), QUrl(QStringLiteral("smb://server/share/x.pdf")),
                                            QUrl::fromLocalFile(b), QUrl(QStringLiteral("sftp://host/y.pdf"))});
  EXPECT_EQ(added, 2);
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("A101.pdf"), QStringLiteral("A102.pdf")}));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")),
            QStringList{QStringLiteral("Alleen bestanden van deze computer of een gekoppelde netwerkschijf kunnen "
                                       "worden toegevoegd. Niet toegevoegd:\r\nsmb://server/share/x.pdf\r\nsftp://host/y.pdf")});
  EXPECT_EQ(Ui.Statuses.first(), QStringLiteral("Start dropped"));
  // The last status line is the path of the last file added.
  EXPECT_EQ(Ui.Statuses.last(), b);

  // Every change, whichever way, passes "list not empty" on.
  ImportView.Enabled.clear();
  Actions->List().SelectOnly(0);
  Actions->ImportLijstSelectieLegenClick();
  Actions->List().SelectOnly(0);
  Actions->ImportLijstSelectieLegenClick();
  Actions->ListViewDropAddFiles({a});
  Actions->ActionImportClearlistExecute();
  // These two calls go straight to the list rather than through the actions, so the list itself
  // reports its changes.
  Actions->List().Add1File(b);
  Actions->List().Clear();
  // Each value is true when the list holds files after a change and false when it is empty.
  EXPECT_EQ(ImportView.Enabled, (QList<bool>{true, false, true, false, false, true, false}));
}

TEST_P(ImportActionsTest, WalkingTheListClickHintsSelTnrAndReplace) {
  OpenRegister();
  // On an empty list, Next only reports the end, with position 0/0.
  Actions->BtnListboxFilesNextClick();
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("Einde Importlijst 0/0"));
  const QString a = AddPdf(QStringLiteral("A101 rev B.pdf"));
  AddPdf(QStringLiteral("A102 rev C.pdf"));
  AddPdf(QStringLiteral("A103 rev D.pdf"));

  Actions->ListViewDropClick();
  EXPECT_EQ(Ui.Statuses.last(),
            QStringLiteral("Drop Selecie op Itemlijst = nieuwe items / Drop keuze op Versielijst = nieuwe versie"));
  // With nothing selected, Previous selects the first item and reports the beginning.
  Actions->BtnListboxFilesPreviousClick();  // nothing selected: the first
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("Begin Importlijst 1/3"));
  // Next on the last item and Previous on the first both stay where they are and say so in the
  // status.
  const QStringList steps[] = {
      {QStringLiteral(">"), QStringLiteral("Importlijst 2/3")},
      {QStringLiteral(">"), QStringLiteral("Importlijst 3/3")},
      {QStringLiteral(">"), QStringLiteral("Einde Importlijst 3/3")},
      {QStringLiteral("<"), QStringLiteral("Importlijst 2/3")},
      {QStringLiteral("<"), QStringLiteral("Importlijst 1/3")},
      {QStringLiteral("<"), QStringLiteral("Begin Importlijst 1/3")},
  };
  for (const QStringList& s : steps) {
    if (s.at(0) == QStringLiteral(">"))
      Actions->BtnListboxFilesNextClick();
    else
      Actions->BtnListboxFilesPreviousClick();
    EXPECT_EQ(Ui.Statuses.last(), s.at(1));
  }
  EXPECT_EQ(ImportView.PreviewFile, a);

  // Selecting shows the name; the remembered part of it shows on the button.
  EXPECT_EQ(ImportView.SelTnrText, QStringLiteral("A101 rev B.pdf"));
  EXPECT_EQ(ImportView.SelTnrButton, QString());
  // Remembers the slice starting at 0 with length 4 of the selected name, and shows it on the
  // button.
  Actions->BtnSelTnrClick(ImportView.SelTnrText, 0, 4);
  EXPECT_EQ(ImportView.SelTnrButton, QStringLiteral("A101"));
  Actions->BtnListboxFilesNextClick();
  // Moving to the next file applies the same slice to its name.
  EXPECT_EQ(ImportView.SelTnrButton, QStringLiteral("A102"));
  Actions->BtnSelTnrClick(QStringLiteral("A1"), 0, 1);  // remembered part past the text: emptied
  EXPECT_EQ(ImportView.SelTnrButton, QString());
  EXPECT_EQ(Actions->SelTnrLength(), 4);

  // "Vervang": an empty search text or Cancel changes nothing.
  Actions->List().Select(2);
  ImportView.FindReplace = TFindReplaceTexts{QString(), QStringLiteral("x")};
  EXPECT_EQ(Actions->SearchReplace1Execute(), 0);
  ImportView.FindReplace.reset();
  EXPECT_EQ(Actions->SearchReplace1Execute(), 0);
  ImportView.FindReplace = TFindReplaceTexts{QStringLiteral("REV "), QString()};
  // "REV " matches "rev " regardless of case. It is removed from both selected names, while item
  // 0, not selected, keeps its text.
  EXPECT_EQ(Actions->SearchReplace1Execute(), 2);
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("A101 rev B.pdf"), QStringLiteral("A102 C.pdf"),
                                     QStringLiteral("A103 D.pdf")}));
}

TEST_P(ImportActionsTest, DoubleClickOpensDocumentsAndRefusesPrograms) {
  OpenRegister();
  // Installed for this test only, so nothing is really opened and each request is recorded.
  TRecordingShell shell;
  const QString pdf = AddPdf(QStringLiteral("A101.pdf"));
  const QString launcher = Drive.MakeFile(QStringLiteral("import/open.desktop"), "[Desktop Entry]\nExec=sh\n");
  const QString folder = Drive.MakeDir(QStringLiteral("import/Bijlagen"));
  ASSERT_TRUE(Actions->ListViewDropAdd1File(launcher));
  ASSERT_TRUE(Actions->ListViewDropAdd1File(folder));
  // Item 0, a PDF, opens as a document; item 1, a launcher file, is refused with a warning; item
  // 2, a folder, opens as a folder; index 5 is outside the list.
  EXPECT_TRUE(Actions->ListViewDropDblClick(0));
  EXPECT_FALSE(Actions->ListViewDropDblClick(1));
  EXPECT_TRUE(Actions->ListViewDropDblClick(2));
  EXPECT_FALSE(Actions->ListViewDropDblClick(5));
  EXPECT_EQ(shell.Opened, (QStringList{QStringLiteral("document:") + pdf, QStringLiteral("folder:") + folder}));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), QStringList{RefusedOpenMessage(launcher)});
}

// Each test in this fixture is instantiated for the backends the macro provides.
VRIX_RULES_BACKENDS(ImportActionsTest);

}  // namespace

// Versions in the history archive and the publication tree, on a register (SQLite and MariaDB)
// and a temporary project drive with real PDF files: the import with its overwrite questions,
// "+ Bestand", "+ Versie" with OK and Cancel, restoring, saving, finding and checking versions,
// and the found-files list's expert actions.
#include "archivecopy.h"
#include "docid.h"
#include "drivehashes.h"
#include "safefilename.h"
#include "fieldtext.h"
#include "talerrors.h"
#include "foldercache.h"
#include "importtestfiles.h"
#include "recordoptions.h"
#include "rulesfixture.h"
#include "timportlist.h"
#include "tversionactions.h"
#include "versionfileside.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QThread>

namespace {

const QString HistDir = QStringLiteral("historie/4001 School/tekeningen/BK");
const QString PublDir = QStringLiteral("publ/4001 School/tekeningen/BK");

// The main window as the version operations see it.
class TFakeVersionView : public TVersionView {
public:
  explicit TFakeVersionView(TFakeRulesView& rulesView) : FRulesView(rulesView) {}
  QStringList Calls;
  QStringList Selected;
  int SelectedRevisions = 1;
  bool WaitCursor = false;
  // The cursor state at every question (checked by the interaction below).
  void ClosePreviews() override { Calls.append(QStringLiteral("ClosePreviews")); }
  void SetWaitCursor(bool on) override { WaitCursor = on; }
  bool RunNewRevisionEditor(const QString& caption) override {
    Calls.append(QStringLiteral("Editor:") + caption);
    return FRulesView.RunRecordEditor(TRulesGrid::Revisions, caption, RevisionOptions);
  }
  void FocusRevisionGrid() override { Calls.append(QStringLiteral("FocusRevisionGrid")); }
  int SelectedRevisionCount() const override { return SelectedRevisions; }
  QStringList SelectedFoundFiles() const override { return Selected; }
  void ShowFoundPdf(const QString& path) override { Calls.append(QStringLiteral("ShowFoundPdf:") + path); }
  void SetPreviewFileName(const QString& path) override { Calls.append(QStringLiteral("Preview:") + path); }
  void ShowInPreview(const QString& path) override { Calls.append(QStringLiteral("Show:") + path); }

private:
  TFakeRulesView& FRulesView;
};

// The file side with a file in use: it cannot be moved, as a file held open on the office's
// share, and the holding step reports it as such a file.
class TFileSideWithFileInUse : public TVersionFileSide {
public:
  using TVersionFileSide::TVersionFileSide;
  QString InUse;
  QString HoldFile(const QString& file) override {
    if (InUse.isEmpty() || !SameFile(file, InUse)) return TVersionFileSide::HoldFile(file);
    ShowMessage(TMsgKind::Warning,
                QStringLiteral("Bestand ") + file + QStringLiteral("kon niet verwijderd worden,\r\nmisschien in gebruik ?"));
    return QString();
  }
};

QByteArray Pdf(const QByteArray& note) { return MinimalPdf(note); }

QByteArray Content(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Files left under a temporary copy name anywhere on the drive.
QStringList TempLeftovers(const QString& root) {
  QStringList out;
  QDirIterator it(root, {QStringLiteral(".vrixcopy-*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) out.append(it.next());
  return out;
}

class VersionsTest : public RulesTest {
protected:
  ~VersionsTest() override {
    Actions.reset();
    // The rules hold the file side: drop them before it.
    Rules.reset();
    FileSide.reset();
  }
  void SetUp() override {
    RulesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SessionFolderCache().Clear();
    FileSide = std::make_unique<TFileSideWithFileInUse>(*Dm);
    Rules = std::make_unique<TRegisterRules>(*Dm, View, *FileSide);
    InstallRegisterRules(*Dm, *Rules);
    Actions = std::make_unique<TVersionActions>(*Dm, *Rules, *FileSide, Import, VersionView);
  }

  QString Hist(const QString& docid, const QString& ext = QStringLiteral(".pdf")) {
    return Drive.Path(HistDir + u'/' + StripBraces(docid) + ext);
  }
  QString Publ(const QString& name) { return Drive.Path(PublDir + u'/' + name); }
  QString MakeHist(const QString& docid, const QByteArray& note, const QString& ext = QStringLiteral(".pdf")) {
    return Drive.MakeFile(HistDir + u'/' + StripBraces(docid) + ext, Pdf(note));
  }
  QString MakePubl(const QString& name, const QByteArray& note) {
    return Drive.MakeFile(PublDir + u'/' + name, Pdf(note));
  }
  // A dropped file, selected in the import list.
  QString Drop(const QString& name, const QByteArray& note) {
    const QString path = Drive.MakeFile(QStringLiteral("import/") + name, Pdf(note));
    EXPECT_TRUE(Import.Add1File(path));
    Import.SelectOnly(Import.Count() - 1);
    return path;
  }
  // Drawing 101 with revisions A (DocA) and B (DocB), the drawing showing B.
  void DrawingWithTwoRevisions() {
    AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
    AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
    AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
    OpenRegister(QStringLiteral("101"));
    Wijz().Last();
  }
  QStringList Questions() const { return Ui.Texts(QStringLiteral("YesNo")) + Ui.Texts(QStringLiteral("OkCancel")); }
  // Every file of the drive by its path below the drive, with a digest of its content.
  TDriveHashes Files() const { return HashDrive(Drive.Root()); }
  static QString HistName(const QString& docid, const QString& ext = QStringLiteral(".pdf")) {
    return HistDir + u'/' + StripBraces(docid) + ext;
  }
  static QString PublName(const QString& name) { return PublDir + u'/' + name; }

  std::unique_ptr<TFileSideWithFileInUse> FileSide;
  TImportList Import;
  TFakeVersionView VersionView{View};
  std::unique_ptr<TVersionActions> Actions;
};

// ---------------------------------------------------------------------------------------------
// The import's two overwrite questions are independent.

struct TOverwriteCase {
  const char* name;
  TAnswer history;
  TAnswer publication;
  bool historyNew;
  bool publicationNew;
};

TEST_P(VersionsTest, ImportOverwriteQuestionsActOnEachCopyAlone) {
  const TOverwriteCase cases[] = {
      {"YesYes", TAnswer::Yes, TAnswer::Yes, true, true},
      {"NoYes", TAnswer::No, TAnswer::Yes, false, true},
      {"YesNo", TAnswer::Yes, TAnswer::No, true, false},
      {"NoNo", TAnswer::No, TAnswer::No, false, false},
  };
  DrawingWithTwoRevisions();
  for (const TOverwriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeHist(DocB, "old history");
    MakePubl(QStringLiteral("101.pdf"), "old publication");
    const QString in = Drive.MakeFile(QStringLiteral("import/new.pdf"), Pdf(c.name));
    Ui.Shown.clear();
    Ui.Answer(c.history);
    Ui.Answer(c.publication);
    const TImportOutcome out = Actions->ImportToHistoryAndPubl(in);
    EXPECT_TRUE(Ui.AllAnswersUsed());
    EXPECT_EQ(Questions(), (QStringList{QStringLiteral("Historie bestaat ") + out.HistoryTarget + QStringLiteral(" overschrijven ?"),
                                        QStringLiteral("Publicatie bestaat ") + out.PublicationTarget +
                                            QStringLiteral(" overschrijven ?")}));
    EXPECT_EQ(Content(Hist(DocB)), c.historyNew ? Pdf(c.name) : Pdf("old history"));
    EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), c.publicationNew ? Pdf(c.name) : Pdf("old publication"));
    EXPECT_EQ(out.HistoryInPlace(), c.historyNew);
    EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")).contains(QStringLiteral("Copy to Publ failed:") + in + u',' +
                                                           out.PublicationTarget),
              !c.publicationNew);
    EXPECT_EQ(Content(in), Pdf(c.name)) << "the source is never moved";
  }
  EXPECT_TRUE(TempLeftovers(Drive.Root()).isEmpty());
}

TEST_P(VersionsTest, ImportForARevisionWithoutIdentifierGivesItOneAndTicksTheItem) {
  AddDrawing(QStringLiteral("101"));
  AddRevision(QStringLiteral("101"), QStringLiteral("A"));
  OpenRegister(QStringLiteral("101"));
  Wijz().Last();
  const QString in = Drop(QStringLiteral("Plan.PDF"), "plan");
  const TImportOutcome out = Actions->ActionImportFile();
  const QString docid = StoredRevision(QStringLiteral("101"), QStringLiteral("A"), QStringLiteral("docid"));
  ASSERT_TRUE(IsValidDocId(docid)) << docid.toStdString();
  EXPECT_TRUE(docid.startsWith(u'{') && docid.endsWith(u'}'));
  EXPECT_EQ(Content(Hist(docid, QStringLiteral(".PDF"))), Pdf("plan"));
  EXPECT_EQ(Content(Publ(QStringLiteral("101.PDF"))), Pdf("plan"));
  EXPECT_TRUE(out.HistoryInPlace() && out.PublicationInPlace());
  EXPECT_TRUE(Import.Item(0).Checked);
  EXPECT_TRUE(Questions().isEmpty());
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Copied Input to publ:") + in + QStringLiteral(" to ") + out.PublicationTarget));
  // The latest revision's new identifier is the drawing's at once.
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), docid);
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("docid")), docid);

  // A second file with another extension lands beside the first under the same identifier.
  Drop(QStringLiteral("Plan.dwg"), "dwg");
  Actions->ActionImportFile();
  EXPECT_EQ(Content(Hist(docid, QStringLiteral(".dwg"))), Pdf("dwg"));
  EXPECT_EQ(Content(Hist(docid, QStringLiteral(".PDF"))), Pdf("plan"));
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("A"), QStringLiteral("docid")), docid);
}

TEST_P(VersionsTest, WithoutANewIdentifierNothingIsStoredOrCopied) {
  AddDrawing(QStringLiteral("101"));
  AddRevision(QStringLiteral("101"), QStringLiteral("A"));
  OpenRegister(QStringLiteral("101"));
  Wijz().Last();
  Drop(QStringLiteral("a.pdf"), "a");
  SetGuidSource([] { return QUuid(); });  // the platform cannot make one: "FOUT"
  const TImportOutcome out = Actions->ActionImportFile();
  SetGuidSource({});
  EXPECT_FALSE(out.Started);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Plain")),
            QStringList{QStringLiteral("Er kon geen documentidentificatie gemaakt worden; er is niets gekopieerd.")});
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("A"), QStringLiteral("docid")), QString());
  EXPECT_TRUE(QDir(Drive.Path(HistDir)).isEmpty());
  EXPECT_TRUE(QDir(Drive.Path(PublDir)).isEmpty());
  EXPECT_FALSE(Import.Item(0).Checked);
}

TEST_P(VersionsTest, AddFileNeedsARevisionAndASelectedFile) {
  AddDrawing(QStringLiteral("101"));
  OpenRegister(QStringLiteral("101"));
  Actions->ActionImportFile();
  EXPECT_EQ(Ui.Texts(QStringLiteral("Information")), QStringList{QStringLiteral("Selecteer eerst een bestand")});

  Drop(QStringLiteral("a.pdf"), "a");
  Ui.Shown.clear();
  const TImportOutcome out = Actions->ActionImportFile();
  EXPECT_FALSE(out.Started);
  ASSERT_EQ(Ui.Texts(QStringLiteral("Information")).size(), 1);
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Information")).at(0).startsWith(QStringLiteral("Deze tekening heeft nog geen wijziging.")));
  EXPECT_EQ(CountRows(QStringLiteral("tekwijz")), 0) << "no revision is made silently";
  EXPECT_TRUE(QDir(Drive.Path(PublDir)).isEmpty());
  EXPECT_FALSE(Import.Item(0).Checked);
}

TEST_P(VersionsTest, AddFileOnAnOlderRevisionGoesToTheHistoryOnly) {
  DrawingWithTwoRevisions();
  MakePubl(QStringLiteral("101.pdf"), "B published");
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  Drop(QStringLiteral("extra.pdf"), "extra for A");
  const TImportOutcome out = Actions->ActionImportFile();
  EXPECT_TRUE(out.PublicationSkipped);
  EXPECT_EQ(Content(Hist(DocA)), Pdf("extra for A"));
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("B published"));
  EXPECT_TRUE(Questions().isEmpty());
  EXPECT_TRUE(Ui.Statuses.contains(
      QStringLiteral("Alleen in historie opgeslagen: wijziging A is niet de laatste, de publicatie is niet gewijzigd")));
  EXPECT_TRUE(Import.Item(0).Checked);
  // The drawing keeps showing its latest revision, and the older one stays current.
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tekwak")), QStringLiteral("B"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), DocB);
  EXPECT_EQ(FieldText(Wijz(), QStringLiteral("wijz")), QStringLiteral("A"));
}

TEST_P(VersionsTest, ACopyOntoItsOwnSourceIsSkipped) {
  DrawingWithTwoRevisions();
  const QString hist = MakeHist(DocB, "B");
  MakePubl(QStringLiteral("101.pdf"), "B");
  // "Copy to Import" puts the archive's own files in the import list.
  Rules->searchWijzInArch();
  ASSERT_EQ(Actions->CopyToImport(), 1);
  Import.SelectOnly(0);
  Ui.Answer(TAnswer::Yes);  // the publication is another file: replacing it is asked
  const TImportOutcome out = Actions->ActionImportFile();
  EXPECT_EQ(out.History, TCopyResult::AlreadyInPlace);
  EXPECT_EQ(Content(hist), Pdf("B"));
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Staat al in de historie:") + out.HistoryTarget));
  EXPECT_EQ(Questions().size(), 1);
  EXPECT_TRUE(Import.Item(0).Checked);

  // And the same for the publication file imported onto itself.
  Import.Clear();
  Import.Add1File(Publ(QStringLiteral("101.pdf")));
  Import.SelectOnly(0);
  Ui.Shown.clear();
  Ui.Answer(TAnswer::Yes);  // the history file differs in name: replacing it is asked
  const TImportOutcome again = Actions->ActionImportFile();
  EXPECT_EQ(again.Publication, TCopyResult::AlreadyInPlace);
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("B"));
}

// ---------------------------------------------------------------------------------------------
// "+ Versie"

TEST_P(VersionsTest, AddVersionOkKeepsThePreviousPublicationInTheHistory) {
  DrawingWithTwoRevisions();
  MakePubl(QStringLiteral("101.pdf"), "B published");
  MakePubl(QStringLiteral("101.v2.pdf"), "look-alike");
  Drive.MakeFile(PublDir + QStringLiteral("/Vervallen/101.pdf"), Pdf("old in sub-folder"));
  const QString in = Drop(QStringLiteral("101 rev C.pdf"), "C");
  View.EditorAnswers = {true};
  Ui.Answer(TAnswer::Ok);  // remove the previous publication
  ASSERT_TRUE(Actions->ActionAddVersionAndImport(TAddVersionFrom::Button));
  EXPECT_TRUE(Ui.AllAnswersUsed());

  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  const QString docC = StoredRevision(QStringLiteral("101"), QStringLiteral("C"), QStringLiteral("docid"));
  ASSERT_TRUE(IsValidDocId(docC)) << docC.toStdString();
  EXPECT_EQ(Content(Hist(docC)), Pdf("C"));
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("C"));
  EXPECT_EQ(Content(Hist(DocB)), Pdf("B published")) << "the old publication is kept under B's identifier";
  EXPECT_EQ(Content(Publ(QStringLiteral("101.v2.pdf"))), Pdf("look-alike"));
  EXPECT_EQ(Content(Publ(QStringLiteral("Vervallen/101.pdf"))), Pdf("old in sub-folder"));
  // The question names the current publication only.
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")),
            QStringList{Publ(QStringLiteral("101.pdf")) + QStringLiteral("\r\n Vervangen/Verwijderen ?")});
  EXPECT_TRUE(VersionView.Calls.contains(QStringLiteral("Editor:Nieuw versie:101-C")));
  EXPECT_TRUE(Import.Item(0).Checked);
  EXPECT_EQ(Content(in), Pdf("C"));
  // The drawing takes over its new revision at once, in the register and in the buffer the
  // drawings grid shows, without the revisions grid being left.
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), docC);
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("C"));
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tekwak")), QStringLiteral("C"));
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("docid")), docC);
  EXPECT_EQ(FieldText(Wijz(), QStringLiteral("wijz")), QStringLiteral("C"));
}

// "+ Versie" that does not go through (Cancel at the question about the previous publication,
// Cancel in the editor, or a publication file in use) adds no revision and imports nothing:
// the only trace on the drive is the history's copy of the publication made before the
// question, with the same bytes.
TEST_P(VersionsTest, AddVersionThatDoesNotGoThroughLeavesEverythingAsItWas) {
  const struct {
    const char* Name;
    TAnswer Question;
    std::deque<bool> Editor;
    QString InUse;
  } cases[] = {{"Cancel at the question", TAnswer::Cancel, {}, QString()},
               {"Cancel in the editor", TAnswer::Ok, {false}, QString()},
               {"a publication file in use", TAnswer::Ok, {}, QStringLiteral("101.dwg")}};
  DrawingWithTwoRevisions();
  MakePubl(QStringLiteral("101.pdf"), "B published");
  Drive.MakeFile(PublName(QStringLiteral("101.dwg")), "B drawing file");
  const QString in = Drop(QStringLiteral("101 rev C.pdf"), "C");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TDriveHashes before = Files();
    Ui.Shown.clear();
    Ui.Statuses.clear();
    VersionView.Calls.clear();
    Ui.Answer(c.Question);
    View.EditorAnswers = c.Editor;
    FileSide->InUse = c.InUse.isEmpty() ? QString() : Publ(c.InUse);
    EXPECT_FALSE(Actions->ActionAddVersionAndImport(TAddVersionFrom::Button));
    FileSide->InUse.clear();
    EXPECT_TRUE(Ui.AllAnswersUsed());
    EXPECT_TRUE(View.EditorAnswers.empty());

    TDriveHashes expected = before;
    expected.insert(HistName(DocB), before.value(PublName(QStringLiteral("101.pdf"))));
    expected.insert(HistName(DocB, QStringLiteral(".dwg")), before.value(PublName(QStringLiteral("101.dwg"))));
    EXPECT_EQ(DriveDifference(expected, Files()), "");
    EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("B"));
    EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), DocB);
    EXPECT_EQ(Wijz().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Wijz().RecordCount(), 2);
    EXPECT_FALSE(Import.Item(0).Checked);
    EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")),
              QStringList{Publ(QStringLiteral("101.dwg")) + QStringLiteral("\r\n") + Publ(QStringLiteral("101.pdf")) +
                          QStringLiteral("\r\n Vervangen/Verwijderen ?")});
    EXPECT_TRUE(Ui.Texts(QStringLiteral("YesNo")).isEmpty()) << "no overwrite question of an import";
    const QStringList warnings = Ui.Texts(QStringLiteral("Warning"));
    if (c.InUse.isEmpty()) {
      EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    } else {
      EXPECT_EQ(warnings, QStringList{QStringLiteral("Bestand ") + Publ(c.InUse) +
                                      QStringLiteral("kon niet verwijderd worden,\r\nmisschien in gebruik ?")});
    }
    for (const QString& status : Ui.Statuses) EXPECT_FALSE(status.startsWith(QStringLiteral("Copied"))) << status.toStdString();
  }
  EXPECT_EQ(Content(in), Pdf("C"));
}

// "+ Versie" and "Restore Versie" supersede a publication that differs from the history file of
// its revision (corrected by hand): its content is kept in the history beside that file, where
// the revision's history search finds it, and the user is told; no content is lost.
TEST_P(VersionsTest, SupersedingKeepsAPublicationTheHistoryDoesNotHold) {
  const struct {
    const char* Name;
    bool Restore;
  } cases[] = {{"+ Versie", false}, {"Restore Versie", true}};
  QMap<QString, QPair<QString, QString>> docs;  // tnr -> identifiers of A and B
  for (const auto& c : cases) {
    const QString tnr = c.Restore ? QStringLiteral("102") : QStringLiteral("101");
    docs[tnr] = {NewGuidText(), NewGuidText()};
    AddDrawing(tnr, {{"tekwak", QStringLiteral("B")}, {"docid", docs[tnr].second}});
    AddRevision(tnr, QStringLiteral("A"), {{"docid", docs[tnr].first}});
    AddRevision(tnr, QStringLiteral("B"), {{"docid", docs[tnr].second}});
  }
  OpenRegister(QStringLiteral("101"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString tnr = c.Restore ? QStringLiteral("102") : QStringLiteral("101");
    const QString docA = docs[tnr].first;
    const QString docB = docs[tnr].second;
    GotoDrawing(tnr);
    Wijz().Last();
    Ui.Shown.clear();
    MakeHist(docA, "A as issued");
    MakeHist(docB, "B as issued");
    const QString publ = MakePubl(tnr + QStringLiteral(".pdf"), "B corrected by hand");
    const TDriveHashes before = Files();

    if (c.Restore) {
      ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
      Ui.Answer(TAnswer::Ok);
      EXPECT_EQ(Actions->RestoreVersion(), 1);
    } else {
      Drop(tnr + QStringLiteral(" rev C.pdf"), "C");
      Ui.Answer(TAnswer::Ok);
      View.EditorAnswers = {true};
      ASSERT_TRUE(Actions->ActionAddVersionAndImport(TAddVersionFrom::Button));
    }
    EXPECT_TRUE(Ui.AllAnswersUsed());

    const TDriveHashes after = Files();
    const QString kept = HistName(docB, QStringLiteral(".publicatie-1.pdf"));
    EXPECT_EQ(after.value(kept), before.value(PublName(tnr + QStringLiteral(".pdf"))));
    EXPECT_EQ(after.value(HistName(docB)), before.value(HistName(docB)));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
      EXPECT_TRUE(after.values().contains(it.value())) << "lost: " << it.key().toStdString();
    EXPECT_EQ(Content(publ), c.Restore ? Pdf("A as issued") : Pdf("C"));
    EXPECT_EQ(Ui.Texts(QStringLiteral("Information")),
              QStringList{QStringLiteral("De historie bevat onder deze wijziging al een ander bestand met dezelfde naam."
                                         "\r\nDe publicatie is daarom ernaast bewaard:\r\n") +
                          publ + QStringLiteral(" => k:\\historie\\4001 School\\tekeningen\\BK\\") + StripBraces(docB) +
                          QStringLiteral(".publicatie-1.pdf")});
    ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("B")));
    Rules->searchWijzInArch();
    EXPECT_TRUE(Rules->FoundFiles().contains(Drive.Path(kept))) << Rules->FoundFiles().join(u'\n').toStdString();
    Import.Clear();
  }
}

// "Restore Versie" makes the drawing take over an older letter; the next "+ Versie" follows the
// highest letter of the drawing's revisions and is stored.
TEST_P(VersionsTest, AddVersionAfterARestoreTakesTheNextFreeLetter) {
  DrawingWithTwoRevisions();
  MakeHist(DocA, "A");
  MakeHist(DocB, "B");
  MakePubl(QStringLiteral("101.pdf"), "B");
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  Ui.Answer(TAnswer::Ok);
  ASSERT_EQ(Actions->RestoreVersion(), 1);
  ASSERT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("A"));

  Drop(QStringLiteral("101 rev C.pdf"), "C");
  Ui.Answer(TAnswer::Ok);  // A's publication makes way
  View.EditorAnswers = {true};
  ASSERT_TRUE(Actions->ActionAddVersionAndImport(TAddVersionFrom::Button));
  EXPECT_TRUE(Ui.AllAnswersUsed());
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("C"));
  const QString docC = StoredRevision(QStringLiteral("101"), QStringLiteral("C"), QStringLiteral("docid"));
  ASSERT_TRUE(IsValidDocId(docC));
  EXPECT_EQ(Content(Hist(docC)), Pdf("C"));
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("C"));
  EXPECT_EQ(Content(Hist(DocA)), Pdf("A"));
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).isEmpty()) << Ui.Texts(QStringLiteral("Warning")).join(u'\n').toStdString();
}

TEST_P(VersionsTest, AddVersionChecksBeforeItStarts) {
  DrawingWithTwoRevisions();
  MakePubl(QStringLiteral("101.pdf"), "B published");
  // No file selected.
  EXPECT_FALSE(Actions->ActionAddVersionAndImport());
  // A selected file that went away.
  const QString gone = Drop(QStringLiteral("gone.pdf"), "gone");
  QFile::remove(gone);
  EXPECT_FALSE(Actions->ActionAddVersionAndImport());
  EXPECT_EQ(Ui.Texts(QStringLiteral("Information")), QStringList{QStringLiteral("Selecteer eerst een bestand")});
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Plain")).contains(QStringLiteral("Bestand bestaat niet:\r\n") + gone));
  // A missing author folder: offered, declined.
  QDir(Drive.Path(HistDir)).removeRecursively();
  Drop(QStringLiteral("c.pdf"), "C");
  Ui.Answer(TAnswer::Cancel);
  EXPECT_FALSE(Actions->ActionAddVersionAndImport());
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("B published"));
  EXPECT_TRUE(View.CallsStarting(QStringLiteral("RunRecordEditor")).isEmpty());
}

TEST_P(VersionsTest, AddVersionFromTheMenuMovesToTheNextItemAndRemembersTheValues) {
  DrawingWithTwoRevisions();
  Drop(QStringLiteral("c.pdf"), "C");
  Drop(QStringLiteral("d.pdf"), "D");
  Import.SelectOnly(0);
  View.EditorAnswers = {true};
  View.EditorEdits = [](TDataset& ds) { SetFieldText(ds, QStringLiteral("wijzinit"), QStringLiteral("JB")); };
  ASSERT_TRUE(Actions->ActionAddVersionAndImport(TAddVersionFrom::ImportMenu));
  EXPECT_EQ(Import.ItemIndex(), 1);
  EXPECT_EQ(Rules->RememberedWijz().wijz, QStringLiteral("C"));
  EXPECT_EQ(Rules->RememberedWijz().wijzinit, QStringLiteral("JB"));
  EXPECT_FALSE(Rules->RememberFlag());
}

TEST_P(VersionsTest, StartingARevisionElsewhereAlsoKeepsAHistoryCopyFirst) {
  DrawingWithTwoRevisions();
  MakePubl(QStringLiteral("101.pdf"), "B published");
  MakePubl(QStringLiteral("101.v2.pdf"), "look-alike");
  // The navigator's "+": the register's own hook removes the previous publication.
  Ui.Answer(TAnswer::Ok);
  Wijz().Append();
  EXPECT_FALSE(QFileInfo::exists(Publ(QStringLiteral("101.pdf"))));
  EXPECT_EQ(Content(Hist(DocB)), Pdf("B published"));
  // A cancelled row puts the publication back.
  Wijz().Cancel();
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("B published"));
  EXPECT_EQ(Content(Publ(QStringLiteral("101.v2.pdf"))), Pdf("look-alike"));
}

TEST_P(VersionsTest, APublicationWithoutAUsableHistoryIdentifierStays) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("A")}, {"docid", QStringLiteral("{FOUT}")}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", QStringLiteral("{FOUT}")}});
  OpenRegister(QStringLiteral("101"));
  MakePubl(QStringLiteral("101.pdf"), "A published");
  bool refused = false;
  try {
    Wijz().Append();
  } catch (const EAbort&) {
    refused = true;
  }
  if (Wijz().State() == TDataSetState::dsInsert) Wijz().Cancel();
  EXPECT_TRUE(refused || StoredLetters(QStringLiteral("101")).size() == 1);
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("A published"));
  ASSERT_EQ(Ui.Texts(QStringLiteral("Warning")).size(), 1);
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).at(0).startsWith(
      QStringLiteral("Geen geldige documentidentificatie ({FOUT}) om de publicatie in de historie te bewaren:")));
  EXPECT_TRUE(QDir(Drive.Path(HistDir)).isEmpty()) << "FOUT never names a file";
}

TEST_P(VersionsTest, DeletingARevisionOffersThePublicationOnlyWithTheRevisionItShows) {
  DrawingWithTwoRevisions();
  const QString histA = MakeHist(DocA, "A");
  const QString histB = MakeHist(DocB, "B");
  const QString publ = MakePubl(QStringLiteral("101.pdf"), "B published");
  MakePubl(QStringLiteral("101.v2.pdf"), "look-alike");
  Drive.MakeFile(PublDir + QStringLiteral("/Vervallen/101.pdf"), Pdf("old"));
  // An old revision: its own history files only.
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  Ui.AnswerCheckList(QVector<bool>{});
  EXPECT_TRUE(Rules->DeleteWijziging());
  // The latest revision: its history files and the drawing's current publication.
  Wijz().Last();
  Ui.AnswerCheckList(std::nullopt);
  EXPECT_FALSE(Rules->DeleteWijziging());
  EXPECT_EQ(Ui.CheckListItems, (QList<QStringList>{{histA}, {histB, publ}}));
  EXPECT_FALSE(QFileInfo::exists(histA));
  EXPECT_EQ(Content(publ), Pdf("B published"));
}

// ---------------------------------------------------------------------------------------------
// Restore, save, find

TEST_P(VersionsTest, RestoreLooksFirstAndStopsWithoutHistoryFiles) {
  DrawingWithTwoRevisions();
  MakePubl(QStringLiteral("101.pdf"), "B published");
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  EXPECT_EQ(Actions->RestoreVersion(), -1);
  EXPECT_TRUE(Questions().isEmpty());
  EXPECT_EQ(Ui.Texts(QStringLiteral("Plain")),
            QStringList{QStringLiteral("Geen historiebestanden gevonden voor wijziging A: er is niets te herstellen.")});
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("B published"));
}

TEST_P(VersionsTest, RestoreMakesAnOlderRevisionThePublication) {
  DrawingWithTwoRevisions();
  MakeHist(DocA, "A");
  MakePubl(QStringLiteral("101.pdf"), "B published");
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  // Declined: nothing changes.
  Ui.Answer(TAnswer::Cancel);
  EXPECT_EQ(Actions->RestoreVersion(), -1);
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("B published"));
  // Accepted: B's publication is kept in the history first, then A's file is published.
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  Ui.Answer(TAnswer::Ok);
  EXPECT_EQ(Actions->RestoreVersion(), 1);
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("A"));
  EXPECT_EQ(Content(Hist(DocB)), Pdf("B published"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("A"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), DocA);
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("1 Files copied to:k:\\publ\\4001 School\\tekeningen\\BK\\101.pdf")));
}

TEST_P(VersionsTest, SaveHistoryKeepsTheFirstCopies) {
  DrawingWithTwoRevisions();
  AddDrawing(QStringLiteral("102"));
  Tek().Refresh();
  GotoDrawing(QStringLiteral("101"));
  MakePubl(QStringLiteral("101.pdf"), "first");
  MakePubl(QStringLiteral("101.v2.pdf"), "look-alike");
  EXPECT_EQ(Actions->ActionSaveHistory(), 1);
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("1 files added to history"));
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tnr")), QStringLiteral("102"));
  MakePubl(QStringLiteral("101.pdf"), "second");
  GotoDrawing(QStringLiteral("101"));
  EXPECT_EQ(Actions->ActionSaveHistory(), 0);
  EXPECT_EQ(Content(Hist(DocB)), Pdf("first"));
}

// A drawing number of dots (stored before the register refused it) names no archive file:
// "..pdf" would be a hidden file the program no longer lists, ".." (a source ending in a dot)
// the author folder's parent. Import, "+ Versie" and restore refuse it before they write
// anything anywhere on the drive or change the register.
TEST_P(VersionsTest, ANumberOfDotsWritesNothingOnTheDrive) {
  const struct {
    const char* Source;
    const char* BuiltName;  // what the publication file would have been called
  } cases[] = {{"plan.pdf", "..pdf"}, {"plan.", ".."}};
  const QString dot = QStringLiteral(".");
  AddDrawing(dot, {{"tekwak", QStringLiteral("A")}, {"docid", DocA}});
  AddRevision(dot, QStringLiteral("A"), {{"docid", DocA}});
  MakeHist(DocA, "A");
  MakePubl(QStringLiteral("101.pdf"), "another drawing's");
  OpenRegister(dot);
  Wijz().Last();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Source);
    const QString in = Drop(QString::fromLatin1(c.Source), "new");
    const TDriveHashes before = HashDrive(Drive.Root());
    Ui.Shown.clear();
    const TImportOutcome out = Actions->ImportToHistoryAndPubl(in);
    EXPECT_FALSE(out.Started);
    View.EditorAnswers = {true};
    EXPECT_FALSE(Actions->ActionAddVersionAndImport(TAddVersionFrom::ImportMenu));
    View.EditorAnswers.clear();
    ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
    EXPECT_EQ(Actions->RestoreVersion(), -1);
    EXPECT_TRUE(Questions().isEmpty());
    EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), QStringList(3, UnsafeFileNameMessage(dot)));
    EXPECT_EQ(DriveDifference(before, HashDrive(Drive.Root())), "");
    EXPECT_FALSE(QFileInfo(Drive.Path(PublDir + u'/' + QString::fromLatin1(c.BuiltName))).isFile());
    EXPECT_EQ(StoredLetters(dot), QStringList{QStringLiteral("A")});
    EXPECT_EQ(StoredRevision(dot, QStringLiteral("A"), QStringLiteral("docid")), DocA);
  }
}

TEST_P(VersionsTest, VersionFindImportsOnlyWhatItAdded) {
  DrawingWithTwoRevisions();
  MakePubl(QStringLiteral("101.pdf"), "B published");
  const QString other = Drop(QStringLiteral("other.pdf"), "other work");
  ASSERT_EQ(Actions->ActionVersionFind(), 1);
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("4001,BK,101,B gevonden")));
  EXPECT_EQ(Content(Hist(DocB)), Pdf("B published"));
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), Pdf("B published"));
  EXPECT_FALSE(Import.Item(0).Checked);
  EXPECT_TRUE(Import.Item(1).Checked);
  EXPECT_TRUE(Questions().isEmpty());

  EXPECT_FALSE(Actions->Versionfind(QStringLiteral("4001"), QStringLiteral("BK"), QStringLiteral("101"), QStringLiteral("Z")));
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("4001,BK,101,Z NIET gevonden"));
}

TEST_P(VersionsTest, CheckStopsAtTheFirstDrawingThatNeedsAttention) {
  // 101 is in order; 102 shows a letter whose revision has another identifier.
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("A")}, {"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddDrawing(QStringLiteral("102"), {{"tekwak", QStringLiteral("A")}, {"docid", DocX}});
  AddRevision(QStringLiteral("102"), QStringLiteral("A"), {{"docid", DocC}});
  AddDrawing(QStringLiteral("103"));
  OpenRegister(QStringLiteral("101"));
  MakePubl(QStringLiteral("102.pdf"), "102");
  int scrolls = 0;
  Tek().AfterScroll = [&scrolls, previous = Tek().AfterScroll](TDataset& ds) {
    ++scrolls;
    if (previous) previous(ds);
  };
  Ui.Answer(TAnswer::Ok);
  EXPECT_FALSE(Actions->ActionCheck());
  EXPECT_EQ(scrolls, 1) << "drawings in order are passed over without moving the cursor";
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList{QStringLiteral("Wijziging niet verwerkt:4001,BK,102,A")});
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tnr")), QStringLiteral("102"));
  ASSERT_EQ(Import.Count(), 1);
  EXPECT_EQ(Import.Filename(0), Publ(QStringLiteral("102.pdf")));

  // From 103 on: no revision and nothing published, so the walk goes on to the end.
  GotoDrawing(QStringLiteral("103"));
  EXPECT_TRUE(Actions->ActionCheck());
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tnr")), QStringLiteral("103"));

  // A revision of the drawing's letter without identifier takes the drawing's, is asked about,
  // and the walk goes on when nothing is published.
  Exec(QStringLiteral("UPDATE tekwijz SET docid = NULL WHERE tnr = '101'"));
  Wijz().Refresh();
  GotoDrawing(QStringLiteral("101"));
  Ui.Shown.clear();
  Ui.Answer(TAnswer::Ok);
  Ui.Answer(TAnswer::Ok);
  EXPECT_FALSE(Actions->ActionCheck());
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), (QStringList{QStringLiteral("Versie niet in historie:4001,BK,101,A"),
                                                               QStringLiteral("Wijziging niet verwerkt:4001,BK,102,A")}));
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Niet gevonden maar doorgaan")));
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("A"), QStringLiteral("docid")), DocA);
}

TEST_P(VersionsTest, CheckFindsTheDrawingThatNeedsAttentionPastTheFirstQueries) {
  // More drawings than the first queries read: the one out of order lies beyond them.
  constexpr int Count = 700;
  Exec(QStringLiteral("BEGIN"));
  for (int i = 1; i <= Count; ++i) {
    const QString tnr = QStringLiteral("%1").arg(i, 4, 10, QChar(u'0'));
    const QString doc = QStringLiteral("{%1-0000-4000-8000-000000000001}").arg(i, 8, 10, QChar(u'0'));
    AddDrawing(tnr, {{"tekwak", QStringLiteral("A")}, {"docid", doc}});
    AddRevision(tnr, QStringLiteral("A"), {{"docid", i == 650 ? DocX : doc}});
  }
  Exec(QStringLiteral("COMMIT"));
  OpenRegister(QStringLiteral("0001"));
  Ui.Answer(TAnswer::Cancel);
  EXPECT_FALSE(Actions->ActionCheck());
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList{QStringLiteral("Wijziging niet verwerkt:4001,BK,0650,A")});
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tnr")), QStringLiteral("0650"));
  // From the next drawing on everything is in order: the walk ends on the last drawing.
  Tek().Next();
  EXPECT_TRUE(Actions->ActionCheck());
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tnr")), QStringLiteral("0700"));
}

TEST_P(VersionsTest, AWholeCheckReadsTheRevisionsOnceUntilTheRegisterChanges) {
  // 102 and 104 show a letter whose revision has another identifier; 101 and 103 are in order.
  for (const char* tnr : {"101", "102", "103", "104"}) {
    const QString t = QString::fromLatin1(tnr);
    const bool out = t == u"102" || t == u"104";
    AddDrawing(t, {{"tekwak", QStringLiteral("A")}, {"docid", out ? DocX : DocA}});
    AddRevision(t, QStringLiteral("A"), {{"docid", DocA}});
  }
  OpenRegister(QStringLiteral("101"));
  TCheckRevisions& kept = Actions->CheckRevisions();
  const int loads = kept.Loads();
  Ui.Answer(TAnswer::Ok);
  EXPECT_FALSE(Actions->ActionCheck());
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tnr")), QStringLiteral("102"));
  // The next press, from the next drawing, uses the revisions read by the first.
  Tek().Next();
  Ui.Answer(TAnswer::Ok);
  EXPECT_FALSE(Actions->ActionCheck());
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tnr")), QStringLiteral("104"));
  EXPECT_EQ(kept.Loads(), loads + 1) << "one query for both presses";

  // The user mends 104's revision in the program: the next press reads the revisions again
  // and sees the mend.
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  Wijz().Edit();
  SetFieldText(Wijz(), QStringLiteral("docid"), DocX);
  Wijz().Post();
  GotoDrawing(QStringLiteral("102"));
  Ui.Answer(TAnswer::Ok);
  EXPECT_FALSE(Actions->ActionCheck());
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tnr")), QStringLiteral("102"));
  EXPECT_EQ(kept.Loads(), loads + 2);
  Tek().Next();
  EXPECT_TRUE(Actions->ActionCheck()) << "104 is in order now";
  EXPECT_EQ(FieldText(Tek(), QStringLiteral("tnr")), QStringLiteral("104"));
  EXPECT_EQ(kept.Loads(), loads + 2);
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), (QStringList{QStringLiteral("Wijziging niet verwerkt:4001,BK,102,A"),
                                                               QStringLiteral("Wijziging niet verwerkt:4001,BK,104,A"),
                                                               QStringLiteral("Wijziging niet verwerkt:4001,BK,102,A")}));

  // Drawing rows read again (another workstation's changes come with them): read again too.
  Tek().Refresh();
  GotoDrawing(QStringLiteral("103"));
  Ui.Answer(TAnswer::Ok);
  Actions->ActionCheck();
  EXPECT_EQ(kept.Loads(), loads + 3);
}

TEST_P(VersionsTest, TheChecksOwnWritesDoNotReadTheProjectsRevisionsAgain) {
  // Three revisions without identifier: the check gives each the drawing's, at every drawing a
  // write of its own (with the rules' follow-up on the drawing).
  for (const char* tnr : {"101", "102", "103"}) {
    AddDrawing(QString::fromLatin1(tnr), {{"tekwak", QStringLiteral("A")}, {"docid", DocA}});
    AddRevision(QString::fromLatin1(tnr), QStringLiteral("A"));
  }
  OpenRegister(QStringLiteral("101"));
  TCheckRevisions& kept = Actions->CheckRevisions();
  const int loads = kept.Loads();
  for (int i = 0; i < 3; ++i) Ui.Answer(TAnswer::Ok);
  EXPECT_TRUE(Actions->ActionCheck()) << "nothing published: the walk goes on to the end";
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), (QStringList{QStringLiteral("Versie niet in historie:4001,BK,101,A"),
                                                               QStringLiteral("Versie niet in historie:4001,BK,102,A"),
                                                               QStringLiteral("Versie niet in historie:4001,BK,103,A")}));
  for (const char* tnr : {"101", "102", "103"})
    EXPECT_EQ(StoredRevision(QString::fromLatin1(tnr), QStringLiteral("A"), QStringLiteral("docid")), DocA) << tnr;
  EXPECT_EQ(kept.Loads(), loads + 1) << "the project's revisions read once for the whole walk";
  // The kept revisions hold what was written: a second check finds everything in order.
  GotoDrawing(QStringLiteral("101"));
  Ui.Shown.clear();
  EXPECT_TRUE(Actions->ActionCheck());
  EXPECT_TRUE(Ui.Texts(QStringLiteral("OkCancel")).isEmpty());
  EXPECT_EQ(kept.Loads(), loads + 1);
}

// ---------------------------------------------------------------------------------------------
// The found-files list

TEST_P(VersionsTest, ExpertDeleteRemovesSelectedHistoryFilesOnly) {
  DrawingWithTwoRevisions();
  const QString pdf = MakeHist(DocB, "B");
  const QString dwg = MakeHist(DocB, "B dwg", QStringLiteral(".dwg"));
  const QString publ = MakePubl(QStringLiteral("101.pdf"), "B");
  VersionView.Selected = {pdf, publ};
  EXPECT_EQ(Actions->ActionExpertHistoryDelete1file(), 1);
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_TRUE(QFileInfo::exists(publ));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), QStringList{QStringLiteral("Niet verwijderd:\r\n") + publ});
  EXPECT_EQ(Rules->FoundFiles(), QStringList{dwg}) << "the list shows what is left";
}

TEST_P(VersionsTest, ClicksShowTheLastPdf) {
  DrawingWithTwoRevisions();
  const QString pdf = MakeHist(DocB, "B");
  MakeHist(DocB, "B dwg", QStringLiteral(".dwg"));
  Actions->RevisionClick();
  Actions->RevisionDblClick();
  Actions->FoundFileClick(pdf);
  EXPECT_EQ(VersionView.Calls, (QStringList{QStringLiteral("ShowFoundPdf:") + pdf, QStringLiteral("Preview:") + pdf,
                                            QStringLiteral("Show:") + pdf, QStringLiteral("Preview:") + pdf}));
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("Showpreview:") + pdf);
  EXPECT_EQ(LastPdfOf({QStringLiteral("a.PDF"), QStringLiteral("b.dwg")}), QStringLiteral("a.PDF"));
  EXPECT_EQ(LastPdfOf({QStringLiteral("b.dwg")}), QString());
}

VRIX_RULES_BACKENDS(VersionsTest);

// ---------------------------------------------------------------------------------------------
// Copies and the folder cache (no register needed)

class ArchiveCopyTest : public ::testing::Test {
protected:
  void SetUp() override { SessionFolderCache().Clear(); }
  TTempDrive Drive;
};

TEST_F(ArchiveCopyTest, CopiesGoThroughATemporaryNameAndNeverReplaceUnasked) {
  const QString src = Drive.MakeFile(QStringLiteral("in/a.pdf"), Pdf("new"));
  const QString dst = Drive.MakeFile(QStringLiteral("out/a.pdf"), Pdf("old"));
  EXPECT_EQ(CopyIntoArchive(src, dst, false), TCopyResult::TargetExists);
  EXPECT_EQ(Content(dst), Pdf("old"));
  EXPECT_EQ(CopyIntoArchive(src, dst, true), TCopyResult::Copied);
  EXPECT_EQ(Content(dst), Pdf("new"));
  EXPECT_EQ(CopyIntoArchive(dst, dst, true), TCopyResult::AlreadyInPlace);
  EXPECT_EQ(Content(dst), Pdf("new"));
  // A source that cannot be read leaves the target as it was and no half file behind.
  EXPECT_EQ(CopyIntoArchive(Drive.Path(QStringLiteral("in/missing.pdf")), dst, true), TCopyResult::Failed);
  EXPECT_EQ(CopyIntoArchive(Drive.MakeDir(QStringLiteral("in/folder.pdf")), dst, true), TCopyResult::Failed);
  EXPECT_EQ(Content(dst), Pdf("new"));
  EXPECT_TRUE(TempLeftovers(Drive.Root()).isEmpty());
}

TEST_F(ArchiveCopyTest, TheCacheSeesAFileAddedBehindItsBack) {
  TFolderCache cache;
  cache.SetClockSlack(-1);  // trust the modification time alone
  const QString dir = Drive.MakeDir(QStringLiteral("publ"));
  Drive.MakeFile(QStringLiteral("publ/101.pdf"));
  Drive.MakeFile(QStringLiteral("publ/101.v2.pdf"));
  Drive.MakeFile(QStringLiteral("publ/Oud/101.pdf"));
  EXPECT_EQ(cache.FilesWithBaseName(dir, QStringLiteral("101")), QStringList{dir + QStringLiteral("/101.pdf")});
  const int listings = cache.Listings();
  // The second look-up goes through the index built for it: the same answer.
  EXPECT_EQ(cache.FilesWithBaseName(dir, QStringLiteral("101")), QStringList{dir + QStringLiteral("/101.pdf")});
  EXPECT_EQ(cache.Listings(), listings) << "an unchanged folder is not listed again";
  QThread::msleep(20);
  Drive.MakeFile(QStringLiteral("publ/101.DWG"));
  EXPECT_EQ(cache.FilesWithBaseName(dir, QStringLiteral("101")),
            (QStringList{dir + QStringLiteral("/101.DWG"), dir + QStringLiteral("/101.pdf")}));
  // The displaying search looks into sub-folders, sub-folders first.
  const QStringList stem{dir + QStringLiteral("/Oud/101.pdf"), dir + QStringLiteral("/101.DWG"),
                         dir + QStringLiteral("/101.pdf"), dir + QStringLiteral("/101.v2.pdf")};
  EXPECT_EQ(cache.FilesOfStem(dir, QStringLiteral("101"), true), stem);
  EXPECT_EQ(cache.FilesOfStem(dir, QStringLiteral("101"), true), stem);
  EXPECT_EQ(cache.FilesOfStem(dir, QStringLiteral("101"), false), stem.mid(1));
  EXPECT_EQ(cache.FilesOfStem(dir, QStringLiteral("10"), true), QStringList{});
}

// A scope gives a walk one view of the folders: a folder is checked on disk once within it, so
// a file added behind the cache's back shows only after the scope, while the program's own
// writes (Touch) show at once, in a scope and out of it.
TEST_F(ArchiveCopyTest, AScopeChecksAFolderOnceButSeesTheProgramsOwnWritesAtOnce) {
  TFolderCache cache;
  cache.SetClockSlack(-1);  // trust the modification time alone
  const QString dir = Drive.MakeDir(QStringLiteral("hist"));
  Drive.MakeFile(QStringLiteral("hist/AAA.pdf"));
  const auto files = [&] { return cache.FilesOfStem(dir, QStringLiteral("aaa"), false).size(); };
  const auto behindItsBack = [&](const char* name) {
    QThread::msleep(20);  // a modification time of its own
    Drive.MakeFile(QStringLiteral("hist/") + QString::fromLatin1(name));
  };
  const auto written = [&](const char* name) {
    cache.Touch(Drive.MakeFile(QStringLiteral("hist/") + QString::fromLatin1(name)));
  };
  {
    TFolderCache::TScope walk(cache);
    EXPECT_TRUE(cache.InScope());
    EXPECT_EQ(files(), 1);
    behindItsBack("AAA.dwg");
    EXPECT_EQ(files(), 1) << "within the scope the folder is not checked again";
    {
      TFolderCache::TScope inner(cache);
      EXPECT_EQ(files(), 1);
    }
    EXPECT_TRUE(cache.InScope());
    EXPECT_EQ(files(), 1) << "the end of an inner scope does not end the outer one";
    written("AAA.jpg");
    EXPECT_EQ(files(), 3) << "the program's own write is seen at once, with the folder as it is now";
    behindItsBack("AAA.tif");
    EXPECT_EQ(files(), 3);
  }
  EXPECT_FALSE(cache.InScope());
  EXPECT_EQ(files(), 4) << "after the scope the folder is checked again";
  behindItsBack("AAA.png");
  EXPECT_EQ(files(), 5) << "outside a scope every look-up checks the folder";
  written("AAA.txt");
  EXPECT_EQ(files(), 6);
  // A later scope starts from the folder as it is then, not as an earlier scope saw it.
  behindItsBack("AAA.bmp");
  TFolderCache::TScope again(cache);
  EXPECT_EQ(files(), 7);
  // A folder that is gone is looked for again each time; one made in the scope is found.
  const QString later = Drive.Path(QStringLiteral("later"));
  EXPECT_TRUE(cache.FilesOfStem(later, QStringLiteral("aaa"), false).isEmpty());
  Drive.MakeFile(QStringLiteral("later/AAA.pdf"));
  EXPECT_EQ(cache.FilesOfStem(later, QStringLiteral("aaa"), false).size(), 1);
}

}  // namespace

// Deleting: a revision together with its files (the check list), a drawing with its
// revisions last first, the drawing's summary after the delete, the refusals, and a delete the
// database refuses after the files went.
#include "docid.h"
#include "drivehashes.h"
#include "rulesfixture.h"
#include "talerrors.h"
#include "tdberrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class DeleteRulesTest : public RulesTest {};

const QVector<bool> KeepProposal;  // an empty answer presses OK with every file checked

}  // namespace

TEST_P(DeleteRulesTest, ARevisionWithoutFilesGoesAtOnceAndTheNextLetterFollowsWhatIsLeft) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("C")}});
  for (const char* w : {"A", "B", "C"}) AddRevision(QStringLiteral("101"), QString::fromLatin1(w));
  OpenRegister(QStringLiteral("101"));
  EXPECT_TRUE(Rules->DeleteWijziging());
  EXPECT_TRUE(Ui.Shown.isEmpty());
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B"}));
  // The drawing's letter is empty now; a new revision still follows B.
  Wijz().Append();
  EXPECT_EQ(Wijz().FieldByName(QStringLiteral("wijz")).AsString(), QStringLiteral("C"));
  Wijz().Cancel();
}

TEST_P(DeleteRulesTest, LeavingTheRevisionsGridDuringTheQuestionDoesNotMoveTheRevision) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  const QString fileA = HistoryFile(DocA);
  const QString fileB = HistoryFile(DocB);
  OpenRegister(QStringLiteral("101"));
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  // The check list takes the focus from the revisions grid while it is open.
  Ui.BeforeAnswer = [&](const QStringList&) { Rules->DBGridWijzExit(); };
  Ui.AnswerCheckList(KeepProposal);
  EXPECT_TRUE(Rules->DeleteWijziging());
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), QStringList{"B"});
  EXPECT_FALSE(Exists(fileA));
  EXPECT_TRUE(Exists(fileB));
  EXPECT_FALSE(Rules->Busy());
  // Afterwards leaving the grid works again.
  Rules->DBGridWijzExit();
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("B"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), DocB);
}

TEST_P(DeleteRulesTest, UnsafeDrawingNumbersFindNoFiles) {
  AddDrawing(QStringLiteral("1*"));
  AddRevision(QStringLiteral("1*"), QStringLiteral("A"));
  const QString other = PublicationFile(QStringLiteral("10"));
  OpenRegister(QStringLiteral("1*"));
  EXPECT_TRUE(Rules->DeleteWijziging());
  EXPECT_TRUE(Exists(other));
  EXPECT_TRUE(Ui.CheckListItems.isEmpty());
  ASSERT_FALSE(Ui.Texts(QStringLiteral("Warning")).isEmpty());
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).first().contains(QStringLiteral("\"1*\"")));
}

TEST_P(DeleteRulesTest, ADrawingDeletesItsRevisionsLastFirst) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("C")}, {"docid", DocC}});
  AddDrawing(QStringLiteral("102"), {{"tekwak", QStringLiteral("C")}, {"docid", DocX}});
  const QString docs[] = {DocA, DocB, DocC};
  const char* letters[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    AddRevision(QStringLiteral("101"), QString::fromLatin1(letters[i]), {{"docid", docs[i]}});
    AddRevision(QStringLiteral("102"), QString::fromLatin1(letters[i]), {{"docid", docs[i]}});
  }
  QStringList hists;
  for (const QString& d : docs) hists.append(HistoryFile(d));
  const QString publ = PublicationFile(QStringLiteral("101"));
  OpenRegister(QStringLiteral("101"));
  Ui.SetExpert(true);
  GotoDrawing(QStringLiteral("102"));
  View.Selected = {Tek().GetBookmark()};
  GotoDrawing(QStringLiteral("101"));
  View.Selected.append(Tek().GetBookmark());

  // Drawing 102 names the same history files: they are listed unchecked, with the reason.
  const auto kept = [&](int i) {
    return hists.at(i) + QStringLiteral("   (blijft staan: ook van tekening 102 wijziging ") +
           QLatin1String(letters[i]) + u')';
  };

  // The second question (revision B) is cancelled: nothing of the drawing goes, and C's
  // files, held after the first question, are back.
  Ui.AnswerCheckList(KeepProposal);
  Ui.AnswerCheckList(std::nullopt);
  EXPECT_THROW(Tek().Delete(), EAbort);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Timed:5500")), QStringList{QStringLiteral("Wis regels 1 voor 1 aub...")});
  ASSERT_EQ(Ui.CheckListItems.size(), 2);
  EXPECT_EQ(Ui.CheckListItems.at(0), (QStringList{kept(2), publ}));
  EXPECT_EQ(Ui.Proposed.at(0), (QVector<bool>{false, true}));
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tnr")), QStringLiteral("101"));
  EXPECT_TRUE(Exists(publ));
  for (const QString& h : hists) EXPECT_TRUE(Exists(h)) << h.toStdString();

  // Again with every answer OK: asked for C, B, then A; the drawing, its revisions and its
  // publication go.
  View.Selected.clear();
  Ui.CheckListItems.clear();
  Ui.Logs.clear();
  // Every box checked ("Alle Bestanden"): 102's history files stay all the same.
  Ui.AnswerCheckList(QVector<bool>{true, true});
  Ui.AnswerCheckList(QVector<bool>{true});
  Ui.AnswerCheckList(QVector<bool>{true});
  Tek().Delete();
  ASSERT_EQ(Ui.CheckListItems.size(), 3);
  EXPECT_EQ(Ui.CheckListItems.at(0), (QStringList{kept(2), publ}));
  EXPECT_EQ(Ui.CheckListItems.at(1), QStringList{kept(1)});
  EXPECT_EQ(Ui.CheckListItems.at(2), QStringList{kept(0)});
  for (const QString& h : hists) EXPECT_TRUE(Exists(h)) << h.toStdString();
  EXPECT_FALSE(Exists(publ));
  EXPECT_EQ(Ui.Logs.filter(QStringLiteral("TableTekBeforeDelete, count=")),
            (QStringList{"TableTekBeforeDelete, count=3", "TableTekBeforeDelete, count=2", "TableTekBeforeDelete, count=1"}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tnr")), QStringLiteral("<no row>"));
  EXPECT_TRUE(StoredLetters(QStringLiteral("101")).isEmpty());
  // Drawing 102 keeps its revisions, and their history files.
  EXPECT_EQ(StoredLetters(QStringLiteral("102")), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Timed:5500")).size(), 1);
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

namespace {
// Files of a folder that a delete still holds under a holding name.
QStringList HeldNames(const QString& file) {
  return QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral(".~vrix-weg.*")}, QDir::Files | QDir::Hidden);
}
const QString RecordChanged = QStringLiteral(
    "Deze regel is intussen door een andere gebruiker gewijzigd of verwijderd. Uw wijziging is niet opgeslagen; de "
    "opgeslagen gegevens worden nu getoond.");
}  // namespace

TEST_P(DeleteRulesTest, ARevisionDeleteTheDatabaseRefusesPutsTheFilesBack) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"));
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  const QString hist = HistoryFile(DocB);
  const QString publ = PublicationFile(QStringLiteral("101"));
  const QByteArray content = [&] {
    QFile f(hist);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  OpenRegister(QStringLiteral("101"));
  // Another workstation changes the revision after it was read.
  auto other = Backend->Connect();
  other->ExecSQL(QStringLiteral("UPDATE tekwijz SET wijzinit = ? WHERE tnr = ? AND wijz = ?"),
                 {QStringLiteral("XX"), QStringLiteral("101"), QStringLiteral("B")});

  // The question and its files as always; while it is open nothing is gone yet.
  Ui.BeforeAnswer = [&](const QStringList& files) { EXPECT_EQ(files, (QStringList{hist, publ})); };
  Ui.AnswerCheckList(KeepProposal);
  EXPECT_FALSE(Rules->DeleteWijziging());
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B"}));
  // The files are back under their own names, whole; nothing is left under a holding name.
  ASSERT_TRUE(Exists(hist));
  ASSERT_TRUE(Exists(publ));
  QFile f(hist);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), content);
  EXPECT_TRUE(HeldNames(hist).isEmpty()) << HeldNames(hist).join(u' ').toStdString();
  EXPECT_TRUE(HeldNames(publ).isEmpty());
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), QStringList{RecordChanged});
  // The drawing was not touched; the revision shows what is stored.
  EXPECT_EQ(Tek().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), DocB);
  EXPECT_EQ(Wijz().FieldByName(QStringLiteral("wijzinit")).AsString(), QStringLiteral("XX"));

  // Deleted now that it shows what is stored: the files go for good.
  Ui.BeforeAnswer = nullptr;
  Ui.AnswerCheckList(KeepProposal);
  EXPECT_TRUE(Rules->DeleteWijziging());
  EXPECT_FALSE(Exists(hist));
  EXPECT_FALSE(Exists(publ));
  EXPECT_TRUE(HeldNames(hist).isEmpty());
  EXPECT_TRUE(HeldNames(publ).isEmpty());
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_P(DeleteRulesTest, ADrawingDeleteWorksOnTheRevisionsTheDatabaseHolds) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"));
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  const QString hist = HistoryFile(DocB);
  OpenRegister(QStringLiteral("101"));
  ASSERT_EQ(Wijz().RecordCount(), 2);
  auto other = Backend->Connect();
  const QString addC = QStringLiteral("INSERT INTO tekwijz (prnr, aut, tnr, wijz) VALUES ('4001', 'BK', '101', ?)");

  // Another workstation added revision C before the delete: refused before any question.
  other->ExecSQL(addC, {QStringLiteral("C")});
  EXPECT_THROW(Tek().Delete(), EAbort);
  EXPECT_TRUE(Ui.CheckListItems.isEmpty());
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), QStringList{RevisionsChangedElsewhereMessage(QStringLiteral("101"))});
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tnr")), QStringLiteral("101"));
  // The list shows what is stored now.
  EXPECT_EQ(Wijz().RecordCount(), 3);

  // Revision D comes in while the question is open: refused again, the files put back.
  Ui.Shown.clear();
  Ui.BeforeAnswer = [&](const QStringList&) { other->ExecSQL(addC, {QStringLiteral("D")}); };
  Ui.AnswerCheckList(KeepProposal);
  EXPECT_THROW(Tek().Delete(), EAbort);
  Ui.BeforeAnswer = nullptr;
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), QStringList{RevisionsChangedElsewhereMessage(QStringLiteral("101"))});
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B", "C", "D"}));
  EXPECT_TRUE(Exists(hist));
  EXPECT_TRUE(HeldNames(hist).isEmpty());
  EXPECT_EQ(Wijz().RecordCount(), 4);

  // The drawing changed elsewhere: its own delete is refused after its revisions were
  // deleted; they come back with their files.
  other->ExecSQL(QStringLiteral("UPDATE teknrs SET onderw = 'Gewijzigd' WHERE tnr = '101'"));
  Ui.AnswerCheckList(KeepProposal);
  EXPECT_THROW(Tek().Delete(), ERecordChanged);
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B", "C", "D"}));
  EXPECT_EQ(Wijz().RecordCount(), 4);
  EXPECT_TRUE(Exists(hist));
  EXPECT_TRUE(HeldNames(hist).isEmpty());
  EXPECT_FALSE(Dm->MyConnection1.InTransaction());

  // Now it shows what is stored: the drawing and its four revisions go together.
  Ui.AnswerCheckList(KeepProposal);
  Tek().Delete();
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tnr")), QStringLiteral("<no row>"));
  EXPECT_TRUE(StoredLetters(QStringLiteral("101")).isEmpty());
  EXPECT_FALSE(Exists(hist));
  EXPECT_TRUE(HeldNames(hist).isEmpty());
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_P(DeleteRulesTest, NumbersDifferingOnlyInCapitalsShareNoRevisionsAndNoFiles) {
  AddDrawing(QStringLiteral("101a"), {{"tekwak", QStringLiteral("A")}, {"docid", DocA}});
  AddDrawing(QStringLiteral("101A"), {{"fase", QStringLiteral("05")}, {"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  AddRevision(QStringLiteral("101a"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("101A"), QStringLiteral("B"), {{"docid", DocB}});
  const QString histA = HistoryFile(DocA);
  const QString histB = HistoryFile(DocB);
  const QString publLower = PublicationFile(QStringLiteral("101a"));
  const QString publUpper = PublicationFile(QStringLiteral("101A"));
  OpenRegister(QStringLiteral("101A"));
  EXPECT_EQ(Wijz().RecordCount(), 1);
  EXPECT_EQ(Wijz().FieldByName(QStringLiteral("wijz")).AsString(), QStringLiteral("B"));

  // Deleting 101A offers and deletes only its own files and revision.
  Ui.AnswerCheckList(KeepProposal);
  Tek().Delete();
  EXPECT_EQ(Ui.CheckListItems, QList<QStringList>{(QStringList{histB, publUpper})});
  EXPECT_EQ(StoredDrawing(QStringLiteral("101A"), QStringLiteral("tnr")), QStringLiteral("<no row>"));
  EXPECT_EQ(StoredLetters(QStringLiteral("101a")), QStringList{"A"});
  EXPECT_TRUE(StoredLetters(QStringLiteral("101A")).isEmpty());
  EXPECT_TRUE(Exists(histA));
  EXPECT_TRUE(Exists(publLower));
  EXPECT_FALSE(Exists(histB));
  EXPECT_FALSE(Exists(publUpper));
  // 101a on its own again: its publication found as ever.
  GotoDrawing(QStringLiteral("101a"));
  EXPECT_EQ(Wijz().RecordCount(), 1);
  Rules->searchTekInPubl();
  EXPECT_EQ(Rules->FoundFiles(), QStringList{publLower});
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

// A link in the author's history folder to a folder outside the drive, holding a file named as
// the revision's document, and a link in the publication folder to a folder outside holding
// the drawing's file: the revision and the drawing delete offer and delete only the real files.
TEST_P(DeleteRulesTest, DeletesNeverFollowALinkOffTheDrive) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  for (const QString& name : {StripBraces(DocA) + QStringLiteral(".pdf"), StripBraces(DocB) + QStringLiteral(".pdf"),
                              QStringLiteral("101.pdf")}) {
    QFile f(outside.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("outside " + name.toUtf8());
  }
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  const QString histA = HistoryFile(DocA);
  const QString histB = HistoryFile(DocB);
  const QString publ = PublicationFile(QStringLiteral("101"));
  const QString histLink = QFileInfo(histA).absolutePath() + QStringLiteral("/Gekoppeld");
  const QString publLink = QFileInfo(publ).absolutePath() + QStringLiteral("/Gekoppeld");
  ASSERT_TRUE(QFile::link(outside.path(), histLink));
  ASSERT_TRUE(QFile::link(outside.path(), publLink));
  const TDriveHashes before = HashDrive(outside.path());
  OpenRegister(QStringLiteral("101"));

  // The revision delete (B, the latest), then the drawing delete (A is left).
  Ui.AnswerCheckList(KeepProposal);
  EXPECT_TRUE(Rules->DeleteWijziging());
  Ui.AnswerCheckList(KeepProposal);
  Tek().Delete();
  EXPECT_EQ(Ui.CheckListItems, (QList<QStringList>{{histB, publ}, {histA}}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tnr")), QStringLiteral("<no row>"));
  for (const QString& f : {histA, histB, publ}) EXPECT_FALSE(Exists(f)) << f.toStdString();
  EXPECT_EQ(DriveDifference(before, HashDrive(outside.path())), "");
  EXPECT_TRUE(QFileInfo(histLink).isSymbolicLink());
  EXPECT_TRUE(QFileInfo(publLink).isSymbolicLink());
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

VRIX_RULES_BACKENDS(DeleteRulesTest);

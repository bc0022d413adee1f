// Changing a drawing's number or author together with its revisions and publication files.
#include "drivehashes.h"
#include "keychange.h"
#include "rulesfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Tests ChangeDrawingNumber and ChangeDrawingAuthor against the register and the publication
// folder of project 4001, author BK. SetUp stores drawing 101 in phase 04 with revisions A and B,
// plus drawing 200, and puts files beside it that share only part of its number. Each test runs
// one change and reads the outcome back through TKeyChangeResult, the teknrs and tekwijz rows, the
// file names in the publication folder and the messages captured in Ui. A refused change must
// leave rows and files as they were and no transaction open. Publ is that folder relative to the
// drive root.
const QString Publ = QStringLiteral("publ/4001 School/tekeningen/BK/");

class KeyChangeTest : public RulesTest {
protected:
  void SetUp() override {
    RulesTest::SetUp();
    // When IsSkipped is true, SetUp leaves the register empty, and each test returns at once on
    // the same check.
    if (IsSkipped()) return;
    AddDrawing("101", {{"onderw", "Plattegrond"}});
    AddRevision("101", "A");
    AddRevision("101", "B");
    AddDrawing("200");
    // Only 101.pdf and 101.dwg carry exactly the drawing's number. 1010, 101a and 101.oud share
    // only a prefix, and sub/101.pdf sits in a subfolder, so a rename must leave all four alone.
    for (const char* name : {"101.pdf", "101.dwg", "1010.pdf", "101a.pdf", "101.oud.pdf", "sub/101.pdf"})
      Drive.MakeFile(Publ + QString::fromLatin1(name));
  }
  // Project 4001, author BK, phase 04 and the given number.
  TDrawingKey Key(const QString& tnr = QStringLiteral("101")) { return {"4001", "BK", "04", tnr}; }
  QStringList PublFiles() {
    return QDir(Drive.Path(Publ)).entryList(QDir::Files, QDir::Name);
  }
  QStringList Phases(const QString& aut, const QString& tnr) {
    TDataset q(&Dm->MyConnection1, "q");
    q.SetSQL("SELECT fase FROM teknrs WHERE prnr = :p AND aut = :a AND tnr = :t");
    q.SetParam("p", "4001");
    q.SetParam("a", aut);
    q.SetParam("t", tnr);
    q.Open();
    QStringList out;
    for (int row = 0; row < q.RowCount(); ++row) out.append(q.TextAt(row, 0));
    return out;
  }
  // Revision letters come back sorted, so the comparisons do not depend on insertion order.
  QStringList Letters(const QString& aut, const QString& tnr) {
    TDataset q(&Dm->MyConnection1, "q");
    q.SetSQL("SELECT wijz FROM tekwijz WHERE prnr = :p AND aut = :a AND tnr = :t ORDER BY wijz");
    q.SetParam("p", "4001");
    q.SetParam("a", aut);
    q.SetParam("t", tnr);
    q.Open();
    QStringList out;
    for (int row = 0; row < q.RowCount(); ++row) out.append(q.TextAt(row, 0));
    return out;
  }
  // Checks the state SetUp left: 101 only in phase 04, revisions A and B, both of its own files,
  // and no open transaction.
  void ExpectUnchanged(const char* what) {
    EXPECT_EQ(Phases("BK", "101"), QStringList({"04"})) << what;
    EXPECT_EQ(Letters("BK", "101"), QStringList({"A", "B"})) << what;
    EXPECT_TRUE(PublFiles().contains("101.pdf")) << what;
    EXPECT_TRUE(PublFiles().contains("101.dwg")) << what;
    EXPECT_FALSE(Dm->MyConnection1.InTransaction()) << what;
  }
};

TEST_P(KeyChangeTest, ANewNumberMovesTheRevisionsAndRenamesOnlyTheDrawingsOwnFiles) {
  if (IsSkipped()) return;
  // The blanks around the new number are trimmed, giving 102.
  const TKeyChangeResult r = ChangeDrawingNumber(Dm->MyConnection1, Key(), " 102 ");
  EXPECT_TRUE(r.Changed);
  EXPECT_EQ(Phases("BK", "101"), QStringList());
  EXPECT_EQ(Phases("BK", "102"), QStringList({"04"}));
  EXPECT_EQ(StoredDrawing("102", "onderw"), "Plattegrond");
  EXPECT_EQ(Letters("BK", "101"), QStringList());
  EXPECT_EQ(Letters("BK", "102"), QStringList({"A", "B"}));
  // The directory listing is sorted by name. Only the two exact-number files became 102, and the
  // prefix-only names kept theirs.
  EXPECT_EQ(PublFiles(), QStringList({"101.oud.pdf", "1010.pdf", "101a.pdf", "102.dwg", "102.pdf"}));
  EXPECT_TRUE(QFileInfo::exists(Drive.Path(Publ + "sub/101.pdf")));
  EXPECT_EQ(r.Renamed.size(), 2);
  EXPECT_TRUE(r.NotRenamed.isEmpty());
  // A successful change shows no message at all.
  EXPECT_TRUE(Ui.Texts().isEmpty()) << Ui.Texts().join('|').toStdString();
}

TEST_P(KeyChangeTest, ConflictsAndEmptyAnswersChangeNothing) {
  if (IsSkipped()) return;
  struct Case {
    const char* What;
    std::function<void()> Arrange;
    const char* NewTnr;
    const char* Message;  // the start of the one message shown; empty: none
  };
  // A message of "*" means exactly one message must appear, with any text.
  const Case cases[] = {
      {"empty", [] {}, "", ""},
      {"same", [] {}, "101", ""},
      {"unsafe", [] {}, "../102", "*"},
      {"drawing in another phase", [this] { AddDrawing("102", {{"fase", "05"}}); }, "102",
       "Tekening BK 102 bestaat al (fase 05)"},
      {"revision without drawing", [this] { AddRevision("103", "A"); }, "103", "Er zijn al revisies van tekening BK 103"},
      {"old number in another phase", [this] { AddDrawing("101", {{"fase", "05"}}); }, "104",
       "Tekening BK 101 bestaat ook in fase 05"},
      {"file exists", [this] { Drive.MakeFile(Publ + "105.dwg"); }, "105",
       "bestand kan niet hernoemt worden omdat "},
      // On the Windows share 106.pdf and 106.PDF are one name.
      {"two files one name", [this] { Drive.MakeFile(Publ + "101.PDF"); }, "106",
       "bestand kan niet hernoemt worden omdat "},
      {"file of the new number in another case", [this] { Drive.MakeFile(Publ + "105.PDF"); }, "105",
       "bestand kan niet hernoemt worden omdat "},
      // K01 and k01 would name one file on the share.
      {"number of another drawing in another case", [this] { AddDrawing("K01"); }, "k01",
       "Tekening BK K01 bestaat al; k01 verschilt daarvan alleen in hoofd- en kleine letters"},
      {"number in another case in another phase", [this] { AddDrawing("K01", {{"fase", "05"}}); }, "k01",
       "Tekening BK K01 bestaat al; k01 verschilt daarvan alleen in hoofd- en kleine letters"},
      {"only a dot", [] {}, ".", "Ongeldige naam voor een bestand in het archief: \".\""},
      {"dots and blanks", [] {}, ". .", "Ongeldige naam voor een bestand in het archief: \". .\""},
      {"begins with a dot", [] {}, ".pdf", "Ongeldige naam voor een bestand in het archief: \".pdf\""},
  };
  // All cases share one register, so each one cleans up its own rows and files before the next.
  for (const Case& c : cases) {
    // Messages from the previous case are cleared, so the count of one applies to this case alone.
    Ui.Shown.clear();
    c.Arrange();
    // Hashes of every file under the drive root, taken before and after, show that a refused
    // change neither renames nor creates anything.
    const TDriveHashes before = HashDrive(Drive.Root());
    const TKeyChangeResult r = ChangeDrawingNumber(Dm->MyConnection1, Key(), QString::fromUtf8(c.NewTnr));
    EXPECT_FALSE(r.Changed) << c.What;
    EXPECT_EQ(DriveDifference(before, HashDrive(Drive.Root())), "") << c.What;
    const QStringList shown = Ui.Texts("Plain");
    if (QByteArray(c.Message).isEmpty()) {
      EXPECT_TRUE(shown.isEmpty()) << c.What;
    } else {
      ASSERT_EQ(shown.size(), 1) << c.What;
      if (QByteArray(c.Message) != "*") {
        EXPECT_TRUE(shown.constFirst().startsWith(QString::fromUtf8(c.Message)))
            << c.What << ": " << shown.constFirst().toStdString();
      }
    }
    // For the existing file, the message also names the file that is in the way, at its end.
    if (QByteArray(c.What) == "file exists" && !shown.isEmpty()) {
      EXPECT_TRUE(shown.constFirst().endsWith("105.dwg al bestaat"));
    }
    // Each case's own rows and files go again before the unchanged drawing is checked.
    Exec("DELETE FROM teknrs WHERE fase = ?", {"05"});
    Exec("DELETE FROM teknrs WHERE tnr = ?", {"K01"});
    Exec("DELETE FROM tekwijz WHERE tnr = ?", {"103"});
    for (const char* name : {"105.dwg", "101.PDF", "105.PDF"}) QFile::remove(Drive.Path(Publ + name));
    ExpectUnchanged(c.What);
  }
}

TEST_P(KeyChangeTest, AFailingRevisionUpdateRollsTheDrawingBack) {
  if (IsSkipped()) return;
  // A trigger makes every update of tekwijz fail, in each backend's own syntax, so the revision
  // step fails and the whole change must be undone.
  if (GetParam() == TBackendKind::SQLite)
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON tekwijz BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
  else
    Exec("CREATE TRIGGER refuse BEFORE UPDATE ON tekwijz FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'geweigerd'");
  const TKeyChangeResult r = ChangeDrawingNumber(Dm->MyConnection1, Key(), "102");
  EXPECT_FALSE(r.Changed);
  // The register's words, not the server's.
  EXPECT_EQ(Ui.Texts("Plain"), QStringList{"Tekening 102 (project 4001, auteur BK, fase 04) is niet opgeslagen: de "
                                           "database weigerde de wijziging. De melding van de database staat in het "
                                           "logvenster (expertmodus).\r\nEr is niets gewijzigd."});
  // No row for 102 remains, so the drawing's own update was rolled back together with the
  // revisions.
  EXPECT_EQ(Phases("BK", "102"), QStringList());
  ExpectUnchanged("rollback");
}

// A number whose case changes stays the drawing's own: its files follow.
TEST_P(KeyChangeTest, ANumberMayChangeItsOwnCase) {
  if (IsSkipped()) return;
  // k07 differs from K07 only in case. The case rule in the conflict cases applies to another
  // drawing's number, not to the drawing's own.
  AddDrawing("k07");
  AddRevision("k07", "A");
  Drive.MakeFile(Publ + "k07.pdf", "k07");
  const TKeyChangeResult r = ChangeDrawingNumber(Dm->MyConnection1, Key("k07"), "K07");
  EXPECT_TRUE(r.Changed);
  EXPECT_TRUE(Ui.Texts().isEmpty()) << Ui.Texts().join('|').toStdString();
  EXPECT_EQ(Phases("BK", "K07"), QStringList({"04"}));
  EXPECT_EQ(Letters("BK", "K07"), QStringList({"A"}));
  EXPECT_TRUE(PublFiles().contains("K07.pdf"));
  EXPECT_FALSE(PublFiles().contains("k07.pdf"));
}

// MariaDB's collation also takes accented letters as the same: the server refuses the key,
// and the user reads why in Dutch. SQLite tells the numbers apart.
TEST_P(KeyChangeTest, ANumberTheServerTakesAsTakenIsRefusedInDutch) {
  if (IsSkipped()) return;
  AddDrawing("Ko1");
  // The new number is given as UTF-8 bytes. On SQLite it counts as a different number and the
  // change goes through. On the other backend, the server's refusal of the key is turned into the
  // Dutch message checked below.
  const TKeyChangeResult r = ChangeDrawingNumber(Dm->MyConnection1, Key(), QString::fromUtf8("K\xc3\xb6" "1"));
  if (GetParam() == TBackendKind::SQLite) {
    EXPECT_TRUE(r.Changed);
    return;
  }
  EXPECT_FALSE(r.Changed);
  const QStringList shown = Ui.Texts("Plain");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.constFirst().startsWith(QString::fromUtf8(
      "Tekening K\xc3\xb6" "1 (project 4001, auteur BK, fase 04) is niet opgeslagen: deze staat al in het register.")))
      << shown.constFirst().toStdString();
  // The message ends with the nothing-changed sentence after a CR LF.
  EXPECT_TRUE(shown.constFirst().endsWith("\r\nEr is niets gewijzigd."));
  ExpectUnchanged("taken by the server");
}

TEST_P(KeyChangeTest, ANewAuthorMovesDrawingAndRevisionsAndLeavesTheFiles) {
  if (IsSkipped()) return;
  // Giving the drawing the author it already has is no change.
  TKeyChangeResult same = ChangeDrawingAuthor(Dm->MyConnection1, Key(), "BK");
  EXPECT_FALSE(same.Changed);
  ExpectUnchanged("same author");
  // Author XX already holds number 101, in phase 06, so moving BK 101 to XX is refused even though
  // the phases differ.
  AddDrawing("101", {{"aut", "XX"}, {"fase", "06"}});
  EXPECT_FALSE(ChangeDrawingAuthor(Dm->MyConnection1, Key(), "XX").Changed);
  ExpectUnchanged("taken");
  const TKeyChangeResult r = ChangeDrawingAuthor(Dm->MyConnection1, Key(), "ARCH");
  EXPECT_TRUE(r.Changed);
  EXPECT_EQ(Phases("ARCH", "101"), QStringList({"04"}));
  EXPECT_EQ(Letters("ARCH", "101"), QStringList({"A", "B"}));
  EXPECT_EQ(Letters("BK", "101"), QStringList());
  // The count of 2 fits the drawing's own 101.pdf and 101.dwg, which stay under BK because an
  // author change moves no files.
  EXPECT_EQ(r.LeftBehind.size(), 2);
  EXPECT_TRUE(PublFiles().contains("101.pdf"));
}

TEST_P(KeyChangeTest, ANewAuthorListsTheHistoryFilesOfTheDrawingAndItsRevisionsThatStayBehind) {
  if (IsSkipped()) return;
  const QString a = "0a1b2c3d-0000-4000-8000-00000000000a";
  const QString b = "0a1b2c3d-0000-4000-8000-00000000000b";
  const QString other = "0a1b2c3d-0000-4000-8000-00000000000c";
  // Drawing 300 and revision A share identifier a, revision B has b, and drawing 301 has other,
  // each stored in braces.
  AddDrawing("300", {{"docid", "{" + a + "}"}});
  AddRevision("300", "A", {{"docid", "{" + a + "}"}});
  AddRevision("300", "B", {{"docid", "{" + b + "}"}});
  AddDrawing("301", {{"docid", "{" + other + "}"}});
  const QString hist = "historie/4001 School/tekeningen/BK/";
  // History files are named by the bare identifier. a.pdf, a.DWG and sub/b.pdf belong to drawing
  // 300. other.pdf belongs to 301, and ax.pdf only starts with a, so both stay off the list.
  for (const QString& name : {a + ".pdf", a + ".DWG", "sub/" + b + ".pdf", other + ".pdf", a + "x.pdf"})
    Drive.MakeFile(hist + name);
  Drive.MakeFile(Publ + "300.pdf");
  const TKeyChangeResult r = ChangeDrawingAuthor(Dm->MyConnection1, Key("300"), "ARCH");
  ASSERT_TRUE(r.Changed);
  QStringList names;
  // Paths are made relative to the drive root and sorted without regard to case, so the order in
  // which files are found does not matter.
  for (const QString& file : r.LeftBehind) names.append(QDir(Drive.Path("")).relativeFilePath(file));
  names.sort(Qt::CaseInsensitive);
  QStringList expected = {Publ + "300.pdf", hist + a + ".DWG", hist + a + ".pdf", hist + "sub/" + b + ".pdf"};
  expected.sort(Qt::CaseInsensitive);
  EXPECT_EQ(names, expected);
  // The files themselves stay where they were.
  EXPECT_TRUE(QFileInfo::exists(Drive.Path(hist + a + ".pdf")));
}

// Instantiates the parameterised tests for the register backends. GetParam then gives the backend
// kind used by the trigger and collation tests.
VRIX_RULES_BACKENDS(KeyChangeTest);

}  // namespace

// The authors of a project: the author box's list from the register and the publication tree,
// and creating an author with its folders and its drawing row "-".
#include "authordircache.h"
#include "authors.h"
#include "drivehashes.h"
#include "rulesfixture.h"
#include "safefilename.h"
#include "taltext.h"

#include <QDir>
#include <QFileInfo>

namespace {

class AuthorsTest : public RulesTest {
protected:
  void SetUp() override {
    RulesTest::SetUp();
    if (IsSkipped()) return;
    AddDrawing("101", {{"aut", "ABC1"}});
    AddDrawing("102", {{"aut", "ABC1"}});
    AddDrawing("103");  // BK
    OpenRegister();
  }
  bool IsDir(const QString& relative) const { return QFileInfo(Drive.Path(relative)).isDir(); }
  int CountDash(const QString& aut) {
    TDataset q(&Dm->MyConnection1, "count");
    q.SetSQL("SELECT onderw, p, s FROM teknrs WHERE prnr = :prnr AND aut = :aut AND tnr = :tnr");
    q.SetParam("prnr", "4001");
    q.SetParam("aut", aut);
    q.SetParam("tnr", "-");
    q.Open();
    return q.RecordCount();
  }
};

TEST_P(AuthorsTest, TheListJoinsRegisterAuthorsAndFoldersKeepingTheLastOfACode) {
  if (IsSkipped()) return;
  // The author folder BK is there as well: one entry for it, after the empty one.
  EXPECT_EQ(GetAutList(Dm->MyConnection1, "4001", "04"), QStringList({"", "ABC1", "BK"}));
  Drive.MakeDir("publ/4001 School/tekeningen/ABC1");
  Drive.MakeDir("publ/4001 School/tekeningen/abc1 Oud");
  Drive.MakeDir("publ/4001 School/tekeningen/.git");
  Drive.MakeDir("publ/4001 School/tekeningen/ZZZ9 Nieuw");
  Drive.MakeFile("publ/4001 School/tekeningen/YYY8.pdf");
  Ui.SetExpert(true);
  EXPECT_EQ(GetAutList(Dm->MyConnection1, "4001", "04"), QStringList({"", "abc1 Oud", "BK", "ZZZ9 Nieuw"}));
  ASSERT_FALSE(Ui.Logs.isEmpty());
  EXPECT_TRUE(Ui.Logs.constLast().startsWith("Timed GetAutList:"));
  // Without the project's drawings folder: the register's authors only.
  ASSERT_TRUE(QDir(Drive.Path("publ")).removeRecursively());
  EXPECT_EQ(GetAutList(Dm->MyConnection1, "4001", "04"), QStringList({"ABC1", "BK"}));
  // Another project's authors stay out.
  EXPECT_EQ(GetAutList(Dm->MyConnection1, "4002", "04"), QStringList());
}

TEST_P(AuthorsTest, CreatingAnAuthorMakesBothFoldersAndOneDashRow) {
  if (IsSkipped()) return;
  Drive.MakeDir("historie/4001 School/tekeningen/QRST oud");  // already there under a longer name
  ASSERT_TRUE(CreateAuthor(Tek(), "4001", "QRST Adviseur bouw", "04")) << Ui.Texts().join('|').toStdString();
  EXPECT_TRUE(IsDir("publ/4001 School/tekeningen/QRST"));
  EXPECT_FALSE(IsDir("historie/4001 School/tekeningen/QRST"));
  EXPECT_EQ(Ui.Statuses.constFirst(), "4001,QRST,04,-,ADVISEUR BOUW");
  EXPECT_TRUE(Ui.Statuses.contains("Directory: k:\\publ\\4001 School\\tekeningen\\QRST")) << Ui.Statuses.join('|').toStdString();
  EXPECT_EQ(CountDash("QRST"), 1);
  EXPECT_EQ(StoredDrawing("-", "onderw", "QRST"), "ADVISEUR BOUW");
  EXPECT_EQ(StoredDrawing("-", "p", "QRST"), "-");
  // A second time adds no second row.
  ASSERT_TRUE(CreateAuthor(Tek(), "4001", "QRST", "04"));
  EXPECT_EQ(CountDash("QRST"), 1);
  // Without a phase the register refuses the row: the folders stay, the refusal is shown.
  Ui.Shown.clear();
  EXPECT_FALSE(CreateAuthor(Tek(), "4001", "WXYZ", ""));
  EXPECT_EQ(CountDash("WXYZ"), 0);
  EXPECT_EQ(Ui.Texts("Plain").size(), 1);
  EXPECT_EQ(Tek().State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(IsDir("publ/4001 School/tekeningen/WXYZ"));
  EXPECT_TRUE(AuthorFoldersExist("4001", "QRST Adviseur"));
  EXPECT_FALSE(AuthorFoldersExist("4001", "ABC1"));
}

TEST_P(AuthorsTest, FoundFoldersAreKeptWhileTheyExistAndMissesAreSearchedAgain) {
  if (IsSkipped()) return;
  TAuthorDirCache cache;
  const QString root = "k:\\publ\\";
  const QString bk = cache.Find(root, "4001", "tekeningen", "04", "BK");
  EXPECT_EQ(bk, "k:\\publ\\4001 School\\tekeningen\\BK");
  EXPECT_EQ(cache.Find(root, "4001", "tekeningen", "04", "bk"), bk);  // another phase, other case: kept
  EXPECT_EQ(cache.Searches(), 1);
  // A folder that is gone is searched anew: the renamed one is found.
  ASSERT_TRUE(QDir().rename(Drive.Path("publ/4001 School/tekeningen/BK"),
                            Drive.Path("publ/4001 School/tekeningen/BK Oud")));
  EXPECT_EQ(cache.Find(root, "4001", "tekeningen", "04", "BK"), "k:\\publ\\4001 School\\tekeningen\\BK Oud");
  EXPECT_EQ(cache.Searches(), 2);
  // A miss is not kept: the folder made afterwards is found.
  EXPECT_EQ(cache.Find(root, "4001", "tekeningen", "04", "QRST"), "");
  Drive.MakeDir("publ/4001 School/tekeningen/QRST");
  EXPECT_EQ(cache.Find(root, "4001", "tekeningen", "04", "QRST"), "k:\\publ\\4001 School\\tekeningen\\QRST");
  EXPECT_EQ(cache.Searches(), 4);
  // The author list uses the session's cache: entering the box twice searches once.
  const int before = SessionAuthorDirCache().Searches();
  const QStringList first = GetAutList(Dm->MyConnection1, "4001", "04");
  EXPECT_EQ(GetAutList(Dm->MyConnection1, "4001", "04"), first);
  EXPECT_LE(SessionAuthorDirCache().Searches(), before + 1);
}

TEST_P(AuthorsTest, ACodeThatCannotBeAFolderCreatesNothing) {
  if (IsSkipped()) return;
  // "." would make the drawings folder the author's folder; ".QRST" a hidden folder.
  const TDriveHashes before = HashDrive(Drive.Root());
  for (const QString line : {"../QRST x", "QR:T", "QR*T", ". Alle tekeningen", ".QRST x"}) {
    Ui.Shown.clear();
    EXPECT_FALSE(CreateAuthor(Tek(), "4001", line, "")) << line.toStdString();
    EXPECT_EQ(Ui.Texts("Plain"), QStringList{UnsafeFileNameMessage(FirstWord(line))}) << line.toStdString();
  }
  EXPECT_EQ(DriveDifference(before, HashDrive(Drive.Root())), "");
  for (const char* tree : {"publ/4001 School/tekeningen", "historie/4001 School/tekeningen"})
    EXPECT_EQ(QDir(Drive.Path(tree)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"BK"})) << tree;
  EXPECT_EQ(CountRows("teknrs"), 3);
}

VRIX_RULES_BACKENDS(AuthorsTest);

}  // namespace

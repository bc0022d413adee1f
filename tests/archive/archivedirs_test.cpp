/*
 * Tests the archive's folder lookup and creation functions against folders and files the fixture
 * makes on its test drive, addressed by the archive code through k: paths. A table of layouts runs
 * FindAuthorDir through its root, project, drawings and author steps. Each case then runs twice
 * more through CachedAuthorDir on a cleared session folder cache, so the listed and the remembered
 * answers must both equal the direct search. The other tests cover expert-mode notices, cache
 * freshness after outside changes, the first-entry and named-folder matchers, ExpectedAuthorDir,
 * CreateAuthorDir, AskCreateDir and ListFilesRecursive. Every check of what the user saw reads the
 * fixture's Ui.Shown, Ui.Texts or Ui.Logs.
 */
#include "archivedirs.h"
#include "archivefixture.h"
#include "foldercache.h"
#include "localpath.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <vector>

namespace {

// One FindAuthorDir layout. dirs and files use forward slashes relative to the drive, while root
// and drawings are passed in the archive's own form. expected must match exactly and is empty when
// nothing may be found.
struct AuthorDirCase {
  const char* name;
  std::vector<const char*> dirs;   // folders made on the drive
  std::vector<const char*> files;  // files made on the drive
  const char* root;
  const char* prnr;
  const char* drawings;
  const char* aut;
  const char* expected;  // FindAuthorDir
};

// Lets gtest print only the case name when a parameterised case fails, instead of a byte dump of
// the struct.
void PrintTo(const AuthorDirCase& c, std::ostream* os) { *os << c.name; }

// Together the cases fix the matching rules. An exact step name beats a "name description" folder
// whatever the sort order. Described folders are taken in name order ignoring case. A name must be
// followed by a space, so 40011 is another project. Hidden folders, "..", and wildcard codes match
// nothing. A root already inside the project skips the project step. An empty author yields the
// drawings folder without a trailing delimiter. A matching file counts as found. Undescribed steps
// keep the settings' spelling, and described ones keep the disk's.
const AuthorDirCase kAuthorDirCases[] = {
    {"ProjectFolderWithDescription", {"publ/4001 Nieuwbouw school/tekeningen/BK"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "BK",
     "k:\\publ\\4001 Nieuwbouw school\\tekeningen\\BK"},
    {"ExactNamePreferredOverDescription",
     {"publ/4001 Nieuwbouw school/tekeningen/BK", "publ/4001/tekeningen/BK"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "BK", "k:\\publ\\4001\\tekeningen\\BK"},
    {"ExactNameSortedAfterDescribedStillWins",
     {"publ/4001 A/tekeningen/BK", "publ/4001/tekeningen/BK"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "BK", "k:\\publ\\4001\\tekeningen\\BK"},
    {"AllThreeStepsWithDescriptions",
     {"publ/4001 School/tekeningen Archief/BK Bouwkunde"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "BK",
     "k:\\publ\\4001 School\\tekeningen Archief\\BK Bouwkunde"},
    {"PrefixWithoutSpaceIsAnotherProject", {"publ/40011/tekeningen/BK"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "BK", ""},
    {"DescribedFoldersTakenInNameOrderIgnoringCase",
     {"publ/4001 b/tekeningen/BK", "publ/4001 A/tekeningen/BK", "publ/4001 C/tekeningen/BK"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "BK", "k:\\publ\\4001 A\\tekeningen\\BK"},
    {"RootInsideProjectSkipsProjectStep", {"publ/4001/tekeningen/BK"}, {},
     "k:\\publ\\4001\\", "4001", "\\tekeningen\\", "BK", "k:\\publ\\4001\\tekeningen\\BK"},
    {"RootInsideDescribedProjectSkipsProjectStep", {"publ/4001 School/tekeningen/BK"}, {},
     "k:\\publ\\4001 School\\", "4001", "\\tekeningen\\", "BK",
     "k:\\publ\\4001 School\\tekeningen\\BK"},
    {"AuthorTIsNotFoundInsideTekeningen", {"publ/4001/tekeningen/T Tuin", "publ/4001/tekeningen/BK"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "T", "k:\\publ\\4001\\tekeningen\\T Tuin"},
    {"MissingAuthorTIsNotTheDrawingsFolder", {"publ/4001/tekeningen/BK"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "T", ""},
    {"EmptyAuthorGivesDrawingsFolder", {"publ/4001 School/tekeningen/BK"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "", "k:\\publ\\4001 School\\tekeningen"},
    {"SettingsCaseDiffersFromDisk", {"publ/4001/Tekeningen/bk"}, {},
     "K:\\PUBL\\", "4001", "\\TEKENINGEN\\", "BK", "K:\\PUBL\\4001\\TEKENINGEN\\BK"},
    {"DescriptionMaskIgnoresCase", {"publ/4001/tekeningen/bk Bouwkunde"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "BK", "k:\\publ\\4001\\tekeningen\\bk Bouwkunde"},
    {"HiddenFolderIsNotFound", {"publ/4001/tekeningen/BK", "publ/.4001 oud/tekeningen/BK"}, {},
     "k:\\publ\\", ".4001", "\\tekeningen\\", "BK", ""},
    {"MissingProject", {"publ/4002/tekeningen/BK"}, {}, "k:\\publ\\", "4001", "\\tekeningen\\", "BK", ""},
    {"MissingRoot", {}, {}, "k:\\publ\\", "4001", "\\tekeningen\\", "BK", ""},
    {"EmptyRoot", {"4001/tekeningen/BK"}, {}, "", "4001", "\\tekeningen\\", "BK", ""},
    {"ParentFolderIsNoProject", {"publ/tekeningen/BK", "tekeningen/BK"}, {},
     "k:\\publ\\", "..", "\\tekeningen\\", "BK", ""},
    {"FileMatchingTheNameIsReturnedAsFound", {"publ/4001/tekeningen"}, {"publ/4001/tekeningen/BK plan.pdf"},
     "k:\\publ\\", "4001", "\\tekeningen\\", "BK", "k:\\publ\\4001\\tekeningen\\BK plan.pdf"},
    {"WildcardAuthorFindsNoOtherAuthor", {"publ/4001/tekeningen/BK", "publ/4001/tekeningen/E"}, {},
     "k:\\publ\\", "4001", "\\tekeningen\\", "*", ""},
    {"WildcardProjectFindsNoOtherProject", {"publ/4001/tekeningen/BK"}, {},
     "k:\\publ\\", "400?", "\\tekeningen\\", "BK", ""},
    {"SlashRootKeepsItsDelimiter", {"publ/4001 School/tekeningen/BK"}, {}, "k:/publ/", "4001",
     "/tekeningen/", "BK", "k:/publ/4001 School/tekeningen/BK"},
};

// Joins the drive fixture with the parameter interface so each row of kAuthorDirCases runs on a
// fresh drive.
class FindAuthorDirTest : public ArchiveDriveTest,
                          public ::testing::WithParamInterface<AuthorDirCase> {};

// The phase is always "VO", yet no expected path contains it, so in these layouts the phase never
// becomes a path step.
TEST_P(FindAuthorDirTest, FindsTheAuthorFolderOfTheLayout) {
  const AuthorDirCase& c = GetParam();
  for (const char* dir : c.dirs) Drive.MakeDir(QString::fromUtf8(dir));
  for (const char* file : c.files) Drive.MakeFile(QString::fromUtf8(file));
  const QString found = FindAuthorDir(QString::fromUtf8(c.root), QString::fromUtf8(c.prnr),
                                      QString::fromUtf8(c.drawings), QStringLiteral("VO"),
                                      QString::fromUtf8(c.aut));
  EXPECT_EQ(found, QString::fromUtf8(c.expected));
  // A non-empty result must also exist once LocalPath has turned the archive path into one on the
  // drive. This catches a string that looks right but names nothing.
  if (!found.isEmpty()) {
    EXPECT_TRUE(QFileInfo::exists(LocalPath(found)));
  }
  // Outside expert mode no notice is shown, even for the cases that find nothing.
  EXPECT_TRUE(Ui.Shown.isEmpty()) << "no notices outside expert mode";
  // The look-up through the folder cache finds the same, listed or from memory.
  SessionFolderCache().Clear();
  for (const char* pass : {"listed", "from memory"})
    EXPECT_EQ(CachedAuthorDir(QString::fromUtf8(c.root), QString::fromUtf8(c.prnr), QString::fromUtf8(c.drawings),
                              QStringLiteral("VO"), QString::fromUtf8(c.aut)),
              found)
        << pass;
}

// Names each instance after its case, so names must be unique and made only of letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Layouts, FindAuthorDirTest, ::testing::ValuesIn(kAuthorDirCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

using FindAuthorDirExpertTest = ArchiveDriveTest;

// The expert notice is a 1500 ms timed one. Its first line joins root, project code, drawings,
// phase and author with one delimiter between each, so doubled delimiters and the undescribed code
// 4001 appear. Then come the raw inputs, and last the deepest folder that matched: here the
// described project's drawings folder, since author E is absent.
TEST_F(FindAuthorDirExpertTest, FailedSearchShowsWhatWasLookedForInExpertMode) {
  Drive.MakeDir(QStringLiteral("publ/4001 School/tekeningen/BK"));
  Ui.SetExpert(true);
  EXPECT_EQ(FindAuthorDir(QStringLiteral("k:\\publ\\"), QStringLiteral("4001"),
                          QStringLiteral("\\tekeningen\\"), QStringLiteral("VO"), QStringLiteral("E")),
            QString());
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_EQ(Ui.Shown[0].Kind, QStringLiteral("Timed:1500"));
  EXPECT_EQ(Ui.Shown[0].Text,
            QStringLiteral("Gezocht:k:\\publ\\\\4001\\\\tekeningen\\\\VO\\E\n"
                           "Directory bestaat niet:\n"
                           "Root:k:\\publ\\\n"
                           "PRNR:4001\n"
                           "Draw:\\tekeningen\\\n"
                           "Fase:VO\n"
                           "Auth:E\n"
                           "Last matching dir:k:\\publ\\4001 School\\tekeningen"));
}

// When the project step already fails, the last matching folder is the root exactly as given,
// trailing delimiter included. An empty phase does not stop the notice.
TEST_F(FindAuthorDirExpertTest, LastMatchingDirIsTheRootWhenTheProjectIsMissing) {
  Drive.MakeDir(QStringLiteral("publ"));
  Ui.SetExpert(true);
  FindAuthorDir(QStringLiteral("k:\\publ\\"), QStringLiteral("4001"), QStringLiteral("\\tekeningen\\"),
                QString(), QStringLiteral("BK"));
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_TRUE(Ui.Shown[0].Text.endsWith(QStringLiteral("\nLast matching dir:k:\\publ\\")))
      << Ui.Shown[0].Text.toStdString();
}

// Success stays silent even in expert mode.
TEST_F(FindAuthorDirExpertTest, FoundFolderShowsNothingInExpertMode) {
  Drive.MakeDir(QStringLiteral("publ/4001/tekeningen/BK"));
  Ui.SetExpert(true);
  EXPECT_FALSE(FindAuthorDir(QStringLiteral("k:\\publ\\"), QStringLiteral("4001"),
                             QStringLiteral("\\tekeningen\\"), QString(), QStringLiteral("BK"))
                   .isEmpty());
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

using CachedAuthorDirTest = ArchiveDriveTest;

// Checks that the session cache notices folders created or removed without its knowledge. The
// first two lookups fill it, and a repeat of the first must list nothing new.
TEST_F(CachedAuthorDirTest, SeesFoldersMadeOrRemovedBehindItsBack) {
  TFolderCache& cache = SessionFolderCache();
  cache.Clear();
  // With a slack of -1 a folder is judged changed only by its modification time, so the 20 ms
  // waits below are what let the changes show.
  cache.SetClockSlack(-1);  // trust the modification times alone
  const auto find = [](const char* prnr) {
    return CachedAuthorDir(QStringLiteral("k:\\historie\\"), QString::fromLatin1(prnr), QStringLiteral("\\tekeningen\\"),
                           QString(), QStringLiteral("BK"));
  };
  Drive.MakeDir(QStringLiteral("historie/4001 School/tekeningen/BK Bouwkunde"));
  Drive.MakeDir(QStringLiteral("historie/4002/tekeningen"));
  EXPECT_EQ(find("4001"), QStringLiteral("k:\\historie\\4001 School\\tekeningen\\BK Bouwkunde"));
  EXPECT_EQ(find("4002"), QString());
  // Listings counts directory listings the cache has made so far, taken here as a baseline.
  const int listings = cache.Listings();
  EXPECT_EQ(find("4001"), QStringLiteral("k:\\historie\\4001 School\\tekeningen\\BK Bouwkunde"));
  EXPECT_EQ(cache.Listings(), listings) << "unchanged folders are not listed again";

  // Folders made by someone else: a new author folder, and a project folder named exactly.
  QThread::msleep(20);
  // A new author folder under 4002's drawings changes that folder's time. A new exact "4001"
  // folder in the root must then win over the remembered "4001 School".
  Drive.MakeDir(QStringLiteral("historie/4002/tekeningen/BK"));
  Drive.MakeDir(QStringLiteral("historie/4001/tekeningen/BK"));
  EXPECT_EQ(find("4002"), QStringLiteral("k:\\historie\\4002\\tekeningen\\BK"));
  EXPECT_EQ(find("4001"), QStringLiteral("k:\\historie\\4001\\tekeningen\\BK"));
  // Removed again: the described project folder is found once more.
  QThread::msleep(20);
  // ASSERT, because the next expectation only means something once the exact folder is gone.
  ASSERT_TRUE(QDir(Drive.Path(QStringLiteral("historie/4001"))).removeRecursively());
  EXPECT_EQ(find("4001"), QStringLiteral("k:\\historie\\4001 School\\tekeningen\\BK Bouwkunde"));
  // Puts the slack back to 2000 so later users of the session cache do not keep -1.
  cache.SetClockSlack(2000);
}

using FindEntryTest = ArchiveDriveTest;

// FindFirstEntry accepts a folder with or without a trailing delimiter. Its mask ignores case and
// matches both files and folders. Entries are ordered ignoring case, so amap.txt precedes Bmap and
// CMAP.txt. Hidden entries are skipped although ".aaa" would sort first. A missing folder or an
// unmatched mask gives an empty string.
TEST_F(FindEntryTest, FirstEntryIsSortedIgnoringCaseAndSkipsHiddenEntries) {
  Drive.MakeDir(QStringLiteral("d/.aaa"));
  Drive.MakeFile(QStringLiteral("d/.abc.txt"));
  Drive.MakeDir(QStringLiteral("d/Bmap"));
  Drive.MakeFile(QStringLiteral("d/amap.txt"));
  Drive.MakeFile(QStringLiteral("d/CMAP.txt"));
  EXPECT_EQ(FindFirstEntry(QStringLiteral("k:\\d"), QStringLiteral("*")), QStringLiteral("k:\\d\\amap.txt"));
  EXPECT_EQ(FindFirstEntry(QStringLiteral("k:\\d\\"), QStringLiteral("*MAP")), QStringLiteral("k:\\d\\Bmap"));
  EXPECT_EQ(FindFirstEntry(QStringLiteral("k:\\d\\"), QStringLiteral("c*.TXT")),
            QStringLiteral("k:\\d\\CMAP.txt"));
  EXPECT_EQ(FindFirstEntry(QStringLiteral("k:\\d\\"), QStringLiteral("x*")), QString());
  EXPECT_EQ(FindFirstEntry(QStringLiteral("k:\\nope\\"), QStringLiteral("*")), QString());
}

// FindNamedDir tries the exact name, then "name description", then the name as a mask. "40" finds
// "40 Oud", not "4001 School", because a space must follow. For "400?" the described form "400? …"
// matches "4001 School" before the plain mask reaches 4002. The folder ".." is never returned.
TEST_F(FindEntryTest, NamedDirTakesExactThenDescribedThenMask) {
  Drive.MakeDir(QStringLiteral("p/40 Oud"));
  Drive.MakeDir(QStringLiteral("p/4001 School"));
  Drive.MakeDir(QStringLiteral("p/4002"));
  Drive.MakeFile(QStringLiteral("p/4003"));
  const QString p = QStringLiteral("k:\\p");
  EXPECT_EQ(FindNamedDir(p, QStringLiteral("4002")), QStringLiteral("k:\\p\\4002"));
  EXPECT_EQ(FindNamedDir(p, QStringLiteral("4001")), QStringLiteral("k:\\p\\4001 School"));
  EXPECT_EQ(FindNamedDir(p, QStringLiteral("40")), QStringLiteral("k:\\p\\40 Oud"));
  EXPECT_EQ(FindNamedDir(p, QStringLiteral("40?2")), QStringLiteral("k:\\p\\4002"));
  EXPECT_EQ(FindNamedDir(p, QStringLiteral("400?")), QStringLiteral("k:\\p\\4001 School"))
      << "the described form of a pattern comes before the pattern itself";
  EXPECT_EQ(FindNamedDir(p, QStringLiteral("4003")), QStringLiteral("k:\\p\\4003"))
      << "a file of that name is found too; callers fail later";
  EXPECT_EQ(FindNamedDir(p, QStringLiteral("4004")), QString());
  EXPECT_EQ(FindNamedDir(p, QStringLiteral("..")), QString());
}

// ExpectedAuthorDir input. The test fixes the project to 4001 and the phase to DO.
struct ExpectedDirCase {
  const char* name;
  std::vector<const char*> dirs;
  const char* root;
  const char* drawings;
  const char* aut;
  const char* expected;
};

void PrintTo(const ExpectedDirCase& c, std::ostream* os) { *os << c.name; }

// ExpectedAuthorDir reuses steps found on disk and fills missing ones with plain names. "4001
// School" is kept, but an exact match keeps the settings' spelling, so "Tekeningen" on disk still
// gives "tekeningen". A root gains a delimiter if it lacks one. Only the outer delimiters of
// drawings are dropped, so "\\tek\sub\" becomes "tek\sub". An empty drawings setting drops that
// step. The phase never appears in the path.
const ExpectedDirCase kExpectedDirCases[] = {
    {"NothingOnDisk", {}, "k:\\publ\\", "\\tekeningen\\", "BK", "k:\\publ\\4001\\tekeningen\\BK"},
    {"FoundStepsAreKept", {"publ/4001 School/Tekeningen"}, "k:\\publ\\", "\\tekeningen\\", "BK",
     "k:\\publ\\4001 School\\tekeningen\\BK"},
    {"DescribedFoldersAreKept", {"publ/4001 School/tekeningen oud/BK Bouwkunde"}, "k:\\publ\\",
     "\\tekeningen\\", "BK", "k:\\publ\\4001 School\\tekeningen oud\\BK Bouwkunde"},
    {"RootWithoutTrailingDelimiter", {}, "k:\\publ", "\\tekeningen\\", "BK",
     "k:\\publ\\4001\\tekeningen\\BK"},
    {"InnerDelimitersOfTheDrawingsFolderStay", {}, "k:\\publ\\", "\\\\tek\\sub\\", "BK",
     "k:\\publ\\4001\\tek\\sub\\BK"},
    {"EmptyDrawingsFolder", {}, "k:\\publ\\", "", "BK Bouwkunde", "k:\\publ\\4001\\BK Bouwkunde"},
    // No containment test here: a root inside the project gets the project again.
    {"RootInsideProjectIsNotSkipped", {}, "k:\\publ\\4001\\", "\\tekeningen\\", "BK",
     "k:\\publ\\4001\\4001\\tekeningen\\BK"},
};

// Parameterised fixture over kExpectedDirCases, with a fresh drive per case.
class ExpectedAuthorDirTest : public ArchiveDriveTest,
                              public ::testing::WithParamInterface<ExpectedDirCase> {};

// Only the returned path is checked; nothing is created.
TEST_P(ExpectedAuthorDirTest, BuildsTheFolderAsItWouldBeCreated) {
  const ExpectedDirCase& c = GetParam();
  for (const char* dir : c.dirs) Drive.MakeDir(QString::fromUtf8(dir));
  EXPECT_EQ(ExpectedAuthorDir(QString::fromUtf8(c.root), QStringLiteral("4001"),
                              QString::fromUtf8(c.drawings), QStringLiteral("DO"), QString::fromUtf8(c.aut)),
            QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExpectedAuthorDirTest, ::testing::ValuesIn(kExpectedDirCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

using CreateDirTest = ArchiveDriveTest;

// CreateAuthorDir builds inside the described project that already exists rather than making a
// plain 4001. It reports the new folder with a timed notice even outside expert mode. A second
// call finds the folder, reports that instead, and still returns true.
TEST_F(CreateDirTest, CreateAuthorDirMakesTheExpectedFolderAndReportsIt) {
  Drive.MakeDir(QStringLiteral("historie/4001 School"));
  EXPECT_TRUE(CreateAuthorDir(QStringLiteral("k:\\historie\\"), QStringLiteral("4001"),
                              QStringLiteral("\\tekeningen\\"), QStringLiteral("VO"), QStringLiteral("BK")));
  EXPECT_TRUE(IsDir(QStringLiteral("historie/4001 School/tekeningen/BK")));
  EXPECT_FALSE(IsDir(QStringLiteral("historie/4001")));
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_EQ(Ui.Shown[0].Kind, QStringLiteral("Timed:1500"));
  EXPECT_EQ(Ui.Shown[0].Text,
            QStringLiteral("Created new directory:\nk:\\historie\\4001 School\\tekeningen\\BK"));

  EXPECT_TRUE(CreateAuthorDir(QStringLiteral("k:\\historie\\"), QStringLiteral("4001"),
                              QStringLiteral("\\tekeningen\\"), QStringLiteral("VO"), QStringLiteral("BK")));
  ASSERT_EQ(Ui.Shown.size(), 2);
  EXPECT_EQ(Ui.Shown[1].Text,
            QStringLiteral("Directory exists:\nk:\\historie\\4001 School\\tekeningen\\BK"));
}

// A file named historie blocks every level below it. The report names the plain path that would
// have been made. It is a timed notice normally and a Plain message in expert mode, with the same
// exact text.
TEST_F(CreateDirTest, CreateAuthorDirFailureIsTimedNormallyAndPlainInExpertMode) {
  Drive.MakeFile(QStringLiteral("historie"));  // a file where the root folder should be
  const QString expected = QStringLiteral("Failed creating directory :\nk:\\historie\\4001\\tekeningen\\BK");
  EXPECT_FALSE(CreateAuthorDir(QStringLiteral("k:\\historie\\"), QStringLiteral("4001"),
                               QStringLiteral("\\tekeningen\\"), QString(), QStringLiteral("BK")));
  ASSERT_EQ(Ui.Shown.size(), 1);
  EXPECT_EQ(Ui.Shown[0].Kind, QStringLiteral("Timed:1500"));
  EXPECT_EQ(Ui.Shown[0].Text, expected);

  Ui.SetExpert(true);
  Ui.Shown.clear();
  EXPECT_FALSE(CreateAuthorDir(QStringLiteral("k:\\historie\\"), QStringLiteral("4001"),
                               QStringLiteral("\\tekeningen\\"), QString(), QStringLiteral("BK")));
  const QStringList plain = Ui.Texts(QStringLiteral("Plain"));
  ASSERT_EQ(plain.size(), 1);
  EXPECT_EQ(plain[0], expected);
}

// Project or author codes containing ".." are refused before anything is written, inside or
// outside the root. Each refused call gives one warning. The first warning quotes the author code
// exactly and carries the fixed closing sentence.
TEST_F(CreateDirTest, CreateAuthorDirRefusesCodesThatLeaveTheRoot) {
  Drive.MakeDir(QStringLiteral("historie"));
  EXPECT_FALSE(CreateAuthorDir(QStringLiteral("k:\\historie\\"), QStringLiteral("4001"),
                               QStringLiteral("\\tekeningen\\"), QString(), QStringLiteral("..\\..\\buiten")));
  EXPECT_FALSE(CreateAuthorDir(QStringLiteral("k:\\historie\\"), QStringLiteral("..\\4001"),
                               QStringLiteral("\\tekeningen\\"), QString(), QStringLiteral("BK")));
  EXPECT_FALSE(IsDir(QStringLiteral("buiten")));
  EXPECT_FALSE(IsDir(QStringLiteral("4001")));
  EXPECT_EQ(QDir(Drive.Path(QStringLiteral("historie"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList());
  const QStringList warnings = Ui.Texts(QStringLiteral("Warning"));
  ASSERT_EQ(warnings.size(), 2);
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("\"..\\..\\buiten\""))) << warnings[0].toStdString();
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("Er is niets geschreven.")));
}

// The fixture's Answer sets the reply to the next question. Cancel returns false and creates
// nothing. Ok creates every missing level. Shown then holds both questions and the final report,
// which is why the report is at index 2.
TEST_F(CreateDirTest, AskCreateDirCreatesOnlyOnOk) {
  const QString path = QStringLiteral("k:\\publ\\4001\\tekeningen\\BK");
  Ui.Answer(TAnswer::Cancel);
  EXPECT_FALSE(AskCreateDir(path));
  EXPECT_FALSE(IsDir(QStringLiteral("publ")));

  Ui.Answer(TAnswer::Ok);
  EXPECT_TRUE(AskCreateDir(path));
  EXPECT_TRUE(IsDir(QStringLiteral("publ/4001/tekeningen/BK")));
  ASSERT_EQ(Ui.Shown.size(), 3);
  EXPECT_EQ(Ui.Shown[0].Kind, QStringLiteral("OkCancel"));
  EXPECT_EQ(Ui.Shown[0].Text, QStringLiteral("Map bestaat niet:\nk:\\publ\\4001\\tekeningen\\BK\nAanmaken?"));
  EXPECT_EQ(Ui.Shown[2].Kind, QStringLiteral("Timed:1500"));
  EXPECT_EQ(Ui.Shown[2].Text, QStringLiteral("Created directory:\nk:\\publ\\4001\\tekeningen\\BK"));
}

// With a file where publ should be, an Ok answer still ends in failure, reported as one Plain
// message.
TEST_F(CreateDirTest, AskCreateDirReportsFailure) {
  Drive.MakeFile(QStringLiteral("publ"));
  Ui.Answer(TAnswer::Ok);
  EXPECT_FALSE(AskCreateDir(QStringLiteral("k:\\publ\\4001")));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Plain")), QStringList{QStringLiteral("Creating Directory:\n Failed.")});
}

using ListFilesTest = ArchiveDriveTest;

// Subfolders come before the files of their parent, and both are sorted ignoring case, so Oud
// comes before oud2 and A.pdf before b.PDF. Masks ignore case, so *.pdf takes .PDF and .Pdf.
// Hidden files and the files inside hidden folders are left out. Results come back as drive paths,
// not k: paths.
TEST_F(ListFilesTest, ListsDepthFirstSortedIgnoringCaseWithMasksIgnoringCase) {
  const QString dir = QStringLiteral("historie/4001/tekeningen/BK/");
  Drive.MakeFile(dir + QStringLiteral("b.PDF"));
  Drive.MakeFile(dir + QStringLiteral("A.pdf"));
  Drive.MakeFile(dir + QStringLiteral("c.dwg"));
  Drive.MakeFile(dir + QStringLiteral(".verborgen.pdf"));
  Drive.MakeFile(dir + QStringLiteral("Oud/z.pdf"));
  Drive.MakeFile(dir + QStringLiteral("oud2/sub/y.Pdf"));
  Drive.MakeFile(dir + QStringLiteral(".git/x.pdf"));
  // dir ends in a slash, so root does too, and the expected names are simply appended to it.
  const QString root = Drive.Path(dir);

  EXPECT_EQ(ListFilesRecursive(QStringLiteral("k:\\historie\\4001\\tekeningen\\BK"), QStringLiteral("*.pdf"), true),
            (QStringList{root + QStringLiteral("Oud/z.pdf"), root + QStringLiteral("oud2/sub/y.Pdf"),
                         root + QStringLiteral("A.pdf"), root + QStringLiteral("b.PDF")}));
  // Without recursion only the folder's own files appear, and *.* also takes c.dwg.
  EXPECT_EQ(ListFilesRecursive(QStringLiteral("k:\\historie\\4001\\tekeningen\\BK\\"), QStringLiteral("*.*"), false),
            (QStringList{root + QStringLiteral("A.pdf"), root + QStringLiteral("b.PDF"),
                         root + QStringLiteral("c.dwg")}));
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

// A missing folder and an empty path each give an empty list plus one Plain message, which quotes
// the mask and the folder exactly as passed.
TEST_F(ListFilesTest, MissingFolderIsReported) {
  EXPECT_TRUE(ListFilesRecursive(QStringLiteral("k:\\historie\\9999"), QStringLiteral("x.*"), true).isEmpty());
  EXPECT_TRUE(ListFilesRecursive(QString(), QStringLiteral("x.*"), true).isEmpty());
  EXPECT_EQ(Ui.Texts(QStringLiteral("Plain")),
            (QStringList{QStringLiteral("Niets te vinden (x.*) in directory k:\\historie\\9999"),
                         QStringLiteral("Niets te vinden (x.*) in directory ")}));
}

}  // namespace

/*
 * Tests file searching on a temporary drive reached through k: setting paths. FindFiles appends
 * matches to the caller's list: files in sub-folders come first, each group is sorted ignoring
 * case, hidden files and folders are skipped, and folders are never matches. A missing folder, or
 * a path that is a file, produces a plain message and leaves the list as it was, and TLinks::Skip
 * keeps the search from following links. CountFiles counts recursively. ReachedWithoutLink checks
 * each existing step below a folder for links. MatchesMask applies '*' and '?' ignoring case, and
 * DeleteFileWarn deletes a file or warns.
 */
#include "talfiles.h"
#include "qtprint.h"

#include "scriptedinteraction.h"
#include "testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
class FindFilesTest : public ::testing::Test {
protected:
  // The files are created out of sorted order, so the expected lists prove that FindFiles sorts.
  // .hidden.pdf and the .git folder are the hidden entries.
  void SetUp() override {
    // Created in an order unlike the sorted one.
    for (const char* f : {"proj/b.pdf", "proj/c.txt", "proj/sub2/z.pdf", "proj/A.PDF", "proj/Sub1/y.pdf",
                          "proj/Sub1/deep/x.pdf", "proj/.hidden.pdf", "proj/.git/h.pdf", "proj/Sub1/notes.doc"})
      drive.MakeFile(QString::fromLatin1(f));
    drive.MakeDir(QStringLiteral("proj/empty"));
    drive.MakeDir(QStringLiteral("proj/folder.pdf"));  // a folder is never a match
  }
  // P gives the local path under the temporary drive, which is the form FindFiles puts in its
  // list.
  QString P(const char* relative) const { return drive.Path(QString::fromLatin1(relative)); }
  TTempDrive drive;
  TScriptedInteraction ui;
};

TEST_F(FindFilesTest, SubfolderFilesComeFirstSortedIgnoringCase) {
  QStringList list;
  // Sub1 sorts before sub2 ignoring case, and both come before A.PDF and b.pdf. The hidden files
  // and folder.pdf are absent.
  FindFiles(QStringLiteral("k:\\PROJ"), QStringLiteral("*.pdf"), list, true);
  EXPECT_EQ(list, (QStringList{P("proj/Sub1/deep/x.pdf"), P("proj/Sub1/y.pdf"), P("proj/sub2/z.pdf"),
                               P("proj/A.PDF"), P("proj/b.pdf")}));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

TEST_F(FindFilesTest, WithoutRecursionOnlyTheFolderItselfAndListIsAppended) {
  QStringList list{QStringLiteral("earlier")};
  // Without recursion only the folder's own files are listed. "*.*" also takes c.txt, and a
  // trailing '/' on the folder is accepted.
  FindFiles(drive.Path(QStringLiteral("proj/")), QStringLiteral("*.*"), list, false);
  EXPECT_EQ(list, (QStringList{QStringLiteral("earlier"), P("proj/A.PDF"), P("proj/b.pdf"), P("proj/c.txt")}));
}

TEST_F(FindFilesTest, MissingOrEmptyFolderIsReportedAndListKept) {
  QStringList list{QStringLiteral("earlier")};
  FindFiles(QStringLiteral("k:\\nothere"), QStringLiteral("*.pdf"), list, true);
  FindFiles(QString(), QStringLiteral("*.dwg"), list, true);
  // A path that names a file is handled like a missing folder: a message, and nothing added.
  FindFiles(QStringLiteral("k:\\proj\\b.pdf"), QStringLiteral("*"), list, true);  // a file, not a folder
  EXPECT_EQ(list, QStringList{QStringLiteral("earlier")});
  // Each message quotes the mask and the folder as given, so an empty folder leaves nothing after
  // "directory ".
  EXPECT_EQ(ui.Texts("Plain"), (QStringList{QStringLiteral("Niets te vinden (*.pdf) in directory k:\\nothere"),
                                            QStringLiteral("Niets te vinden (*.dwg) in directory "),
                                            QStringLiteral("Niets te vinden (*) in directory k:\\proj\\b.pdf")}));
}

TEST_F(FindFilesTest, CountFilesSearchesRecursively) {
  // The five PDFs are b.pdf, A.PDF, y, x and z; the hidden ones are not counted, and the mask
  // matches ignoring case.
  EXPECT_EQ(CountFiles(QStringLiteral("K:\\proj"), QStringLiteral("*.PDF")), 5);
  EXPECT_EQ(CountFiles(QStringLiteral("K:\\proj\\empty"), QStringLiteral("*")), 0);
  EXPECT_EQ(CountFiles(QStringLiteral("K:\\proj"), QStringLiteral("?.txt")), 1);
  EXPECT_TRUE(ui.Shown.isEmpty());
}

TEST_F(FindFilesTest, FolderLinkLoopEndsAndHiddenFoldersAreSkipped) {
  // The link "loop" points back at proj, so the search must end, and x.pdf is found once.
  ASSERT_TRUE(QFile::link(drive.Path(QStringLiteral("proj")), drive.Path(QStringLiteral("proj/Sub1/loop"))));
  QStringList list;
  FindFiles(QStringLiteral("k:\\proj"), QStringLiteral("x.pdf"), list, true);
  EXPECT_EQ(list, QStringList{P("proj/Sub1/deep/x.pdf")});
}

// A listing that skips links stays in the folder it starts in: neither a linked sub-folder nor
// a linked file is listed, while a display search follows both.
TEST_F(FindFilesTest, SkippingLinksNeverLeavesTheFolder) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  QFile x(outside.filePath(QStringLiteral("x.pdf")));
  ASSERT_TRUE(x.open(QIODevice::WriteOnly));
  x.close();
  // The folder link leads outside the drive, and a second link does the same for a single file.
  ASSERT_TRUE(QFile::link(outside.path(), P("proj/Sub1/Gekoppeld")));
  ASSERT_TRUE(QFile::link(x.fileName(), P("proj/x.pdf")));
  QStringList skipped, followed;
  FindFiles(QStringLiteral("k:\\proj"), QStringLiteral("x.pdf"), skipped, true, TLinks::Skip);
  FindFiles(QStringLiteral("k:\\proj"), QStringLiteral("x.pdf"), followed, true);
  EXPECT_EQ(skipped, QStringList{P("proj/Sub1/deep/x.pdf")});
  // Followed links are listed under the link's own path, not the target's, in the usual order.
  EXPECT_EQ(followed, (QStringList{P("proj/Sub1/deep/x.pdf"), P("proj/Sub1/Gekoppeld/x.pdf"), P("proj/x.pdf")}));
}

TEST_F(FindFilesTest, ReachedWithoutLinkLooksAtEveryStepBelowTheFolder) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  ASSERT_TRUE(QFile::link(outside.path(), P("proj/Sub1/Gekoppeld")));
  ASSERT_TRUE(QFile::link(P("proj/b.pdf"), P("proj/Sub1/b-link.pdf")));
  ASSERT_TRUE(QFile::link(P("proj/nothere.pdf"), P("proj/dangling.pdf")));
  ASSERT_TRUE(QFile::link(P("proj"), drive.Path(QStringLiteral("linked-proj"))));
  const struct {
    const char* path;
    const char* folder;
    bool reached;
  } cases[] = {
      {"proj/Sub1/deep/x.pdf", "proj", true},
      {"proj/Sub1/deep/new.pdf", "proj", true},            // not there yet: what exists is checked
      {"PROJ/sub1/DEEP/x.pdf", "proj", true},              // below the folder ignoring case
      {"proj/Sub1/Gekoppeld/x.pdf", "proj", false},        // below a linked folder
      {"proj/Sub1/Gekoppeld", "proj", false},              // the linked folder itself
      {"proj/Sub1/b-link.pdf", "proj", false},             // a link to a file inside
      {"proj/dangling.pdf", "proj", false},                // a link to nothing
      {"linked-proj/Sub1/y.pdf", "linked-proj", true},     // the folder itself may be a link
      {"linked-proj/Sub1/y.pdf", "", false},               // the link lies below the drive
      {"proj/Sub1/../../outside.pdf", "proj", false},      // not below the folder
      {"proj", "proj", false},                             // the folder is not below itself
      {"project/x.pdf", "proj", false},                    // a name that only begins alike
  };
  for (const auto& c : cases) {
    // An empty folder name gives the drive root, so the link linked-proj then lies below it and
    // breaks the chain.
    const QString folder = drive.Path(QString::fromLatin1(c.folder));
    EXPECT_EQ(ReachedWithoutLink(drive.Path(QString::fromLatin1(c.path)), folder), c.reached) << c.path << " in " << c.folder;
  }
  // Setting texts as well as local paths.
  EXPECT_TRUE(ReachedWithoutLink(QStringLiteral("k:\\proj\\Sub1\\y.pdf"), QStringLiteral("k:\\proj\\")));
  // Setting texts are converted first, so the file link is still found and rejected.
  EXPECT_FALSE(ReachedWithoutLink(QStringLiteral("k:\\proj\\Sub1\\b-link.pdf"), QStringLiteral("k:\\proj\\")));
  // An empty path is never reached.
  EXPECT_FALSE(ReachedWithoutLink(QString(), QStringLiteral("k:\\proj")));
}

// "{abc}.*" matching "{ABC}" shows that braces are literal and that ".*" may match nothing, not
// even the dot. "*" matches an empty name, an empty mask matches nothing, and case is ignored for
// non-ASCII letters too.
TEST(MatchesMask, WildcardsIgnoringCase) {
  const struct { const char* Name; const char* Mask; bool Match; } cases[] = {
      {"A-101.PDF", "*.pdf", true},       {"a-101.pdf", "A-1??.PDF", true},   {"a-101.pdf", "A-1?.pdf", false},
      {"plan.pdf.bak", "*.pdf", false},   {"README", "*.*", true},            {"README", "*", true},
      {"{ABC}", "{abc}.*", true},         {"{ABC}.pdf", "{abc}.*", true},     {"{ABC}x.pdf", "{abc}.*", false},
      {"abc", "a*b*c", true},             {"aXbYc", "a*b*c", true},           {"aXbYcZ", "a*b*c", false},
      {"", "*", true},                    {"x", "", false},                   {"ÉTÉ.pdf", "été.PDF", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesMask(QString::fromUtf8(c.Name), QString::fromUtf8(c.Mask)), c.Match) << c.Name << " ~ " << c.Mask;
}

TEST(DeleteFileWarn, DeletesOrWarns) {
  TTempDrive drive;
  TScriptedInteraction ui;
  const QString file = drive.MakeFile(QStringLiteral("publ/A-101.pdf"));
  // The setting path's case differs from the disk, and the file is still found and removed without
  // a message.
  EXPECT_TRUE(DeleteFileWarn(QStringLiteral("K:\\PUBL\\a-101.PDF")));
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(ui.Shown.isEmpty());

  // A file that is already gone returns false and gives a warning, just as a folder does.
  EXPECT_FALSE(DeleteFileWarn(QStringLiteral("K:\\publ\\A-101.pdf")));  // already gone
  drive.MakeDir(QStringLiteral("publ/map"));
  EXPECT_FALSE(DeleteFileWarn(QStringLiteral("K:\\publ\\map")));  // a folder is not a file
  EXPECT_TRUE(QFileInfo(drive.Path(QStringLiteral("publ/map"))).isDir());
  ASSERT_EQ(ui.Shown.size(), 2);
  EXPECT_EQ(ui.Shown[0].Kind, QStringLiteral("Warning"));
  // The warning quotes the path as passed, not its local form.
  EXPECT_EQ(ui.Shown[0].Text,
            QStringLiteral("Bestand K:\\publ\\A-101.pdfkon niet verwijderd worden,\r\nmisschien in gebruik ?"));
  EXPECT_EQ(ui.Shown[1].Text,
            QStringLiteral("Bestand K:\\publ\\mapkon niet verwijderd worden,\r\nmisschien in gebruik ?"));
}
}  // namespace

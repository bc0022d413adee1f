/*
 * Tests for the folder helpers on a temporary K: drive. GetThisRootPath looks up the author folder
 * of a drawing place under a root, and offers to create it when it is missing.
 * CopyPublDirsToHistory and HistoryDirToPubl collect the author folders that are missing on the
 * other side and create them after one question. ViewAutPubl, OpenHistory and OpenFileLocation
 * pass folders to the shell. The fixture sets the session roots and supplies scripted answers
 * through Ui, and TRecordingShell records the folders instead of showing them.
 */
#include "archivefolders.h"
#include "archivefixture.h"
#include "localpath.h"
#include "shellservices.h"

namespace {

// Records the folders the actions open instead of starting a file manager.
class TRecordingShell : public TShellServices {
public:
  // Installs itself as the shell services for its lifetime and keeps the one it replaced. The
  // destructor puts that one back, so nested instances must end in reverse order.
  TRecordingShell() { FPrevious = SetShellServices(this); }
  ~TRecordingShell() override { SetShellServices(FPrevious); }
  QString OpenCommand(const QString&) override { return QString(); }
  bool OpenDocument(const QString& localFile) override {
    Documents.append(localFile);
    return true;
  }
  bool OpenFolder(const QString& localFolder) override {
    Folders.append(localFolder);
    return true;
  }
  int RunHidden(const QString&, const QStringList&, const QString&) override { return ShellOk; }
  QString ProgramsMenuDir() override { return QString(); }
  QString LoggedOnUserName() override { return QString(); }
  QStringList Folders;
  QStringList Documents;

private:
  TShellServices* FPrevious = nullptr;
};

// Drawing place used by most tests: project "4001", author "BK".
const TDrawingPlace kBK{QStringLiteral("4001"), QStringLiteral("BK"), QStringLiteral("VO")};

using GetThisRootPathTest = ArchiveDriveTest;

TEST_F(GetThisRootPathTest, ReturnsTheAuthorFolderWithoutAsking) {
  Drive.MakeDir(QStringLiteral("publ/4001 School/Tekeningen/BK Bouwkunde"));
  // The project and author folders are found by their leading code ("4001" gives "4001 School",
  // "BK" gives "BK Bouwkunde"). The middle part is the session's "\tekeningen\" as written, not
  // the disk's "Tekeningen".
  EXPECT_EQ(GetThisRootPath(QStringLiteral("k:\\publ\\"), kBK),
            QStringLiteral("k:\\publ\\4001 School\\tekeningen\\BK Bouwkunde"));
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

// Only the project folder exists, so the author folder is missing.
TEST_F(GetThisRootPathTest, MissingFolderIsOfferedButTheResultStaysEmpty) {
  Drive.MakeDir(QStringLiteral("historie/4001 School"));
  Ui.Answer(TAnswer::Ok);
  EXPECT_EQ(GetThisRootPath(QStringLiteral("k:\\historie\\"), kBK), QString());
  // The status joins the root, the project code with "+", the post location and the drawing
  // place's remaining fields.
  EXPECT_EQ(Ui.Statuses, QStringList{QStringLiteral("Map niet gevonden:k:\\historie\\,4001+\\tekeningen\\,VO,BK")});
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")),
            QStringList{QStringLiteral("Map bestaat niet:\nk:\\historie\\4001 School\\tekeningen\\BK\nAanmaken?")});
  // Answering Ok creates the folder under the bare author code, yet the first call still returns
  // empty.
  EXPECT_TRUE(IsDir(QStringLiteral("historie/4001 School/tekeningen/BK")));

  // Started again, the operation finds the folder.
  EXPECT_EQ(GetThisRootPath(QStringLiteral("k:\\historie\\"), kBK),
            QStringLiteral("k:\\historie\\4001 School\\tekeningen\\BK"));
}

// With no folders on the drive, Cancel must leave even the "historie" root uncreated.
TEST_F(GetThisRootPathTest, CancelCreatesNothing) {
  Ui.Answer(TAnswer::Cancel);
  EXPECT_EQ(GetThisRootPath(QStringLiteral("k:\\historie\\"), kBK), QString());
  EXPECT_FALSE(IsDir(QStringLiteral("historie")));
}

// An author code that climbs out of the folder gets one warning and no create question, and
// nothing appears beside the drive's roots.
TEST_F(GetThisRootPathTest, HostileAuthorIsNotOffered) {
  Drive.MakeDir(QStringLiteral("historie/4001/tekeningen"));
  const TDrawingPlace hostile{QStringLiteral("4001"), QStringLiteral("..\\..\\..\\buiten"), QString()};
  EXPECT_EQ(GetThisRootPath(QStringLiteral("k:\\historie\\"), hostile), QString());
  EXPECT_TRUE(Ui.Texts(QStringLiteral("OkCancel")).isEmpty());
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")).size(), 1);
  EXPECT_FALSE(IsDir(QStringLiteral("buiten")));
}

using CopyDirsTest = ArchiveDriveTest;

TEST_F(CopyDirsTest, ListsEveryMissingAuthorFolderOnceAndCreatesThem) {
  Drive.MakeDir(QStringLiteral("publ/4001 School/tekeningen/BK Bouwkunde"));
  Drive.MakeDir(QStringLiteral("publ/4001 School/tekeningen/CO"));
  Drive.MakeDir(QStringLiteral("publ/4001 School/tekeningen/E"));
  Drive.MakeDir(QStringLiteral("historie/4001 School/tekeningen/E"));  // already mirrored
  const QVector<TDrawingPlace> drawings{
      {QStringLiteral("4001"), QStringLiteral("CO"), QStringLiteral("VO")},
      {QStringLiteral("4001"), QStringLiteral("BK"), QStringLiteral("VO")},
      {QStringLiteral("4001"), QStringLiteral("BK"), QStringLiteral("DO")},
      {QStringLiteral("4001"), QStringLiteral("E"), QStringLiteral("VO")},
      {QStringLiteral("4001"), QStringLiteral("W"), QStringLiteral("VO")},  // not in the source tree
  };
  QStringList found{QStringLiteral("old entry")};
  Ui.Answer(TAnswer::Ok);
  // Two folders are counted: CO, and BK once although two drawings name it. E is already in the
  // history, and W has no source folder.
  EXPECT_EQ(CopyPublDirsToHistory(drawings, found), 2);
  // The old entry is gone, so the list is replaced rather than appended to.
  EXPECT_EQ(found, (QStringList{QStringLiteral("k:\\historie\\4001 School\\tekeningen\\BK Bouwkunde"),
                                QStringLiteral("k:\\historie\\4001 School\\tekeningen\\CO")}));
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList{QStringLiteral("Getoonde Mappen aanmaken ? :2")});
  EXPECT_TRUE(IsDir(QStringLiteral("historie/4001 School/tekeningen/BK Bouwkunde")));
  EXPECT_TRUE(IsDir(QStringLiteral("historie/4001 School/tekeningen/CO")));
  EXPECT_FALSE(IsDir(QStringLiteral("historie/4001 School/tekeningen/W")));
  ASSERT_GE(Ui.Statuses.size(), 3);
  // There is one status per drawing in input order: CO (0), BK VO (1), BK DO (2), E (3). An empty
  // "Dirout:" marks a missing target.
  EXPECT_EQ(Ui.Statuses[0], QStringLiteral("DirIn:k:\\publ\\4001 School\\tekeningen\\CO>Dirout:"));
  EXPECT_EQ(Ui.Statuses[3],
            QStringLiteral("DirIn:k:\\publ\\4001 School\\tekeningen\\E>Dirout:k:\\historie\\4001 School\\tekeningen\\E"));
  EXPECT_EQ(Ui.Statuses.mid(Ui.Statuses.size() - 2),
            (QStringList{QStringLiteral("Creating directorys..."), QStringLiteral("Created 2 folder(s)")}));
}

TEST_F(CopyDirsTest, CancelCreatesNothing) {
  Drive.MakeDir(QStringLiteral("historie/4001/tekeningen/BK"));
  QStringList found;
  Ui.Answer(TAnswer::Cancel);
  // Runs in the opposite direction. After Cancel the missing folder is still listed, but the count
  // is 0 and no "publ" root is made.
  EXPECT_EQ(HistoryDirToPubl({kBK}, found), 0);
  EXPECT_EQ(found, QStringList{QStringLiteral("k:\\publ\\4001\\tekeningen\\BK")});
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("Creating directorys cancelled"));
  EXPECT_FALSE(IsDir(QStringLiteral("publ")));
}

using OpenFolderActionTest = ArchiveDriveTest;

TEST_F(OpenFolderActionTest, OpensTheAuthorFoldersAndTheFileLocation) {
  Drive.MakeDir(QStringLiteral("publ/4001 School/tekeningen/BK"));
  Drive.MakeDir(QStringLiteral("historie/4001/tekeningen/BK Bouwkunde"));
  const QString file = Drive.MakeFile(QStringLiteral("historie/4001/tekeningen/BK Bouwkunde/x.pdf"));
  TRecordingShell shell;
  // Each call opens one folder: the publication author folder, the history author folder, and then
  // the folder containing the file.
  EXPECT_TRUE(ViewAutPubl(kBK));
  EXPECT_TRUE(OpenHistory(kBK));
  EXPECT_TRUE(OpenFileLocation(file));
  EXPECT_FALSE(OpenFileLocation(QString()));
  // Author CO has no folder, so nothing opens and no dialog appears.
  EXPECT_FALSE(ViewAutPubl({QStringLiteral("4001"), QStringLiteral("CO"), QString()}));
  EXPECT_EQ(shell.Folders, (QStringList{Drive.Path(QStringLiteral("publ/4001 School/tekeningen/BK")),
                                        Drive.Path(QStringLiteral("historie/4001/tekeningen/BK Bouwkunde")),
                                        Drive.Path(QStringLiteral("historie/4001/tekeningen/BK Bouwkunde"))}));
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

}  // namespace

// Symbolic links on the project drive: the archive never deletes, renames or overwrites a file
// reached through a link, and its searches for such work never leave the author folder. A
// folder OUTSIDE the drive holds files named as the drawing's documents; the author's history
// folder holds a link to it, and the publication folder either a link "101.pdf" to its file or
// a real "101.pdf" next to a linked folder. Every flow that deletes, renames or supersedes runs
// on the register (SQLite and MariaDB) and is checked against a digest of both trees.
#include "archivecopy.h"
#include "archivedirs.h"
#include "docid.h"
#include "drivehashes.h"
#include "fieldtext.h"
#include "foldercache.h"
#include "keychange.h"
#include "revisionfiles.h"
#include "rulesfixture.h"
#include "talerrors.h"
#include "timportlist.h"
#include "tversionactions.h"
#include "versionfileside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString HistDir = QStringLiteral("historie/4001 School/tekeningen/BK");
const QString PublDir = QStringLiteral("publ/4001 School/tekeningen/BK");
const QString LinkRefused = QStringLiteral(
    "\r\nwordt via een symbolische koppeling bereikt en wordt niet verwijderd, hernoemd of overschreven.");

class TQuietVersionView : public TVersionView {
public:
  explicit TQuietVersionView(TFakeRulesView& rulesView) : FRulesView(rulesView) {}
  void ClosePreviews() override {}
  void SetWaitCursor(bool) override {}
  bool RunNewRevisionEditor(const QString& caption) override {
    return FRulesView.RunRecordEditor(TRulesGrid::Revisions, caption, QString());
  }
  void FocusRevisionGrid() override {}
  int SelectedRevisionCount() const override { return 1; }
  QStringList SelectedFoundFiles() const override { return {}; }
  void ShowFoundPdf(const QString&) override {}
  void SetPreviewFileName(const QString&) override {}
  void ShowInPreview(const QString&) override {}

private:
  TFakeRulesView& FRulesView;
};

// How the drawing's publication stands next to the outside folder.
enum class TPublished {
  AsLink,          // "101.pdf" in the publication folder is a link to the outside "101.pdf"
  InsideAndLinked  // a real "101.pdf", and a linked sub-folder leading to the outside one
};

class ArchiveLinksTest : public RulesTest {
protected:
  ~ArchiveLinksTest() override {
    Actions.reset();
    Rules.reset();  // the rules hold the file side
    FileSide.reset();
  }
  void SetUp() override {
    RulesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SessionFolderCache().Clear();
    FileSide = std::make_unique<TVersionFileSide>(*Dm);
    Rules = std::make_unique<TRegisterRules>(*Dm, View, *FileSide);
    InstallRegisterRules(*Dm, *Rules);
    Actions = std::make_unique<TVersionActions>(*Dm, *Rules, *FileSide, Import, VersionView);
    ASSERT_TRUE(Outside.isValid());
    for (const QString& name : {StripBraces(DocA) + QStringLiteral(".pdf"), StripBraces(DocB) + QStringLiteral(".pdf"),
                                QStringLiteral("101.pdf")}) {
      QFile f(Outside.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(MinimalPdf("outside " + name.toUtf8()));
    }
    HistA = Drive.MakeFile(HistDir + u'/' + StripBraces(DocA) + QStringLiteral(".pdf"), MinimalPdf("A"));
    HistB = Drive.MakeFile(HistDir + u'/' + StripBraces(DocB) + QStringLiteral(".pdf"), MinimalPdf("B"));
    ASSERT_TRUE(QFile::link(Outside.path(), Drive.Path(HistDir + QStringLiteral("/Gekoppeld"))));
    Publ = Drive.Path(PublDir + QStringLiteral("/101.pdf"));
    Drive.MakeDir(PublDir);
    AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
    AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
    AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
    OpenRegister(QStringLiteral("101"));
    Wijz().Last();
  }
  void Publish(TPublished how) {
    if (how == TPublished::AsLink) {
      ASSERT_TRUE(QFile::link(Outside.filePath(QStringLiteral("101.pdf")), Publ));
    } else {
      // The same content as B's history file: the history holds it.
      Drive.MakeFile(PublDir + QStringLiteral("/101.pdf"), MinimalPdf("B"));
      ASSERT_TRUE(QFile::link(Outside.path(), Drive.Path(PublDir + QStringLiteral("/Gekoppeld"))));
    }
    OutsideBefore = HashDrive(Outside.path());
    DriveBefore = HashDrive(Drive.Root());
    ASSERT_EQ(OutsideBefore.size(), 3);
  }
  // The links on the drive, as they were.
  TDriveHashes Links(const TDriveHashes& digest) const {
    TDriveHashes out;
    for (auto it = digest.cbegin(); it != digest.cend(); ++it)
      if (it->startsWith("link:")) out.insert(it.key(), *it);
    return out;
  }
  // Nothing outside changed, every link stands as it was, and nothing any question or check
  // list offered lies outside the drive or is a link.
  void ExpectLinksAndOutsideUntouched() {
    EXPECT_EQ(DriveDifference(OutsideBefore, HashDrive(Outside.path())), "");
    EXPECT_EQ(DriveDifference(Links(DriveBefore), Links(HashDrive(Drive.Root()))), "");
    QStringList offered = Questions();
    for (const QStringList& items : Ui.CheckListItems) offered += items;
    for (const QString& text : offered) {
      EXPECT_FALSE(text.contains(QStringLiteral("Gekoppeld"))) << text.toStdString();
      EXPECT_FALSE(text.contains(Publ) && QFileInfo(Publ).isSymbolicLink()) << text.toStdString();
    }
  }
  // A dropped file selected in the import list, and the editor of the new revision's OK.
  QString AddVersion() {
    const QString in = Drive.MakeFile(QStringLiteral("import/101 rev.pdf"), MinimalPdf("new"));
    EXPECT_TRUE(Import.Add1File(in));
    Import.SelectOnly(Import.Count() - 1);
    View.EditorAnswers = {true};
    return in;
  }
  static QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QStringList Questions() const { return Ui.Texts(QStringLiteral("YesNo")) + Ui.Texts(QStringLiteral("OkCancel")); }
  bool RefusedWithMessage() const {
    for (const QString& text : Ui.Texts(QStringLiteral("Warning")))
      if (text.endsWith(LinkRefused)) return true;
    return false;
  }

  QTemporaryDir Outside;
  QString HistA, HistB, Publ;
  TDriveHashes OutsideBefore, DriveBefore;
  std::unique_ptr<TVersionFileSide> FileSide;
  TImportList Import;
  TQuietVersionView VersionView{View};
  std::unique_ptr<TVersionActions> Actions;
};

}  // namespace

// Deleting the latest revision: the check list offers the history file and a real
// publication only; what a link leads to stays, and so does the link.
TEST_P(ArchiveLinksTest, ARevisionDeleteOffersAndDeletesNothingThroughALink) {
  for (const TPublished how : {TPublished::InsideAndLinked, TPublished::AsLink}) {
    SCOPED_TRACE(how == TPublished::AsLink ? "publication is a link" : "publication inside, linked folder");
    if (how == TPublished::AsLink) {
      // Again on the same drive: revision B and its history file back, the publication a link.
      QFile::remove(Drive.Path(PublDir + QStringLiteral("/Gekoppeld")));
      AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
      HistB = Drive.MakeFile(HistDir + u'/' + StripBraces(DocB) + QStringLiteral(".pdf"), MinimalPdf("B"));
      Wijz().Refresh();
      Wijz().Last();
      Ui.CheckListItems.clear();
    }
    Publish(how);
    Ui.AnswerCheckList(QVector<bool>{});  // OK with every offered file checked
    EXPECT_TRUE(Rules->DeleteWijziging());
    ASSERT_EQ(Ui.CheckListItems.size(), 1);
    EXPECT_EQ(Ui.CheckListItems.at(0), how == TPublished::AsLink ? QStringList{HistB} : (QStringList{HistB, Publ}));
    EXPECT_FALSE(QFileInfo::exists(HistB));
    EXPECT_EQ(QFileInfo(Publ).isSymbolicLink(), how == TPublished::AsLink) << "a real publication goes, a link stays";
    EXPECT_EQ(StoredLetters(QStringLiteral("101")), QStringList{QStringLiteral("A")});
    ExpectLinksAndOutsideUntouched();
  }
}

TEST_P(ArchiveLinksTest, ADrawingDeleteLeavesWhatALinkLeadsTo) {
  Publish(TPublished::InsideAndLinked);
  Ui.AnswerCheckList(QVector<bool>{});
  Ui.AnswerCheckList(QVector<bool>{});
  Tek().Delete();
  EXPECT_EQ(Ui.CheckListItems, (QList<QStringList>{{HistB, Publ}, {HistA}}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tnr")), QStringLiteral("<no row>"));
  for (const QString& f : {HistA, HistB, Publ}) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
  ExpectLinksAndOutsideUntouched();
}

// "+ Versie": a real publication is kept in the history and replaced; a link in its place is
// neither removed nor overwritten (the copy to the publication is refused with a message).
TEST_P(ArchiveLinksTest, ANewVersionSupersedesARealPublication) {
  Publish(TPublished::InsideAndLinked);
  const QString in = AddVersion();
  Ui.Answer(TAnswer::Ok);  // remove the previous publication
  EXPECT_TRUE(Actions->ActionAddVersionAndImport(TAddVersionFrom::Button));
  EXPECT_EQ(Questions(), QStringList{Publ + QStringLiteral("\r\n Vervangen/Verwijderen ?")});
  EXPECT_EQ(Content(Publ), Content(in));
  EXPECT_EQ(Content(HistB), MinimalPdf("B"));
  ExpectLinksAndOutsideUntouched();
}

TEST_P(ArchiveLinksTest, ANewVersionNeitherRemovesNorOverwritesALinkedPublication) {
  Publish(TPublished::AsLink);
  AddVersion();
  Ui.Answer(TAnswer::Yes);  // overwrite the publication: refused all the same
  Actions->ActionAddVersionAndImport(TAddVersionFrom::Button);
  EXPECT_TRUE(QFileInfo(Publ).isSymbolicLink());
  EXPECT_EQ(Questions(), QStringList{QStringLiteral(
                             "Publicatie bestaat k:\\publ\\4001 School\\tekeningen\\BK\\101.pdf overschrijven ?")});
  EXPECT_TRUE(RefusedWithMessage()) << Ui.Texts(QStringLiteral("Warning")).join(u'|').toStdString();
  ExpectLinksAndOutsideUntouched();
}

// "Restore Versie" of A: only A's file inside the history is published; a link in the place of
// the publication stays and is not written through.
TEST_P(ArchiveLinksTest, RestoreTakesNothingFromALinkAndWritesNothingThroughOne) {
  Publish(TPublished::AsLink);
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  Actions->RestoreVersion();
  EXPECT_TRUE(Questions().isEmpty()) << "a link is no publication to remove";
  EXPECT_TRUE(QFileInfo(Publ).isSymbolicLink());
  EXPECT_TRUE(RefusedWithMessage());
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).contains(HistA + QStringLiteral("\r\n kon niet gekopieerd worden")))
      << "only A's own file was to be copied: " << Ui.Texts(QStringLiteral("Warning")).join(u'|').toStdString();
  ExpectLinksAndOutsideUntouched();
}

TEST_P(ArchiveLinksTest, RestoreOfARealPublicationStillWorks) {
  Publish(TPublished::InsideAndLinked);
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  Ui.Answer(TAnswer::Ok);
  EXPECT_EQ(Actions->RestoreVersion(), 1);
  EXPECT_EQ(Content(Publ), MinimalPdf("A"));
  EXPECT_EQ(Content(HistB), MinimalPdf("B"));
  ExpectLinksAndOutsideUntouched();
}

// "Wijzig Tnr" renames the drawing's publication; a link in it refuses the change before
// anything changes.
TEST_P(ArchiveLinksTest, ChangingTheNumberRenamesNoLink) {
  Publish(TPublished::AsLink);
  const TKeyChangeResult r = ChangeDrawingNumber(Dm->MyConnection1, {"4001", "BK", "04", "101"}, QStringLiteral("105"));
  EXPECT_FALSE(r.Changed);
  EXPECT_TRUE(QFileInfo(Publ).isSymbolicLink());
  EXPECT_FALSE(QFileInfo(Drive.Path(PublDir + QStringLiteral("/105.pdf"))).isSymbolicLink());
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tnr")), QStringLiteral("101"));
  EXPECT_TRUE(RefusedWithMessage());
  ExpectLinksAndOutsideUntouched();
}

TEST_P(ArchiveLinksTest, ChangingTheNumberStillRenamesARealPublication) {
  Publish(TPublished::InsideAndLinked);
  const TKeyChangeResult r = ChangeDrawingNumber(Dm->MyConnection1, {"4001", "BK", "04", "101"}, QStringLiteral("105"));
  EXPECT_TRUE(r.Changed);
  EXPECT_EQ(r.Renamed, QStringList{Drive.Path(PublDir + QStringLiteral("/105.pdf"))});
  EXPECT_FALSE(QFileInfo::exists(Publ));
  ExpectLinksAndOutsideUntouched();
}

VRIX_RULES_BACKENDS(ArchiveLinksTest);

// ---------------------------------------------------------------------------------------------
// The lowest level, without a register: every delete, hold and overwrite refuses a link.

namespace {
class ArchiveLinkGuardTest : public ::testing::Test {
protected:
  ArchiveLinkGuardTest() : FSaved(ThisSession()) {
    ThisSession().HistoryRoot = QStringLiteral("k:\\historie\\");
    ThisSession().PublicationPreLocation = QStringLiteral("k:\\publ\\");
    ThisSession().Publroot = QStringLiteral("k:\\publ\\");
    SessionFolderCache().Clear();
  }
  ~ArchiveLinkGuardTest() override { ThisSession() = FSaved; }
  QString OutsideFile(const QString& name) {
    QFile f(Outside.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("outside");
    return f.fileName();
  }
  TTempDrive Drive;
  TScriptedInteraction Ui;
  QTemporaryDir Outside;

private:
  TVrixSession FSaved;
};
}  // namespace

TEST_F(ArchiveLinkGuardTest, DeletesHoldsAndOverwritesRefuseWhatALinkReaches) {
  const QString dir = Drive.MakeDir(QStringLiteral("publ/4001/tekeningen/BK"));
  const QString own = Drive.MakeFile(QStringLiteral("publ/4001/tekeningen/BK/101.pdf"), "own");
  const QString outsideFile = OutsideFile(QStringLiteral("102.pdf"));
  ASSERT_TRUE(QFile::link(outsideFile, dir + QStringLiteral("/102.pdf")));
  ASSERT_TRUE(QFile::link(own, dir + QStringLiteral("/103.pdf")));  // a link to a file inside
  ASSERT_TRUE(QFile::link(Outside.path(), dir + QStringLiteral("/Gekoppeld")));
  const TDriveHashes before = HashDrive(Outside.path());
  const TDriveHashes driveBefore = HashDrive(Drive.Root());
  const struct {
    const char* name;
    QString path;
  } linked[] = {{"link to an outside file", dir + QStringLiteral("/102.pdf")},
                {"link to a file inside", dir + QStringLiteral("/103.pdf")},
                {"file below a linked folder", dir + QStringLiteral("/Gekoppeld/102.pdf")}};
  for (const auto& c : linked) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DeleteArchiveFile(c.path));
    EXPECT_TRUE(HoldFileForDelete(c.path).isEmpty());
    EXPECT_EQ(CopyIntoArchive(own, c.path, true), TCopyResult::Failed);
    EXPECT_EQ(CopyIntoArchive(own, c.path, false), TCopyResult::Failed);
    QStringList files{c.path};
    Ui.Answer(TAnswer::Ok);
    EXPECT_EQ(AskDeleteFiles(files), DlgResultCancel);
    EXPECT_EQ(files, QStringList{c.path});
  }
  EXPECT_EQ(DriveDifference(before, HashDrive(Outside.path())), "");
  EXPECT_EQ(DriveDifference(driveBefore, HashDrive(Drive.Root())), "");
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")).filter(LinkRefused).size(), 3 * 5);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")).first(), QStringLiteral("Bestand ") + linked[0].path + LinkRefused);
  // A real file inside is handled as before.
  EXPECT_EQ(CopyIntoArchive(outsideFile, own, true), TCopyResult::Copied);
  EXPECT_TRUE(DeleteArchiveFile(own));
}

// The archive root itself may be reached through a link (a drive mapped onto a linked folder).
TEST_F(ArchiveLinkGuardTest, ALinkedRootIsTheArchive) {
  const QString real = Outside.filePath(QStringLiteral("historie"));
  ASSERT_TRUE(QDir().mkpath(real + QStringLiteral("/4001/tekeningen/BK")));
  ASSERT_TRUE(QFile::link(real, Drive.Path(QStringLiteral("historie"))));
  const QString file = Drive.MakeFile(QStringLiteral("historie/4001/tekeningen/BK/x.pdf"), "x");
  EXPECT_TRUE(DeleteArchiveFile(file));
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

// The folder cache that the rules' searches use never lists a link, nor searches a linked
// folder; a linked folder is still found as a folder on the way to an author folder.
TEST_F(ArchiveLinkGuardTest, TheFolderCacheListsNothingThroughALink) {
  TFolderCache cache;
  const QString dir = Drive.MakeDir(QStringLiteral("publ/4001/tekeningen/BK"));
  const QString own = Drive.MakeFile(QStringLiteral("publ/4001/tekeningen/BK/sub/101.dwg"));
  const QString pdf = Drive.MakeFile(QStringLiteral("publ/4001/tekeningen/BK/101.pdf"));
  ASSERT_TRUE(QFile::link(OutsideFile(QStringLiteral("101.dxf")), dir + QStringLiteral("/101.dxf")));
  ASSERT_TRUE(QFile::link(Outside.path(), dir + QStringLiteral("/Gekoppeld")));
  OutsideFile(QStringLiteral("101.txt"));
  EXPECT_EQ(cache.FilesOfStem(dir, QStringLiteral("101"), true), (QStringList{own, pdf}));
  EXPECT_EQ(cache.FilesWithBaseName(dir, QStringLiteral("101")), QStringList{pdf});
  EXPECT_EQ(cache.FindNamedDir(dir, QStringLiteral("Gekoppeld")), dir + QStringLiteral("/Gekoppeld"));
  // The plain listing of the archive searches likewise, when asked to skip links.
  EXPECT_EQ(ListFilesRecursive(dir, QStringLiteral("101.*"), true, TLinks::Skip), (QStringList{own, pdf}));
  EXPECT_EQ(ListFilesRecursive(dir, QStringLiteral("101.*"), true).size(), 5) << "a display search follows links";
}

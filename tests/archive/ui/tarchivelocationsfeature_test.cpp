// The archive locations page on the fake host: a register in SQLite on a temporary drive with
// one project and one location, the feature installed alone.
#include "datamodkadrfd.h"
#include "fakewindowhost.h"
#include "scriptedinteraction.h"
#include "shellservices.h"
#include "tarchivelocationsfeature.h"
#include "tdbgrid.h"
#include "testenv.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <memory>

namespace {

// The desktop's shell for the length of a test: what the feature asks it to open is recorded,
// nothing is started.
class TRecordingShell : public TShellServices {
public:
  // Installs itself as the shell services for the test's lifetime, keeping the previous services
  // so the destructor can put them back.
  TRecordingShell() : FPrevious(SetShellServices(this)) {}
  ~TRecordingShell() override { SetShellServices(FPrevious); }
  TRecordingShell(const TRecordingShell&) = delete;
  TRecordingShell& operator=(const TRecordingShell&) = delete;

  QStringList Opened;
  QString OpenCommand(const QString&) override { return QString(); }
  bool OpenDocument(const QString& file) override {
    // Stores the cleaned path, so the expectations compare equal to a cleaned Drive.Path result.
    Opened.append(QDir::cleanPath(file));
    return true;
  }
  bool OpenFolder(const QString& folder) override {
    Opened.append(QDir::cleanPath(folder));
    return true;
  }
  // Reports success without starting any program.
  int RunHidden(const QString&, const QStringList&, const QString&) override { return ShellOk; }
  QString ProgramsMenuDir() override { return QString(); }
  QString LoggedOnUserName() override { return QString(); }

private:
  TShellServices* FPrevious;
};

class ArchiveLocationsFeatureTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The settings file must exist before TryOpenDatabase, which reads it to choose SQLite and the
    // register's file on the drive.
    Drive.MakeFile(QStringLiteral("appdata/netwvrix.ini"),
                   "[Database]\r\nDriver=SQLite\r\n[SQLite]\r\nDatabase=k:\\appdata\\register.sqlite\r\n");
    Dm = std::make_unique<TDataModKADRFD>();
    // On failure, prints every text the scripted interaction was shown, joined by '|'.
    ASSERT_TRUE(Dm->TryOpenDatabase()) << Ui.Texts().join(u'|').toStdString();
    TDataset& p = Dm->TablePrnr;
    p.Append();
    p.FieldByName(QStringLiteral("prnr")).SetAsString(QStringLiteral("4001"));
    p.Post();
    TDataset& loc = Dm->TableLoc;
    loc.Append();
    loc.FieldByName(QStringLiteral("ONDERDEEL")).SetAsString(QStringLiteral("Tekeningen"));
    // The location is stored in drive form with a trailing backslash; the folder below makes it an
    // existing folder.
    loc.FieldByName(QStringLiteral("locatie")).SetAsString(QStringLiteral("k:\\publ\\4001\\tekeningen\\"));
    loc.Post();
    Drive.MakeDir(QStringLiteral("publ/4001/tekeningen"));
    // The host gets the data module by reference, so it is built after the rows are posted and
    // destroyed before the module.
    Host = std::make_unique<TFakeWindowHost>(*Dm);
    Host->Add(std::make_unique<TArchiveLocationsFeature>(*Host));
  }
  void TearDown() override {
    // Host goes first because it still refers to *Dm.
    Host.reset();
    Dm.reset();
  }

  QString Locatie() { return Dm->TableLoc.FieldByName(QStringLiteral("locatie")).AsString(); }
  void SetLocatie(const QString& value) {
    // The table holds only the one row from SetUp, so Edit changes that row.
    Dm->TableLoc.Edit();
    Dm->TableLoc.FieldByName(QStringLiteral("locatie")).SetAsString(value);
    Dm->TableLoc.Post();
  }
  void DoubleClickLocation() {
    TDBGrid* grid = Host->LocationsGrid();
    // Emits the signal directly on row 0, without a real mouse event.
    emit grid->doubleClicked(grid->model()->index(0, 0));
  }
  void ClickPanel() {
    QLabel* panel = Host->LocationPanel();
    // Only a release at (5,5) with no button still held is sent, so the panel must act on the
    // release alone.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), panel->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &release);
  }

  // Declared in this order so the drive and the recording shell are in place before the host and
  // feature exist.
  TTempDrive Drive;
  TScriptedInteraction Ui;
  TRecordingShell Shell;
  std::unique_ptr<TDataModKADRFD> Dm;
  std::unique_ptr<TFakeWindowHost> Host;
};

TEST_F(ArchiveLocationsFeatureTest, ADoubleClickOpensAnExistingFolderAndRefusesOtherText) {
  ASSERT_EQ(Dm->TableLoc.RecordCount(), 1);
  DoubleClickLocation();
  EXPECT_EQ(Shell.Opened, QStringList({QDir::cleanPath(Drive.Path(QStringLiteral("publ/4001/tekeningen")))}));
  // Text that is neither a folder, a file nor a web address is not handed to the shell.
  SetLocatie(QStringLiteral("-n calc.exe"));
  DoubleClickLocation();
  // Still one entry: the second double-click handed nothing to the shell.
  EXPECT_EQ(Shell.Opened.size(), 1);
  EXPECT_EQ(Ui.Texts("Plain"), QStringList({"Locatie kan niet geopend worden: -n calc.exe"}));
}

TEST_F(ArchiveLocationsFeatureTest, APickedFolderIsStoredInTheDriveFormAndOneOutsideOnlyAfterAQuestion) {
  const QString folder = Drive.MakeDir(QStringLiteral("publ/4001/bestek"));
  Ui.AnswerFolder(folder);
  ClickPanel();
  // A folder on the drive is stored with the upper-case drive letter and a trailing backslash.
  EXPECT_EQ(Locatie(), QStringLiteral("K:\\publ\\4001\\bestek\\"));
  EXPECT_EQ(Host->LocationPanel()->text(), Locatie());
  // A folder on no drive: stored only when the user says so.
  QTemporaryDir outside;
  Ui.AnswerFolder(outside.path());
  // Declining the question leaves the previous location stored.
  Ui.Answer(TAnswer::No);
  ClickPanel();
  EXPECT_EQ(Locatie(), QStringLiteral("K:\\publ\\4001\\bestek\\"));
  Ui.AnswerFolder(outside.path());
  Ui.Answer(TAnswer::Yes);
  ClickPanel();
  // Accepted, the outside path is stored exactly as picked.
  EXPECT_EQ(Locatie(), outside.path());
  Ui.AnswerFolder(std::nullopt);  // Cancel
  ClickPanel();
  EXPECT_EQ(Locatie(), outside.path());
  // Every scripted answer was consumed, so the cancelled pick asked nothing further.
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

}  // namespace

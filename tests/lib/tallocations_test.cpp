/*
 * Checks the library's location formulas. Each test installs a fixed shell, a set of environment
 * variables and two temporary drives, points the program path at a chosen file, and compares the
 * returned paths and ini values with exact strings. The fixture's SetUp swaps in the shell and a
 * program path, and TearDown restores both in reverse order so no test leaks state into the next.
 * A scripted interaction records every message shown, so a test can require that a lookup stays
 * silent or reports exactly the expected texts. Two plain tests cover the environment report and
 * the default program path.
 */
#include "tallocations.h"
#include "qtprint.h"

#include "libtestenv.h"
#include "scriptedinteraction.h"
#include "shellservices.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// Shell services that only answer the folder and user questions.
class TFixedShell : public TShellServices {
public:
  // Only the folder and user questions matter here; the other calls answer empty, false or zero,
  // so any lookup that reaches them finds nothing to open or run.
  QString OpenCommand(const QString&) override { return QString(); }
  bool OpenDocument(const QString&) override { return false; }
  bool OpenFolder(const QString&) override { return false; }
  int RunHidden(const QString&, const QStringList&, const QString&) override { return 0; }
  // A fixed menu folder makes GetTalsAppPath comparable: the test expects a company folder and the
  // program name appended below it.
  QString ProgramsMenuDir() override { return QStringLiteral("/home/jan/.local/share/applications"); }
  QString LoggedOnUserName() override { return QStringLiteral("jan"); }
};

class LocationsTest : public ::testing::Test {
protected:
  // SetShellServices returns the services it replaced; they are kept so TearDown can put them back
  // for later tests.
  void SetUp() override {
    FPrevious = SetShellServices(&shell);
    // The program path feeds several formulas, and the expected ini names below use its base name
    // VrixVersie.
    SetProgramFilePath(QStringLiteral("/opt/morvane/VrixVersie"));
  }
  void TearDown() override {
    // An empty path returns ProgramFilePath to its default, the running program, as the last test
    // checks; this happens before the shell is restored.
    SetProgramFilePath(QString());
    SetShellServices(FPrevious);
  }
  // The default drive letter is K, the project drive most formulas point at; Root gives the real
  // folder behind it.
  TTempDrive drive;  // K:
  // A second drive under letter P holds the ProgramData folder that the environment names.
  TTempDrive programData{u'P'};
  // The AppData root lies on the K drive so that roaming ini files can be created with
  // drive.MakeFile; VRIXDrive is set empty.
  TCleanEnv env{{"ProgramData", QStringLiteral("P:\\ProgramData")},
                {"username", QStringLiteral("jan")},
                {"AppData", drive.Root() + QStringLiteral("/roaming")},
                {"LocalAppData", QStringLiteral("/home/jan/.local/share")},
                {"VRIXDrive", QString()}};
  TFixedShell shell;
  TScriptedInteraction ui;

private:
  // The services in place before SetUp, which TearDown restores.
  TShellServices* FPrevious = nullptr;
};

// The formulas mix separators: roaming paths keep the environment root with its forward slashes
// and append backslash parts, while server paths use a fixed K: prefix whatever the drive root is.
// Letter case differs between formulas too, so every comparison is an exact string.
TEST_F(LocationsTest, FormulasOfTheUserFiles) {
  const QString roaming = drive.Root() + QStringLiteral("/roaming");
  EXPECT_EQ(GetTalUserAppIni(), roaming + QStringLiteral("\\Morvane\\VrixVersie\\VrixVersie.ini"));
  EXPECT_EQ(GetTalUserVrixIni(), roaming + QStringLiteral("\\Morvane\\vrix\\vrix.ini"));
  // The argument is expected to have no effect on the result.
  EXPECT_EQ(GetTalUserAppDataPath(QStringLiteral("ignored")), QStringLiteral("K:\\Appdata\\users\\jan\\vrix\\"));
  EXPECT_EQ(GetTalUserAppDataPathLocal(), QStringLiteral("/home/jan/.local/share/Morvane"));
  EXPECT_EQ(GetNetworkIniPath(), QStringLiteral("k:\\appdata\\netwvrix.ini"));
  EXPECT_EQ(GetTalsAppPath(), QStringLiteral("/home/jan/.local/share/applications/Morvane/VrixVersie"));
  EXPECT_EQ(GetWindowsUserName(), QStringLiteral("jan"));
  // The temp folder must end with a slash and exist as a directory.
  EXPECT_TRUE(GetTempDir().endsWith(u'/'));
  EXPECT_TRUE(QFileInfo(GetTempDir()).isDir());

  // The candidates differ from the formulas above in letter case (VRIX, Users), so they come from
  // their own expansion; none of these lookups shows a message.
  const TUserIniCandidates c = ExpandUserIniCandidates();
  EXPECT_EQ(c.RoamingIni, roaming + QStringLiteral("\\Morvane\\VrixVersie\\VrixVersie.ini"));
  EXPECT_EQ(c.RoamingIniVrix, roaming + QStringLiteral("\\Morvane\\VRIX\\vrix.ini"));
  EXPECT_EQ(c.ServerIniVrix, QStringLiteral("K:\\Appdata\\Users\\jan\\VRIX\\VrixVersie.ini"));
  EXPECT_EQ(c.ServerIni, QStringLiteral("K:\\Appdata\\Users\\jan\\VrixVersie\\VrixVersie.ini"));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

// Each case replaces only the last extension or appends one; a dot inside a folder name, as in
// v1.2, is not taken for an extension.
TEST_F(LocationsTest, ProgramIniReplacesTheExtension) {
  const struct { QString Program, Ini; } cases[] = {
      {QStringLiteral("C:\\Program Files\\Morvane\\VrixVersie.exe"), QStringLiteral("C:\\Program Files\\Morvane\\VrixVersie.ini")},
      {QStringLiteral("/opt/morvane/vrixversie"), QStringLiteral("/opt/morvane/vrixversie.ini")},
      {QStringLiteral("/opt/v1.2/vrixversie"), QStringLiteral("/opt/v1.2/vrixversie.ini")},
  };
  for (const auto& c : cases) {
    SetProgramFilePath(c.Program);
    EXPECT_EQ(GetTalThisAppIni(), c.Ini) << c.Program.toStdString();
  }
}

// Only a program under Program Files on drive C, in any letter case and including the x86 folder,
// gets its ini under ProgramData; another drive or a Unix path falls back to the Apps folder on K.
TEST_F(LocationsTest, AppIniDataDependsOnProgramFilesOfDriveC) {
  const struct { QString Program, Expected; } cases[] = {
      {QStringLiteral("C:\\Program Files\\Morvane\\Vrix.exe"), QStringLiteral("P:\\ProgramData\\Morvane\\Vrix\\Vrix.ini")},
      {QStringLiteral("c:\\PROGRAM FILES (x86)\\Vrix.exe"), QStringLiteral("P:\\ProgramData\\Morvane\\Vrix\\Vrix.ini")},
      {QStringLiteral("D:\\Program Files\\Morvane\\Vrix.exe"), QStringLiteral("K:\\Apps\\Vrix\\Vrix.ini")},
      {QStringLiteral("/usr/bin/Vrix"), QStringLiteral("K:\\Apps\\Vrix\\Vrix.ini")},
  };
  for (const auto& c : cases) {
    SetProgramFilePath(c.Program);
    EXPECT_EQ(GetTalAppIniData(), c.Expected) << c.Program.toStdString();
  }
}

TEST_F(LocationsTest, SharedDataFolderOnTheProjectDriveFirst) {
  // The folder is made in a different letter case from the expected path, yet the formula's
  // spelling is returned, so the existence check ignores case.
  drive.MakeDir(QStringLiteral("appdata/users/allusers/VRIX"));  // other case than the formula
  // Both candidates exist here, and the one on the project drive wins.
  programData.MakeDir(QStringLiteral("ProgramData/Morvane/vrix"));
  EXPECT_EQ(GetTalAllUsersAppDataPath(), QStringLiteral("K:\\Appdata\\Users\\AllUsers\\vrix"));
  EXPECT_EQ(GetTalAllUserAppIni(), QStringLiteral("K:\\Appdata\\Users\\AllUsers\\vrix\\VrixVersie.ini"));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

// Without the project drive folder, the ProgramData candidate is chosen silently.
TEST_F(LocationsTest, SharedDataFolderFallsBackToProgramData) {
  programData.MakeDir(QStringLiteral("ProgramData/Morvane/vrix"));
  EXPECT_EQ(GetTalAllUsersAppDataPath(), QStringLiteral("P:\\ProgramData\\Morvane\\vrix"));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

// With neither folder present, the second candidate is still returned, and one plain message gives
// its path, then CRLF, then the function name.
TEST_F(LocationsTest, NeitherSharedDataFolderIsReportedAndSecondReturned) {
  EXPECT_EQ(GetTalAllUsersAppDataPath(), QStringLiteral("P:\\ProgramData\\Morvane\\vrix"));
  EXPECT_EQ(ui.Texts("Plain"),
            QStringList{QStringLiteral("P:\\ProgramData\\Morvane\\vrix\r\nGetTalAllUsersAppDataPath not found")});
}

TEST_F(LocationsTest, CompanyDataPathFromTheProgramIni) {
  SetProgramFilePath(QStringLiteral("K:\\Apps\\VrixVersie.exe"));
  // The section and key are written in lower case; the lookup finds them regardless of case.
  drive.MakeFile(QStringLiteral("Apps/VrixVersie.ini"),
                 "[company]\r\ncompanydatapath=k:\\appdata\\vrixcompany.ini\r\n");
  EXPECT_EQ(GetTalThisCompanyDataPath(), QStringLiteral("k:\\appdata\\vrixcompany.ini"));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

// With no ini file the result is empty and two messages follow in order: an information naming the
// ini path, then a plain one giving section, key and path with the empty value between angle
// brackets.
TEST_F(LocationsTest, MissingProgramIniAndEmptyCompanyDataPathAreReported) {
  SetProgramFilePath(QStringLiteral("K:\\Apps\\VrixVersie.exe"));
  EXPECT_EQ(GetTalThisCompanyDataPath(), QString());
  ASSERT_EQ(ui.Shown.size(), 2);
  EXPECT_EQ(ui.Shown[0].Kind, QStringLiteral("Information"));
  EXPECT_EQ(ui.Shown[0].Text, QStringLiteral("Ini:K:\\Apps\\VrixVersie.ini"));
  EXPECT_EQ(ui.Shown[1].Kind, QStringLiteral("Plain"));
  EXPECT_EQ(ui.Shown[1].Text,
            QStringLiteral("Initialisatie van [Company]CompanyDataPath (K:\\Apps\\VrixVersie.ini)=<>"));
}

// ThisUserRoamingBuffer is state kept between calls, so it is cleared first to make the test
// independent of order.
TEST_F(LocationsTest, RoamingBufferIsReadAndKept) {
  ThisUserRoamingBuffer().clear();
  EXPECT_EQ(GetTalUserUploadbuffer(), QString());  // no file: empty, no message
  // A RoamingBuffer key in another section must be ignored, and section and key match without
  // regard to case; the value read is also stored in ThisUserRoamingBuffer.
  drive.MakeFile(QStringLiteral("roaming/Morvane/VrixVersie/VrixVersie.ini"),
                 "[Other]\nRoamingBuffer=no\n[vrixROAMING]\nroamingbuffer=K:\\buffer\\jan\n");
  EXPECT_EQ(GetTalUserUploadbuffer(), QStringLiteral("K:\\buffer\\jan"));
  EXPECT_EQ(ThisUserRoamingBuffer(), QStringLiteral("K:\\buffer\\jan"));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

// TellTals appends to the given list rather than replacing it: one line per location in a fixed
// order, each as name, two blanks, a colon and the value.
TEST_F(LocationsTest, TellTalsListsElevenLocationsInOrder) {
  SetProgramFilePath(QStringLiteral("K:\\Apps\\VrixVersie.exe"));
  drive.MakeFile(QStringLiteral("Apps/VrixVersie.ini"), "[Company]\nCompanyDataPath=k:\\c.ini\n");
  // The shared folder is made so that GetTalAllUsersAppDataPath finds it on the project drive.
  drive.MakeDir(QStringLiteral("Appdata/Users/AllUsers/vrix"));
  QStringList lines{QStringLiteral("earlier line")};
  TellTals(lines);
  // The upload buffer line is empty because no roaming ini exists here, and the AppIniData line
  // uses the K drive formula because the program is not on drive C.
  const QStringList expected{
      QStringLiteral("earlier line"),
      QStringLiteral("GetTalThisAppIni  : K:\\Apps\\VrixVersie.ini"),
      QStringLiteral("GetTalAllUsersAppDataPath  : K:\\Appdata\\Users\\AllUsers\\vrix"),
      QStringLiteral("GetTalUserAppDataPath(')  : K:\\Appdata\\users\\jan\\vrix\\"),
      QStringLiteral("GetTalAllUserAppIni  : K:\\Appdata\\Users\\AllUsers\\vrix\\VrixVersie.ini"),
      QStringLiteral("GetTalUserVrixIni  : ") + drive.Root() + QStringLiteral("/roaming\\Morvane\\vrix\\vrix.ini"),
      QStringLiteral("GetTalUserAppIni  : ") + drive.Root() +
          QStringLiteral("/roaming\\Morvane\\VrixVersie\\VrixVersie.ini"),
      QStringLiteral("GetTalUserAppDataPathLocal  : /home/jan/.local/share/Morvane"),
      QStringLiteral("GetTalThisCompanyDataPath  : k:\\c.ini"),
      QStringLiteral("GetTalAppIniData  : K:\\Apps\\VrixVersie\\VrixVersie.ini"),
      QStringLiteral("GetTalUserUploadbuffer  : "),
      QStringLiteral("GetTalsAppPath  : /home/jan/.local/share/applications/Morvane/VrixVersie"),
  };
  EXPECT_EQ(lines, expected);
}

// Nine variables are listed in a fixed order, each as name=value with its own capitalisation,
// joined by CRLF with no break after the last; an empty variable still gets its line.
TEST(EnvironmentReport, NineLinesWithoutFinalBreak) {
  const TCleanEnv env{{"ProgramFiles(x86)", QString()},
                      {"AllUsersProfile", QStringLiteral("C:\\ProgramData")},
                      {"username", QStringLiteral("jan")},
                      {"userprofile", QStringLiteral("C:\\Users\\jan")},
                      {"AppData", QStringLiteral("C:\\Users\\jan\\AppData\\Roaming")},
                      {"LocalAppData", QStringLiteral("C:\\Users\\jan\\AppData\\Local")},
                      {"homedrive", QStringLiteral("C:")},
                      {"homepath", QStringLiteral("\\Users\\jan")},
                      {"Temp", QStringLiteral("C:\\Temp")}};
  EXPECT_EQ(EnvironmentReport(),
            QStringLiteral("ProgramFiles(x86)=\r\nAllUsersProfile=C:\\ProgramData\r\nUsername=jan\r\n"
                           "Userprofile=C:\\Users\\jan\r\nAppdata=C:\\Users\\jan\\AppData\\Roaming\r\n"
                           "LocalAppData=C:\\Users\\jan\\AppData\\Local\r\nHomedrive=C:\r\n"
                           "HomePath=\\Users\\jan\r\nTemp=C:\\Temp"));
}

// An empty program path falls back to the running executable; both sides go through canonical
// paths because /proc/self/exe is a link.
TEST(ProgramFilePath, DefaultsToTheRunningProgram) {
  SetProgramFilePath(QString());
  EXPECT_EQ(QFileInfo(ProgramFilePath()).canonicalFilePath(),
            QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
}
}  // namespace

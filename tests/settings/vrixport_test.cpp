// The user's import folder: the proposal at start, the setting that overrides it, and the
// folder picker when neither exists.
#include "settingsfixture.h"

#include "localpath.h"
#include "tvrixuser.h"
#include "vrixport.h"
#include "vrixsettings.h"

#include <QFile>

class VrixPortTest : public SettingsFixture {
protected:
  // The start of the program: company data file (proposes the import folder), then the
  // user settings file.
  void StartWithUserFile(const QString& userText) {
    WriteProgramIni(CompanyDataSetting);
    WriteDriveFile(CompanyData, QStringLiteral("[Company]\nMyCompany=Kade\n"));
    WriteDriveFile(RoamingIniVrix, userText);
    InitUserIniCandidates();
    AllUsersIniOpen();
    ThisUserIniOpen();
  }
  QString Documents() const { return LocalPath(QStringLiteral("K:\\Users\\jan\\Documents")); }
  QString FolderQuestion() const { return QStringLiteral("Kies de importmap|") + Documents(); }
};

TEST_F(VrixPortTest, InitProposesVrixportOnlyWhenItExists) {
  ThisUser().MyVrixPort = QStringLiteral("eerder");
  InitVrixPort();
  EXPECT_EQ(ThisUser().MyVrixPort, QStringLiteral("eerder"));

  Drive.MakeDir(QStringLiteral("Users/jan/Documents/Vrixport"));
  InitVrixPort();
  EXPECT_EQ(ThisUser().MyVrixPort, QStringLiteral("K:\\Users\\jan\\Documents\\Vrixport"));
}

TEST_F(VrixPortTest, VrixportInDocumentsIsUsedWithoutDialog) {
  Drive.MakeDir(QStringLiteral("Users/jan/Documents/Vrixport"));
  StartWithUserFile(QStringLiteral("[User]\nUsername=jan\n"));
  EXPECT_EQ(GetVrixPort(), QStringLiteral("K:\\Users\\jan\\Documents\\Vrixport"));
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Folder")).isEmpty());
}

TEST_F(VrixPortTest, ImportPathOverridesVrixportWhetherOrNotItExists) {
  for (const bool vrixportExists : {false, true}) {
    SCOPED_TRACE(vrixportExists);
    ThisUser() = TVrixUser();
    if (vrixportExists) Drive.MakeDir(QStringLiteral("Users/jan/Documents/Vrixport"));
    Drive.MakeDir(QStringLiteral("Scans/Inkomend"));
    StartWithUserFile(QStringLiteral("[Location]\nImportPath=K:\\Scans\\Inkomend\n"));
    EXPECT_EQ(GetVrixPort(), QStringLiteral("K:\\Scans\\Inkomend"));
  }
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Folder")).isEmpty());
}

TEST_F(VrixPortTest, ImportPathWithUserprofileIsExpandedBeforeTheTest) {
  Drive.MakeDir(QStringLiteral("Users/jan/Inkomend"));
  StartWithUserFile(QStringLiteral("[Location]\nImportPath=%USERPROFILE%\\Inkomend\n"));
  EXPECT_EQ(ThisUser().MyVrixPort, QStringLiteral("%USERPROFILE%\\Inkomend"));
  EXPECT_EQ(GetVrixPort(), QStringLiteral("K:\\Users\\jan\\Inkomend"));
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();
}

TEST_F(VrixPortTest, WithoutFolderEveryCallAsksUntilAnExistingOneIsPicked) {
  Drive.MakeDir(QStringLiteral("Users/jan/Documents"));
  StartWithUserFile(QStringLiteral("[Location]\nImportPath=K:\\bestaat\\niet\n"));
  const QString picked = Drive.MakeDir(QStringLiteral("Post"));
  const QString notThere = Drive.Path(QStringLiteral("Weg"));

  Ui.AnswerFolder(std::nullopt);  // cancelled: the documents folder is used this once
  EXPECT_EQ(GetVrixPort(), Documents());
  EXPECT_EQ(ThisUser().MyVrixPort, QStringLiteral("K:\\bestaat\\niet"));

  Ui.AnswerFolder(notThere);  // a folder that does not exist is used, but asked for again
  EXPECT_EQ(GetVrixPort(), notThere);

  Ui.AnswerFolder(picked);
  EXPECT_EQ(GetVrixPort(), picked);
  EXPECT_EQ(ThisUser().MyVrixPort, picked);

  // Kept for the rest of the run: no more questions, and the settings file is not written.
  EXPECT_EQ(GetVrixPort(), picked);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Folder")), QStringList(3, FolderQuestion()));
  EXPECT_TRUE(Ui.AllAnswersUsed());
  QFile user(Drive.Path(RoamingIniVrix));
  ASSERT_TRUE(user.open(QIODevice::ReadOnly));
  EXPECT_FALSE(user.readAll().contains("Post"));
}

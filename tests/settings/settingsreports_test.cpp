// The expert reports of the settings, and the rule that no credential ever shows.
#include "settingsfixture.h"

#include "localpath.h"
#include "tallocations.h"
#include "taldate.h"
#include "tvrixcompany.h"
#include "tvrixsession.h"
#include "tvrixuser.h"
#include "settingsreports.h"
#include "vrixlayout.h"
#include "vrixsettings.h"

#include <QFile>

namespace {
// Gives each session field a distinct value, so each report line can be matched to the field it
// shows.
void FillSession() {
  TVrixSession& s = ThisSession();
  s.AdresApp = QStringLiteral("k:\\apps\\adres.exe");
  s.MyCompany = QStringLiteral("Kade");
  s.AuthorCode = QStringLiteral("BK");
  s.MyRole = QStringLiteral("AR");
  s.IconsLocation = QStringLiteral("\\Icons\\");
  s.Publroot = QStringLiteral("k:\\publ\\");
  s.HistoryRoot = QStringLiteral("k:\\historie\\");
  s.PublicationPreLocation = QStringLiteral("k:\\pre\\");
  s.PublicationPostLocation = QStringLiteral("\\post\\");
  s.MailPreLocation = QStringLiteral("K:\\tekst\\");
  s.MailPostLocation = QStringLiteral("\\adres\\");
  s.NewsgroupExtension = QStringLiteral("@kade.nl");
  s.TempHtmlLocation = QStringLiteral("/tmp/temp.htm");
  s.TemplateLocation = QStringLiteral("k:\\sjablonen");
  s.AllUsersIniFilename = QStringLiteral("K:\\Appdata\\bedrijf.ini");
}
}  // namespace

class SettingsReportsTest : public SettingsFixture {};

// In expert mode Iniinfo logs its report once and shows it once as plain text: twelve lines of
// label:value, each ending in <. MailPreLocation, Publroot, TemplateLocation and
// AllUsersIniFilename are left out.
TEST_F(SettingsReportsTest, IniinfoListsTwelveEntries) {
  WriteProgramIni(CompanyDataSetting);
  FillSession();
  Ui.SetExpert(true);
  Iniinfo();
  const QString expected = QStringLiteral(
      "GetTalThisCompanyDataPath:K:\\Appdata\\bedrijf.ini<\n"
      "AdresApp:k:\\apps\\adres.exe<\n"
      "GetMyCompany:Kade<\n"
      "GetAuthor:BK<\n"
      "GetMyRole:AR<\n"
      "IconsLocation:\\Icons\\<\n"
      "PublicationPreLocation:k:\\pre\\<\n"
      "PublicationPostLocation:\\post\\<\n"
      "GetHistoryRoot:k:\\historie\\<\n"
      "MailPostLocation:\\adres\\<\n"
      "NewsgroupExtension:@kade.nl<\n"
      "TempHtmlLocation:/tmp/temp.htm<\n");
  EXPECT_EQ(Ui.Logs, QStringList{expected});
  EXPECT_EQ(Ui.Texts(QStringLiteral("Plain")), QStringList{expected});
}

TEST_F(SettingsReportsTest, IniinfoOutsideExpertModeOnlyShowsTheBox) {
  WriteProgramIni(CompanyDataSetting);
  Iniinfo();
  EXPECT_TRUE(Ui.Logs.isEmpty());
  ASSERT_EQ(Ui.Shown.size(), 1);
  // Outside expert mode nothing is logged and one box is shown. The session is left empty here, so
  // the first value comes from the program INI, and AdresApp is blank.
  EXPECT_TRUE(Ui.Shown[0].Text.startsWith(QStringLiteral("GetTalThisCompanyDataPath:K:\\Appdata\\bedrijf.ini<\nAdresApp:<\n")));
}

// Labels are padded with spaces to 23 characters, the length of PublicationPostLocation, then
// followed by a tab and =; Vroegste, for example, gets 15 spaces.
TEST_F(SettingsReportsTest, LocalValuesInOrderWithPaddedLabels) {
  FillSession();
  Drive.MakeDir(QStringLiteral("Users/jan/Documents/Vrixport"));
  // %homedrive%%homepath% expands through the fixture's variables to the profile's Documents
  // folder. That folder exists, so no folder question is asked and nothing is shown.
  ThisUser().MyVrixPort = QStringLiteral("%homedrive%%homepath%\\Documents\\Vrixport");
  ResetApplicationShortDateFormat();
  TLocalVarsArgs args;
  args.Vroegste = QDateTime(QDate(2024, 1, 31), QTime(8, 5, 0));
  args.Laatste = QDateTime(QDate(2024, 12, 1), QTime(17, 30, 15));
  args.TempStr = QStringLiteral("kladje");
  args.plakstring = QStringLiteral("geplakt");
  args.Int_Panelrigh = 340;
  args.Int_Panelleft = 210;
  args.HttpWWW = QStringLiteral("http://www.kade.nl/");
  args.ProjectIndexPath = QStringLiteral("k:\\index\\");
  // After the reset, the times read day-month-year with dashes and seconds. CompanySubdir and the
  // session lines do not come from args, and Int_Panelleft shows under the label
  // Int_PanelleftIntToStr.
  const QStringList expected = {
      QStringLiteral("Vroegste               \t=31-01-2024 08:05:00"),
      QStringLiteral("Laatste                \t=01-12-2024 17:30:15"),
      QStringLiteral("TempStr                \t=kladje"),
      QStringLiteral("VRIXport               \t=K:\\Users\\jan\\Documents\\Vrixport"),
      QStringLiteral("IconsLocation          \t=\\Icons\\"),
      QStringLiteral("MailPreLocation        \t=K:\\tekst\\"),
      QStringLiteral("MailPostLocation       \t=\\adres\\"),
      QStringLiteral("GetHistoryRoot         \t=k:\\historie\\"),
      QStringLiteral("PublicationPostLocation\t=\\post\\"),
      QStringLiteral("PublicationPreLocation \t=k:\\pre\\"),
      QStringLiteral("TempHtmlLocation       \t=/tmp/temp.htm"),
      QStringLiteral("TemplateLocation       \t=k:\\sjablonen"),
      QStringLiteral("NewsgroupExtension     \t=@kade.nl"),
      QStringLiteral("AdresApp               \t=k:\\apps\\adres.exe"),
      QStringLiteral("plakstring             \t=geplakt"),
      QStringLiteral("GetMyCompany           \t=Kade"),
      QStringLiteral("GetMyRole              \t=AR"),
      QStringLiteral("GetAuthor              \t=BK"),
      QStringLiteral("Int_Panelrigh          \t=340"),
      QStringLiteral("Int_PanelleftIntToStr  \t=210"),
      QStringLiteral("GetPublroot            \t=k:\\publ\\"),
      QStringLiteral("CompanySubdir          \t=Morvane\\"),
      QStringLiteral("GetHttpWWW             \t=http://www.kade.nl/"),
      QStringLiteral("GetProjectIndexPath    \t=k:\\index\\"),
  };
  EXPECT_EQ(TellLocalVarsLines(args), expected);
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();
}

// No import folder is set, so the report asks for one exactly once and shows the picked folder as
// its fourth line.
TEST_F(SettingsReportsTest, LocalValuesAskForTheImportFolderWhenItIsMissing) {
  const QString picked = Drive.MakeDir(QStringLiteral("Post"));
  Ui.AnswerFolder(picked);
  const QStringList lines = TellLocalVarsLines({});
  EXPECT_EQ(lines.value(3), QStringLiteral("VRIXport               \t=") + picked);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Folder")).size(), 1);
}

TEST_F(SettingsReportsTest, WindowsInfo) {
  FillSession();
  ThisUser().MyVrixPort = QStringLiteral("K:\\Post");
  Drive.MakeFile(UserAppIni, "[VRIXroaming]\r\nRoamingBuffer=K:\\buffer\\\r\n");
  // The roaming buffer stays empty until GetTalUserUploadbuffer reads RoamingBuffer from the
  // [VRIXroaming] section of the user application INI.
  EXPECT_EQ(WindowsInfoLines().value(0), QStringLiteral("ThisUserRoamingBuffer="));  // not read yet
  GetTalUserUploadbuffer();
  // The second line runs AllUsersIniFilename and Location,Importpath= together, with no separator
  // before the import folder; the fourth line is the environment report.
  EXPECT_EQ(WindowsInfoLines(),
            (QStringList{QStringLiteral("ThisUserRoamingBuffer=K:\\buffer\\"),
                         QStringLiteral("From:K:\\Appdata\\bedrijf.iniLocation,Importpath=K:\\Post"),
                         QStringLiteral("AllUsersIniFilename=K:\\Appdata\\bedrijf.ini"), EnvironmentReport()}));
}

// Loads three passwords that end with a marker, then runs every report, the failure messages and
// the layout writer, and expects the marker nowhere in their text.
TEST_F(SettingsReportsTest, CredentialsNeverShow) {
  const QString marker = QStringLiteral("GEHEIM-7f3a");
  WriteProgramIni(CompanyDataSetting);
  WriteDriveFile(CompanyData, QStringLiteral("[Company]\nMyCompany=Kade\n"));
  WriteDriveFile(RoamingIniVrix,
                 QStringLiteral("[Activity]\nMyLastProject=2024-001\n[Sms]\nSmsPassword=%1-sms\n"
                                "[FTP]\nFTPpassword=%1-ftp\nFTPpasswords=%1-ftps\n")
                     .arg(marker));
  Ui.SetExpert(true);
  // The candidates, the all-users INI and then the user INI are opened in this order. The asserts
  // confirm the passwords really were read before the reports run.
  InitUserIniCandidates();
  AllUsersIniOpen();
  ThisUserIniOpen();
  ASSERT_EQ(ThisUser().MySmsPassword, marker + QStringLiteral("-sms"));
  ASSERT_EQ(ThisUser().MyFtpPassword, marker + QStringLiteral("-ftp"));
  ASSERT_EQ(ThisUser().MyFtpPasswords, marker + QStringLiteral("-ftps"));

  // The failure paths that name the user file and the user's values.
  ThisUser().IniRead(QStringLiteral("K:\\nergens.ini"));
  ThisCompany().IniRead(QStringLiteral("K:\\nergens.ini"));
  TVrixUser fresh = ThisUser();
  fresh.RoamingIni.clear();
  fresh.IniRead(ThisUser().UserIniFilename);

  Iniinfo();
  // The folder question is answered with no folder.
  Ui.AnswerFolder(std::nullopt);
  QStringList everything = TellLocalVarsLines({});
  everything += WindowsInfoLines();
  everything += Ui.Texts();
  everything += Ui.Statuses;
  everything += Ui.Logs;
  // The layout is written into the user application INI, and its text is scanned as well.
  ASSERT_TRUE(WriteLayout({1, 2, {3}}));
  QFile layout(Drive.Path(UserAppIni));
  ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
  everything += QString::fromUtf8(layout.readAll());

  // The reports did run and name the user's other values.
  EXPECT_TRUE(everything.contains(QStringLiteral("VRIXuser bestaat niet!:\n(K:\\nergens.ini)")));
  EXPECT_TRUE(everything.contains(QStringLiteral("geinitialiseerd door:K:\\Appdata\\bedrijf.ini")));
  for (const QString& text : everything) EXPECT_FALSE(text.contains(marker)) << text.toStdString();
}

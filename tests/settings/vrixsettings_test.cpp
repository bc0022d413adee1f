// Opening the company data file and choosing the user settings file.
#include "settingsfixture.h"

#include "tallocations.h"
#include "tinifile.h"
#include "tvrixcompany.h"
#include "tvrixsession.h"
#include "tvrixuser.h"
#include "vrixsettings.h"

#include <QDir>
#include <QStringEncoder>

namespace {
// Every key has a value unlike its default, so each field shows whether it was read. Folder paths
// keep their backslashes at both ends and are expected back unchanged.
const QString FullCompanyData = QStringLiteral(
    "[Adres]\n"
    "AdresApp=k:\\apps\\adressen.exe\n"
    "[Company]\n"
    "MyCompany=Bureau Kade\n"
    "Aut=BK\n"
    "MyRole=AR\n"
    "[Location]\n"
    "Icons=\\Iconen\\\n"
    "Publroot=k:\\publicatie\\\n"
    "HistoryRoot=k:\\archief\\\n"
    "PublPre=k:\\pub\\\n"
    "PublPost=\\tek\\\n"
    "MailPre=k:\\mail\\\n"
    "MailPost=\\adr\\\n"
    "Newsgroupext=@kade.nl\n"
    "TempHtmlLocation=k:\\tmp\\x.htm\n"
    "TemplateLocation=k:\\sjabloon\n"
    "[PDFtools]\n"
    "PDFcommand=c:\\tools\\qpdf.exe\n"
    "PDFParamRotateLeft=L %1 %2\n"
    "PDFParamRotateBottom=B %1 %2\n"
    "PDFParamRotateRight=R %1 %2\n");

// The PDF command expected when none is configured: pdftk in the folder of ProgramFilePath.
QString BuiltInPdfCommand() { return QFileInfo(ProgramFilePath()).path() + QStringLiteral("/pdftk"); }
}  // namespace

class AllUsersIniOpenTest : public SettingsFixture {};

// No program INI is written. Three messages are expected: the INI path, the CompanyDataPath lookup
// with an empty value between the angle brackets, and the missing company data.
TEST_F(AllUsersIniOpenTest, WithoutProgramIniReportsThreeTimesAndReadsNothing) {
  AllUsersIniOpen();
  const QString appIni = GetTalThisAppIni();
  // ASSERT rather than EXPECT, because the lines below index Shown[0] to Shown[2].
  ASSERT_EQ(Ui.Shown.size(), 3);
  EXPECT_EQ(Ui.Shown[0].Kind, QStringLiteral("Information"));
  EXPECT_EQ(Ui.Shown[0].Text, QStringLiteral("Ini:") + appIni);
  EXPECT_EQ(Ui.Shown[1].Text, QStringLiteral("Initialisatie van [Company]CompanyDataPath (") + appIni +
                                  QStringLiteral(")=<>"));
  EXPECT_EQ(Ui.Shown[2].Kind, QStringLiteral("Information"));
  EXPECT_EQ(Ui.Shown[2].Text, QStringLiteral("Bedrijfsgegevens niet gevonden:<>"));
  EXPECT_TRUE(Ui.Statuses.isEmpty());

  const TVrixSession& s = ThisSession();
  EXPECT_TRUE(s.AdresApp.isEmpty());
  EXPECT_TRUE(s.MyCompany.isEmpty());
  EXPECT_TRUE(s.HistoryRoot.isEmpty());
  EXPECT_TRUE(s.Publroot.isEmpty());
  EXPECT_TRUE(s.NewsgroupExtension.isEmpty());
  EXPECT_TRUE(s.AllUsersIniFilename.isEmpty());
  // The PDF fields still get their built-in defaults when no company file was read, unlike every
  // other session field checked above.
  EXPECT_EQ(s.PDFcommand, BuiltInPdfCommand());
  EXPECT_EQ(s.PDFParamRotateLeft, QStringLiteral("\"%1\" cat 1-endleft output \"%2\""));
  EXPECT_EQ(s.PDFParamRotateBottom, QStringLiteral("\"%1\" cat 1-enddown output \"%2\""));
  EXPECT_EQ(s.PDFParamRotateRight, QStringLiteral("\"%1\" cat 1-endright output \"%2\""));
}

// The program INI now names the company file, but that file is absent. Only the "not found"
// message, with the full path, is expected.
TEST_F(AllUsersIniOpenTest, MissingCompanyDataFileIsNamedAndNothingRead) {
  WriteProgramIni(CompanyDataSetting);
  // A Vrixport folder exists, so the empty MyVrixPort below shows that the proposal was skipped,
  // not merely impossible.
  Drive.MakeDir(QStringLiteral("Users/jan/Documents/Vrixport"));
  AllUsersIniOpen();
  EXPECT_EQ(Ui.Texts(QStringLiteral("Information")),
            QStringList{QStringLiteral("Bedrijfsgegevens niet gevonden:<K:\\Appdata\\bedrijf.ini>")});
  EXPECT_EQ(Ui.Shown.size(), 1);
  EXPECT_TRUE(ThisSession().HistoryRoot.isEmpty());
  EXPECT_TRUE(ThisSession().AllUsersIniFilename.isEmpty());
  // The import folder is only proposed once the company data file has been found.
  EXPECT_TRUE(ThisUser().MyVrixPort.isEmpty());
}

// With expert mode on, the test expects one log entry and one status line naming the file that
// initialised the session, and no dialogs.
TEST_F(AllUsersIniOpenTest, ReadsEveryKeyLogsAndShowsStatus) {
  WriteProgramIni(CompanyDataSetting);
  WriteDriveFile(CompanyData, FullCompanyData);
  Ui.SetExpert(true);
  AllUsersIniOpen();
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();
  EXPECT_EQ(Ui.Logs, QStringList{QStringLiteral("AllUserIniOpen")});
  EXPECT_EQ(Ui.Statuses, QStringList{QStringLiteral("geinitialiseerd door:K:\\Appdata\\bedrijf.ini")});

  const TVrixSession& s = ThisSession();
  // Compared in order, with the index reported on failure. AllUsersIniFilename is expected to be
  // the configured CompanyDataSetting.
  const std::pair<QString, QString> expected[] = {
      {s.AdresApp, QStringLiteral("k:\\apps\\adressen.exe")},
      {s.MyCompany, QStringLiteral("Bureau Kade")},
      {s.AuthorCode, QStringLiteral("BK")},
      {s.MyRole, QStringLiteral("AR")},
      {s.IconsLocation, QStringLiteral("\\Iconen\\")},
      {s.Publroot, QStringLiteral("k:\\publicatie\\")},
      {s.HistoryRoot, QStringLiteral("k:\\archief\\")},
      {s.PublicationPreLocation, QStringLiteral("k:\\pub\\")},
      {s.PublicationPostLocation, QStringLiteral("\\tek\\")},
      {s.MailPreLocation, QStringLiteral("k:\\mail\\")},
      {s.MailPostLocation, QStringLiteral("\\adr\\")},
      {s.NewsgroupExtension, QStringLiteral("@kade.nl")},
      {s.TempHtmlLocation, QStringLiteral("k:\\tmp\\x.htm")},
      {s.TemplateLocation, QStringLiteral("k:\\sjabloon")},
      {s.PDFcommand, QStringLiteral("c:\\tools\\qpdf.exe")},
      {s.PDFParamRotateLeft, QStringLiteral("L %1 %2")},
      {s.PDFParamRotateBottom, QStringLiteral("B %1 %2")},
      {s.PDFParamRotateRight, QStringLiteral("R %1 %2")},
      {s.AllUsersIniFilename, CompanyDataSetting},
  };
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(expected[i].first, expected[i].second) << "entry " << i;
}

TEST_F(AllUsersIniOpenTest, CompanyDataFileInUtf16IsRead) {
  WriteProgramIni(CompanyDataSetting);
  QString text = FullCompanyData;
  // Windows line ends plus a little-endian byte-order mark, the way a file saved as UTF-16 looks.
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  QStringEncoder utf16(QStringEncoder::Utf16LE);
  Drive.MakeFile(CompanyData, QByteArray("\xFF\xFE") + QByteArray(utf16.encode(text)));
  AllUsersIniOpen();
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();
  EXPECT_EQ(ThisSession().HistoryRoot, QStringLiteral("k:\\archief\\"));
  EXPECT_EQ(ThisSession().Publroot, QStringLiteral("k:\\publicatie\\"));
  EXPECT_EQ(ThisSession().MyCompany, QStringLiteral("Bureau Kade"));
}

TEST_F(AllUsersIniOpenTest, UndecodableCompanyDataFileIsReportedAndGivesTheDefaults) {
  // UTF-16 without its byte-order mark: NUL bytes between the letters.
  WriteProgramIni(CompanyDataSetting);
  QStringEncoder utf16(QStringEncoder::Utf16LE);
  // Encoding without a byte-order mark leaves a NUL byte after each ASCII character.
  const QByteArray bytes = utf16.encode(QStringLiteral("[Location]\r\nHistoryRoot=k:\\archief\\\r\n"));
  Drive.MakeFile(CompanyData, bytes);
  AllUsersIniOpen();
  const QStringList warnings = Ui.Texts(QStringLiteral("Warning"));
  ASSERT_EQ(warnings.size(), 1) << Ui.Texts().join(u'|').toStdString();
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("bedrijf.ini"))) << warnings[0].toStdString();
  EXPECT_EQ(ThisSession().HistoryRoot, QStringLiteral("k:\\historie\\"));
}

TEST_F(AllUsersIniOpenTest, FileWithoutLocationSectionGivesTheDefaults) {
  // The mail domain under [Install] in the program INI feeds the newsgroup extension default, "@"
  // plus that domain.
  WriteProgramIni(CompanyDataSetting, "[Install]\r\nMailDomain=kade-architecten.nl\r\n");
  WriteDriveFile(CompanyData, QStringLiteral("[Company]\nMyCompany=Bureau Kade\n"));
  AllUsersIniOpen();
  const TVrixSession& s = ThisSession();
  // Only MyCompany comes from the company file, and every other field is expected at its default.
  // TempHtmlLocation is compared against GetTempDir() plus temp.htm rather than a literal.
  const std::pair<QString, QString> expected[] = {
      {s.AdresApp, QStringLiteral("k:\\apps\\vrixcontact.exe")},
      {s.MyCompany, QStringLiteral("Bureau Kade")},
      {s.AuthorCode, QStringLiteral("PH")},
      {s.MyRole, QStringLiteral("NN")},
      {s.IconsLocation, QStringLiteral("\\Icons\\")},
      {s.Publroot, QStringLiteral("k:\\publ\\")},
      {s.HistoryRoot, QStringLiteral("k:\\historie\\")},
      {s.PublicationPreLocation, QStringLiteral("k:\\publ\\")},
      {s.PublicationPostLocation, QStringLiteral("\\tekeningen\\")},
      {s.MailPreLocation, QStringLiteral("K:\\tekst\\")},
      {s.MailPostLocation, QStringLiteral("\\adres\\")},
      {s.NewsgroupExtension, QStringLiteral("@kade-architecten.nl")},
      {s.TempHtmlLocation, GetTempDir() + QStringLiteral("temp.htm")},
      {s.TemplateLocation, QStringLiteral("k:\\appdata\\sjablonen")},
      {s.PDFcommand, BuiltInPdfCommand()},
      {s.PDFParamRotateLeft, QStringLiteral("\"%1\" cat 1-endleft output \"%2\"")},
  };
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(expected[i].first, expected[i].second) << "entry " << i;
}

TEST_F(AllUsersIniOpenTest, EmptyValuesStayEmptyAndMailDomainIsOptional) {
  // An existing but empty key is a value, not an absent key; without an installed mail
  // domain the newsgroup extension is the bare "@".
  WriteProgramIni(CompanyDataSetting);
  // The section and key are in other case, and Publroot holds only spaces. HistoryRoot and
  // Publroot are expected empty, so the spaces are trimmed. PublicationPreLocation is absent and
  // takes its default.
  WriteDriveFile(CompanyData, QStringLiteral("[location]\nHISTORYROOT=\nPublroot=  \n"));
  AllUsersIniOpen();
  EXPECT_EQ(ThisSession().HistoryRoot, QString());
  EXPECT_EQ(ThisSession().Publroot, QString());
  EXPECT_EQ(ThisSession().PublicationPreLocation, QStringLiteral("k:\\publ\\"));
  // The bare "@" is the newsgroup default when the program INI has no mail domain.
  EXPECT_EQ(ThisSession().NewsgroupExtension, QStringLiteral("@"));
}

// FullCompanyData has no user keys, so MyVrixPort can only come from the proposal that
// AllUsersIniOpen makes once the company file is found.
TEST_F(AllUsersIniOpenTest, ProposesTheImportFolderBeforeReading) {
  WriteProgramIni(CompanyDataSetting);
  WriteDriveFile(CompanyData, FullCompanyData);
  Drive.MakeDir(QStringLiteral("Users/jan/Documents/Vrixport"));
  AllUsersIniOpen();
  EXPECT_EQ(ThisUser().MyVrixPort, QStringLiteral("K:\\Users\\jan\\Documents\\Vrixport"));
}

// ---- the user settings file ----------------------------------------------------------------

struct TUserIniCase {
  // Becomes the instance's name suffix through the lambda in INSTANTIATE_TEST_SUITE_P.
  const char* Name;
  // Whether the roaming candidate file is written before opening.
  bool RoamingVrix;
  // Whether the server candidate file is written before opening.
  bool ServerVrix;
  // Compared with "roaming"; any other text means the server file is expected.
  const char* Chosen;  // "roaming", "server"
};

class ThisUserIniOpenChoice : public SettingsFixture,
                              public ::testing::WithParamInterface<TUserIniCase> {};

// Each candidate holds its own Username and CompanyName, so the chosen file shows in both the user
// record and the company record read from it.
TEST_P(ThisUserIniOpenChoice, PrefersRoamingThenServer) {
  const TUserIniCase& c = GetParam();
  if (c.RoamingVrix)
    WriteDriveFile(RoamingIniVrix, QStringLiteral("[User]\nUsername=roaming\n[Company]\nCompanyName=R\n"));
  if (c.ServerVrix)
    WriteDriveFile(ServerIniVrix, QStringLiteral("[User]\nUsername=server\n[Company]\nCompanyName=S\n"));
  ThisUserIniOpen();

  const QString roaming = QStringLiteral("K:\\Users\\jan\\AppData\\Roaming\\Morvane\\VRIX\\vrix.ini");
  const QString server = QStringLiteral("K:\\Appdata\\Users\\jan\\VRIX\\vrixversie.ini");
  // All four candidate paths are expected whichever files exist, although InitUserIniCandidates is
  // not called here.
  EXPECT_EQ(ThisUser().RoamingIniVrix, roaming);
  EXPECT_EQ(ThisUser().ServerIniVrix, server);
  EXPECT_EQ(ThisUser().RoamingIni,
            QStringLiteral("K:\\Users\\jan\\AppData\\Roaming\\Morvane\\vrixversie\\vrixversie.ini"));
  EXPECT_EQ(ThisUser().ServerIni, QStringLiteral("K:\\Appdata\\Users\\jan\\vrixversie\\vrixversie.ini"));
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();

  const bool isRoaming = QString::fromLatin1(c.Chosen) == u"roaming";
  EXPECT_EQ(ThisUser().UserIniFilename, isRoaming ? roaming : server);
  EXPECT_EQ(ThisUser().Username, isRoaming ? QStringLiteral("roaming") : QStringLiteral("server"));
  EXPECT_EQ(ThisCompany().CompanyName, isRoaming ? QStringLiteral("R") : QStringLiteral("S"));
}

// Both files (roaming wins), only roaming, and only server. The case with neither file is a
// separate test below.
INSTANTIATE_TEST_SUITE_P(Candidates, ThisUserIniOpenChoice,
                         ::testing::Values(TUserIniCase{"both", true, true, "roaming"},
                                           TUserIniCase{"onlyRoaming", true, false, "roaming"},
                                           TUserIniCase{"onlyServer", false, true, "server"}),
                         [](const auto& p) { return std::string(p.param.Name); });

class ThisUserIniOpenTest : public SettingsFixture {};

// With neither file present, two messages are expected, both naming the roaming path. First the
// user file is reported missing, then the company read from that same path fails.
TEST_F(ThisUserIniOpenTest, NeitherCandidateNamesRoamingIniVrixThenTheCompanyFile) {
  ThisUser().Username = QStringLiteral("vooraf");
  ThisUserIniOpen();
  const QString roaming = QStringLiteral("K:\\Users\\jan\\AppData\\Roaming\\Morvane\\VRIX\\vrix.ini");
  EXPECT_EQ(Ui.Texts(), (QStringList{QStringLiteral("VRIXuser bestaat niet!:\n(") + roaming + u')',
                                     QStringLiteral("VrixCompany.IniRead: ") + roaming + QStringLiteral(" (") +
                                         roaming + QStringLiteral(") bestaat niet!")}));
  // No session file: the main window neither restores nor saves its position.
  EXPECT_TRUE(ThisUser().UserIniFilename.isEmpty());
  EXPECT_EQ(ThisUser().Username, QStringLiteral("vooraf"));
  EXPECT_TRUE(ThisCompany().CompanyInifilename.isEmpty());
}

TEST_F(ThisUserIniOpenTest, CandidatesFollowTheEnvironment) {
  // TScopedEnv sets the variable for this test's scope. VRIXDRIVE gives the drive and username
  // gives the user folder of both server candidates.
  TScopedEnv drive("VRIXDRIVE", QStringLiteral("P:"));
  TScopedEnv user("username", QStringLiteral("piet"));
  InitUserIniCandidates();
  EXPECT_EQ(ThisUser().ServerIniVrix, QStringLiteral("P:\\Appdata\\Users\\piet\\VRIX\\vrixversie.ini"));
  EXPECT_EQ(ThisUser().ServerIni, QStringLiteral("P:\\Appdata\\Users\\piet\\vrixversie\\vrixversie.ini"));
  // With no files on the drive, ChooseUserIni is expected to fall back to the roaming candidate.
  EXPECT_EQ(ChooseUserIni(), ThisUser().RoamingIniVrix);
}

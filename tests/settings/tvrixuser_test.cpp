// Reading the user record from the user settings file.
#include "settingsfixture.h"

#include "tinifile.h"
#include "tvrixuser.h"

#include <QStringEncoder>

namespace {
const QString FullUserFile = QStringLiteral(
    "[User]\n"
    "Username=jan\n"
    "Myname=Jan de Vries\n"
    "MyFirstname=Jan\n"
    "MyLastname=de Vries\n"
    "Myinitials=JdV\n"
    "MyEmail=jan@kade.nl\n"
    "Author=AR1\n"
    "Userlevel=3\n"
    "UserID=u17\n"
    "MenuOptions=abc\n"
    "DefaultPublishOut=Q\n"
    "DefaultPublishIn=Y\n"
    "[Location]\n"
    "MyGoogleLocation=Rotterdam\n"
    "MyProjectspath=k:\\projecten\n"
    "ImportPath=%userprofile%\\Inkomend\n"
    "ImportScans=k:\\scans\n"
    "Dropboxpath=d:\\dropbox\n"
    "MyAppsRoot=k:\\apps\n"
    "[Activity]\n"
    "MyProjectsSet=set1\n"
    "MyProjectsWwwSet=www1\n"
    "MyFolderindex=4\n"
    "MyLastProject=2024-017\n"
    "MyLastAlias=kade\n"
    "MyLastTabStr=tab2\n"
    "[Sms]\n"
    "SmsUser=smsjan\n"
    "SmsFrom=Kade\n"
    "SmsPassword=s3cret\n"
    "[FTP]\n"
    "FTPSite=ftp.kade.nl\n"
    "FTPuser=ftpjan\n"
    "FTPpassword=f1\n"
    "FTPpasswords=f2\n"
    "FTPdir=/in\n"
    "ProjTemplDir=/tpl\n");
}  // namespace

class TVrixUserTest : public SettingsFixture {};

TEST_F(TVrixUserTest, ReadsEveryKeyOfTheUserFile) {
  // The file is written to the RoamingIniVrix location and InitUserIniCandidates runs before
  // IniRead. Without that call IniRead reports a message (see
  // ReadingBeforeTheCandidatesWereSetIsReported), and the empty-Ui check below would fail.
  WriteDriveFile(RoamingIniVrix, FullUserFile);
  InitUserIniCandidates();
  TVrixUser& u = ThisUser();
  u.IniRead(QStringLiteral("K:\\Users\\jan\\AppData\\Roaming\\Morvane\\VRIX\\vrix.ini"));
  // The streamed text joins every message shown with '|', so a failure names the unexpected
  // dialogs.
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();

  // Pairs of field and expected text. Several keys land in fields with other names: MyProjectspath
  // in MyProjects, ImportPath in MyVrixPort, Dropboxpath in MyDropbox, MyAppsRoot in MyAppSroot,
  // and the FTP keys in the MyFtp fields. Every value is distinct, so a key read into the wrong
  // field shows up as a mismatch. UserIniFilename is expected to be exactly the path passed to
  // IniRead.
  const std::pair<QString, QString> expected[] = {
      {u.UserIniFilename, QStringLiteral("K:\\Users\\jan\\AppData\\Roaming\\Morvane\\VRIX\\vrix.ini")},
      {u.Username, QStringLiteral("jan")},
      {u.Myname, QStringLiteral("Jan de Vries")},
      {u.MyFirstname, QStringLiteral("Jan")},
      {u.MyLastname, QStringLiteral("de Vries")},
      {u.MyInitials, QStringLiteral("JdV")},
      {u.MyEmail, QStringLiteral("jan@kade.nl")},
      {u.Author, QStringLiteral("AR1")},
      {u.UserID, QStringLiteral("u17")},
      {u.MyGoogleLocation, QStringLiteral("Rotterdam")},
      {u.MyProjects, QStringLiteral("k:\\projecten")},
      {u.MyProjectsSet, QStringLiteral("set1")},
      {u.MyProjectsWwwSet, QStringLiteral("www1")},
      {u.MyLastProject, QStringLiteral("2024-017")},
      {u.MyLastAlias, QStringLiteral("kade")},
      {u.MyLastTabStr, QStringLiteral("tab2")},
      {u.MyVrixPort, QStringLiteral("%userprofile%\\Inkomend")},  // expanded when used
      {u.MyScans, QStringLiteral("k:\\scans")},
      {u.MyDropbox, QStringLiteral("d:\\dropbox")},
      {u.MyAppSroot, QStringLiteral("k:\\apps")},
      {u.MenuOptions, QStringLiteral("abc")},
      {u.DefaultPublishOut, QStringLiteral("Q")},
      {u.DefaultPublishIn, QStringLiteral("Y")},
      {u.MySmsUser, QStringLiteral("smsjan")},
      {u.MySmsFrom, QStringLiteral("Kade")},
      {u.MySmsPassword, QStringLiteral("s3cret")},
      {u.MyFtpSite, QStringLiteral("ftp.kade.nl")},
      {u.MyFtpUser, QStringLiteral("ftpjan")},
      {u.MyFtpPassword, QStringLiteral("f1")},
      {u.MyFtpPasswords, QStringLiteral("f2")},
      {u.MyFtpDir, QStringLiteral("/in")},
      {u.MyFtpProjTemplDir, QStringLiteral("/tpl")},
  };
  // A failure is tagged with its index in the table, so "entry 10" points at MyProjects.
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(expected[i].first, expected[i].second) << "entry " << i;
  // Userlevel and MyFolderindex are integers parsed from "3" and "4", so they are checked outside
  // the string table.
  EXPECT_EQ(u.Userlevel, 3);
  EXPECT_EQ(u.MyFolderindex, 4);
}

// IniReadVars reads straight from an in-memory TIniFile and skips the file lookup. Fields are
// preset first, so a kept value can be told apart from an overwritten one.
TEST_F(TVrixUserTest, AbsentKeysKeepTheFieldsExceptThePublishDefaults) {
  InitUserIniCandidates();
  TVrixUser& u = ThisUser();
  u.Username = QStringLiteral("vooraf");
  u.Userlevel = 7;
  u.MyFolderindex = 2;
  u.MyLastProject = QStringLiteral("2023-001");
  u.MyVrixPort = QStringLiteral("K:\\Users\\jan\\Documents\\Vrixport");
  u.MySmsUser = QStringLiteral("sms");
  u.DefaultPublishOut = QStringLiteral("Z");
  u.DefaultPublishIn = QStringLiteral("Z");
  TIniFile ini;
  // Only MyEmail has a usable value. MyFolderindex holds text that is not a number, and the preset
  // 2 is expected to stay, so an unparsable integer acts like an absent key.
  ini.SetText(QStringLiteral("[User]\nMyEmail=a@b.nl\n[Activity]\nMyFolderindex=geen getal\n"));
  u.IniReadVars(ini);
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();
  EXPECT_EQ(u.Username, QStringLiteral("vooraf"));
  EXPECT_EQ(u.MyEmail, QStringLiteral("a@b.nl"));
  EXPECT_EQ(u.Userlevel, 7);
  EXPECT_EQ(u.MyFolderindex, 2);
  EXPECT_EQ(u.MyLastProject, QStringLiteral("2023-001"));
  EXPECT_EQ(u.MyVrixPort, QStringLiteral("K:\\Users\\jan\\Documents\\Vrixport"));
  EXPECT_EQ(u.MySmsUser, QStringLiteral("sms"));
  // The publish defaults are the exception: when their keys are absent they are reset to P and X
  // instead of keeping the preset Z.
  EXPECT_EQ(u.DefaultPublishOut, QStringLiteral("P"));
  EXPECT_EQ(u.DefaultPublishIn, QStringLiteral("X"));
}

TEST_F(TVrixUserTest, MissingFileIsReportedAndRecordUnchanged) {
  ThisUser().Username = QStringLiteral("vooraf");
  // No file is written in this test, so this path does not exist.
  ThisUser().IniRead(QStringLiteral("K:\\nergens\\vrix.ini"));
  EXPECT_EQ(Ui.Texts(), QStringList{QStringLiteral("VRIXuser bestaat niet!:\n(K:\\nergens\\vrix.ini)")});
  EXPECT_EQ(ThisUser().Username, QStringLiteral("vooraf"));
  // UserIniFilename stays empty and Username keeps its preset, so neither is touched when the read
  // fails.
  EXPECT_TRUE(ThisUser().UserIniFilename.isEmpty());
}

// InitUserIniCandidates is not called here. The file is still read (Username changes), but one
// message is expected saying the user settings should already have been set up.
TEST_F(TVrixUserTest, ReadingBeforeTheCandidatesWereSetIsReported) {
  WriteDriveFile(RoamingIniVrix, QStringLiteral("[User]\nUsername=jan\n"));
  ThisUser().IniRead(QStringLiteral("K:\\Users\\jan\\AppData\\Roaming\\Morvane\\VRIX\\vrix.ini"));
  EXPECT_EQ(ThisUser().Username, QStringLiteral("jan"));
  EXPECT_EQ(Ui.Texts(),
            QStringList{QStringLiteral("ThisUser instellingen hadden hier al geprogrammeerd moeten zijn")});
}

// MenuOptions are expected to pass through Windows-1252. Characters that code page holds (e-acute,
// the euro sign, curly quotes) survive. Others (omega, a check mark, a character outside the BMP)
// are dropped with no replacement, while a '?' already in the text stays.
TEST_F(TVrixUserTest, MenuOptionsLoseWhatWindows1252CannotHold) {
  struct {
    QString Stored;
    QString Read;
  } const cases[] = {
      {QStringLiteral("Bestand;Bewerk"), QStringLiteral("Bestand;Bewerk")},
      {QStringLiteral("Caf\u00e9 \u20ac5 \u201cja\u201d"), QStringLiteral("Caf\u00e9 \u20ac5 \u201cja\u201d")},
      {QStringLiteral("A\u03a9B\u2713C?"), QStringLiteral("ABC?")},
      {QStringLiteral("x\U0001F600y"), QStringLiteral("xy")},
  };
  // The candidates are set once. Each case then reads a fresh TIniFile into the same record,
  // overwriting MenuOptions.
  InitUserIniCandidates();
  for (const auto& c : cases) {
    TIniFile ini;
    // The INI text is built in memory, so the stored Unicode reaches IniReadVars without passing
    // through any file encoding.
    ini.SetText(QStringLiteral("[User]\nMenuOptions=") + c.Stored + u'\n');
    ThisUser().IniReadVars(ini);
    EXPECT_EQ(ThisUser().MenuOptions, c.Read) << c.Stored.toStdString();
  }
}

TEST_F(TVrixUserTest, WindowsWrittenUserFileIsReadAsWindows1252) {
  // Offices' files were written on Windows: an e-acute as the single byte 0xE9.
  Drive.MakeFile(RoamingIniVrix, "[User]\r\nMyname=Ren\xE9\r\nMenuOptions=\x80 menu\r\n");
  InitUserIniCandidates();
  // Reads from the roaming candidate path that InitUserIniCandidates has just filled in.
  ThisUser().IniRead(ThisUser().RoamingIniVrix);
  EXPECT_EQ(ThisUser().Myname, QStringLiteral("Ren\u00e9"));
  EXPECT_EQ(ThisUser().MenuOptions, QStringLiteral("\u20ac menu"));
}

TEST_F(TVrixUserTest, UserFileSavedAsUtf16IsRead) {
  // Windows' own INI functions write UTF-16 with a byte-order mark.
  const QString text = QStringLiteral("[User]\r\nUsername=Jan Smit\r\nMyname=Ren\u00e9\r\n");
  // Both byte orders are tried: FF FE marks little endian and FE FF big endian. The encoder writes
  // no mark of its own, so exactly one mark is prepended.
  for (const bool le : {true, false}) {
    SCOPED_TRACE(le ? "little endian" : "big endian");
    QStringEncoder enc(le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
    Drive.MakeFile(RoamingIniVrix, QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(enc.encode(text)));
    // Username is cleared and the candidates are reset on each pass, so the second pass cannot
    // succeed on what the first one read.
    ThisUser().Username.clear();
    InitUserIniCandidates();
    ThisUser().IniRead(ThisUser().RoamingIniVrix);
    EXPECT_EQ(ThisUser().Username, QStringLiteral("Jan Smit"));
    EXPECT_EQ(ThisUser().Myname, QStringLiteral("Ren\u00e9"));
  }
}

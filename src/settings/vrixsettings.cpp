/*
 * Reads the shared company data file into the session record, then picks and reads the user
 * settings file. AllUsersIniOpen gets the path from GetTalThisCompanyDataPath, seeds the import
 * folder and lets ReadCompanyData set every session field, with a default for each missing key.
 * ThisUserIniOpen fills the candidate paths, picks one with ChooseUserIni and reads it into both
 * the user and the company record.
 */
#include "vrixsettings.h"

#include "localpath.h"
#include "tallocations.h"
#include "tinifile.h"
#include "tvrixcompany.h"
#include "tvrixsession.h"
#include "tvrixuser.h"
#include "userinteraction.h"
#include "vrixport.h"

#include <QFileInfo>

namespace {
bool FileExists(const QString& settingPath) {
  return !settingPath.isEmpty() && QFileInfo(LocalPath(settingPath)).isFile();
}
}  // namespace

QString InstallMailDomain() {
  const TIniFile programIni(LocalPath(GetTalThisAppIni()));
  QString domain = programIni.ReadString(QStringLiteral("Install"), QStringLiteral("MailDomain"), QString());
  while (domain.startsWith(u'@')) domain.remove(0, 1);  // the "@" is added by the caller
  return domain;
}

void ReadCompanyData(const TIniFile& ini, TVrixSession& s) {
  const QString company = QStringLiteral("Company");
  const QString location = QStringLiteral("Location");
  const QString pdf = QStringLiteral("PDFtools");
  auto read = [&](const QString& section, const char* key, const QString& def) {
    return ini.ReadString(section, QString::fromLatin1(key), def);
  };
  // Every field here is replaced: a missing key gives the literal default, not the previous value.
  // PDFcommand is the exception, since its default is the current session value set by Reset or by
  // a previous read.
  s.AdresApp = read(QStringLiteral("Adres"), "AdresApp", QStringLiteral("k:\\apps\\vrixcontact.exe"));
  s.MyCompany = read(company, "MyCompany", QStringLiteral("morvane"));
  s.AuthorCode = read(company, "Aut", QStringLiteral("PH"));
  s.MyRole = read(company, "MyRole", QStringLiteral("NN"));
  s.IconsLocation = read(location, "Icons", QStringLiteral("\\Icons\\"));
  s.Publroot = read(location, "Publroot", QStringLiteral("k:\\publ\\"));
  s.HistoryRoot = read(location, "HistoryRoot", QStringLiteral("k:\\historie\\"));
  s.PublicationPreLocation = read(location, "PublPre", QStringLiteral("k:\\publ\\"));
  s.PublicationPostLocation = read(location, "PublPost", QStringLiteral("\\tekeningen\\"));
  s.MailPreLocation = read(location, "MailPre", QStringLiteral("K:\\tekst\\"));
  s.MailPostLocation = read(location, "MailPost", QStringLiteral("\\adres\\"));
  // The mail domain differs per office, so its default comes from the installation.
  if (ini.ValueExists(location, QStringLiteral("Newsgroupext")))
    s.NewsgroupExtension = read(location, "Newsgroupext", QString());
  else
    s.NewsgroupExtension = u'@' + InstallMailDomain();
  s.TempHtmlLocation = read(location, "TempHtmlLocation", GetTempDir() + QStringLiteral("temp.htm"));
  s.TemplateLocation = read(location, "TemplateLocation", QStringLiteral("k:\\appdata\\sjablonen"));
  s.PDFcommand = read(pdf, "PDFcommand", s.PDFcommand);
  s.PDFParamRotateLeft = read(pdf, "PDFParamRotateLeft", QStringLiteral("\"%1\" cat 1-endleft output \"%2\""));
  s.PDFParamRotateBottom = read(pdf, "PDFParamRotateBottom", QStringLiteral("\"%1\" cat 1-enddown output \"%2\""));
  s.PDFParamRotateRight = read(pdf, "PDFParamRotateRight", QStringLiteral("\"%1\" cat 1-endright output \"%2\""));
}

void AllUsersIniOpen() {
  const QString path = GetTalThisCompanyDataPath();
  LogLine(QStringLiteral("AllUserIniOpen"));
  if (!FileExists(path)) {
    ShowMessage(TMsgKind::Information, QStringLiteral("Bedrijfsgegevens niet gevonden:<%1>").arg(path));
    return;
  }
  // Skipped, like everything below, when the company data file is missing, so no import folder is
  // proposed then.
  InitVrixPort();
  TVrixSession& s = ThisSession();
  // Recorded before reading, and only for a file that passed the existence test.
  s.AllUsersIniFilename = path;
  ReadCompanyData(TIniFile(LocalPath(path)), s);
  ShowStatus(QStringLiteral("geinitialiseerd door:") + path);
}

QString ChooseUserIni() {
  const TVrixUser& u = ThisUser();
  if (FileExists(u.RoamingIniVrix)) return u.RoamingIniVrix;
  if (FileExists(u.ServerIniVrix)) return u.ServerIniVrix;
  // Returned even when absent, so IniRead then reports the missing file instead of silently
  // reading nothing.
  return u.RoamingIniVrix;
}

void ThisUserIniOpen() {
  InitUserIniCandidates();
  const QString chosen = ChooseUserIni();
  ThisUser().IniRead(chosen);
  // The company record reads the same file as the user record, taking its keys from that file's
  // [Company] and [Location] sections.
  ThisCompany().IniRead(chosen);
}

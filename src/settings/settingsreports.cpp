/*
 * Builds the plain-text expert reports from the process-wide session and user records, plus values
 * the main window passes in. Each report is a fixed table of label and value pairs, formatted in
 * one loop, so adding an entry means adding a row. Reading a report changes no state, except that
 * the local-values listing goes through GetVrixPort, which may ask for an import folder and keep
 * it.
 */
#include "settingsreports.h"

#include "taldate.h"
#include "tallocations.h"
#include "tvrixsession.h"
#include "tvrixuser.h"
#include "userinteraction.h"
#include "vrixport.h"

#include <utility>
#include <vector>

namespace {
// A date and time as the program writes them: the application-wide short date, then the time.
QString DateTimeText(const QDateTime& dt) {
  // An invalid date and time, such as an unset revision bound, gives an empty value rather than a
  // formatted invalid date.
  if (!dt.isValid()) return QString();
  return FormatShortDate(dt.date()) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
}
}  // namespace

QString IniinfoText() {
  const TVrixSession& s = ThisSession();
  const std::pair<const char*, QString> entries[] = {
      {"GetTalThisCompanyDataPath:", GetTalThisCompanyDataPath()},
      {"AdresApp:", s.AdresApp},
      {"GetMyCompany:", s.MyCompany},
      {"GetAuthor:", s.AuthorCode},
      {"GetMyRole:", s.MyRole},
      {"IconsLocation:", s.IconsLocation},
      {"PublicationPreLocation:", s.PublicationPreLocation},
      {"PublicationPostLocation:", s.PublicationPostLocation},
      {"GetHistoryRoot:", s.HistoryRoot},
      {"MailPostLocation:", s.MailPostLocation},
      {"NewsgroupExtension:", s.NewsgroupExtension},
      {"TempHtmlLocation:", s.TempHtmlLocation},
  };
  QString text;
  // Labels carry their own colon and no space, so an empty AdresApp gives the line "AdresApp:<".
  for (const auto& [label, value] : entries) text += QString::fromLatin1(label) + value + u'<' + u'\n';
  return text;
}

void Iniinfo() {
  const QString text = IniinfoText();
  LogLine(text);
  ShowPlainMessage(text);
}

QStringList TellLocalVarsLines(const TLocalVarsArgs& a) {
  const TVrixSession& s = ThisSession();
  const std::vector<std::pair<const char*, QString>> entries = {
      {"Vroegste", DateTimeText(a.Vroegste)},
      {"Laatste", DateTimeText(a.Laatste)},
      {"TempStr", a.TempStr},
      {"VRIXport", GetVrixPort()},
      {"IconsLocation", s.IconsLocation},
      {"MailPreLocation", s.MailPreLocation},
      {"MailPostLocation", s.MailPostLocation},
      {"GetHistoryRoot", s.HistoryRoot},
      {"PublicationPostLocation", s.PublicationPostLocation},
      {"PublicationPreLocation", s.PublicationPreLocation},
      {"TempHtmlLocation", s.TempHtmlLocation},
      {"TemplateLocation", s.TemplateLocation},
      {"NewsgroupExtension", s.NewsgroupExtension},
      {"AdresApp", s.AdresApp},
      {"plakstring", a.plakstring},
      {"GetMyCompany", s.MyCompany},
      {"GetMyRole", s.MyRole},
      {"GetAuthor", s.AuthorCode},
      {"Int_Panelrigh", QString::number(a.Int_Panelrigh)},
      {"Int_PanelleftIntToStr", QString::number(a.Int_Panelleft)},
      {"GetPublroot", s.Publroot},
      {"CompanySubdir", QStringLiteral("Morvane\\")},
      {"GetHttpWWW", a.HttpWWW},
      {"GetProjectIndexPath", a.ProjectIndexPath},
  };
  QStringList lines;
  for (const auto& [label, value] : entries)
    lines.append(QStringLiteral("%1\t=%2").arg(QString::fromLatin1(label).leftJustified(23), value));
  return lines;
}

QStringList WindowsInfoLines() {
  const QString companyFile = ThisSession().AllUsersIniFilename;
  // The second line joins its parts with no separator and shows MyVrixPort as stored: it is not
  // expanded and does not trigger the folder prompt of GetVrixPort.
  return {QStringLiteral("ThisUserRoamingBuffer=") + ThisUserRoamingBuffer(),
          QStringLiteral("From:") + companyFile + QStringLiteral("Location,Importpath=") + ThisUser().MyVrixPort,
          QStringLiteral("AllUsersIniFilename=") + companyFile,
          EnvironmentReport()};
}

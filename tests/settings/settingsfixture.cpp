/*
 * Builds a Windows-like workstation for each settings test. The constructor sets the profile's
 * environment variables, each held by a TScopedEnv in FEnv so they last as long as the fixture. It
 * then creates the program folder on the temporary drive, points the program file path into it,
 * and resets the global user, company and session records. The destructor clears the path and
 * resets those records again. The two helpers write INI text with CRLF line ends.
 */
#include "settingsfixture.h"

#include "tallocations.h"
#include "tvrixcompany.h"
#include "tvrixsession.h"
#include "tvrixuser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

SettingsFixture::SettingsFixture() {
  const std::pair<const char*, QString> env[] = {
      {"VRIXDRIVE", QString()},
      {"AppData", QStringLiteral("K:\\Users\\jan\\AppData\\Roaming")},
      {"LocalAppData", QStringLiteral("K:\\Users\\jan\\AppData\\Local")},
      {"username", QStringLiteral("jan")},
      {"userprofile", QStringLiteral("K:\\Users\\jan")},
      {"homedrive", QStringLiteral("K:")},
      {"homepath", QStringLiteral("\\Users\\jan")},
  };
  for (const auto& [name, value] : env) FEnv.push_back(std::make_unique<TScopedEnv>(name, value));
  Drive.MakeDir(QStringLiteral("Apps/vrixversie"));
  SetProgramFilePath(Drive.Path(QStringLiteral("Apps/vrixversie/vrixversie")));
  ThisUser() = TVrixUser();
  ThisCompany() = TVrixCompany();
  ThisSession().Reset();
  // The roaming buffer is cleared only here and not in the destructor, so each test starts with it
  // unread.
  ThisUserRoamingBuffer().clear();
}

SettingsFixture::~SettingsFixture() {
  SetProgramFilePath(QString());
  ThisUser() = TVrixUser();
  ThisCompany() = TVrixCompany();
  ThisSession().Reset();
}

void SettingsFixture::WriteProgramIni(const QString& companyDataPath, const QByteArray& extra) {
  Drive.MakeFile(ProgramIni, "[Company]\r\nCompanyDataPath=" + companyDataPath.toUtf8() + "\r\n" + extra);
}

QString SettingsFixture::WriteDriveFile(const QString& relative, const QString& text) {
  QString crlf = text;
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return Drive.MakeFile(relative, crlf.toUtf8());
}

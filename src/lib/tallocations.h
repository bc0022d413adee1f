#pragma once
// The settings locations of the program. Every location is a formula expanded by
// EnvironmentVariablesExpand, or a rule on the program file and the system folders. The
// results are texts in the form of the formulas (Windows paths such as "K:\Apps\x\x.ini");
// pass them through LocalPath before touching the disk.
#include <QString>
#include <QStringList>

// The running program's file. Defaults to QCoreApplication::applicationFilePath() (or
// /proc/self/exe without an application object); tests and start-up may set it.
QString ProgramFilePath();
void SetProgramFilePath(const QString& path);  // an empty text restores the default

QString GetTalThisAppIni();
QString GetTalAllUsersAppDataPath();
QString GetTalUserAppDataPath(const QString& unused);
QString GetTalAllUserAppIni();
QString GetTalUserVrixIni();
QString GetTalUserAppIni();
QString GetTalUserAppDataPathLocal();
QString GetTalThisCompanyDataPath();
QString GetTalAppIniData();
QString GetTalUserUploadbuffer();
QString GetTalsAppPath();
QString GetNetworkIniPath();
QString GetTempDir();
QString GetProgramsMenuDir();
QString GetWindowsUserName();

// The session's roaming buffer: the value GetTalUserUploadbuffer read last (empty before).
QString& ThisUserRoamingBuffer();

// The four candidates for the user settings file, expanded from their formulas in this
// order. The settings layer stores them in ThisUser (InitUserIniCandidates).
struct TUserIniCandidates {
  QString RoamingIni;      // %appdata%\%publisher%\%ApplicationFirstname%\%ApplicationFirstname%.ini
  QString RoamingIniVrix;  // %appdata%\%publisher%\VRIX\vrix.ini
  QString ServerIniVrix;   // %VRIXdrive%\Appdata\Users\%username%\VRIX\%ApplicationFirstname%.ini
  QString ServerIni;       // %VRIXdrive%\Appdata\Users\%username%\%ApplicationFirstname%\%ApplicationFirstname%.ini
};
TUserIniCandidates ExpandUserIniCandidates();

// Appends one "label : value" line per settings location (the expert listing "TellTals").
void TellTals(QStringList& lines);

// The environment values of the Windows-info report, one "Name=value" line each, separated
// by "\r\n" and without a line break after the last.
QString EnvironmentReport();

/*
 * Builds the program's settings file and folder locations, mostly by expanding %Name% formulas
 * through ExpandedEnvironmentVariables, partly from the program file's path. ProgramFilePath is
 * the shared starting point: an override set by SetProgramFilePath wins, then the application
 * object's path, then /proc/self/exe. Some locations read an ini file through TIniFile or show a
 * message when a folder, file or value is missing, so calling them is not free of side effects.
 * GetTalUserUploadbuffer stores what it reads in the static that ThisUserRoamingBuffer returns.
 * TellTals calls the location functions one after another for a listing.
 */
#include "tallocations.h"

#include "localpath.h"
#include "shellservices.h"
#include "talenv.h"
#include "taltext.h"
#include "tinifile.h"
#include "userinteraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// A function-local static, created on first call; an empty text means no override is set.
QString& ProgramFileOverride() {
  static QString path;
  return path;
}

// Adds a separator to a path unless it ends in one: a backslash for a path in Windows form
// (one holding a backslash or a drive letter), else the platform's "/".
QString WithSeparator(const QString& path) {
  // Examples: "K:\Apps" gives "K:\Apps\", "C:" gives "C:\" (drive letter), "/opt/x" gives
  // "/opt/x/", and an empty path gives "/".
  if (path.endsWith(u'\\') || path.endsWith(u'/')) return path;
  const bool windowsForm = path.contains(u'\\') || (path.size() >= 2 && path[1] == u':');
  return path + (windowsForm ? u'\\' : u'/');
}

// The program's file name with its last extension replaced by ".ini" (or ".ini" appended
// when it has none, as a program file on Linux).
QString WithIniExtension(const QString& path) {
  // The dot counts only when it lies after the last separator: "C:\P\tal.exe" gives
  // "C:\P\tal.ini", while "/opt/a.d/tal" gives "/opt/a.d/tal.ini". With neither present both are
  // -1 and ".ini" is appended.
  const int sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  const int dot = path.lastIndexOf(u'.');
  return (dot > sep ? path.left(dot) : path) + QStringLiteral(".ini");
}

QString ProgramFileName() {
  const QString path = ProgramFilePath();
  // With no separator sep is -1, so mid(0) returns the whole path.
  const int sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return path.mid(sep + 1);
}
}  // namespace

QString ProgramFilePath() {
  // A non-empty override wins; without a QCoreApplication the /proc link is resolved, which yields
  // empty where it does not exist.
  if (!ProgramFileOverride().isEmpty()) return ProgramFileOverride();
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

void SetProgramFilePath(const QString& path) { ProgramFileOverride() = path; }

QString GetTalThisAppIni() { return WithIniExtension(ProgramFilePath()); }

QString GetTalAllUsersAppDataPath() {
  // The folder on the drive is preferred when it exists; otherwise the ProgramData location is
  // returned even when it is missing too, after a message naming it.
  const QString first = ExpandedEnvironmentVariables(QStringLiteral("%VRIXDRIVE%\\Appdata\\Users\\AllUsers\\vrix"));
  if (QFileInfo(LocalPath(first)).isDir()) return first;
  const QString second = ExpandedEnvironmentVariables(QStringLiteral("%ProgramData%\\%publisher%\\vrix"));
  if (!QFileInfo(LocalPath(second)).isDir())
    ShowPlainMessage(second + QStringLiteral("\r\nGetTalAllUsersAppDataPath not found"));
  return second;
}

// The argument is ignored; the result always ends in a backslash.
QString GetTalUserAppDataPath(const QString&) {
  return ExpandedEnvironmentVariables(QStringLiteral("%VRIXDRIVE%\\Appdata\\users\\%username%\\vrix\\"));
}

QString GetTalAllUserAppIni() {
  // The file name follows the program's: "tal.exe" gives "<all users folder>\tal.ini". May show
  // the message of GetTalAllUsersAppDataPath.
  return WithSeparator(GetTalAllUsersAppDataPath()) + WithIniExtension(ProgramFileName());
}

QString GetTalUserVrixIni() {
  return ExpandedEnvironmentVariables(QStringLiteral("%Appdata%\\%Publisher%\\vrix\\vrix.ini"));
}

QString GetTalUserAppIni() {
  return ExpandedEnvironmentVariables(
      QStringLiteral("%appdata%\\%publisher%\\%ApplicationFirstname%\\%ApplicationFirstname%.ini"));
}

// PublisherName is appended without a trailing separator.
QString GetTalUserAppDataPathLocal() {
  return WithSeparator(ExpandedEnvironmentVariables(QStringLiteral("%LocalAppData%"))) +
         QString::fromUtf16(PublisherName);
}

QString GetTalThisCompanyDataPath() {
  // A missing ini only shows an information message; the read still goes ahead and then finds no
  // value.
  const QString appIni = GetTalThisAppIni();
  const QString local = LocalPath(appIni);
  if (!QFileInfo(local).isFile()) ShowMessage(TMsgKind::Information, QStringLiteral("Ini:") + appIni);
  const QString value = TIniFile(local).ReadString(QStringLiteral("Company"),
                                                   QStringLiteral("CompanyDataPath"), QString());
  // An empty or missing CompanyDataPath is reported, and the empty text is still returned.
  if (value.isEmpty())
    ShowPlainMessage(QStringLiteral("Initialisatie van [Company]CompanyDataPath (") + appIni +
                     QStringLiteral(")=<") + value + u'>');
  return value;
}

QString GetTalAppIniData() {
  // The match ignores case, so any program path containing "c:\program" in that backslash form
  // picks the ProgramData formula; every other path picks the Apps folder on the drive.
  if (ProgramFilePath().contains(QLatin1String("c:\\Program"), Qt::CaseInsensitive))
    return ExpandedEnvironmentVariables(QStringLiteral(
        "%ProgramData%\\%Publisher%\\%ApplicationFirstname%\\%ApplicationFirstname%.ini"));
  return ExpandedEnvironmentVariables(
      QStringLiteral("%VRIXDRIVE%\\Apps\\%ApplicationFirstname%\\%ApplicationFirstname%.ini"));
}

// Holds the last value read by GetTalUserUploadbuffer; overwritten on each call.
QString& ThisUserRoamingBuffer() {
  static QString buffer;
  return buffer;
}

QString GetTalUserUploadbuffer() {
  // A missing file, section or key leaves the buffer empty, and that empty text replaces any
  // earlier value.
  const TIniFile ini(LocalPath(GetTalUserAppIni()));
  ThisUserRoamingBuffer() =
      ini.ReadString(QStringLiteral("VRIXroaming"), QStringLiteral("RoamingBuffer"), QString());
  return ThisUserRoamingBuffer();
}

QString GetProgramsMenuDir() { return ShellServices().ProgramsMenuDir(); }

// Example: with a menu folder "C:\Menu" and program "C:\P\tal.exe" the result is
// "C:\Menu\Morvane\tal"; FileBaseName drops the extension.
QString GetTalsAppPath() {
  return WithSeparator(WithSeparator(GetProgramsMenuDir()) + QString::fromUtf16(PublisherName)) +
         FileBaseName(ProgramFilePath());
}

QString GetNetworkIniPath() {
  // The formula holds no % reference, so it comes back as it stands.
  return ExpandedEnvironmentVariables(QStringLiteral("k:\\appdata\\netwvrix.ini"));
}

// The trailing separator lets callers append a file name directly.
QString GetTempDir() { return WithSeparator(QDir::tempPath()); }

QString GetWindowsUserName() { return ShellServices().LoggedOnUserName(); }

TUserIniCandidates ExpandUserIniCandidates() {
  TUserIniCandidates c;
  // Filled in the same order as the fields of TUserIniCandidates.
  c.RoamingIni = ExpandedEnvironmentVariables(
      QStringLiteral("%appdata%\\%publisher%\\%ApplicationFirstname%\\%ApplicationFirstname%.ini"));
  c.RoamingIniVrix = ExpandedEnvironmentVariables(QStringLiteral("%appdata%\\%publisher%\\VRIX\\vrix.ini"));
  c.ServerIniVrix = ExpandedEnvironmentVariables(
      QStringLiteral("%VRIXdrive%\\Appdata\\Users\\%username%\\VRIX\\%ApplicationFirstname%.ini"));
  c.ServerIni = ExpandedEnvironmentVariables(QStringLiteral(
      "%VRIXdrive%\\Appdata\\Users\\%username%\\%ApplicationFirstname%\\%ApplicationFirstname%.ini"));
  return c;
}

void TellTals(QStringList& lines) {
  // Each label carries its own trailing blank, so a line reads "GetTalThisAppIni  : value".
  auto add = [&lines](const char* label, const QString& value) {
    lines.append(QStringLiteral("%1 : %2").arg(QString::fromLatin1(label), value));
  };
  // Every call below runs for real: some show messages, some read ini files, and
  // GetTalUserUploadbuffer overwrites the roaming buffer.
  add("GetTalThisAppIni ", GetTalThisAppIni());
  add("GetTalAllUsersAppDataPath ", GetTalAllUsersAppDataPath());
  add("GetTalUserAppDataPath(') ", GetTalUserAppDataPath(QString()));
  add("GetTalAllUserAppIni ", GetTalAllUserAppIni());
  add("GetTalUserVrixIni ", GetTalUserVrixIni());
  add("GetTalUserAppIni ", GetTalUserAppIni());
  add("GetTalUserAppDataPathLocal ", GetTalUserAppDataPathLocal());
  add("GetTalThisCompanyDataPath ", GetTalThisCompanyDataPath());
  add("GetTalAppIniData ", GetTalAppIniData());
  add("GetTalUserUploadbuffer ", GetTalUserUploadbuffer());
  add("GetTalsAppPath ", GetTalsAppPath());
}

QString EnvironmentReport() {
  // Each pair is the label shown and the name looked up; "Homedrive=" and "HomeDrive" differ only
  // in case, which GetEnvVar tolerates. An unset variable gives "Label=" with nothing after it.
  static const char* const names[][2] = {
      {"ProgramFiles(x86)=", "ProgramFiles(x86)"}, {"AllUsersProfile=", "AllUsersProfile"},
      {"Username=", "Username"},   {"Userprofile=", "Userprofile"},
      {"Appdata=", "Appdata"},     {"LocalAppData=", "LocalAppData"},
      {"Homedrive=", "HomeDrive"}, {"HomePath=", "HomePath"},
      {"Temp=", "Temp"}};
  QStringList lines;
  for (const auto& n : names)
    lines.append(QString::fromLatin1(n[0]) + GetEnvVar(QString::fromLatin1(n[1])));
  return lines.join(QStringLiteral("\r\n"));
}

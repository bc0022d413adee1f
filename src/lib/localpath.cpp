/*
 * Turns Windows-style setting paths into paths of the running system. On Windows only the
 * separators change. Elsewhere a drive letter maps to a folder, and LocalPath walks the path one
 * component at a time, matching each existing one against its folder's entries ignoring case.
 * InitWindowsEnvironmentFromXdg fills the Windows user variables from the home folder and the XDG
 * variables.
 */
#include "localpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
QString LocalPath(const QString& settingPath) { return QDir::toNativeSeparators(settingPath); }
QString DriveRoot(QChar driveLetter) { return QString(driveLetter) + u':'; }
void InitWindowsEnvironmentFromXdg() {}
#else

QString DriveRoot(QChar driveLetter) {
  const QChar upper = driveLetter.toUpper();
  // The variable is VRIX_DRIVE_ plus the upper-case letter, so "k:" and "K:" map alike.
  const QByteArray var = "VRIX_DRIVE_" + QString(upper).toLatin1();
  const QString mapped = qEnvironmentVariable(var.constData());
  if (!mapped.isEmpty()) return QDir::cleanPath(mapped);
  // Without a mapping, "K" gives "/mnt/k".
  return QStringLiteral("/mnt/") + upper.toLower();
}

namespace {
// The entry of `folder` whose name equals `name` ignoring case, or `name` when none does.
QString MatchEntry(const QString& folder, const QString& name) {
  // An exact hit needs no folder listing; "." and ".." are kept as written and never matched
  // against entries.
  if (name == u"." || name == u".." || QFileInfo::exists(folder + u'/' + name)) return name;
  const QStringList entries =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
  // Entries come sorted by name, so when several differ only in case, the first in that order
  // wins.
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  return name;
}
}  // namespace

QString LocalPath(const QString& settingPath) {
  if (settingPath.isEmpty()) return settingPath;
  QString path = settingPath;
  path.replace(u'\\', u'/');
  QString result;  // the root: a mapped drive, "//" of a network name, "/" or nothing
  // "k:\publ\" becomes DriveRoot('k') as the root, and "/publ/" is left to walk.
  if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) {
    result = DriveRoot(path[0]);
    path = path.mid(2);
  } else if (path.startsWith(QLatin1String("//"))) {
    result = QStringLiteral("//");
  } else if (path.startsWith(u'/')) {
    result = QStringLiteral("/");
  }
  const bool trailing = path.endsWith(u'/');
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  bool exists = true;  // while the path so far exists, later components can be matched
  for (const QString& part : parts) {
    // A relative path is matched against the current folder, but the result stays relative.
    const QString folder = result.isEmpty() ? QStringLiteral(".") : result;
    const QString name = exists ? MatchEntry(folder, part) : part;
    // Joins with exactly one separator, since the roots "/" and "//" already end in one.
    if (!result.isEmpty() && !result.endsWith(u'/')) result += u'/';
    result += name;
    // Once a component is missing, later ones cannot be listed, so they are appended as written.
    if (exists) exists = QFileInfo::exists(result);
  }
  if (trailing && !result.endsWith(u'/')) result += u'/';
  return result;
}

void InitWindowsEnvironmentFromXdg() {
  auto setIfUnset = [](const char* name, const QString& value) {
    if (qEnvironmentVariableIsEmpty(name)) qputenv(name, QDir::toNativeSeparators(value).toUtf8());
  };
  const QString home = QDir::homePath();
  auto xdg = [&](const char* var, const QString& fallback) {
    const QString v = qEnvironmentVariable(var);
    return v.isEmpty() ? fallback : v;
  };
  QString user = qEnvironmentVariable("USER");
  // Without USER, the user name is the last component of the home folder.
  if (user.isEmpty()) user = QFileInfo(home).fileName();
  setIfUnset("username", user);
  setIfUnset("userprofile", home);
  // homedrive is set to empty text, since homepath already holds the whole home path.
  setIfUnset("homedrive", QString());
  setIfUnset("homepath", home);
  setIfUnset("AppData", xdg("XDG_CONFIG_HOME", home + QStringLiteral("/.config")));
  setIfUnset("LocalAppData", xdg("XDG_DATA_HOME", home + QStringLiteral("/.local/share")));
  setIfUnset("ProgramData", QStringLiteral("/etc/xdg"));
}
#endif

/*
 * Finds and starts the desktop program for a file on freedesktop.org systems. A lookup goes from
 * the file name to a MIME type by extension, and from there to a default desktop file id. That id
 * comes from the xdg-mime tool, or else from the mimeapps.list files, and leads to the installed
 * .desktop file and its Exec line. Opening prefers xdg-open; without it the Exec line is split
 * into an argument list and the program is started detached, without a shell. The class keeps no
 * state between calls.
 */
#include "linuxshellservices.h"

#include "tinifile.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {
// Bounds the wait for a helper tool to finish and again the wait after killing it, so one lookup
// can block for up to twice this.
constexpr int ToolTimeoutMs = 5000;

QString XdgDir(const char* var, const QString& fallback) {
  const QString v = qEnvironmentVariable(var);
  return v.isEmpty() ? fallback : v;
}

QStringList XdgDirs(const char* var, const QString& fallback) {
  return XdgDir(var, fallback).split(u':', Qt::SkipEmptyParts);
}

// The mimeapps.list files in the order freedesktop.org lays down (desktop-specific
// variants are left out: without a desktop there is none to pick).
QStringList MimeAppsLists() {
  // Earlier files win, because DefaultApplication stops at the first listed id that is installed,
  // so the user's own config comes before the system folders.
  const QString home = QDir::homePath();
  QStringList files;
  files.append(XdgDir("XDG_CONFIG_HOME", home + QStringLiteral("/.config")) + QStringLiteral("/mimeapps.list"));
  for (const QString& d : XdgDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
    files.append(d + QStringLiteral("/mimeapps.list"));
  files.append(XdgDir("XDG_DATA_HOME", home + QStringLiteral("/.local/share")) +
               QStringLiteral("/applications/mimeapps.list"));
  for (const QString& d : XdgDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))) {
    files.append(d + QStringLiteral("/applications/mimeapps.list"));
    files.append(d + QStringLiteral("/applications/defaults.list"));
  }
  return files;
}

// Returns the first output line trimmed, or empty text when the tool is not on PATH, times out,
// crashes or exits non-zero.
QString RunTool(const QString& program, const QStringList& args) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return QString();
  QProcess p;
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(path, args);
  if (!p.waitForFinished(ToolTimeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    p.kill();
    p.waitForFinished(ToolTimeoutMs);
    return QString();
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}

// All three standard streams go to the null device and the argument list is passed without a
// shell; true only when the process could be started. An empty folder keeps the current working
// directory.
bool StartDetached(const QString& program, const QStringList& args, const QString& workingFolder) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(args);
  if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
  p.setStandardInputFile(QProcess::nullDevice());
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  return p.startDetached();
}

// Matches by file name only, so the file need not exist: "x.pdf" gives the type registered for
// .pdf. An unknown extension yields the database's default type, which becomes empty text.
QString MimeTypeOf(const QString& localPath, bool folder) {
  if (folder) return QStringLiteral("inode/directory");
  const QMimeType type = QMimeDatabase().mimeTypeForFile(localPath, QMimeDatabase::MatchExtension);
  return type.isValid() && !type.isDefault() ? type.name() : QString();
}
}  // namespace

QString TLinuxShellServices::DefaultApplication(const QString& mimeType) {
  if (mimeType.isEmpty()) return QString();
  const QString viaTool = RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
  if (!viaTool.isEmpty()) return viaTool;
  // Used only when xdg-mime is missing or answers nothing. A value "a.desktop;b.desktop" yields a
  // if it is installed, else b, else the next file is read.
  for (const QString& file : MimeAppsLists()) {
    if (!QFileInfo(file).isFile()) continue;
    const QString value = TIniFile(file).ReadString(QStringLiteral("Default Applications"), mimeType, QString());
    for (const QString& id : value.split(u';', Qt::SkipEmptyParts))
      if (!DesktopFilePath(id.trimmed()).isEmpty()) return id.trimmed();
  }
  return QString();
}

QString TLinuxShellServices::DesktopFilePath(const QString& desktopId) {
  if (desktopId.isEmpty() || desktopId.contains(u'/')) return QString();
  QString id = desktopId;
  // "vendor-app.desktop" may also live as "vendor/app.desktop".
  for (;;) {
    const QString found = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (!found.isEmpty()) return found;
    // Each round turns the first remaining dash into a slash: "a-b-c.desktop" is tried as is, then
    // "a/b-c.desktop", then "a/b/c.desktop", and then the search gives up.
    const qsizetype dash = id.indexOf(u'-');
    if (dash < 0) return QString();
    id[dash] = u'/';
  }
}

QString TLinuxShellServices::DesktopExec(const QString& desktopFile) {
  const QString raw = TIniFile(desktopFile).ReadString(QStringLiteral("Desktop Entry"), QStringLiteral("Exec"), QString());
  QString out;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    if (raw[i] != u'\\' || i + 1 == raw.size()) {
      out += raw[i];
      continue;
    }
    // Example: "my\sapp \\x" becomes "my app \x". Any other escape, such as \", keeps its
    // backslash so ExecArguments still sees the quoting.
    const QChar next = raw[++i];
    if (next == u's') out += u' ';
    else if (next == u'n') out += u'\n';
    else if (next == u't') out += u'\t';
    else if (next == u'r') out += u'\r';
    else if (next == u'\\') out += u'\\';
    else out += QString(u'\\') + next;  // not a general escape: leave it for the quoting rules
  }
  return out;
}

QStringList TLinuxShellServices::ExecArguments(const QString& exec, const QString& localFile) {
  // Split into arguments: blanks separate, double quotes group, and inside quotes a backslash
  // escapes the next character.
  QStringList words;
  QString word;
  bool inWord = false, quoted = false;
  // Example: `app --a "b c" %U` gives the words app, --a, b c and %U. A pair of quotes with
  // nothing inside still yields one empty word, because the quote sets inWord.
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (quoted) {
      if (c == u'\\' && i + 1 < exec.size()) word += exec[++i];
      else if (c == u'"') quoted = false;
      else word += c;
    } else if (c == u'"') {
      quoted = inWord = true;
    } else if (c == u' ' || c == u'\t') {
      if (inWord) words.append(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.append(word);

  QStringList args;
  bool fileUsed = false;
  for (const QString& w : std::as_const(words)) {
    // Only whole words count as field codes, so "--file=%f" stays as text. Any other two-character
    // %x word is dropped, and "%%" becomes "%".
    if (w == u"%f" || w == u"%F" || w == u"%u" || w == u"%U") {
      args.append(localFile);
      fileUsed = true;
      continue;
    }
    if (w.size() == 2 && w[0] == u'%' && w[1] != u'%') continue;  // %i, %c, %k and others
    QString a = w;
    a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    args.append(a);
  }
  // A line with no file code still receives the file as its last argument; an empty line stays
  // empty so the caller can fail.
  if (!fileUsed && !args.isEmpty()) args.append(localFile);
  return args;
}

QString TLinuxShellServices::OpenCommand(const QString& extension) {
  // The extension is expected with its dot: ".pdf" gives the name "file.pdf". Any step that finds
  // nothing ends in empty text.
  const QString mime = MimeTypeOf(QStringLiteral("file") + extension, false);
  const QString file = DesktopFilePath(DefaultApplication(mime));
  return file.isEmpty() ? QString() : DesktopExec(file);
}

// The MIME type is used only when xdg-open is missing. The result says whether a process started,
// not whether it opened the file.
bool TLinuxShellServices::OpenWithDesktop(const QString& localPath, const QString& mimeType) {
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (!xdgOpen.isEmpty()) return StartDetached(xdgOpen, {localPath}, QString());
  const QString desktop = DesktopFilePath(DefaultApplication(mimeType));
  if (desktop.isEmpty()) return false;
  QStringList args = ExecArguments(DesktopExec(desktop), localPath);
  if (args.isEmpty()) return false;
  const QString program = args.takeFirst();
  return StartDetached(program, args, QString());
}

bool TLinuxShellServices::OpenDocument(const QString& localFile) {
  const QFileInfo info(localFile);
  if (!info.exists()) return false;
  return OpenWithDesktop(info.absoluteFilePath(), MimeTypeOf(localFile, info.isDir()));
}

bool TLinuxShellServices::OpenFolder(const QString& localFolder) {
  const QFileInfo info(localFolder);
  if (!info.isDir()) return false;
  return OpenWithDesktop(info.absoluteFilePath(), QStringLiteral("inode/directory"));
}

int TLinuxShellServices::RunHidden(const QString& localFile, const QStringList& parameters,
                                   const QString& workingFolder) {
  QString program = localFile;
  // A bare name is searched on PATH; a name containing a slash is used as a path as it stands.
  if (!localFile.contains(u'/')) program = QStandardPaths::findExecutable(localFile);
  const QFileInfo info(program);
  if (program.isEmpty() || !info.exists()) return ShellFileNotFound;
  if (info.isFile() && info.isExecutable())
    return StartDetached(info.absoluteFilePath(), parameters, workingFolder) ? ShellOk : ShellFileNotFound;
  // A document: opened with its registered program (the parameters belong to a program).
  return OpenDocument(info.absoluteFilePath()) ? ShellOk : ShellNoAssociation;
}

QString TLinuxShellServices::ProgramsMenuDir() {
  return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

QString TLinuxShellServices::LoggedOnUserName() {
  // The account name of the real user id comes first; the USER and LOGNAME variables are read only
  // when there is no usable passwd entry.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name)
    return QString::fromLocal8Bit(pw->pw_name);
  for (const char* name : {"USER", "LOGNAME"})
    if (const QString v = qEnvironmentVariable(name); !v.isEmpty()) return v;
  return QString();
}

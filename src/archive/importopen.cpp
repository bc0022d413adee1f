#include "importopen.h"

#include "archivepaths.h"
#include "localpath.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
// Extensions of programs, launchers and scripts on Windows and Linux, lower case.
const QSet<QString>& ProgramExtensions() {
  static const QSet<QString> set{
      QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"), QStringLiteral("cmd"),
      QStringLiteral("lnk"), QStringLiteral("url"), QStringLiteral("pif"), QStringLiteral("scr"),
      QStringLiteral("msi"), QStringLiteral("msp"), QStringLiteral("cpl"), QStringLiteral("hta"),
      QStringLiteral("jar"), QStringLiteral("js"),  QStringLiteral("jse"), QStringLiteral("vbs"),
      QStringLiteral("vbe"), QStringLiteral("wsf"), QStringLiteral("wsh"), QStringLiteral("ps1"),
      QStringLiteral("psm1"), QStringLiteral("reg"), QStringLiteral("msc"), QStringLiteral("scf"),
      QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("zsh"),
      QStringLiteral("csh"), QStringLiteral("ksh"), QStringLiteral("py"), QStringLiteral("pl"),
      QStringLiteral("rb"), QStringLiteral("run"), QStringLiteral("bin"), QStringLiteral("appimage"),
      QStringLiteral("command"), QStringLiteral("app"), QStringLiteral("action"), QStringLiteral("workflow")};
  return set;
}
}  // namespace

bool MayOpenImportFile(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(LocalPath(path));
  if (info.isDir()) return true;
  const QString name = ExtractFileName(path);
  const int dot = static_cast<int>(name.lastIndexOf(u'.'));
  if (dot >= 0 && ProgramExtensions().contains(name.mid(dot + 1).toLower())) return false;
  // A file the system would run as a program: the executable bit on a program or script.
  // The bit alone does not count: shares mounted from Windows often show it on every file.
  if (info.exists() && info.isExecutable()) {
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(4);
    if (head.startsWith("#!") || head.startsWith("\x7f" "ELF") || head.startsWith("MZ")) return false;
  }
  return true;
}

QString RefusedOpenMessage(const QString& path) {
  return QStringLiteral("Dit bestand is een programma of snelkoppeling en wordt niet geopend:\r\n") + path;
}

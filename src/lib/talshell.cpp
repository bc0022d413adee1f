#include "talshell.h"

#include "localpath.h"
#include "shellservices.h"

#include <QFileInfo>

QString ProgramFromOpenCommand(const QString& command) {
  const qsizetype percent = command.indexOf(u'%');
  const QString rest = percent < 0 ? command : command.left(percent);
  if (rest.startsWith(u'"')) {
    const qsizetype close = rest.indexOf(u'"', 1);
    return close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
  }
  return rest;
}

QString GetAssociatedProgram(const QString& extension) {
  if (extension.isEmpty()) return QString();
  const QString ext = extension.startsWith(u'.') ? extension : u'.' + extension;
  const QString command = ShellServices().OpenCommand(ext);
  return command.isEmpty() ? QString() : ProgramFromOpenCommand(command);
}

bool OpenWithAssociatedProgram(QObject*, const QString& file) {
  return ShellServices().OpenDocument(LocalPath(file));
}

int RunHidden(const QString& file, const QStringList& parameters) {
  // A bare program name ("net") is looked up by the system, not in the current folder; it has
  // no folder of its own to run in.
  if (!file.contains(u'/') && !file.contains(u'\\') && !file.contains(u':'))
    return ShellServices().RunHidden(file, parameters, QString());
  const QString local = LocalPath(file);
  return ShellServices().RunHidden(local, parameters, QFileInfo(local).absolutePath());
}

bool OpenFolder(const QString& path) { return ShellServices().OpenFolder(LocalPath(path)); }

#include "talfiles.h"

#include "localpath.h"
#include "userinteraction.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
// Matches name[ni..] against mask[mi..]; '*' and '?' are wildcards, letters ignore case.
bool MatchFrom(const QString& name, qsizetype ni, const QString& mask, qsizetype mi) {
  // Iterative matching with one backtrack point for the last '*' (linear in practice).
  qsizetype starMask = -1, starName = 0;
  while (ni < name.size()) {
    if (mi < mask.size() && mask[mi] == u'*') {
      starMask = mi++;
      starName = ni;
    } else if (mi < mask.size() &&
               (mask[mi] == u'?' || mask[mi].toCaseFolded() == name[ni].toCaseFolded())) {
      ++mi;
      ++ni;
    } else if (starMask >= 0) {
      mi = starMask + 1;
      ni = ++starName;
    } else {
      return false;
    }
  }
  while (mi < mask.size() && mask[mi] == u'*') ++mi;
  return mi == mask.size();
}

void Search(const QString& localFolder, const QString& mask, QStringList& list, bool recurse,
            QSet<QString>& visited) {
  // A folder reached twice through symbolic links is searched once, so a link loop ends.
  const QString canonical = QFileInfo(localFolder).canonicalFilePath();
  if (visited.contains(canonical)) return;
  visited.insert(canonical);
  QString prefix = localFolder;
  if (!prefix.endsWith(u'/')) prefix += u'/';
  if (recurse)
    for (const QFileInfo& sub : SortedEntries(localFolder, QDir::Dirs))
      Search(prefix + sub.fileName(), mask, list, true, visited);
  for (const QFileInfo& file : SortedEntries(localFolder, QDir::Files))
    if (MatchesMask(file.fileName(), mask)) list.append(prefix + file.fileName());
}
}  // namespace

bool MatchesMask(const QString& fileName, const QString& mask) {
  if (mask == u"*.*" || mask == u"*") return true;
  if (MatchFrom(fileName, 0, mask, 0)) return true;
  // "name.*" also finds "name" without an extension, as on Windows.
  return mask.endsWith(QLatin1String(".*")) && MatchFrom(fileName, 0, mask.chopped(2), 0);
}

QFileInfoList SortedEntries(const QString& localFolder, QDir::Filters filters) {
  QDir dir(localFolder);
  dir.setFilter(filters | QDir::NoDotAndDotDot);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  QFileInfoList out;
  const QFileInfoList all = dir.entryInfoList();
  for (const QFileInfo& info : all)
    if (!info.fileName().startsWith(u'.') && !info.isHidden()) out.append(info);
  return out;
}

void FindFiles(const QString& folder, const QString& mask, QStringList& list, bool recurse) {
  QString local = folder.isEmpty() ? QString() : LocalPath(folder);
  while (local.size() > 1 && local.endsWith(u'/')) local.chop(1);
  if (local.isEmpty() || !QFileInfo(local).isDir()) {
    ShowPlainMessage(QStringLiteral("Niets te vinden (%1) in directory %2").arg(mask, folder));
    return;
  }
  QSet<QString> visited;
  Search(local, mask, list, recurse, visited);
}

int CountFiles(const QString& folder, const QString& mask) {
  QStringList list;
  FindFiles(folder, mask, list, true);
  return static_cast<int>(list.size());
}

bool DeleteFileWarn(const QString& path) {
  const QString local = LocalPath(path);
  // A folder is not a file: QFile::remove refuses it, and so do we.
  if (!QFileInfo(local).isDir() && QFile::remove(local)) return true;
  ShowMessage(TMsgKind::Warning, QStringLiteral("Bestand ") + path +
                                     QStringLiteral("kon niet verwijderd worden,\r\nmisschien in gebruik ?"));
  return false;
}

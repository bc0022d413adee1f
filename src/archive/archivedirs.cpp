#include "archivedirs.h"

#include "archivepaths.h"
#include "filenamepart.h"
#include "foldercache.h"
#include "localpath.h"
#include "talfiles.h"
#include "userinteraction.h"

#include <QDir>
#include <QFileInfo>

bool ForceDirectories(const QString& path) {
  if (path.isEmpty()) return false;
  return QDir().mkpath(LocalPath(path));
}

bool DirectoryExists(const QString& path) {
  return !path.isEmpty() && QFileInfo(LocalPath(path)).isDir();
}

QString FindFirstEntry(const QString& folder, const QString& mask) {
  // An empty folder is a missing setting, not the root of the file system.
  if (folder.isEmpty()) return QString();
  const QFileInfoList entries = SortedEntries(LocalPath(folder), QDir::AllEntries | QDir::System);
  for (const QFileInfo& entry : entries)
    if (MatchesMask(entry.fileName(), mask)) return IncludeTrailingDelimiter(folder) + entry.fileName();
  return QString();
}

QString FindNamedDir(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return QString();
  // "." and ".." are never a sub-folder of `folder`; following them would leave it.
  for (const QString& part : PathComponents(name))
    if (part == u"." || part == u"..") return QString();
  const QString withDelimiter = IncludeTrailingDelimiter(folder);
  if (DirectoryExists(withDelimiter + name)) return withDelimiter + name;
  const QString described = FindFirstEntry(withDelimiter, name + QStringLiteral(" *"));
  if (!described.isEmpty()) return described;
  return FindFirstEntry(withDelimiter, name);
}

namespace {
bool ComponentIsName(const QString& component, const QString& name) {
  return component.compare(name, Qt::CaseInsensitive) == 0 ||
         component.startsWith(name + u' ', Qt::CaseInsensitive);
}

// True when the components of `name` occur, in order and one after the other, among the
// components of `path`: the path already points into that folder. Whole components are
// compared, so author "T" is not found inside "tekeningen".
bool PathHoldsName(const QString& path, const QString& name) {
  const QStringList have = PathComponents(path);
  const QStringList want = PathComponents(name);
  if (want.isEmpty()) return true;  // an empty name adds nothing to the path
  for (qsizetype start = 0; start + want.size() <= have.size(); ++start) {
    bool all = true;
    for (qsizetype i = 0; i < want.size() && all; ++i) all = ComponentIsName(have[start + i], want[i]);
    if (all) return true;
  }
  return false;
}

using TNamedDirFinder = QString (*)(const QString& folder, const QString& name);

QString AuthorDirStep(const QString& pathSoFar, const QString& name, TNamedDirFinder findNamed) {
  if (PathHoldsName(pathSoFar, name)) return pathSoFar;
  QString plain = name;
  plain.remove(u'\\');
  plain.remove(u'/');
  // The name becomes a file mask below: a code holding a wildcard would pick another folder.
  if (!IsSafeFileNamePart(plain)) return QString();
  return findNamed(pathSoFar, plain);
}

QString FindAuthorDirWith(const QString& root, const QString& prnr, const QString& drawingsFolder,
                          const QString& fase, const QString& aut, TNamedDirFinder findNamed);

QString CachedNamedDir(const QString& folder, const QString& name) {
  return SessionFolderCache().FindNamedDir(folder, name);
}
}  // namespace

QString FindAuthorDir(const QString& root, const QString& prnr, const QString& drawingsFolder,
                      const QString& fase, const QString& aut) {
  return FindAuthorDirWith(root, prnr, drawingsFolder, fase, aut, &FindNamedDir);
}

QString CachedAuthorDir(const QString& root, const QString& prnr, const QString& drawingsFolder,
                        const QString& fase, const QString& aut) {
  // The answer rests on the listings of the folders it looked into: kept while they stay the
  // same. A folder not found is searched again each time (with its notice in expert mode).
  TFolderCache& cache = SessionFolderCache();
  const QChar sep(0x1f);
  QString key = root + sep + prnr + sep + drawingsFolder + sep + aut;
  if (root.size() >= 2 && root.at(1) == u':' && root.at(0).isLetter()) key += sep + DriveRoot(root.at(0));
  QString found;
  if (cache.KnownAnswer(key, found)) return found;
  cache.BeginAnswer();
  found = FindAuthorDirWith(root, prnr, drawingsFolder, fase, aut, &CachedNamedDir);
  cache.KeepAnswer(key, found);
  return found;
}

namespace {
QString FindAuthorDirWith(const QString& root, const QString& prnr, const QString& drawingsFolder,
                          const QString& fase, const QString& aut, TNamedDirFinder findNamed) {
  QString path = root;
  QString lastFound = root;
  for (const QString& name : {prnr, drawingsFolder, aut}) {
    path = AuthorDirStep(path, name, findNamed);
    if (path.isEmpty()) break;
    lastFound = path;
  }
  if (path.isEmpty() && IsExpert()) {
    const QString sep = QStringLiteral("\\");
    ShowTimedNotice(QStringList{
        QStringLiteral("Gezocht:") + root + sep + prnr + sep + drawingsFolder + sep + fase + sep + aut,
        QStringLiteral("Directory bestaat niet:"), QStringLiteral("Root:") + root,
        QStringLiteral("PRNR:") + prnr, QStringLiteral("Draw:") + drawingsFolder,
        QStringLiteral("Fase:") + fase, QStringLiteral("Auth:") + aut,
        QStringLiteral("Last matching dir:") + lastFound}
                        .join(u'\n'));
  }
  return path;
}
}  // namespace

QString ExpectedAuthorDir(const QString& root, const QString& prnr, const QString& drawingsFolder,
                          const QString& /*fase*/, const QString& aut) {
  // The drawings folder loses its leading and trailing delimiters only: a value with inner
  // delimiters names a deeper folder and keeps them.
  QString drawings = drawingsFolder;
  while (!drawings.isEmpty() && IsPathDelimiter(drawings.front())) drawings.remove(0, 1);
  while (!drawings.isEmpty() && IsPathDelimiter(drawings.back())) drawings.chop(1);

  QString path = root;
  for (const QString& name : {prnr, drawings, aut}) {
    if (name.isEmpty()) continue;  // nothing to append
    const QString found = FindNamedDir(path, name);
    path = found.isEmpty() ? JoinPath(path, name) : found;
  }
  return path;
}

bool CreateAuthorDir(const QString& root, const QString& prnr, const QString& drawingsFolder,
                     const QString& fase, const QString& aut) {
  // The codes are appended as they stand when no folder is found: refuse codes that would
  // create a folder outside the root.
  if (!CheckFileNamePart(prnr) || !CheckFileNamePart(aut)) return false;
  const QString path = ExpectedAuthorDir(root, prnr, drawingsFolder, fase, aut);
  if (DirectoryExists(path)) {
    ShowTimedNotice(QStringLiteral("Directory exists:\n") + path);
    return true;
  }
  if (ForceDirectories(path)) {
    ShowTimedNotice(QStringLiteral("Created new directory:\n") +
                    FindAuthorDir(root, prnr, drawingsFolder, fase, aut));
    return true;
  }
  const QString text = QStringLiteral("Failed creating directory :\n") + path;
  if (IsExpert()) ShowPlainMessage(text);
  else ShowTimedNotice(text);
  return false;
}

bool AskCreateDir(const QString& path) {
  if (AskOkCancel(QStringLiteral("Map bestaat niet:\n") + path + QStringLiteral("\nAanmaken?")) !=
      TAnswer::Ok)
    return false;
  if (ForceDirectories(path)) {
    ShowTimedNotice(QStringLiteral("Created directory:\n") + path);
    return true;
  }
  ShowPlainMessage(QStringLiteral("Creating Directory:\n Failed."));
  return false;
}

QStringList ListFilesRecursive(const QString& folder, const QString& mask, bool recurse, TLinks links) {
  QStringList files;
  FindFiles(folder, mask, files, recurse, links);
  return files;
}

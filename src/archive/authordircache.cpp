#include "authordircache.h"

#include "archivedirs.h"
#include "localpath.h"

QString TAuthorDirCache::Find(const QString& root, const QString& prnr, const QString& drawingsFolder,
                              const QString& fase, const QString& aut) {
  // The phase takes no part in the path. The root's local folder is part of the key: the same
  // setting may point at another drive folder (another mapping) within one process.
  const QChar sep(0x1f);
  const QString key = root + sep + LocalPath(root) + sep + prnr.toUpper() + sep + drawingsFolder.toUpper() + sep +
                      aut.toUpper();
  const auto it = FFound.constFind(key);
  if (it != FFound.constEnd()) {
    if (DirectoryExists(*it)) return *it;
    FFound.erase(it);
  }
  ++FSearches;
  const QString found = FindAuthorDir(root, prnr, drawingsFolder, fase, aut);
  if (!found.isEmpty()) FFound.insert(key, found);
  return found;
}

TAuthorDirCache& SessionAuthorDirCache() {
  static TAuthorDirCache cache;
  return cache;
}

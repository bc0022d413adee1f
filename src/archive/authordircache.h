#pragma once
// The project, drawings and author folders found in this session. FindAuthorDir walks the
// project drive step by step and lists the root of some 2,000 project folders on the way;
// entering the author box or opening "Maak Auteur" would repeat that walk each time. A folder
// once found is kept and checked with one exists() before it is used again; one that is gone
// (renamed, removed) is searched anew. A search that finds nothing is not kept, so a folder
// made later is found.
#include <QHash>
#include <QString>

class TAuthorDirCache {
public:
  // FindAuthorDir(root, prnr, drawingsFolder, fase, aut), answered from the cache when the
  // folder found before still exists.
  QString Find(const QString& root, const QString& prnr, const QString& drawingsFolder, const QString& fase,
               const QString& aut);
  // Forgets every folder.
  void Clear() { FFound.clear(); }
  // How many times the drive was really searched (for tests).
  int Searches() const { return FSearches; }

private:
  QHash<QString, QString> FFound;
  int FSearches = 0;
};

// The cache of the running session.
TAuthorDirCache& SessionAuthorDirCache();

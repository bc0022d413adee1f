#pragma once
// The session's folder-listing cache. The archive operations look up a drawing's or a
// revision's files by name in folders that hold thousands of files; listing such a folder per
// click, per revision or per drawing would cost O(drawings x files). The cache lists a folder
// once and answers look-ups from memory until the folder's modification time changes, or the
// program writes to the folder itself (it calls Touch).
//
// A listing holds the ordinary files and the sub-folders of one folder with the same filter as
// ListFilesRecursive: hidden entries and names beginning with "." are left out. Names are
// compared ignoring case, as on the project drive.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class TFolderCache {
public:
  // The files directly in `folder` (a setting text or local path) whose base name (the name
  // without its last extension) equals `baseName` ignoring case; full local paths sorted by
  // name ignoring case. A missing folder gives nothing.
  QStringList FilesWithBaseName(const QString& folder, const QString& baseName);
  // The files below `folder` whose names match the mask `stem` + ".*" ignoring case, in the
  // order of ListFilesRecursive: with `recurse` the files of the sub-folders first (depth
  // first, sub-folders sorted by name), then the folder's own. Full local paths.
  QStringList FilesOfStem(const QString& folder, const QString& stem, bool recurse);
  // Marks the folder of `path` (a file, or a folder itself when `isFolder`) as written by the
  // program: its next look-up lists it again.
  void Touch(const QString& path, bool isFolder = false);
  // Forgets every listing.
  void Clear();
  // How many times a folder was really listed (for tests and benchmarks).
  int Listings() const { return FListings; }
  // A folder whose modification time lies within `ms` of its listing may change again within
  // the same tick of a coarse file-system clock (a network share); such a listing is not
  // trusted and the folder is listed again. 2000 ms by default.
  void SetClockSlack(qint64 ms) { FSlackMs = ms; }

private:
  struct TEntry {
    QString Lower;  // the name in lower case, the sort key
    QString Name;   // the name as on disk
  };
  struct TListing {
    QDateTime Modified;
    QDateTime ListedAt;
    QStringList Names;  // the files' names as on disk, in the order the folder gives them
    QStringList Dirs;   // sub-folder names, sorted by name ignoring case
    // The index, built at the second look-up: a single look-up is answered by one pass over
    // the names, which costs less than building the index for it.
    int LookUps = 0;
    bool Indexed = false;
    QVector<TEntry> Files;            // sorted by Lower
    QHash<QString, int> FirstOfBase;  // lower-case base name -> index of its first file
  };
  // The up-to-date listing of a local folder; null when it is not a folder.
  TListing* Listing(const QString& localFolder);
  // True when the look-up should use the index (building it when needed).
  static bool UseIndex(TListing& listing);
  void CollectStem(const QString& localFolder, const QString& lowerPrefix, bool recurse, QStringList& out,
                   int depth);

  QHash<QString, TListing> FFolders;
  int FListings = 0;
  qint64 FSlackMs = 2000;
};

// The cache of the running session.
TFolderCache& SessionFolderCache();

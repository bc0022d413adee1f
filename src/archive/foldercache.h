#pragma once
// The session's folder-listing cache. The archive operations look up a drawing's or a
// revision's files by name in folders that hold thousands of files; listing such a folder per
// click, per revision or per drawing would cost O(drawings x files). The cache lists a folder
// once and answers look-ups from memory until the folder's modification time changes, or the
// program writes to the folder itself (it calls Touch).
//
// A walk over many drawings ("Actualiseren") opens a scope (TFolderCache::TScope): inside it a
// folder checked on disk once is not checked again until the scope ends or the program writes
// to it, so the walk works on one view of the folders, as it does on one read of the register,
// instead of asking the file system about the same few folders for every drawing. Scopes nest;
// outside a scope every look-up checks the folder as before.
//
// A listing holds the ordinary files and the sub-folders of one folder with the same filter as
// ListFilesRecursive: hidden entries and names beginning with "." are left out. Names are
// compared ignoring case, as on the project drive.
//
// The files it gives may be deleted, renamed or overwritten, so they never lie beyond a link:
// a linked file is not given, and a linked sub-folder is not searched (it still counts as a
// folder for FindNamedDir, which only finds where a path leads). The searches never leave the
// folder they start in.
#include <QHash>
#include <QPair>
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
  // The sub-folder of `folder` that FindNamedDir (archivedirs.h) finds for `name` (a single
  // folder name): the folder named `name`, else the first entry in name order named `name` +
  // " " + any text, else the first entry matching `name` as a mask; `folder` with a trailing
  // delimiter + the entry's name, empty when none. Answered from the folder's listing, and
  // remembered with it until the folder changes.
  QString FindNamedDir(const QString& folder, const QString& name);
  // An answer worked out from the listings of some folders (CachedAuthorDir: the root, project
  // and drawings folders), kept under `key` while none of those listings changed. Between
  // BeginAnswer and KeepAnswer the listings FindNamedDir consults are noted.
  bool KnownAnswer(const QString& key, QString& answer);
  void BeginAnswer();
  void KeepAnswer(const QString& key, const QString& answer);
  // Marks the folder of `path` (a file, or a folder itself when `isFolder`) as written by the
  // program: its next look-up lists it again.
  void Touch(const QString& path, bool isFolder = false);
  // Forgets every listing.
  void Clear();
  // Opens and closes a scope (see above); the outermost EndScope ends it. TScope does both.
  void BeginScope();
  void EndScope();
  bool InScope() const { return FScopeDepth > 0; }
  class TScope {
  public:
    explicit TScope(TFolderCache& cache) : FCache(cache) { FCache.BeginScope(); }
    ~TScope() { FCache.EndScope(); }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

  private:
    TFolderCache& FCache;
  };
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
    quint64 Serial = 0;     // unique per listing made
    qint64 ModifiedNs = 0;  // the folder's modification time, ns since the epoch
    qint64 ListedAtMs = 0;  // when it was listed, ms since the epoch
    quint64 CheckedInScope = 0;  // the scope in which it was last checked on disk (0: none)
    QStringList Names;  // the files' names as on disk, in the order the folder gives them
    QStringList LinkedNames;  // names of links to files: never given, only found as entries
    QStringList Dirs;   // sub-folder names, sorted by name ignoring case (links to folders too)
    QStringList LinkedDirs;  // the names of Dirs that are links
    QHash<QString, QString> NamedDirs;  // FindNamedDir's answers: name -> entry name (or empty)
    // The index, built at the second look-up: a single look-up is answered by one pass over
    // the names, which costs less than building the index for it.
    int LookUps = 0;
    bool Indexed = false;
    QVector<TEntry> Files;            // sorted by Lower
    // Made at the first look-up by base name (the searches by stem need only Files).
    bool BasesIndexed = false;
    QHash<QString, int> FirstOfBase;  // lower-case base name -> index of its first file
  };
  // The up-to-date listing of a local folder; null when it is not a folder.
  TListing* Listing(const QString& localFolder);
  // The listing of `folder` (a setting text or local path), with its local path in `local`.
  // The local path of a setting text is remembered while it names a folder: working it out
  // checks every component of the path on disk.
  TListing* ListingOf(const QString& folder, QString& local);
  // True when the look-up should use the index (building it when needed).
  static bool UseIndex(TListing& listing);
  static void IndexBases(TListing& listing);
  // `listing`: the folder's listing when the caller has it up to date.
  void CollectStem(const QString& localFolder, const QString& lowerPrefix, bool recurse, QStringList& out,
                   int depth, TListing* listing = nullptr);

  QHash<QString, TListing> FFolders;
  QHash<QString, QString> FLocal;  // setting text (with its drive's folder) -> local folder
  int FListings = 0;
  quint64 FSerials = 0;
  // The listings an answer rests on: local folder and the serial of its listing.
  using TSources = QVector<QPair<QString, quint64>>;
  struct TAnswer {
    QString Answer;
    TSources Sources;
  };
  QHash<QString, TAnswer> FAnswers;
  bool FNoting = false;
  bool FNotedUnsure = false;
  TSources FNoted;
  qint64 FSlackMs = 2000;
  int FScopeDepth = 0;
  quint64 FScope = 0;  // the open scope's number while FScopeDepth > 0; each scope a new one
};

// The cache of the running session.
TFolderCache& SessionFolderCache();

#pragma once
// File search and deletion. Folders and files are given as setting texts or local paths; both
// pass through LocalPath. Folder listings are always sorted by name ignoring case, so results
// never depend on the order in which a file system lists its entries. Hidden entries and
// names beginning with "." are skipped.
#include <QDir>
#include <QFileInfoList>
#include <QString>
#include <QStringList>

// True when `fileName` matches `mask` ignoring case: "*" any run of characters, "?" one
// character. As on Windows, "*.*" matches every name and a mask ending in ".*" also matches
// the name without any extension.
bool MatchesMask(const QString& fileName, const QString& mask);

// The entries of a local folder selected by `filters` (QDir::Files, QDir::Dirs, ...), without
// hidden entries, "." and "..", and names beginning with "."; sorted by name ignoring case.
QFileInfoList SortedEntries(const QString& localFolder, QDir::Filters filters);

// Whether a listing goes through symbolic links. Follow: a linked sub-folder is searched (once,
// by its real path, so a loop ends) and a linked file is listed, for searches that only show
// what they find. Skip: nothing reached through a link is listed, so the listing never leaves
// the folder it starts in; for listings whose files may be deleted, renamed or overwritten.
enum class TLinks { Follow, Skip };

// Appends to `list` the full local paths of the files in `folder` that match `mask`; with
// `recurse`, the files of every subfolder come first (depth first, subfolders sorted by name),
// then the folder's own files. An empty or missing folder shows "Niets te vinden (mask) in
// directory folder" and leaves the list as it was.
void FindFiles(const QString& folder, const QString& mask, QStringList& list, bool recurse,
               TLinks links = TLinks::Follow);
// The number of files FindFiles finds with `recurse` set.
int CountFiles(const QString& folder, const QString& mask);

// True when `path` lies below `folder` and is reached from it without a symbolic link: no entry
// on the way down from `folder`, `path` itself included, is a link (or a junction), so the real
// path of `path` lies inside the real path of `folder`. `folder` itself may be reached through
// links. Both are setting texts or local paths; `path` is taken below `folder` ignoring case,
// as on the project drive. A path that does not exist (yet) is checked as far as it exists.
bool ReachedWithoutLink(const QString& path, const QString& folder);

// Deletes the file; when that fails shows a warning and returns false.
bool DeleteFileWarn(const QString& path);

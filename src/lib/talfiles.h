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

// Appends to `list` the full local paths of the files in `folder` that match `mask`; with
// `recurse`, the files of every subfolder come first (depth first, subfolders sorted by name),
// then the folder's own files. An empty or missing folder shows "Niets te vinden (mask) in
// directory folder" and leaves the list as it was.
void FindFiles(const QString& folder, const QString& mask, QStringList& list, bool recurse);
// The number of files FindFiles finds with `recurse` set.
int CountFiles(const QString& folder, const QString& mask);

// Deletes the file; when that fails shows a warning and returns false.
bool DeleteFileWarn(const QString& path);

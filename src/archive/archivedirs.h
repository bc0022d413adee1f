#pragma once
// The directory model of the project drive. Documents live in two parallel trees, the history
// archive (root HistoryRoot) and the publication tree (root PublPre); inside a root:
//   project folder   "4001" or "4001 <description>"
//   drawings folder  the PublPost value without delimiters ("tekeningen"), or it + " <description>"
//   author folder    "BK" or "BK <description>"
// The phase takes no part in the path. Folder names are laid out by people, so names on disk
// are compared ignoring case and a name may carry a description after a space.
//
// Paths keep the form of the root they start from (see archivepaths.h): a Windows root from the
// settings gives Windows paths; every disk access goes through LocalPath. An empty result
// means "not found".
//
// Entries of a folder are taken in a fixed order, sorted by name ignoring case, and hidden
// entries and names beginning with "." are never found: when several folders begin with the
// wanted name and a space, the first in that order is taken.
#include "talfiles.h"

#include <QString>
#include <QStringList>

// The first entry of `folder` (folder or file) whose name matches the wildcard `mask` ignoring
// case: `folder` with a trailing delimiter + the entry's name; empty when none matches.
QString FindFirstEntry(const QString& folder, const QString& mask);

// The sub-folder of `folder` named `name`; else the first entry named `name` + " " + any text;
// else the first entry matching `name` taken as a mask.
QString FindNamedDir(const QString& folder, const QString& name);

// The author folder under `root`, found on disk; empty when a step finds nothing. A step is
// skipped when the path so far already holds a component that is the name, or the name followed
// by a space (a root that already points into the project skips the project step; an empty
// author gives the drawings folder). In expert mode a failed search shows what was looked for.
QString FindAuthorDir(const QString& root, const QString& prnr, const QString& drawingsFolder,
                      const QString& fase, const QString& aut);

// FindAuthorDir with every folder read through the session's folder cache (foldercache.h): a
// folder is listed once and answered from memory until it changes. For look-ups made per
// drawing or per revision, where listing the root of some 2,000 project folders each time
// would cost O(drawings x folders).
QString CachedAuthorDir(const QString& root, const QString& prnr, const QString& drawingsFolder,
                        const QString& fase, const QString& aut);

// The author folder as it would be created: every step the folder found on disk, else the plain
// name appended.
QString ExpectedAuthorDir(const QString& root, const QString& prnr, const QString& drawingsFolder,
                          const QString& fase, const QString& aut);

// Creates the expected author folder with all missing parents, with a timed notice of the
// outcome. A project or author code that cannot be a folder name is refused with a message.
bool CreateAuthorDir(const QString& root, const QString& prnr, const QString& drawingsFolder,
                     const QString& fase, const QString& aut);

// Asks "Map bestaat niet: ... Aanmaken?" and on OK creates `path` with all missing parents.
// Returns true when the folder was created.
bool AskCreateDir(const QString& path);

// All ordinary files under `folder` whose names match `mask` (full local paths); with `recurse`
// the files of sub-folders come first, depth first. Hidden files and names beginning with "."
// are skipped. An empty or missing folder shows "Niets te vinden (mask) in directory folder".
// `links` as for FindFiles (talfiles.h): Skip for a listing whose files may be deleted.
QStringList ListFilesRecursive(const QString& folder, const QString& mask, bool recurse,
                               TLinks links = TLinks::Follow);

// Creates `path` (a setting text or local path) with all missing parents.
bool ForceDirectories(const QString& path);
// True when `path` (a setting text or local path) is an existing folder.
bool DirectoryExists(const QString& path);

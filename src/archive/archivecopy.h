#pragma once
// Writing and removing archive files without ever leaving a half file or losing one:
// a copy is written under a temporary name in the target folder (a name beginning with ".",
// which no listing shows) and renamed into place; a copy whose target is its own source is
// not made; a rename replaces an existing file only when the caller asks for it. Every write
// and delete tells the session's folder cache that the folder changed.
#include <QString>
#include <QStringList>

enum class TCopyResult {
  Copied,          // the target now holds the source's content
  AlreadyInPlace,  // source and target are the same file: nothing was done
  TargetExists,    // the target exists and was not to be replaced: nothing was done
  Failed           // reading, writing or renaming failed: the target is as it was
};

// True when both paths (setting texts or local paths) name the same existing file.
bool SameFile(const QString& a, const QString& b);

// True when both paths name readable files with the same bytes (sizes compared first).
bool SameContent(const QString& a, const QString& b);

// Copies `source` to `target`. With `replace` an existing target is replaced in one rename;
// without it an existing target is left alone (TargetExists). The modification time of the
// source is kept. A target that exists and is reached through a link is refused (Failed, with
// the message of CheckReachedWithoutLink), with or without `replace`: it does not hold a copy.
TCopyResult CopyIntoArchive(const QString& source, const QString& target, bool replace);

// True when the archive may delete, rename or overwrite `path`: it is reached without a symbolic
// link from the archive root it lies in (the session's HistoryRoot, PublPre or Publroot), or,
// below none of them, is not a link itself. A root itself may be reached through links. When
// not, shows "Bestand <path>\r\nwordt via een symbolische koppeling bereikt en wordt niet
// verwijderd, hernoemd of overschreven." and returns false: what a link leads to lies outside
// the archive, and a link in its place is not the archive's document.
bool CheckReachedWithoutLink(const QString& path);

// Deletes the file `path`; false when it is a folder, is reached through a link (with the
// message of CheckReachedWithoutLink) or could not be deleted.
bool DeleteArchiveFile(const QString& path);

// The current publication of a drawing: the files directly in the author's publication folder
// `publDir` whose base name equals `tnr` ignoring case (never a file in a sub-folder, nor a
// look-alike such as "101.v2.pdf"). Full local paths, from the folder cache.
QStringList CurrentPublicationFiles(const QString& publDir, const QString& tnr);

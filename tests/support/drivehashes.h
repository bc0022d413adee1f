#pragma once
// What a temporary drive holds, to show that an operation wrote, moved, replaced or removed
// nothing it should not have. Every entry below a folder, by its path relative to that folder:
// a file by the SHA-256 of its content, a symbolic link by "link:" + its target (a link is
// recorded, never followed, so what it reaches outside the drive is not read). Hidden files
// count: a file held under a holding name is one.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <string>

using TDriveHashes = QMap<QString, QByteArray>;

TDriveHashes HashDrive(const QString& root);

// `hashes` without the files `paths` (full paths below `root`): what is left after they went.
TDriveHashes WithoutFiles(TDriveHashes hashes, const QString& root, const QStringList& paths);

// How `after` differs from `before`, one line per path ("weg: <path>", "gewijzigd: <path>",
// "nieuw: <path>"), for a test's failure message; empty when both are the same.
std::string DriveDifference(const TDriveHashes& before, const TDriveHashes& after);

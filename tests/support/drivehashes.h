#pragma once
// What a temporary drive holds, to show that an operation wrote, moved or removed nothing it
// should not have: every file below a folder (hidden ones included, links not followed) by
// its path relative to that folder, with a hash of its content.
#include <QByteArray>
#include <QString>
#include <map>

using TDriveHashes = std::map<QString, QByteArray>;

TDriveHashes HashDrive(const QString& root);

// The paths whose content differs, or that are in one and not the other, one per line, for a
// test's failure message; empty when both are the same.
QString DriveDifference(const TDriveHashes& before, const TDriveHashes& after);

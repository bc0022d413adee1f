#pragma once
// The content of every file below a folder, so a test can show that an operation left each
// document of a drive whole: a SHA-256 per path relative to the folder. Hidden files count
// (a file held under a holding name is one); links are listed but not followed.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

using TFileHashes = QMap<QString, QByteArray>;

TFileHashes HashFiles(const QString& root);

// `hashes` without the files `paths` (full paths below `root`).
TFileHashes WithoutFiles(TFileHashes hashes, const QString& root, const QStringList& paths);

// How `actual` differs from `expected`, one line per file: "weg: <path>", "anders: <path>",
// "nieuw: <path>"; empty when every file is there with the same content and nothing else is.
QStringList FileHashDifferences(const TFileHashes& expected, const TFileHashes& actual);

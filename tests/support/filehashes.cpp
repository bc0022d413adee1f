/*
 * Builds a map from each file's path, relative to a root folder, to the SHA-256 of its content,
 * and compares two such maps. Snapshots of one folder taken before and after an operation line up
 * key by key, because WithoutFiles and FileHashDifferences use the same relative keys.
 */
#include "filehashes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

TFileHashes HashFiles(const QString& root) {
  TFileHashes hashes;
  const QDir base(root);
  // Subdirectories makes the walk recursive, and Hidden and System bring in entries that the
  // default filter skips.
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A file that cannot be read still counts, with an empty hash that no content gives.
    hashes.insert(base.relativeFilePath(path),
                  f.open(QIODevice::ReadOnly) && hash.addData(&f) ? hash.result() : QByteArray());
  }
  return hashes;
}

// The map is taken by value, so the caller's snapshot is left unchanged; paths not in the map are
// simply not found.
TFileHashes WithoutFiles(TFileHashes hashes, const QString& root, const QStringList& paths) {
  const QDir base(root);
  for (const QString& p : paths) hashes.remove(base.relativeFilePath(p));
  return hashes;
}

// QMap iterates in key order, so lines for missing and changed files come sorted first, then lines
// for files found only in actual.
QStringList FileHashDifferences(const TFileHashes& expected, const TFileHashes& actual) {
  QStringList lines;
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    const auto found = actual.constFind(it.key());
    if (found == actual.cend()) lines.append(QStringLiteral("weg: ") + it.key());
    else if (found.value() != it.value()) lines.append(QStringLiteral("anders: ") + it.key());
  }
  for (auto it = actual.cbegin(); it != actual.cend(); ++it)
    if (!expected.contains(it.key())) lines.append(QStringLiteral("nieuw: ") + it.key());
  return lines;
}

/*
 * Takes a snapshot of a test drive and compares snapshots. HashDrive walks every entry below a
 * root and records each file's SHA-256 in hex, or a link's target. WithoutFiles removes given full
 * paths from a snapshot, and DriveDifference reports the paths that are gone, changed or new. Keys
 * are relative to the root, so snapshots of one root compare path for path, and QMap keeps the
 * report in sorted path order.
 */
#include "drivehashes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TDriveHashes HashDrive(const QString& root) {
  TDriveHashes hashes;
  const QDir base(root);
  // Without FollowSymlinks the walk does not descend into a linked folder.
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    // Links are tested first because isFile follows links; otherwise a link to a file would be
    // hashed by its target's content. Folders get no entry of their own, so an empty folder leaves
    // no trace.
    if (info.isSymLink()) {
      hashes.insert(base.relativeFilePath(path), "link:" + info.symLinkTarget().toUtf8());
    } else if (info.isFile()) {
      QFile file(path);
      QCryptographicHash hash(QCryptographicHash::Sha256);
      // A file that cannot be read still counts, with a text that no content's hash gives.
      hashes.insert(base.relativeFilePath(path), file.open(QIODevice::ReadOnly) && hash.addData(&file)
                                                     ? hash.result().toHex()
                                                     : QByteArray("(niet leesbaar)"));
    }
  }
  return hashes;
}

TDriveHashes WithoutFiles(TDriveHashes hashes, const QString& root, const QStringList& paths) {
  const QDir base(root);
  // relativeFilePath gives the same key form HashDrive used. A path that is not in the map is
  // simply not removed.
  for (const QString& p : paths) hashes.remove(base.relativeFilePath(p));
  return hashes;
}

std::string DriveDifference(const TDriveHashes& before, const TDriveHashes& after) {
  QString out;
  // Paths from before are reported as gone or changed first; the loop below then adds after's
  // extra paths as new.
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    const auto found = after.constFind(it.key());
    if (found == after.cend()) out += QStringLiteral("weg: ") + it.key() + u'\n';
    else if (found.value() != it.value()) out += QStringLiteral("gewijzigd: ") + it.key() + u'\n';
  }
  for (auto it = after.cbegin(); it != after.cend(); ++it)
    if (!before.contains(it.key())) out += QStringLiteral("nieuw: ") + it.key() + u'\n';
  return out.toStdString();
}

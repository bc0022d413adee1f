#include "drivehashes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

TDriveHashes HashDrive(const QString& root) {
  TDriveHashes hashes;
  const QDir base(root);
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    QByteArray hash = "(niet leesbaar)";
    if (file.open(QIODevice::ReadOnly)) {
      QCryptographicHash h(QCryptographicHash::Sha256);
      h.addData(&file);
      hash = h.result().toHex();
    }
    hashes[base.relativeFilePath(path)] = hash;
  }
  return hashes;
}

QString DriveDifference(const TDriveHashes& before, const TDriveHashes& after) {
  QString out;
  for (const auto& [path, hash] : before) {
    const auto found = after.find(path);
    if (found == after.end()) out += QStringLiteral("weg: ") + path + u'\n';
    else if (found->second != hash) out += QStringLiteral("gewijzigd: ") + path + u'\n';
  }
  for (const auto& [path, hash] : after)
    if (!before.count(path)) out += QStringLiteral("nieuw: ") + path + u'\n';
  return out;
}

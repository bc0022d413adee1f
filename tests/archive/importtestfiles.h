#pragma once
// Files for the import list tests: real one-page PDFs with a chosen modification time.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

#include "testenv.h"

// Sets the modification time of `path`.
inline bool SetModified(const QString& path, const QDateTime& when) {
  QFile f(path);
  return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

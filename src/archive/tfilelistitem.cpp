/*
 * Turns a path into an import list item, reading whether it exists, its size and its modification
 * time once; DateText formats that stored time.
 */
#include "tfilelistitem.h"

#include "archivepaths.h"

#include <QFileInfo>

QString TFilelistitem::DateText() const { return Modified.toString(QStringLiteral("yyyyMMdd HH:mm:ss")); }

std::optional<TFilelistitem> TFilelistitem::FromPath(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return std::nullopt;
  TFilelistitem item;
  item.Caption = ExtractFileName(ExcludeTrailingDelimiter(path));
  item.Filename = path;
  // Folders get size 0.
  item.Size = info.isDir() ? 0 : info.size();
  item.Modified = info.lastModified();
  return item;
}

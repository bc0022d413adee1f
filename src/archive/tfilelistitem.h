#pragma once
// One file of the import list: the caption that matching and drawing creation use, the path
// it stands for, and the size and modification time read when it was added.
#include <QDateTime>
#include <QString>
#include <optional>

class TFilelistitem {
public:
  // The caption shown in the column "Import Files": at first the file name with its
  // extension, without folder; search and replace may change it.
  QString Caption;
  // The full path of the file (or folder); never changes.
  QString Filename;
  qint64 Size = 0;
  QDateTime Modified;
  // Ticked when the file has been imported into a revision.
  bool Checked = false;

  // The sub-item of the column "Datum": Modified as "YYYYMMDD HH:MM:SS".
  QString DateText() const;

  // The item for `path` as the file system shows it now; empty when the path does not exist.
  // Files and folders alike.
  static std::optional<TFilelistitem> FromPath(const QString& path);
};

#pragma once
// The document identifier of a register record (a revision or a drawing row).
#include <QString>

class TDataset;

// Gives records their identifier. A class without instance data.
class TVrixDocFile {
public:
  // The braced identifier in field `GuidfieldName` of the current row of `table`. A row whose
  // stored value is not valid (empty, or not 36 characters without braces) gets a new
  // identifier first: edit, store NewGuidText, post. Empty when the table is closed or has no
  // current row. Database errors reach the caller; the row then keeps its stored value.
  static QString ThisRecordGuidStr(TDataset& table, const QString& GuidfieldName);
};

// ThisRecordGuidStr(table, fieldName) without braces.
QString RecordDocId(TDataset& table, const QString& fieldName);

// The folder part of `path` (with its trailing delimiter) + RecordDocId(table, fieldName) + the
// extension of `path` in lower case. An identifier that cannot be a file name is refused with
// a warning and the silent abort.
QString DocFileName(const QString& path, TDataset& table, const QString& fieldName);

/*
 * Gives a register row a document identifier when the stored one is not valid, then builds file
 * names from it. ThisRecordGuidStr writes and posts a new identifier where needed, RecordDocId
 * strips its braces, and DocFileName puts the stripped identifier with the lower-case extension
 * into the source path's folder.
 */
#include "tvrixdocfile.h"

#include "archivepaths.h"
#include "docid.h"
#include "filenamepart.h"
#include "talerrors.h"
#include "tdataset.h"

QString TVrixDocFile::ThisRecordGuidStr(TDataset& table, const QString& GuidfieldName) {
  if (!table.Active() || table.RecNo() < 0) return QString();
  if (!IsValidDocId(table.FieldByName(GuidfieldName).AsString())) {
    table.Edit();
    try {
      table.FieldByName(GuidfieldName).SetAsString(NewGuidText());
      table.Post();
    } catch (...) {
      // Leave the row as stored rather than in edit state with an identifier nobody saved.
      if (table.State() == TDataSetState::dsEdit) table.Cancel();
      throw;
    }
  }
  return table.FieldByName(GuidfieldName).AsString();
}

QString RecordDocId(TDataset& table, const QString& fieldName) {
  return StripBraces(TVrixDocFile::ThisRecordGuidStr(table, fieldName));
}

QString DocFileName(const QString& path, TDataset& table, const QString& fieldName) {
  const QString docid = RecordDocId(table, fieldName);
  const QString name = ArchiveFileName(docid, ExtractFileExt(path).toLower());
  // An empty name means the identifier cannot be a file name, so Abort ends the operation instead
  // of returning the folder part alone.
  if (name.isEmpty()) Abort();
  return ExtractFilePath(path) + name;
}

/*
 * Decides the mark of each cell in the drawing and revision grids, and maps a mark to its colour.
 * It does so by comparing the docid of the painted row in one data set with the docid of the other
 * set's current row.
 */
#include "gridmarks.h"

#include "talerrors.h"
#include "tdataset.h"
#include "userinteraction.h"

namespace {

// The docid of row `row` of `ds`; empty when the set has no such row or field.
QString RowDocId(const TDataset& ds, int row) {
  const int field = ds.Active() ? ds.FieldIndex(QStringLiteral("docid")) : -1;
  // The painted row is read by index through TextAt rather than from the current row; a row out of
  // range reads as empty.
  if (field < 0 || row < 0 || row >= ds.RowCount()) return QString();
  return ds.TextAt(row, field);
}

// The docid of the current row of `ds`; empty when it has none.
QString CurrentDocId(const TDataset& ds) {
  const TField* f = ds.Active() ? ds.FindField(QStringLiteral("docid")) : nullptr;
  return f ? f->AsString() : QString();
}

bool IsField(const QString& fieldName, const char* name) {
  return fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

quint32 CellMarkRgb(TCellMark mark) {
  switch (mark) {
  case TCellMark::Current: return SkyBlueRgb;
  case TCellMark::DocumentMatch: return LightGreenRgb;
  case TCellMark::None: break;
  }
  return 0;
}

TCellMark TekCellMark(const TDataset& tek, const TDataset& wijz, int row, const QString& fieldName,
                      bool current, bool selected, bool focused) {
  TCellMark mark = (current || selected || focused) ? TCellMark::Current : TCellMark::None;
  // Green replaces blue, so the current row's tnr cell turns green when the documents match. Empty
  // docids never match, so rows without a document keep the blue mark or none.
  if (!focused && (IsField(fieldName, "tnr") || IsField(fieldName, "tekwak"))) {
    const QString docid = RowDocId(tek, row);
    if (!docid.isEmpty() && docid == CurrentDocId(wijz)) mark = TCellMark::DocumentMatch;
  }
  return mark;
}

TCellMark WijzCellMark(const TDataset& wijz, const TDataset& tek, int row, const QString& fieldName,
                       bool focused) {
  try {
    if (focused || !IsField(fieldName, "wijz")) return TCellMark::None;
    const QString docid = RowDocId(wijz, row);
    if (!docid.isEmpty() && docid == CurrentDocId(tek)) return TCellMark::DocumentMatch;
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowPlainMessage(ErrorText(e));
  }
  return TCellMark::None;
}

/*
 * Finds a file in the import list or a drawing row whose value occurs in the other's caption. Each
 * search continues from the current position and wraps around once.
 */
#include "importmatch.h"

#include "tdataset.h"
#include "timportlist.h"

bool CaptionMatches(const QString& caption, const QString& value) {
  return !value.isEmpty() && caption.contains(value, Qt::CaseInsensitive);
}

int FindMatchingItem(const TImportList& list, const QString& value, int old) {
  if (value.isEmpty()) return -1;
  const int count = list.Count();
  // Example: with 5 items and old = 2, the scan visits 3, 4, then 0, 1, 2. With old = -1 the
  // second loop does nothing.
  const int start = old < 0 ? 0 : old + 1;
  for (int i = start; i < count; ++i)
    if (CaptionMatches(list.Item(i).Caption, value)) return i;
  for (int i = 0; i <= old && i < count; ++i)
    if (CaptionMatches(list.Item(i).Caption, value)) return i;
  return -1;
}

int FindMatchingDrawingRow(const TDataset& drawings, int fieldIndex, const QString& caption) {
  if (!drawings.Active() || fieldIndex < 0) return -1;
  const int rows = drawings.RowCount();
  if (rows == 0) return -1;
  const int current = drawings.CurrentRow();
  const bool newRow = drawings.State() == TDataSetState::dsInsert;
  // Start after the cursor's row; from a new row (or no row) start at the first row and
  // visit every posted row once.
  const int start = (current < 0 || newRow) ? 0 : current + 1;
  for (int step = 0; step < rows; ++step) {
    // Example: with 4 rows and the cursor on row 2, the visit order is 3, 0, 1, 2. A new row's
    // slot is skipped by the next line.
    const int row = (start + step) % rows;
    if (newRow && row == current) continue;
    if (CaptionMatches(caption, drawings.TextAt(row, fieldIndex))) return row;
  }
  return -1;
}

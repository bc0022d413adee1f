#pragma once
// Matching a file of the import list with a drawing: the drawing's number (or subject) must
// occur in the file's caption, ignoring case; the extension takes part. An empty value never
// matches. The walks find the next match after a start position, wrapping around once, over
// texts already in memory: the import list's captions and the drawing table's buffered rows.
#include <QString>

class TDataset;
class TImportList;

// The matching rule: `value` occurs in `caption`, ignoring case; false for an empty value.
bool CaptionMatches(const QString& caption, const QString& value);

// The first item after `old` whose caption holds `value`, scanning to the end of the list and
// then from the first item up to and including `old` (-1: from the first item to the end).
// -1 when none does.
int FindMatchingItem(const TImportList& list, const QString& value, int old);

// The first row of the drawing table after the cursor's row whose field `fieldIndex` occurs in
// `caption`, wrapping around to the first row and ending with the cursor's row itself. The
// rows are read from the table's buffer; the cursor does not move. An unposted new row is
// never a candidate; with the cursor on one the scan starts at the first row. -1 when no row
// matches (also for an empty or closed table).
int FindMatchingDrawingRow(const TDataset& drawings, int fieldIndex, const QString& caption);

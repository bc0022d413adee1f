#pragma once
// Reading many rows of a data set without walking its cursor: every move of the drawing table
// fires the register rules, so these helpers read the buffered rows and leave the current row
// where it was.
#include "tdataset.h"

#include <QList>
#include <QString>
#include <QStringList>

// Adds every non-empty value of field `fieldName` that `list` does not hold yet, in row order,
// reading the rows the table shows with its filter flag set to `filtered`. The filter flag,
// the current row and the display are as before afterwards, and no scroll event fires.
// Raises EVrixError for an unknown field.
void DistinctFieldValues(TDataset& table, const QString& fieldName, bool filtered, QStringList& list);

// For every row of `query` (its filter switched off meanwhile) adds "key text", or the key
// alone when the text is empty or `textField` is empty. The filter flag and the current row
// are as before afterwards.
void QueryLines(TDataset& query, const QString& keyField, const QString& textField, QStringList& list);

// Replaces every "#FIELD#" (the field name in upper case) in `text` by that field's text in
// the current row, for every field of the table.
QString ReplaceFieldPlaceholders(const TDataset& table, const QString& text);

// The bookmarks of every row the data set shows, in order (a new unposted row left out).
QList<TBookmark> ShownRowBookmarks(const TDataset& table);

// A row an operation on many rows reads: its position among the shown rows (for ValueAt and
// TextAt) and its bookmark (to make it current when the operation must).
struct TShownRow {
  int Row = -1;
  TBookmark Bookmark;
};

// The rows such an operation works on, read from the buffer without moving the cursor: every
// shown row in order, or, with `selection`, the selected rows the data set still shows,
// sorted into record order and each once, however the user picked them. A new unposted row
// is never among them.
QList<TShownRow> ShownRows(const TDataset& table);
QList<TShownRow> ShownRows(const TDataset& table, const QList<TBookmark>& selection);

// The first shown row from `from` on whose field `fieldName` contains `text` ignoring case;
// -1 when none does.
int FindShownRowContaining(const TDataset& table, const QString& fieldName, const QString& text, int from);

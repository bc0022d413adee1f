#pragma once
// A record as one line of tab-separated values, in field order: the template of a new
// drawing row, and the form in which rows travel through the clipboard.
#include <QString>

class TDataset;

// The text values of all fields of the current row in field order. A tab goes before a value
// only when the text built so far is not empty, so empty values at the start leave no trace
// while later empty values keep their place.
QString TabLineFromRecord(const TDataset& table);

// Fills the fields of the current row (in edit or insert state) from `line`, field 0 first:
// each field takes the part before the next tab; when no tab is left it takes the rest and
// the line is used up. Fields after the last part keep their values. A part the field cannot
// hold (a text in a date field) leaves that field as it was.
void RecordFromTabLine(const QString& line, TDataset& table);

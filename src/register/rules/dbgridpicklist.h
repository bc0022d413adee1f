#pragma once
// What SetDBGridPicklist puts in a column of the drawing grid: the mark list for field "p",
// the drawing status list for field "s" (field names compared ignoring case). The lists
// themselves are the register's pick lists (registerpicklists.h); the grid stores an entry's
// code, its first word.
#include <QString>

enum class TGridPickList { None, DrawingMark, DrawingStatus };

TGridPickList GridPickListOfField(const QString& fieldName);

// The log line after filling: grid name, "SetPicklist:", the entry count, "items in" and the
// column title, joined without separators.
QString SetPicklistLogText(const QString& gridName, int entryCount, const QString& columnTitle);

#pragma once
// Column helpers of the register grids: fitting columns to their contents, widening pick
// list columns, stretching the last column to the grid's width, copying a width from one
// grid to another, fitting a plain string grid, and column titles from an INI file.
#include <QString>

class QTableWidget;
class TDBGrid;
class TDataset;
class TIniFile;

// Fits every column to its title and to the values of up to 39 rows around the current row
// (from up to 40 rows before it), measured in the grid's font made bold. The values widen a
// column up to FittedColumnCap, so one long text cannot push the other columns away; the
// title is always shown whole. Rows are read without moving the data set. Nothing happens
// when the data set is closed or empty.
void FitColumnsToContent(TDBGrid& grid);
// The widest a column's values make it: half the grid's visible width, at least 120.
int FittedColumnCap(const TDBGrid& grid);
// Every visible column with a pick list whose field name is one character long or whose
// width is below 18 becomes 17 wider.
void WidenPickListColumns(TDBGrid& grid);
// When the visible columns are wider together than the grid, narrows them so that they fit:
// each column gives up part of what it has above its least readable width, in proportion,
// so a long subject gives up most. The least readable width is the column's title (bold,
// + 10, with room for a pick-list button) or its widest value in the plain font + 10, the
// latter at most the width of a date; a column never grows here. Where even those widths do
// not fit, every column takes its least readable width.
void FitColumnsToWidth(TDBGrid& grid);
// Lets the last visible column (never the first) take the grid's free width.
void StretchLastColumn(TDBGrid& grid);
// The column of `otherField` in `other` takes the width of the column of `field` in `grid`
// (field names compared ignoring case); nothing when either is missing.
void CopyColumnWidth(TDBGrid& grid, const QString& field, TDBGrid& other, const QString& otherField);
// Index of the grid's column for a field, ignoring case; -1 when absent.
int ColumnIndexByFieldName(const TDBGrid& grid, const QString& name);

// A string grid: each column as wide as its widest text (at least 10) plus the grid line
// width plus 10; when the columns are narrower than the grid the last one fills it.
void FitGrid(QTableWidget& grid);

// The display labels of the grid's fields from `section` of `ini`: key = field name,
// default = the column's current title. Nothing happens when the file does not exist, the
// table or the grid's data set is not open, or the grid has fewer than 2 columns.
void SetFieldLabelsFromIni(const TIniFile& ini, TDataset& table, TDBGrid& grid,
                           const QString& section);

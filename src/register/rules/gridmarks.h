#pragma once
// The marks of the register grids, decided per cell so the grid's painter only maps them to
// colours:
//   drawings grid   the current row (and a selected or focused cell) sky blue; a cell of
//                   tnr or tekwak light green when the row carries the document of the
//                   current revision (its docid equals the revision's);
//   revisions grid  a cell of wijz light green when the row's document is the one the
//                   current drawing carries.
// A focused cell never gets the green mark, so the cell being edited stays readable.
#include <QString>
#include <QtGlobal>

class TDataset;

enum class TCellMark { None, Current, DocumentMatch };

// The colours as 0xRRGGBB: the platform's sky blue (166, 202, 240) and light green
// (153, 204, 153).
constexpr quint32 SkyBlueRgb = 0xA6CAF0;
constexpr quint32 LightGreenRgb = 0x99CC99;
// The colour of a mark; 0 for None (draw normally).
quint32 CellMarkRgb(TCellMark mark);

// A cell of row `row` (a row of tek's view, see TDataset::RowCount) in the column of field
// `fieldName` of the drawings grid. `current`: the row is the data set's current row;
// `selected`, `focused`: as the grid draws the cell.
TCellMark TekCellMark(const TDataset& tek, const TDataset& wijz, int row, const QString& fieldName,
                      bool current, bool selected, bool focused);

// A cell of the revisions grid. An error while deciding is shown with ShowPlainMessage of its
// text and the cell is drawn normally.
TCellMark WijzCellMark(const TDataset& wijz, const TDataset& tek, int row, const QString& fieldName,
                       bool focused);

/*
 * Sizes the columns of register grids from measured text. FitColumnsToContent and
 * FitColumnsToWidth read a window of rows around the data set's current row through TextAt: the
 * first widens columns to their content up to FittedColumnCap, and the second narrows overflowing
 * columns toward readable floors. StretchLastColumn gives free viewport width to the last visible
 * column. The other helpers copy widths, widen pick-list columns, fit a plain QTableWidget and
 * load field display labels from an INI file.
 */
#include "gridfit.h"

#include "tdbgrid.h"
#include "tinifile.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableWidget>
#include <QtMath>

namespace {
// Only the first 101 columns are fitted; any further columns keep their widths.
constexpr int MaxFitColumns = 101;
// The measured window starts up to 40 rows before the current row and spans at most 39 rows, so
// with current row 5 rows 0 to 38 are read.
constexpr int RowsBack = 40;
constexpr int RowsMeasured = 39;
// The least width the cap on fitted columns leaves, also in a grid not laid out yet.
constexpr int MinCappedWidth = 120;
}  // namespace

// A viewport 500 wide gives a cap of 250; one 200 wide, or not laid out yet, gives 120.
int FittedColumnCap(const TDBGrid& grid) { return qMax(MinCappedWidth, grid.viewport()->width() / 2); }

void FitColumnsToContent(TDBGrid& grid) {
  TDataset* ds = grid.DataSet();
  if (!ds || !ds->Active() || ds->RowCount() == 0) return;
  QFont bold = grid.font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  const int columns = qMin(grid.ColumnCount(), MaxFitColumns);
  QVector<int> widths(columns);
  // The title seeds the width uncapped, so the cap below limits only what values add.
  for (int c = 0; c < columns; ++c) widths[c] = fm.horizontalAdvance(grid.ColumnTitle(c)) + 10;
  // One long value (a subject of a whole sentence) must not push the other columns out of
  // sight: content widens a column up to the cap; its title is always shown whole.
  const int cap = FittedColumnCap(grid);
  const int current = qMax(0, ds->CurrentRow());
  const int first = qMax(0, current - RowsBack);
  const int last = qMin(ds->RowCount() - 1, first + RowsMeasured - 1);
  // Most columns repeat their values from row to row (the project, the author, the phase, a
  // scale): a text is measured once per column, which spares most of the text shaping.
  QVector<QSet<QString>> measured(columns);
  for (int row = first; row <= last; ++row) {
    for (int c = 0; c < columns; ++c) {
      if (!grid.ColumnVisible(c)) continue;
      const TField* f = grid.Model()->ColumnField(c);
      if (!f) continue;
      QString text = ds->TextAt(row, f->Index());
      if (measured[c].contains(text)) continue;
      // The text plus "XX", enlarged by a tenth, plus 10: an advance of 120 gives 142, unless the
      // cap is smaller.
      const int w = qMin(cap, qRound(fm.horizontalAdvance(text + QStringLiteral("XX")) * 1.1) + 10);
      widths[c] = qMax(widths[c], w);
      measured[c].insert(std::move(text));
    }
  }
  // Hidden columns are skipped above, so they are set to their title width.
  for (int c = 0; c < columns; ++c)
    if (widths[c] > 0) grid.SetColumnWidth(c, widths[c]);
}

void FitColumnsToWidth(TDBGrid& grid) {
  TDataset* ds = grid.DataSet();
  if (!ds || !ds->Active()) return;
  const int available = grid.viewport()->width();
  QVector<int> columns;
  int total = 0;
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    if (!grid.ColumnVisible(c)) continue;
    columns.append(c);
    total += grid.ColumnWidth(c);
  }
  // Nothing to do when there is no visible column or the columns already fit.
  if (columns.isEmpty() || available <= 0 || total <= available) return;

  QFont bold = grid.font();
  bold.setBold(true);
  const QFontMetrics titleFm(bold);
  const QFontMetrics plainFm(grid.font());
  const int readable = plainFm.horizontalAdvance(QStringLiteral("00-00-0000")) + 10;
  const int current = qMax(0, ds->CurrentRow());
  const int first = qMax(0, current - RowsBack);
  const int last = qMin(ds->RowCount() - 1, first + RowsMeasured - 1);
  QVector<int> floors(columns.size());
  int floorTotal = 0;
  for (int i = 0; i < columns.size(); ++i) {
    const int c = columns.at(i);
    const TGridColumn* col = grid.GridColumn(c);
    // Room for the pick-list button, the same 17 that WidenPickListColumns adds.
    const int button = col && !col->PickList.isEmpty() ? 17 : 0;
    int value = 0;
    if (const TField* f = grid.Model()->ColumnField(c))
      for (int row = first; row <= last; ++row)
        value = qMax(value, plainFm.horizontalAdvance(ds->TextAt(row, f->Index())) + 10 + button);
    const int title = titleFm.horizontalAdvance(grid.ColumnTitle(c)) + 10 + button;
    // Never wider than now: width 200, title 60, widest value 300 and date width 80 give a floor
    // of 80.
    floors[i] = qMin(grid.ColumnWidth(c), qMax(title, qMin(value, readable + button)));
    floorTotal += floors.at(i);
  }
  const int slack = total - floorTotal;
  const int excess = total - available;
  // No column has any width above its floor to give up.
  if (slack <= 0) return;
  // What each column gives up, in proportion to what it has above its floor; the rounding
  // rest goes to the widest giver.
  int given = 0, widest = 0;
  QVector<int> widths(columns.size());
  for (int i = 0; i < columns.size(); ++i) {
    const int above = grid.ColumnWidth(columns.at(i)) - floors.at(i);
    // When the excess needs all the slack, every column drops to its floor; otherwise it gives in
    // proportion, so above 80 with excess 50 and slack 200 gives 20.
    const int give = excess >= slack ? above : static_cast<int>(qint64(above) * excess / slack);
    widths[i] = grid.ColumnWidth(columns.at(i)) - give;
    given += give;
    // Compares against the widths still unchanged on the grid; on ties the earlier column stays
    // widest.
    if (above > grid.ColumnWidth(columns.at(widest)) - floors.at(widest)) widest = i;
  }
  // Above 100 and 50 with excess 100 give 66 and 33; the remaining 1 comes off the first column,
  // never below its floor.
  if (excess < slack && given < excess) widths[widest] -= qMin(excess - given, widths.at(widest) - floors.at(widest));
  for (int i = 0; i < columns.size(); ++i) grid.SetColumnWidth(columns.at(i), widths.at(i));
}

void WidenPickListColumns(TDBGrid& grid) {
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    const TGridColumn* col = grid.GridColumn(c);
    if (!col || !col->Visible || col->PickList.isEmpty()) continue;
    if (col->FieldName.size() == 1 || grid.ColumnWidth(c) < 18)
      grid.SetColumnWidth(c, grid.ColumnWidth(c) + 17);
  }
}

void StretchLastColumn(TDBGrid& grid) {
  TDataset* ds = grid.DataSet();
  if (!ds || !ds->Active()) return;
  int sum = 0, last = -1;
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    if (!grid.ColumnVisible(c)) continue;
    sum += grid.ColumnWidth(c);
    last = c;
  }
  // Returns when no column is visible (-1) or only the first one is.
  if (last <= 0) return;  // never the first column
  const QWidget* parent = grid.parentWidget();
  const int gridWidth = grid.viewport()->width();
  if ((parent && parent->width() <= sum) || gridWidth <= sum) return;
  const int scrollWidth = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Width 100, grid 800, columns 600 and scroll bar 16 make the last column 266.
  const int grown = grid.ColumnWidth(last) + gridWidth - sum - scrollWidth - 18;
  grid.SetColumnWidth(last, qMax(10, grown));
}

void CopyColumnWidth(TDBGrid& grid, const QString& field, TDBGrid& other, const QString& otherField) {
  const int from = ColumnIndexByFieldName(grid, field);
  const int to = ColumnIndexByFieldName(other, otherField);
  if (from < 0 || to < 0) return;
  other.SetColumnWidth(to, grid.ColumnWidth(from));
}

int ColumnIndexByFieldName(const TDBGrid& grid, const QString& name) {
  return grid.ColumnIndexByFieldName(name);
}

void FitGrid(QTableWidget& grid) {
  grid.doItemsLayout();  // headers and viewport take their sizes for the current rows first
  const QFontMetrics fm(grid.font());
  const int lineWidth = grid.showGrid() ? 1 : 0;
  int total = 0;
  for (int c = 0; c < grid.columnCount(); ++c) {
    int widest = 10;
    for (int r = 0; r < grid.rowCount(); ++r)
      if (const QTableWidgetItem* item = grid.item(r, c))
        widest = qMax(widest, fm.horizontalAdvance(item->text()));
    grid.setColumnWidth(c, widest + lineWidth + 10);
    total += grid.columnWidth(c);  // the header may keep a minimum width
  }
  const int available = grid.viewport()->width();
  // Columns 420 wide in a viewport of 500 make the last column 80 wider.
  if (grid.columnCount() > 0 && total < available) {
    const int last = grid.columnCount() - 1;
    grid.setColumnWidth(last, grid.columnWidth(last) + available - total);
  }
}

void SetFieldLabelsFromIni(const TIniFile& ini, TDataset& table, TDBGrid& grid,
                           const QString& section) {
  if (!ini.Exists() || !table.Active() || !grid.DataSet() || !grid.DataSet()->Active()) return;
  if (grid.ColumnCount() < 2) return;
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    const QString name = grid.ColumnFieldName(c);
    TField* f = table.FindField(name);
    if (!f) continue;
    // Grid columns whose field the table lacks keep their titles.
    f->SetDisplayLabel(ini.ReadString(section, name, grid.ColumnTitle(c)));
  }
  // Lets the views repaint their headers with the new labels.
  grid.Model()->TitlesChanged();
}

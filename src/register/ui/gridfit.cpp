#include "gridfit.h"

#include "tdbgrid.h"
#include "tinifile.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QtMath>

namespace {
constexpr int MaxFitColumns = 101;
constexpr int RowsBack = 40;
constexpr int RowsMeasured = 39;
// The least width the cap on fitted columns leaves, also in a grid not laid out yet.
constexpr int MinCappedWidth = 120;
}  // namespace

int FittedColumnCap(const TDBGrid& grid) { return qMax(MinCappedWidth, grid.viewport()->width() / 2); }

void FitColumnsToContent(TDBGrid& grid) {
  TDataset* ds = grid.DataSet();
  if (!ds || !ds->Active() || ds->RowCount() == 0) return;
  QFont bold = grid.font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  const int columns = qMin(grid.ColumnCount(), MaxFitColumns);
  QVector<int> widths(columns);
  for (int c = 0; c < columns; ++c) widths[c] = fm.horizontalAdvance(grid.ColumnTitle(c)) + 10;
  // One long value (a subject of a whole sentence) must not push the other columns out of
  // sight: content widens a column up to the cap; its title is always shown whole.
  const int cap = FittedColumnCap(grid);
  const int current = qMax(0, ds->CurrentRow());
  const int first = qMax(0, current - RowsBack);
  const int last = qMin(ds->RowCount() - 1, first + RowsMeasured - 1);
  for (int row = first; row <= last; ++row) {
    for (int c = 0; c < columns; ++c) {
      if (!grid.ColumnVisible(c)) continue;
      const TField* f = grid.Model()->ColumnField(c);
      if (!f) continue;
      const QString text = ds->TextAt(row, f->Index()) + QStringLiteral("XX");
      const int w = qMin(cap, qRound(fm.horizontalAdvance(text) * 1.1) + 10);
      widths[c] = qMax(widths[c], w);
    }
  }
  for (int c = 0; c < columns; ++c)
    if (widths[c] > 0) grid.SetColumnWidth(c, widths[c]);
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
  if (last <= 0) return;  // never the first column
  const QWidget* parent = grid.parentWidget();
  const int gridWidth = grid.viewport()->width();
  if ((parent && parent->width() <= sum) || gridWidth <= sum) return;
  const int scrollWidth = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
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
    f->SetDisplayLabel(ini.ReadString(section, name, grid.ColumnTitle(c)));
  }
  grid.Model()->TitlesChanged();
}

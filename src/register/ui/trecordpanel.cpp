#include "trecordpanel.h"

#include "gridfit.h"
#include "guardedcall.h"
#include "recordoptions.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>
#include <QMouseEvent>
#include <QSignalBlocker>

TRecordPanel::TRecordPanel(QWidget* parent) : QTableWidget(parent), FOptions(DrawingOptions) {
  setObjectName(QStringLiteral("StringGridDB"));
  setColumnCount(2);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(qMax(RowHeight, fontMetrics().height() + 2));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
}

TRecordPanel::~TRecordPanel() {
  if (FPendingTable) FPendingTable->RemoveObserver(this);
}

void TRecordPanel::ShowrecordLater(TDataset& table) {
  if (!table.Active() || table.ControlsDisabled() || !isEnabled()) return;
  if (FPendingTable != &table) {
    if (FPendingTable) FPendingTable->RemoveObserver(this);
    FPendingTable = &table;
    table.AddObserver(this);
  }
  if (FShowPending) return;
  FShowPending = true;
  QMetaObject::invokeMethod(this, [this] { ShowPendingRecord(); }, Qt::QueuedConnection);
}

void TRecordPanel::ShowPendingRecord() {
  FShowPending = false;
  TDataset* table = FPendingTable;
  if (!table) return;
  FPendingTable = nullptr;
  table->RemoveObserver(this);
  // Nothing may travel into the event loop; what reading the row throws is reported.
  GuardedCall([this, table] { Showrecord(*table); });
}

void TRecordPanel::DataSetDestroyed(TDataset& dataSet) {
  if (FPendingTable == &dataSet) FPendingTable = nullptr;
}

void TRecordPanel::Showrecord(TDataset& table) {
  if (!table.Active() || table.ControlsDisabled() || !isEnabled()) return;
  const QColor editable = palette().color(QPalette::Base);
  const QColor readOnly = palette().color(QPalette::Button);
  const int rows = table.FieldCount();
  const int current = currentRow();
  if (rowCount() != rows) setRowCount(rows);
  if (FShown.size() != static_cast<size_t>(rows) || FShownTable != &table) {
    FShown.assign(static_cast<size_t>(rows), TShownRow());
    FTextWidths.assign(static_cast<size_t>(rows) * 2, -1);
    FShownTable = &table;
  }
  // The items stay; only texts and colours that differ are set, so a move repaints the cells
  // that changed and nothing else: one repaint of the area they cover, instead of one
  // announced change per cell. A value equal to the one shown is not formatted again. A
  // changed text is measured when the columns are checked.
  QRect changed;
  QSignalBlocker quiet(model());
  auto put = [&](int row, int column, const QString& text, const QColor& bg) {
    FTextWidths[static_cast<size_t>(row) * 2 + column] = -1;
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
      cell = new QTableWidgetItem(text);
      cell->setBackground(bg);
      setItem(row, column, cell);
    } else {
      cell->setText(text);
      cell->setBackground(bg);
    }
    changed |= visualRect(model()->index(row, column));
  };
  for (int i = 0; i < rows; ++i) {
    const TField& f = table.Fields(i);
    TShownRow& shown = FShown[static_cast<size_t>(i)];
    if (!item(i, 0) || !item(i, 1)) shown.Valid = false;  // cleared from outside
    const QColor bg = OptionEditable(FOptions, i) ? editable : readOnly;
    const bool newColour = !shown.Valid || shown.Background != bg;
    QString label = f.DisplayLabel();
    if (newColour || shown.Label != label) {
      put(i, 0, label, bg);
      shown.Label = std::move(label);
    }
    QVariant value = f.Value();
    if (newColour || shown.Value.metaType() != value.metaType() || shown.Value != value) {
      put(i, 1, f.FormatValue(value), bg);
      shown.Value = std::move(value);
    }
    shown.Background = bg;
    shown.Valid = true;
  }
  quiet.unblock();
  if (!changed.isEmpty()) viewport()->update(changed);
  if (current >= 0 && current < rows) setCurrentCell(current, 1);
  FitLater();
}

// Measuring the texts is most of what showing a record costs; a walk over the drawings shows
// thousands of records before the window is painted again. The columns are checked once the
// pending events ran, for the texts shown then.
void TRecordPanel::FitLater() {
  if (FFitPending) return;
  FFitPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FFitPending = false;
        FitIfWidestChanged();
      },
      Qt::QueuedConnection);
}

// The columns are fitted again only when what decides their widths changed (the widest text
// of each column) and the fit would give them other widths: a value column stretched to the
// panel stays as it is for any text that fits.
void TRecordPanel::FitIfWidestChanged() {
  const QFontMetrics fm(font());
  std::array<int, 2> widest{0, 0};
  for (size_t k = 0; k < FTextWidths.size(); ++k) {
    int& width = FTextWidths[k];
    if (width < 0) {
      const QTableWidgetItem* cell = item(static_cast<int>(k / 2), static_cast<int>(k % 2));
      width = cell ? fm.horizontalAdvance(cell->text()) : 0;
    }
    widest[k % 2] = qMax(widest[k % 2], width);
  }
  if (widest != FFittedWidest) {
    FFittedWidest = widest;
    if (FittedWidths(widest) != std::array<int, 2>{columnWidth(0), columnWidth(1)}) FitGrid(*this);
  }
}

// The widths FitGrid gives the two columns for these widest texts: each its widest text plus
// the grid line and a margin (at least 10 for the text), the last widened to fill the panel.
std::array<int, 2> TRecordPanel::FittedWidths(const std::array<int, 2>& widest) const {
  const int line = showGrid() ? 1 : 0;
  const int least = horizontalHeader()->minimumSectionSize();
  std::array<int, 2> w{qMax(least, qMax(10, widest[0]) + line + 10), qMax(least, qMax(10, widest[1]) + line + 10)};
  const int available = viewport()->width();
  if (w[0] + w[1] < available) w[1] = available - w[0];
  return w;
}

int TRecordPanel::FittingHeight() const {
  const int line = showGrid() ? 1 : 0;
  return (line + verticalHeader()->defaultSectionSize()) * rowCount() + 4;
}

void TRecordPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableWidget::mouseDoubleClickEvent(event);
  const int row = rowAt(event->position().toPoint().y());
  Q_EMIT EditRequested(row >= 0 ? row : currentRow());
}

void TRecordPanel::changeEvent(QEvent* event) {
  QTableWidget::changeEvent(event);
  // Text widths measured in another font no longer hold.
  if (event->type() == QEvent::FontChange) {
    std::fill(FTextWidths.begin(), FTextWidths.end(), -1);
    FFittedWidest = {-1, -1};
  }
}

void TRecordPanel::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  FitGrid(*this);
}

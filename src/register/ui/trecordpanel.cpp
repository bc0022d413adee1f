#include "trecordpanel.h"

#include "gridfit.h"
#include "recordoptions.h"
#include "tdataset.h"

#include <QHeaderView>
#include <QMouseEvent>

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

void TRecordPanel::Showrecord(TDataset& table) {
  if (!table.Active() || table.ControlsDisabled() || !isEnabled()) return;
  const QColor editable = palette().color(QPalette::Base);
  const QColor readOnly = palette().color(QPalette::Button);
  const int rows = table.FieldCount();
  const int current = currentRow();
  setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    const TField& f = table.Fields(i);
    const bool emptyWhenNull = f.DataType() == TFieldType::ftBoolean ||
                               f.DataType() == TFieldType::ftDate ||
                               f.DataType() == TFieldType::ftDateTime;
    auto* label = new QTableWidgetItem(f.DisplayLabel());
    auto* value = new QTableWidgetItem(f.IsNull() && emptyWhenNull ? QString() : f.AsString());
    const QColor bg = OptionEditable(FOptions, i) ? editable : readOnly;
    label->setBackground(bg);
    value->setBackground(bg);
    setItem(i, 0, label);
    setItem(i, 1, value);
  }
  if (current >= 0 && current < rows) setCurrentCell(current, 1);
  FitGrid(*this);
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

void TRecordPanel::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
  FitGrid(*this);
}

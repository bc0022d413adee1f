#include "tformdbedit.h"

#include "guardedcall.h"
#include "taldate.h"
#include "talerrors.h"
#include "tdataset.h"
#include "userinteraction.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The date the picker shows for a cell it cannot read.
const QDate ZeroDate(1899, 12, 30);
}  // namespace

TFormDBEdit::TFormDBEdit(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDBEdit"));
  setWindowTitle(QStringLiteral("Edit Record"));
  resize(420, 330);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FGrid = new QTableWidget(this);
  FGrid->setObjectName(QStringLiteral("StringGridDB"));
  FGrid->setColumnCount(2);
  FGrid->horizontalHeader()->hide();
  FGrid->verticalHeader()->hide();
  FGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FGrid->verticalHeader()->setDefaultSectionSize(
      qMax(DefaultRowHeight, FGrid->fontMetrics().height() + 2));
  FGrid->setColumnWidth(0, 100);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setWordWrap(false);
  layout->addWidget(FGrid, 1);

  FButtons = new QWidget(this);
  FButtons->setObjectName(QStringLiteral("PanelButtons"));
  auto* buttons = new QHBoxLayout(FButtons);
  buttons->setContentsMargins(6, 4, 6, 4);
  buttons->addStretch();
  FOk = new QPushButton(QStringLiteral("OK"), FButtons);
  FOk->setObjectName(QStringLiteral("BitBtnOK"));
  FOk->setDefault(true);
  FCancel = new QPushButton(QStringLiteral("Cancel"), FButtons);
  FCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  layout->addWidget(FButtons);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  FStatus = new QStatusBar(this);
  FStatus->setObjectName(QStringLiteral("StatusBar1"));
  FStatus->setSizeGripEnabled(false);
  layout->addWidget(FStatus);

  FPicker = new QDateEdit(FGrid->viewport());
  FPicker->setObjectName(QStringLiteral("DateTimePicker1"));
  FPicker->setCalendarPopup(true);
  FPicker->setMinimumDate(ZeroDate);
  FPicker->setDisplayFormat(ApplicationShortDateFormat());
  FPicker->setDate(QDate::currentDate());
  FPicker->hide();
  FPicker->installEventFilter(this);
  connect(FPicker, &QDateEdit::dateChanged, this, &TFormDBEdit::PickerChanged);

  connect(FGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int, int) { StringGridDBSelectCell(column, row); });
}

void TFormDBEdit::SetSessionStartDate(const QDate& date) {
  FSettingPicker = true;
  FPicker->setDate(date);
  FSettingPicker = false;
}

void TFormDBEdit::SetFixedRows(int rows) {
  FFixedRows = qMax(0, rows);
}

void TFormDBEdit::ShowrecordStringGrid(TDataset& Adataset, int hiddenDOcfields,
                                       const QString& EditableOptionsStr) {
  FCurrentdataset = &Adataset;
  FOptions = EditableOptionsStr;
  const int rows = qMax(0, Adataset.FieldCount() - hiddenDOcfields);
  const QColor editable = palette().color(QPalette::Base);
  const QColor readOnly = palette().color(QPalette::Button);
  QSignalBlocker block(FGrid);
  FGrid->setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    const TField& f = Adataset.Fields(i);
    auto* label = new QTableWidgetItem(f.DisplayLabel());
    auto* value = new QTableWidgetItem(f.AsString());
    const bool fixed = i < FFixedRows;
    const bool canEdit = RowIsEditable(i);
    label->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    Qt::ItemFlags vf = fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (canEdit) vf |= Qt::ItemIsEditable;
    value->setFlags(vf);
    label->setBackground(readOnly);
    value->setBackground(canEdit ? editable : readOnly);
    FGrid->setItem(i, 0, label);
    FGrid->setItem(i, 1, value);
  }
  const int current = FGrid->currentRow();
  if (rows > 0 && (current < FFixedRows || current >= rows)) {
    const int first = qMin(FFixedRows, rows - 1);
    FGrid->setCurrentCell(first, 1);
  }
  const int rowHeight = FGrid->verticalHeader()->defaultSectionSize();
  const int gridLine = FGrid->showGrid() ? 1 : 0;
  const int height = FButtons->sizeHint().height() + FStatus->sizeHint().height() +
                     (gridLine + rowHeight) * rows + 4 + 40;
  resize(width(), height);
  userinfo(EditableOptionsStr);
}

void TFormDBEdit::Showrecord(TDataset& Adataset, int hiddenDOcfields,
                             const QString& EditableOptionsStr) {
  FPicker->hide();
  FPickerRow = -1;
  ShowrecordStringGrid(Adataset, hiddenDOcfields, EditableOptionsStr);
  FGrid->viewport()->update();
  userinfo(EditableOptionsStr);
}

void TFormDBEdit::Postrecord(TDataset& Adataset) {
  // A picker still open holds the value the user chose last.
  if (FPicker->isVisible()) PickerLeft();
  QStringList values;
  for (int i = 0; i < FGrid->rowCount(); ++i) {
    const QTableWidgetItem* item = FGrid->item(i, 1);
    values.append(item ? item->text() : QString());
  }
  PostRecordValues(FOptions, FFixedRows, values, [&Adataset](int i, const QString& text) {
    if (i >= Adataset.FieldCount()) return;
    TField& f = Adataset.Fields(i);
    if (f.AsString() != text) f.SetAsString(text);
  });
}

void TFormDBEdit::userinfo(const QString& text) { FStatus->showMessage(text); }

QString TFormDBEdit::StatusText() const { return FStatus->currentMessage(); }

bool TFormDBEdit::IsDateRow(int row, int column) const {
  if (!FCurrentdataset || row < 0 || row >= FCurrentdataset->FieldCount()) return false;
  const TFieldType t = FCurrentdataset->Fields(row).DataType();
  return t == TFieldType::ftDate || (column == 1 && t == TFieldType::ftDateTime);
}

void TFormDBEdit::StringGridDBSelectCell(int column, int row) {
  if (row < 0) return;
  if (row < FFixedRows && FFixedRows < FGrid->rowCount()) {
    // Fixed rows cannot be selected: go to the first row after them.
    FGrid->setCurrentCell(FFixedRows, qMax(column, 0));
    return;
  }
  if (FPicker->isVisible() && row != FPickerRow) PickerLeft();
  userinfo(SelectCellStatus(FOptions, row));
  if (!RowIsEditable(row)) {
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->viewport()->setCursor(Qt::ForbiddenCursor);
    FPicker->hide();
    return;
  }
  FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  FGrid->viewport()->setCursor(Qt::ArrowCursor);
  if (!IsDateRow(row, column)) {
    FPicker->hide();
    return;
  }
  const QTableWidgetItem* item = FGrid->item(row, 1);
  const QString text = item ? item->text() : QString();
  QDate date = ParseShortDate(text.section(u' ', 0, 0));
  if (!date.isValid()) date = ZeroDate;
  FSettingPicker = true;
  FPicker->setDisplayFormat(ApplicationShortDateFormat());
  FPicker->setDate(date);
  FSettingPicker = false;
  FPickerChanged = false;
  FPickerRow = row;
  const QRect cell = FGrid->visualRect(FGrid->model()->index(row, 1));
  FPicker->setGeometry(cell.left() + 1, cell.top() + 1, cell.width() + 2, cell.height() + 2);
  FPicker->show();
}

void TFormDBEdit::PickerChanged(const QDate& date) {
  if (FSettingPicker || FPickerRow < 0) return;
  FPickerChanged = true;
  if (QTableWidgetItem* item = FGrid->item(FPickerRow, 1)) item->setText(FormatShortDate(date));
}

// Leaving the picker writes its date into the row, but only when the user changed it: a
// cell that was empty or unreadable keeps its text instead of taking the picker's fallback.
void TFormDBEdit::PickerLeft() {
  if (FPickerRow >= 0 && FPickerChanged)
    if (QTableWidgetItem* item = FGrid->item(FPickerRow, 1))
      item->setText(FormatShortDate(FPicker->date()));
  FPicker->hide();
  FPickerRow = -1;
  FPickerChanged = false;
}

bool TFormDBEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPicker && event->type() == QEvent::FocusOut) {
    const auto* fe = static_cast<QFocusEvent*>(event);
    if (fe->reason() != Qt::PopupFocusReason && FPicker->isVisible()) PickerLeft();
  }
  return QDialog::eventFilter(watched, event);
}

void TFormDBEdit::FitLastColumn() {
  const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  FGrid->setColumnWidth(1, qMax(20, width() - scroll - FGrid->columnWidth(0) - 5));
}

void TFormDBEdit::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitLastColumn();
}

int TFormDBEdit::RunOn(TDataset& ds, const TRecordEditorSetup& setup) {
  SetFixedRows(setup.FixedRows);
  resize(width(), setup.WindowHeight);
  Showrecord(ds, setup.HiddenFields, setup.Options);
  const int row = FirstSelectableRow(setup.CurrentRow, FFixedRows, FGrid->rowCount());
  if (row < FGrid->rowCount()) {
    {
      QSignalBlocker block(FGrid);
      FGrid->setCurrentCell(row, 1);
    }
    StringGridDBSelectCell(1, row);
    userinfo(setup.Options);
  }
  const int result = exec();
  const auto cancelEdit = [&ds] {
    if (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert)
      GuardedCall([&ds] { ds.Cancel(); });
  };
  if (result != QDialog::Accepted) {
    cancelEdit();
    return QDialog::Rejected;
  }
  const bool posted = GuardedCall([&] {
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert) ds.Edit();
    Postrecord(ds);
    ds.Post();
  });
  if (!posted) {
    cancelEdit();
    return QDialog::Rejected;
  }
  return QDialog::Accepted;
}

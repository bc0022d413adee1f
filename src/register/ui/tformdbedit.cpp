/*
 * A record editor dialog that shows the fields of a TDataset's current record as a two-column grid
 * of labels and values, with a date picker laid over the value cell of date rows. RunOn sets the
 * fixed rows, fills the grid through Showrecord, selects a first row, runs the dialog and on OK
 * puts the dataset in edit, writes the grid through Postrecord and posts, cancelling the edit on
 * refusal or failure. StringGridDBSelectCell decides for each current row whether the grid, the
 * picker or nothing edits it, and eventFilter moves keys and focus between grid and picker. accept
 * keeps the dialog open while a changed value fails its field's conversion.
 */
#include "tformdbedit.h"

#include "guardedcall.h"
#include "taldate.h"
#include "talerrors.h"
#include "tdataset.h"
#include "userinteraction.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The picker's date for a cell whose text holds no date.
const QDate ZeroDate(1899, 12, 30);

// Keys that move between rows: in the picker they go to the grid.
bool IsRowKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}
}  // namespace

TDatePicker::TDatePicker(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FEdit = new QLineEdit(this);
  FEdit->setObjectName(QStringLiteral("DateText"));
  FButton = new QToolButton(this);
  FButton->setObjectName(QStringLiteral("DateCalendar"));
  FButton->setArrowType(Qt::DownArrow);
  FButton->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(FEdit, 1);
  layout->addWidget(FButton);
  setFocusProxy(FEdit);
  // Only the user's typing emits TextChanged here; setText from code stays quiet, while setDate
  // emits it explicitly.
  connect(FEdit, &QLineEdit::textEdited, this, &TDatePicker::TextChanged);
  connect(FButton, &QToolButton::clicked, this, &TDatePicker::ShowCalendar);
}

QString TDatePicker::text() const { return FEdit->text(); }

void TDatePicker::setText(const QString& text) { FEdit->setText(text); }

// Only the first space-separated word of the trimmed text is parsed, so a date followed by a time
// yields just the date; text holding no date gives the fallback date.
QDate TDatePicker::date() const {
  const QDate d = ParseShortDate(text().trimmed().section(u' ', 0, 0));
  return d.isValid() ? d : FFallback;
}

void TDatePicker::setDate(const QDate& date) {
  FEdit->setText(FormatShortDate(date));
  emit TextChanged(FEdit->text());
}

// Made on first use as a popup. Both a click and an activation choose the date: the popup hides,
// setDate writes the text and emits TextChanged, and focus returns to the text.
QCalendarWidget* TDatePicker::Calendar() {
  if (!FCalendar) {
    FCalendar = new QCalendarWidget(this);
    FCalendar->setObjectName(QStringLiteral("DateCalendarPopup"));
    FCalendar->setWindowFlags(Qt::Popup);
    const auto chosen = [this](QDate d) {
      FCalendar->hide();
      setDate(d);
      FEdit->setFocus();
    };
    connect(FCalendar, &QCalendarWidget::clicked, this, chosen);
    connect(FCalendar, &QCalendarWidget::activated, this, chosen);
  }
  return FCalendar;
}

void TDatePicker::ShowCalendar() {
  QCalendarWidget* calendar = Calendar();
  // The calendar opens on the text's date, else on the calendar start date, else on today, just
  // below the picker.
  QDate start = ParseShortDate(text().trimmed().section(u' ', 0, 0));
  if (!start.isValid()) start = FCalendarStart.isValid() ? FCalendarStart : QDate::currentDate();
  calendar->setSelectedDate(start);
  calendar->move(mapToGlobal(QPoint(0, height())));
  calendar->show();
  // Popup focus is what eventFilter ignores on focus-out, so opening the calendar does not close
  // the picker over the cell.
  calendar->setFocus(Qt::PopupFocusReason);
}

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
  // Rows have one fixed height of at least DefaultRowHeight, which ShowrecordStringGrid relies on
  // to compute the window height.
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
  // The standard buttons' own texts, in the language of Qt's loaded translations.
  FOk = new QPushButton(QCoreApplication::translate("QPlatformTheme", "OK"), FButtons);
  FOk->setObjectName(QStringLiteral("BitBtnOK"));
  FOk->setDefault(true);
  FCancel = new QPushButton(QCoreApplication::translate("QPlatformTheme", "Cancel"), FButtons);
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

  // As a child of the viewport the picker shares the coordinates visualRect returns; it stays
  // hidden until a date row becomes current.
  FPicker = new TDatePicker(FGrid->viewport());
  FPicker->setObjectName(QStringLiteral("DateTimePicker1"));
  FPicker->SetFallbackDate(ZeroDate);
  FPicker->SetCalendarStart(QDate::currentDate());
  FPicker->hide();
  FPicker->LineEdit()->installEventFilter(this);
  FGrid->installEventFilter(this);
  connect(FPicker, &TDatePicker::TextChanged, this, &TFormDBEdit::PickerChanged);

  // The handler takes column before row.
  connect(FGrid, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int, int) { StringGridDBSelectCell(column, row); });
}

void TFormDBEdit::SetSessionStartDate(const QDate& date) { FPicker->SetCalendarStart(date); }

void TFormDBEdit::SetFixedRows(int rows) {
  FFixedRows = qMax(0, rows);
}

// The last hiddenDOcfields fields get no row: with 12 fields and 3 hidden, fields 0 to 8 are
// shown. Fixed rows are not selectable, and only rows RowIsEditable allows get an editor and the
// base colour.
void TFormDBEdit::ShowrecordStringGrid(TDataset& Adataset, int hiddenDOcfields,
                                       const QString& EditableOptionsStr) {
  FCurrentdataset = &Adataset;
  FOptions = EditableOptionsStr;
  const int rows = qMax(0, Adataset.FieldCount() - hiddenDOcfields);
  const QColor editable = palette().color(QPalette::Base);
  const QColor readOnly = palette().color(QPalette::Button);
  // The blocker lives to the end of the method, so the current cell set below does not run
  // StringGridDBSelectCell; RunOn and accept call it themselves.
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
    // A current row among the fixed rows or past the end moves to the first row after them, or to
    // the last row when all are fixed: 2 fixed of 5 rows gives row 2, 5 fixed of 3 rows gives row
    // 2.
    const int first = qMin(FFixedRows, rows - 1);
    FGrid->setCurrentCell(first, 1);
  }
  const int rowHeight = FGrid->verticalHeader()->defaultSectionSize();
  const int gridLine = FGrid->showGrid() ? 1 : 0;
  // Each row adds its height plus one pixel of grid line, with 44 pixels of margin: 9 rows of 20
  // add 189. This height replaces the one RunOn set before Showrecord.
  const int height = FButtons->sizeHint().height() + FStatus->sizeHint().height() +
                     (gridLine + rowHeight) * rows + 4 + 40;
  resize(width(), height);
  userinfo(EditableOptionsStr);
}

void TFormDBEdit::Showrecord(TDataset& Adataset, int hiddenDOcfields,
                             const QString& EditableOptionsStr) {
  // The grid is refilled, so the picker closes without writing its text into a row.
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
  // The setter skips indices beyond the fields and writes a field only when its text differs,
  // leaving unchanged fields untouched.
  PostRecordValues(FOptions, FFixedRows, values, [&Adataset](int i, const QString& text) {
    if (i >= Adataset.FieldCount()) return;
    TField& f = Adataset.Fields(i);
    if (f.AsString() != text) f.SetAsString(text);
  });
}

void TFormDBEdit::userinfo(const QString& text) { FStatus->showMessage(text); }

QString TFormDBEdit::StatusText() const { return FStatus->currentMessage(); }

// A date field gets the picker in any column, a date-time field only in the value column.
bool TFormDBEdit::IsDateRow(int row, int column) const {
  if (!FCurrentdataset || row < 0 || row >= FCurrentdataset->FieldCount()) return false;
  const TFieldType t = FCurrentdataset->Fields(row).DataType();
  return t == TFieldType::ftDate || (column == 1 && t == TFieldType::ftDateTime);
}

void TFormDBEdit::StringGridDBSelectCell(int column, int row) {
  if (row < 0) return;
  // setCurrentCell emits currentCellChanged again and so re-enters here with the first selectable
  // row; when every row is fixed, nothing is redirected.
  if (row < FFixedRows && FFixedRows < FGrid->rowCount()) {
    // Fixed rows cannot be selected: go to the first row after them.
    FGrid->setCurrentCell(FFixedRows, qMax(column, 0));
    return;
  }
  // Moving to another row first writes the picker's pending text into the row it covered.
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
  // The picker edits this row: the grid's own editor must not open underneath it, and
  // keys typed in the grid go to the picker (eventFilter).
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const QTableWidgetItem* item = FGrid->item(row, 1);
  FPicker->setText(item ? item->text() : QString());
  FPickerChanged = false;
  FPickerRow = row;
  const QRect cell = FGrid->visualRect(FGrid->model()->index(row, 1));
  FPicker->setGeometry(cell.left() + 1, cell.top() + 1, cell.width() + 2, cell.height() + 2);
  FPicker->show();
}

// What the user types or chooses goes into the cell as it stands; it is checked on OK.
void TFormDBEdit::PickerChanged(const QString& text) {
  // Text arriving while no row is covered is ignored.
  if (FPickerRow < 0) return;
  FPickerChanged = true;
  if (QTableWidgetItem* item = FGrid->item(FPickerRow, 1)) item->setText(text);
}

// Leaving the picker writes its text into the row, but only when the user changed it.
void TFormDBEdit::PickerLeft() {
  // The picker hides and resets even when nothing was written.
  if (FPickerRow >= 0 && FPickerChanged)
    if (QTableWidgetItem* item = FGrid->item(FPickerRow, 1)) item->setText(FPicker->text());
  FPicker->hide();
  FPickerRow = -1;
  FPickerChanged = false;
}

void TFormDBEdit::EnterPicker() {
  FPicker->LineEdit()->setFocus(Qt::OtherFocusReason);
  FPicker->LineEdit()->selectAll();
}

bool TFormDBEdit::eventFilter(QObject* watched, QEvent* event) {
  QLineEdit* pickerText = FPicker->LineEdit();
  if (watched == pickerText && event->type() == QEvent::FocusOut) {
    const auto* fe = static_cast<QFocusEvent*>(event);
    // Focus lost to the calendar popup keeps the picker open; any other focus loss closes it and
    // writes its text.
    if (fe->reason() != Qt::PopupFocusReason && FPicker->isVisible()) PickerLeft();
  } else if (watched == pickerText && event->type() == QEvent::FocusIn) {
    // Only focus gained by a mouse click arms the select-all of the next press.
    FSelectOnPress = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
  } else if (watched == pickerText && event->type() == QEvent::MouseButtonPress && FSelectOnPress) {
    // The click that enters the picker selects its date, so typing replaces it; a further
    // click places the cursor.
    FSelectOnPress = false;
    pickerText->selectAll();
    return true;
  } else if (watched == pickerText && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (IsRowKey(ke->key()) && ke->modifiers() == Qt::NoModifier) {
      // Focus moves first so the picker's text is written before the forwarded key changes the
      // grid's current row.
      FGrid->setFocus(Qt::OtherFocusReason);  // leaves the picker
      QCoreApplication::sendEvent(FGrid, event);
      return true;
    }
  } else if (watched == FGrid && event->type() == QEvent::KeyPress && FPicker->isVisible() &&
             FPickerRow == FGrid->currentRow()) {
    // Typing on a date row types into the picker that lies over the cell: its first key
    // replaces the date, as typing into a cell replaces its text.
    auto* ke = static_cast<QKeyEvent*>(event);
    // A key counts as typed when its text starts with a printable character and neither Ctrl nor
    // Alt is held.
    const bool typed = !ke->text().isEmpty() && ke->text().at(0).isPrint() &&
                       !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // F2 enters the picker keeping the date, with the cursor at its end.
    if (ke->key() == Qt::Key_F2) {
      EnterPicker();
      FPicker->LineEdit()->deselect();
      FPicker->LineEdit()->end(false);
      return true;
    }
    // These keys enter the picker with its text selected and are then forwarded, so the first
    // character replaces the date.
    if (typed || ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Delete) {
      EnterPicker();
      QCoreApplication::sendEvent(pickerText, event);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Returns the first editable row whose changed text fails its field's conversion, after showing
// the error, or -1 when every changed value converts or no dataset is shown. Only rows that have
// both a grid row and a field are checked.
int TFormDBEdit::RefusedRow() {
  if (!FCurrentdataset) return -1;
  const int rows = qMin(FGrid->rowCount(), FCurrentdataset->FieldCount());
  for (int i = 0; i < rows; ++i) {
    if (!RowIsEditable(i)) continue;
    const QTableWidgetItem* item = FGrid->item(i, 1);
    const QString text = item ? item->text() : QString();
    const TField& f = FCurrentdataset->Fields(i);
    if (f.AsString() == text) continue;  // unchanged values are not written
    try {
      f.Convert(text);
    } catch (const EVrixError& e) {
      ShowMessage(TMsgKind::Error, e.Message());
      return i;
    }
  }
  return -1;
}

void TFormDBEdit::accept() {
  // The picker closes first so its last text is checked too.
  if (FPicker->isVisible()) PickerLeft();
  const int refused = RefusedRow();
  if (refused < 0) {
    QDialog::accept();
    return;
  }
  // The refused value stays as typed, selected for correction; nothing has been written.
  {
    QSignalBlocker block(FGrid);
    // Signals stay blocked so the handler runs once below, with the value column, letting a date
    // row get its picker back.
    FGrid->setCurrentCell(refused, 1);
  }
  StringGridDBSelectCell(1, refused);
  if (FPicker->isVisible()) EnterPicker();
  else FGrid->setFocus(Qt::OtherFocusReason);
}

void TFormDBEdit::FitLastColumn() {
  const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The value column takes the width left after the scroll bar, the label column and 5 pixels, at
  // least 20: 420 wide with a 16 pixel bar and 100 for labels gives 299.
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
  // When FirstSelectableRow returns the row count or more, no row is selected before the dialog
  // runs.
  const int row = FirstSelectableRow(setup.CurrentRow, FFixedRows, FGrid->rowCount());
  if (row < FGrid->rowCount()) {
    {
      QSignalBlocker block(FGrid);
      FGrid->setCurrentCell(row, 1);
    }
    StringGridDBSelectCell(1, row);
    // The options text replaces the row's status that the selection just showed.
    userinfo(setup.Options);
  }
  const int result = exec();
  // Cancel runs only while the dataset is editing, and its failure is caught by GuardedCall.
  const auto cancelEdit = [&ds] {
    if (ds.Editing())
      GuardedCall([&ds] { ds.Cancel(); });
  };
  if (result != QDialog::Accepted) {
    cancelEdit();
    return QDialog::Rejected;
  }
  // Accepted is returned only when Edit, Postrecord and Post all ran without failing; edit mode is
  // entered only when the dataset is not editing yet.
  const bool posted = GuardedCall([&] {
    if (!ds.Editing()) ds.Edit();
    Postrecord(ds);
    ds.Post();
  });
  if (!posted) {
    cancelEdit();
    return QDialog::Rejected;
  }
  return QDialog::Accepted;
}

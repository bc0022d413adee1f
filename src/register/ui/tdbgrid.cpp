#include "tdbgrid.h"

#include "guardedcall.h"
#include "tpicklistdelegate.h"
#include "userinteraction.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

// The grid's headers. Every re-select of the rows resets the model, after which a plain header
// measures its sections again (each title's text, or up to 200 row indicators) although nothing
// that decides its size changed. This header keeps its measured size as long as the titles,
// the hidden sections, the sort mark, the font and the style are the same. A row header of
// fixed width is as wide as that width and as high as a row: its rows are never measured.
class TGridHeader : public QHeaderView {
public:
  TGridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {
    // As the table view's own headers.
    setSectionsClickable(true);
    setHighlightSections(true);
  }

  QSize sizeHint() const override {
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
      return QSize(maximumWidth(), defaultSectionSize());
    TKey key;
    key.Font = font();
    key.Style = style();
    key.SortShown = isSortIndicatorShown();
    key.SortSection = sortIndicatorSection();
    key.SortOrder = sortIndicatorOrder();
    const int n = count();
    key.Titles.reserve(n);
    key.Hidden.reserve(n);
    for (int i = 0; i < n; ++i) {
      const bool hidden = isSectionHidden(i);
      key.Hidden.append(hidden);
      key.Titles.append(hidden || !model() ? QString()
                                           : model()->headerData(i, orientation(), Qt::DisplayRole).toString());
    }
    if (!FHint.isValid() || !(key == FKey)) {
      FKey = std::move(key);
      FHint = QHeaderView::sizeHint();
    }
    return FHint;
  }

private:
  struct TKey {
    QFont Font;
    const QStyle* Style = nullptr;
    bool SortShown = false;
    int SortSection = -1;
    Qt::SortOrder SortOrder = Qt::AscendingOrder;
    QStringList Titles;
    QList<bool> Hidden;
    bool operator==(const TKey& o) const {
      return Style == o.Style && SortShown == o.SortShown && SortSection == o.SortSection &&
             SortOrder == o.SortOrder && Hidden == o.Hidden && Titles == o.Titles && Font == o.Font;
    }
  };
  mutable TKey FKey;
  mutable QSize FHint;
};

}  // namespace

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
  setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
  setVerticalHeader(new TGridHeader(Qt::Vertical, this));
  FModel = new TDatasetModel(this);
  setModel(FModel);
  FDelegate = new TPickListDelegate(this);
  setItemDelegate(FDelegate);
  // The multi-selection is kept by the grid itself (as bookmarks), not by the view.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setFixedWidth(16);
  SetGridFont(font());
  connect(FModel, &TDatasetModel::CurrentRowMoved, this, [this](int oldRow, int newRow) {
    // The indicator cells of both rows; the header's size does not change.
    QHeaderView* rowHeader = verticalHeader();
    for (int row : {oldRow, newRow})
      if (row >= 0 && row < FModel->rowCount())
        rowHeader->viewport()->update(0, rowHeader->sectionViewportPosition(row), rowHeader->viewport()->width(),
                                      rowHeader->sectionSize(row));
    SyncFromDataSet();
    Q_EMIT CurrentRowMoved(oldRow, newRow);
  });
  connect(FModel, &TDatasetModel::Rebuilt, this, [this] {
    ApplyColumns();
    RestoreSelection();
    SyncFromDataSet(true);
  });
  // Rows read again with the same fields come in place; an open cell editor belongs to the
  // row it was opened on, so then the rows are reset (which closes it) instead.
  FModel->CanChangeRowsInPlace = [this] { return state() != QAbstractItemView::EditingState; };
  connect(FModel, &TDatasetModel::RowsReplaced, this, [this] {
    RestoreSelection();
    // The indicator column follows the data set's current row.
    verticalHeader()->viewport()->update();
    SyncFromDataSet();
    // As after a reset, the current row is brought into view (once the events ran).
    ScrollToCurrentLater();
  });
  // A column the user widens keeps its width when the rows are read again.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (width > 0 && column >= 0 && column < FModel->Columns().size()) FModel->Column(column).Width = width;
  });
  connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] {
    if (!FModel->ChangingRowsInPlace()) SyncFromDataSet();
  });
  connect(FModel, &QAbstractItemModel::rowsRemoved, this, [this] {
    if (!FModel->ChangingRowsInPlace()) SyncFromDataSet();
  });
  // A cell editor that loses the focus to a widget outside the grid: the grid is left although
  // the grid itself never had the focus taken away.
  connect(qApp, &QApplication::focusChanged, this, &TDBGrid::FocusMoved);
}

TDBGrid::~TDBGrid() {
  // The focus moves while the base classes are destroyed; this grid no longer listens.
  disconnect(qApp, nullptr, this, nullptr);
  FModel->CanChangeRowsInPlace = nullptr;
}

bool TDBGrid::Within(const QWidget* widget) const {
  return widget && (widget == this || isAncestorOf(widget));
}

void TDBGrid::FocusMoved(QWidget* old, QWidget* now) {
  if (!old || old == this || !isAncestorOf(old) || Within(now)) return;
  // Going to another window (a dialog, or none) is reported as the window change it is.
  const bool otherWindow = !now || now->window() != window();
  Q_EMIT FocusLeft(otherWindow ? Qt::ActiveWindowFocusReason : Qt::OtherFocusReason);
}

void TDBGrid::SetDataSet(TDataset* dataSet) { FModel->SetDataSet(dataSet); }

const TGridColumn* TDBGrid::GridColumn(int index) const {
  if (index < 0 || index >= FModel->Columns().size()) return nullptr;
  return &FModel->Columns().at(index);
}

QString TDBGrid::ColumnFieldName(int index) const {
  const TGridColumn* c = GridColumn(index);
  return c ? c->FieldName : QString();
}

QString TDBGrid::ColumnTitle(int index) const {
  return FModel->headerData(index, Qt::Horizontal, Qt::DisplayRole).toString();
}

void TDBGrid::SetPickList(int column, const QStringList& entries) {
  if (column < 0 || column >= FModel->Columns().size()) return;
  FModel->Column(column).PickList = entries;
}

void TDBGrid::AppendPickList(int column, const QStringList& entries) {
  if (column < 0 || column >= FModel->Columns().size()) return;
  FModel->Column(column).PickList.append(entries);
}

void TDBGrid::SetDropDownRows(int column, int rows) {
  if (column < 0 || column >= FModel->Columns().size()) return;
  FModel->Column(column).DropDownRows = rows;
}

void TDBGrid::SetColumnVisible(int column, bool visible) {
  if (column < 0 || column >= FModel->Columns().size()) return;
  FModel->Column(column).Visible = visible;
  setColumnHidden(column, !visible);
}

bool TDBGrid::ColumnVisible(int column) const {
  const TGridColumn* c = GridColumn(column);
  return c && c->Visible;
}

void TDBGrid::SetColumnReadOnly(int column, bool readOnly) {
  if (column < 0 || column >= FModel->Columns().size()) return;
  FModel->Column(column).ReadOnly = readOnly;
}

void TDBGrid::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= FModel->Columns().size()) return;
  FModel->Column(column).Width = width;
  setColumnWidth(column, width);
}

void TDBGrid::SetCurrentColumn(int column) {
  TDataset* ds = DataSet();
  if (!ds || !ds->Active() || !selectionModel() || column < 0 || column >= FModel->columnCount()) return;
  const int row = ds->CurrentRow();
  if (row < 0 || row >= FModel->rowCount()) return;
  const QModelIndex target = FModel->index(row, column);
  FSyncing = true;
  selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
  FSyncing = false;
  scrollTo(target);
}

void TDBGrid::ApplyColumns() {
  const auto& cols = FModel->Columns();
  // A re-select keeps the header's sections: only what differs is set.
  for (int i = 0; i < cols.size(); ++i) {
    if (isColumnHidden(i) == cols.at(i).Visible) setColumnHidden(i, !cols.at(i).Visible);
    if (columnWidth(i) != cols.at(i).Width) setColumnWidth(i, cols.at(i).Width);
  }
}

void TDBGrid::ClearSelectedRows() {
  FSelected.clear();
  FAnchorKey.clear();
  viewport()->update();
}

void TDBGrid::SetSelectedRows(const QList<TBookmark>& rows) {
  FSelected = rows;
  viewport()->update();
}

bool TDBGrid::RowSelected(int row) const {
  TDataset* ds = DataSet();
  // Asked for every painted cell: without a selection no row's key is made.
  if (FSelected.isEmpty() || !ds || row < 0 || row >= ds->RowCount()) return false;
  const TBookmark bm = ds->BookmarkAt(row);
  if (bm.IsNull()) return false;
  for (const TBookmark& s : FSelected)
    if (s.Key == bm.Key) return true;
  return false;
}

void TDBGrid::SetRowSelected(int row, bool selected) {
  TDataset* ds = DataSet();
  if (!ds || row < 0 || row >= ds->RowCount()) return;
  const TBookmark bm = ds->BookmarkAt(row);
  if (bm.IsNull()) return;
  for (int i = 0; i < FSelected.size(); ++i) {
    if (FSelected.at(i).Key == bm.Key) {
      if (!selected) FSelected.removeAt(i);
      viewport()->update();
      return;
    }
  }
  if (selected) FSelected.append(bm);
  viewport()->update();
}

// After a re-select the rows are new objects: keep the bookmarks whose rows are still there,
// refreshed to the new rows.
void TDBGrid::RestoreSelection() {
  TDataset* ds = DataSet();
  if (FSelected.isEmpty() || !ds || !ds->Active()) return;
  QList<TBookmark> kept;
  for (int row = 0; row < ds->RowCount(); ++row) {
    const TBookmark bm = ds->BookmarkAt(row);
    for (const TBookmark& s : FSelected)
      if (!bm.IsNull() && s.Key == bm.Key) {
        kept.append(bm);
        break;
      }
  }
  FSelected = kept;
}

void TDBGrid::SyncFromDataSet(bool afterReset) {
  TDataset* ds = DataSet();
  if (!ds || !ds->Active() || !selectionModel()) return;
  const int row = ds->CurrentRow();
  if (row < 0 || row >= FModel->rowCount()) return;
  int column = currentIndex().isValid() ? currentIndex().column() : -1;
  if (column < 0 || isColumnHidden(column)) {
    column = 0;
    while (column < FModel->columnCount() && isColumnHidden(column)) ++column;
  }
  const QModelIndex target = FModel->index(row, column);
  if (target == currentIndex()) return;
  // The view follows the data set without scrolling at once: a walk over the rows moves the
  // cursor thousands of times before the window is painted again, and scrolling one row per
  // step would move the whole viewport every time. The row current when the events run is
  // scrolled to, once.
  FSyncing = true;
  if ((afterReset && !currentIndex().isValid()) ||
      (state() != QAbstractItemView::EditingState && !QAccessible::isActive())) {
    // The view's own handling of a new current cell repaints the two cells (laying the rows
    // out at once when they were just read again), offers the cell for editing and commits
    // an open editor: per step of a walk that is most of what following the cursor costs.
    // Without an editor (and without assistive technology listening) the cell is made current
    // quietly instead and the view repainted once the events ran; after a reset the view lays
    // its rows out and paints them all then anyway, the row header included.
    {
      const QSignalBlocker quiet(selectionModel());
      selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    }
    setAttribute(Qt::WA_InputMethodEnabled, bool(target.flags() & Qt::ItemIsEditable));
    viewport()->update();
    if (afterReset) {
      verticalHeader()->viewport()->update();
      horizontalHeader()->viewport()->update();
    }
  } else {
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    setAutoScroll(autoScroll);
  }
  FSyncing = false;
  ScrollToCurrentLater();
}

void TDBGrid::ScrollToCurrentLater() {
  if (FScrollPending) return;
  FScrollPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FScrollPending = false;
        if (currentIndex().isValid()) scrollTo(currentIndex());
      },
      Qt::QueuedConnection);
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // Rows removed in place move the view's current cell, not the data set.
  if (FSyncing || FModel->ChangingRowsInPlace() || !current.isValid()) return;
  TDataset* ds = DataSet();
  if (!ds || !ds->Active() || current.row() == ds->CurrentRow()) return;
  if (!GuardedCall([&] { ds->SetCurrentRow(current.row()); })) SyncFromDataSet();
}

void TDBGrid::PrepareCell(QStyleOptionViewItem& option, const QModelIndex& index) const {
  TDataset* ds = DataSet();
  TCellDrawInfo info;
  info.Row = index.row();
  info.Column = index.column();
  info.FieldName = ColumnFieldName(index.column());
  info.Current = ds && ds->Active() && ds->CurrentRow() == index.row();
  info.Selected = RowSelected(index.row());
  info.Focused = hasFocus() && currentIndex() == index;
  if (OnDrawColumnCell) OnDrawColumnCell(const_cast<TDBGrid&>(*this), info);
  if (!info.Background) {
    if (info.Selected) {
      info.Background = palette().color(QPalette::Highlight);
      if (!info.TextColor) info.TextColor = palette().color(QPalette::HighlightedText);
    } else if (info.Current) {
      QColor c = palette().color(QPalette::Highlight);
      c.setAlpha(48);
      info.Background = c;
    }
  }
  option.state &= ~QStyle::State_Selected;
  if (info.Background) option.backgroundBrush = *info.Background;
  if (info.TextColor) option.palette.setColor(QPalette::Text, *info.TextColor);
}

void TDBGrid::SetTitleArrows(bool on) {
  FTitleArrows = on;
  horizontalHeader()->setSortIndicatorShown(on);
  if (on) horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
}

void TDBGrid::DragToRow(const QPoint& pos) {
  TDataset* ds = DataSet();
  if (!ds || !ds->Active()) return;
  if (pos.y() < 0 || pos.x() < 0) {
    ShowStatus(QStringLiteral("Fout:") + QString::number(ds->RecNo()));
    return;
  }
  const int row = rowAt(pos.y());
  if (row < 0 || row == ds->CurrentRow() || ds->CurrentRow() < 0) return;
  GuardedCall([&] { ds->MoveBy(row - ds->CurrentRow()); });
}

void TDBGrid::SetGridFont(const QFont& f) {
  setFont(f);
  horizontalHeader()->setFont(f);
  const int h = QFontMetrics(f).height() + 4;
  verticalHeader()->setMinimumSectionSize(h);
  verticalHeader()->setDefaultSectionSize(h);
}

bool TDBGrid::CommitEdit() {
  if (state() != QAbstractItemView::EditingState) return true;
  QWidget* editor = indexWidget(currentIndex());
  if (!editor) return true;
  const int refused = FModel->RefusedCount();
  commitData(editor);
  if (FModel->RefusedCount() != refused) {
    editor->setFocus(Qt::OtherFocusReason);
    return false;
  }
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

// A refused value shows a message while its editor is still open; the editor closes after
// it, often before the window is active again (the window manager activates it later). The
// window would then give its focus to whatever widget comes next in the chain, and the keys
// that follow (Escape for the pending row) would miss the grid. The grid takes the focus over
// from the editor it closes, unless another editor of this grid took it (Tab to the next cell).
void TDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool editorHadFocus = editor && (editor->hasFocus() || window()->focusWidget() == editor);
  QTableView::closeEditor(editor, hint);
  if (!editorHadFocus || focusPolicy() == Qt::NoFocus) return;
  const QWidget* now = window()->focusWidget();
  if (!now || now == editor || !Within(now)) setFocus(Qt::OtherFocusReason);
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  TDataset* ds = DataSet();
  if (ds && ds->Active() && state() != QAbstractItemView::EditingState) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Insert && !ctrl) {
      // A new row that is still pending stays the one being entered: starting another would
      // store it half-filled.
      if (ds->State() != TDataSetState::dsInsert) GuardedCall([&] { ds->Insert(); });
      return;
    }
    if (event->key() == Qt::Key_Escape && ds->Editing()) {
      GuardedCall([&] { ds->Cancel(); });
      return;
    }
    if (event->key() == Qt::Key_Delete && ctrl) {
      if (OnDeleteKey) OnDeleteKey();
      else if (!ds->IsEmpty() && AskOkCancel(QStringLiteral("Record verwijderen?")) == TAnswer::Ok)
        GuardedCall([&] { ds->Delete(); });
      return;
    }
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier &&
        ds->CurrentRow() == ds->RowCount() - 1 && ds->State() == TDataSetState::dsBrowse &&
        !ds->ReadOnly()) {
      GuardedCall([&] { ds->Append(); });
      return;
    }
  }
  const int before = ds && ds->Active() ? ds->CurrentRow() : -1;
  QTableView::keyPressEvent(event);
  // Moving with the keys selects as clicking does: only the new current row, or with Shift
  // the rows from the anchor to it.
  static const QList<int> moves = {Qt::Key_Up,     Qt::Key_Down, Qt::Key_PageUp,
                                   Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
  if (!FMultiSelect || !ds || !ds->Active() || !moves.contains(event->key()) || ds->CurrentRow() == before ||
      ds->CurrentRow() < 0 || state() == QAbstractItemView::EditingState)
    return;
  if (event->modifiers() & Qt::ShiftModifier) {
    int anchor = RowOfKey(FAnchorKey);
    if (anchor < 0) {
      anchor = before >= 0 ? before : ds->CurrentRow();
      const TBookmark bm = ds->BookmarkAt(anchor);
      FAnchorKey = bm.IsNull() ? QVariantList() : bm.Key;
    }
    const QVariantList keep = FAnchorKey;
    SelectRange(anchor, ds->CurrentRow());
    FAnchorKey = keep;
  } else if (!(event->modifiers() & Qt::ControlModifier)) {
    SelectOnly(ds->CurrentRow());
  }
}

int TDBGrid::RowOfKey(const QVariantList& key) const {
  TDataset* ds = DataSet();
  if (!ds || key.isEmpty()) return -1;
  for (int row = 0; row < ds->RowCount(); ++row) {
    const TBookmark bm = ds->BookmarkAt(row);
    if (!bm.IsNull() && bm.Key == key) return row;
  }
  return -1;
}

void TDBGrid::SelectOnly(int row) {
  TDataset* ds = DataSet();
  FSelected.clear();
  FAnchorKey.clear();
  if (ds && row >= 0 && row < ds->RowCount()) {
    const TBookmark bm = ds->BookmarkAt(row);
    if (!bm.IsNull()) {
      FSelected.append(bm);
      FAnchorKey = bm.Key;
    }
  }
  viewport()->update();
}

void TDBGrid::SelectRange(int from, int to) {
  TDataset* ds = DataSet();
  if (!ds) return;
  FSelected.clear();
  for (int r = qMax(0, qMin(from, to)); r <= qMax(from, to) && r < ds->RowCount(); ++r) {
    const TBookmark bm = ds->BookmarkAt(r);
    if (!bm.IsNull()) FSelected.append(bm);
  }
  viewport()->update();
}

// The selection is what the grid shows: a plain click selects only the clicked row,
// Ctrl+click adds or removes one row, Shift+click selects the rows from the anchor (the row
// last clicked without Shift) to the clicked one.
void TDBGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex idx = indexAt(event->position().toPoint());
  TDataset* ds = DataSet();
  const bool selecting = idx.isValid() && ds && event->button() == Qt::LeftButton;
  if (selecting && (event->modifiers() & Qt::ControlModifier)) {
    SetRowSelected(idx.row(), !RowSelected(idx.row()));
    const TBookmark bm = ds->BookmarkAt(idx.row());
    FAnchorKey = bm.IsNull() ? QVariantList() : bm.Key;
  } else if (selecting && (event->modifiers() & Qt::ShiftModifier)) {
    int anchor = RowOfKey(FAnchorKey);
    if (anchor < 0) anchor = ds->CurrentRow();
    if (anchor < 0) anchor = idx.row();
    const QVariantList keep = FAnchorKey;
    SelectRange(anchor, idx.row());
    FAnchorKey = keep;
  }
  QTableView::mousePressEvent(event);
  // After the view moved the data set: a row that refused to become current is not selected.
  if (FMultiSelect && selecting && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) &&
      ds->CurrentRow() == idx.row())
    SelectOnly(idx.row());
}

void TDBGrid::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
    TDataset* ds = DataSet();
    const int before = ds && ds->Active() ? ds->CurrentRow() : -1;
    DragToRow(event->position().toPoint());
    // Dragging carries the selection along with the current row, as a plain click does.
    if (FMultiSelect && ds && ds->Active() && ds->CurrentRow() != before && ds->CurrentRow() >= 0)
      SelectOnly(ds->CurrentRow());
    event->accept();
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void TDBGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  Q_EMIT Resized();
}

void TDBGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  Q_EMIT FocusEntered(event->reason());
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  // The focus widget is already the new one; a cell editor of this grid is not leaving.
  if (event->reason() != Qt::PopupFocusReason && Within(QApplication::focusWidget())) return;
  Q_EMIT FocusLeft(event->reason());
}

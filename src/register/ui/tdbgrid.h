#pragma once
// The data-aware grid of the register: a table view over a TDatasetModel that keeps the
// view's current row and the data set's cursor together, offers pick lists per column,
// a multi-row selection kept as bookmarks (it survives re-selects and refreshes), cell
// colours decided by a callback the register rules fill, and the classic keys: Insert adds a
// row, Escape cancels an edit, Ctrl+Delete deletes after the standard question, Down on the
// last row appends. Moving the mouse with the left button held makes the row under the mouse
// current.
//
// Entering and leaving are reported for the grid together with its cell editors: opening an
// editor in a cell is not leaving the grid.
//
// Ctrl+click toggles a row of the selection, Shift+click selects the rows from the anchor (the
// row last clicked without Shift) to the clicked one. In a multi-select grid (SetMultiSelect)
// the selection is what the grid shows selected, as in every list: a plain click, drag or
// arrow key selects only the row it makes current, Shift+arrow extends from the anchor.
#include "tdatasetmodel.h"

#include <QColor>
#include <QList>
#include <QTableView>
#include <functional>
#include <optional>

class TPickListDelegate;

// What the colour callback gets for one cell, and what it may set.
struct TCellDrawInfo {
  int Row = -1;
  int Column = -1;
  QString FieldName;
  bool Current = false;   // the data set's current row
  bool Selected = false;  // a row of the multi-selection
  bool Focused = false;   // the view's current cell while the grid has the focus
  std::optional<QColor> Background;
  std::optional<QColor> TextColor;
};

class TDBGrid : public QTableView {
  Q_OBJECT
public:
  explicit TDBGrid(QWidget* parent = nullptr);
  ~TDBGrid() override;

  void SetDataSet(TDataset* dataSet);
  TDataset* DataSet() const { return FModel->DataSet(); }
  TDatasetModel* Model() const { return FModel; }

  // Columns (see TDatasetModel).
  void SetColumns(const QStringList& fieldNames) { FModel->SetColumns(fieldNames); }
  int ColumnCount() const { return FModel->columnCount(); }
  const TGridColumn* GridColumn(int index) const;
  int ColumnIndexByFieldName(const QString& name) const { return FModel->ColumnIndexByFieldName(name); }
  QString ColumnFieldName(int index) const;
  QString ColumnTitle(int index) const;
  void SetPickList(int column, const QStringList& entries);
  void AppendPickList(int column, const QStringList& entries);
  void SetDropDownRows(int column, int rows);
  void SetColumnVisible(int column, bool visible);
  bool ColumnVisible(int column) const;
  void SetColumnReadOnly(int column, bool readOnly);
  int ColumnWidth(int column) const { return columnWidth(column); }
  void SetColumnWidth(int column, int width);
  // Puts the cursor on `column` in the data set's current row.
  void SetCurrentColumn(int column);

  // The multi-selection, as bookmarks of the data set.
  QList<TBookmark> SelectedRows() const { return FSelected; }
  int SelectedCount() const { return static_cast<int>(FSelected.size()); }
  void ClearSelectedRows();
  // The selection follows plain clicks, drags and arrow keys (see above).
  void SetMultiSelect(bool on) { FMultiSelect = on; }
  bool MultiSelect() const { return FMultiSelect; }
  // Replaces the multi-selection with `rows` (bookmarks of this grid's data set).
  void SetSelectedRows(const QList<TBookmark>& rows);
  void SetRowSelected(int row, bool selected);
  bool RowSelected(int row) const;

  // Cell colours: called for every painted cell.
  std::function<void(TDBGrid&, TCellDrawInfo&)> OnDrawColumnCell;
  // Ctrl+Delete: when set, called instead of the standard question ("Record verwijderen?")
  // and delete, so an owner can route the delete through its own rules.
  std::function<void()> OnDeleteKey;
  // Prepares the painting of one cell (used by the delegate).
  void PrepareCell(QStyleOptionViewItem& option, const QModelIndex& index) const;

  // Title arrows: a sort mark in the column titles.
  void SetTitleArrows(bool on);
  bool TitleArrows() const { return FTitleArrows; }

  // Moves the data set to the row under `pos` (viewport coordinates), as a drag with the
  // left button does. Over the titles or the indicator column the status line shows
  // "Fout:" + the current record number instead.
  void DragToRow(const QPoint& pos);

  void SetGridFont(const QFont& font);

  // Hands the text of an open cell editor to the row, as leaving the cell does, and closes the
  // editor. False when the value was refused (its message was shown): the editor stays open
  // with the text, so nothing typed is lost.
  bool CommitEdit();

Q_SIGNALS:
  // The grid's data set moved to another row (for captions and panels that follow it).
  void CurrentRowMoved(int oldRow, int newRow);
  void Resized();
  // The focus came into the grid, respectively went to a widget outside it (a cell editor
  // is inside). `reason` is that of the focus change: Qt::PopupFocusReason when a menu opened,
  // Qt::ActiveWindowFocusReason when another window (a dialog) took or gave back the focus.
  void FocusEntered(Qt::FocusReason reason);
  void FocusLeft(Qt::FocusReason reason);

protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
  // Makes the data set's current row the view's; `afterReset` when the rows were just read again.
  void SyncFromDataSet(bool afterReset = false);
  void RestoreSelection();
  void ApplyColumns();
  void SelectionChanged();
  bool Within(const QWidget* widget) const;
  int RowOfKey(const QVariantList& key) const;
  void SelectOnly(int row);
  void SelectRange(int from, int to);
  void FocusMoved(QWidget* old, QWidget* now);
  // Scrolls the current cell into view once the pending events ran; requests made before
  // then are one scroll, to the row current at that time.
  void ScrollToCurrentLater();

  TDatasetModel* FModel;
  TPickListDelegate* FDelegate;
  QList<TBookmark> FSelected;
  QVariantList FAnchorKey;  // the key of the row a Shift selection starts from
  bool FSyncing = false;
  bool FTitleArrows = false;
  bool FMultiSelect = false;
  bool FScrollPending = false;
};

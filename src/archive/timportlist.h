#pragma once
// The import list as a model, without widgets: the items (TFilelistitem) in list order, the
// two columns "Import Files" and "Datum", their sort keys, the check boxes and the selection.
// The list widget of the main window shows this model and shares its selection model, so
// the logic and the widget always agree on what is selected.
//
// The list keeps its items until it is emptied; nothing stops the same file from being added
// twice. Adding many files inserts them in one batch, so a view lays out once.
#include "tfilelistitem.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QList>
#include <QStringList>
#include <QVector>

class QMimeData;

// The private drag type of import list items; the drawing and revision grids accept only it.
inline const QString ImportItemsMimeType = QStringLiteral("application/x-vrixversie-importitems");
// The rows a drag of import list items carries, in list order; empty for other data.
QList<int> ImportItemsFromMimeData(const QMimeData* data);

class TImportList : public QAbstractTableModel {
public:
  enum TColumn { ColumnFiles = 0, ColumnDatum = 1 };

  explicit TImportList(QObject* parent = nullptr);

  // The model.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // The check box (Qt::CheckStateRole on the first column) is the only thing a view may set.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // Column 0 sorts by Filename compared ignoring case, any other column by Modified, oldest
  // first (ascending; descending reverses). Equal keys keep their order. The selection moves
  // with its items.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // Dragging items onto the grids: only the private type ImportItemsMimeType, holding the
  // dragged rows, never file URLs (a drop on the window would add the files again).
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

  // Items.
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.isEmpty(); }
  const TFilelistitem& Item(int index) const { return FItems.at(index); }
  bool ValidIndex(int index) const { return index >= 0 && index < Count(); }

  // ListViewDropAdd1File: appends an item when the path exists (file or folder); a path that
  // does not exist is skipped silently. Returns whether an item was added.
  bool Add1File(const QString& path);
  // ListViewDropAddFiles: one item per existing path, in list order, inserted in one batch.
  // Returns the number of items added.
  int AddFiles(const QStringList& paths);
  // The item's Filename and its folder part; empty outside the list.
  QString Filename(int index) const;
  QString ItemDir(int index) const;

  void Clear();
  // Removes the selected items; returns how many went.
  int RemoveSelected();
  // Sets the check box of an item.
  void SetChecked(int index, bool checked);
  // Replaces every occurrence of `find` in the caption of every selected item by `replace`,
  // ignoring case. An empty `find` changes nothing. Returns the number of captions changed.
  int ReplaceInSelectedCaptions(const QString& find, const QString& replace);

  // Selection.
  QItemSelectionModel& Selection() { return FSelection; }
  const QItemSelectionModel& Selection() const { return FSelection; }
  // The selected index: the first selected item in list order; -1 when none is selected.
  int ItemIndex() const;
  // The selected items in list order.
  QList<int> SelectedIndexes() const;
  bool IsSelected(int index) const;
  // Selects only `index` and makes it the current item; -1 clears the selection.
  void SelectOnly(int index);
  // Adds `index` to the selection.
  void Select(int index);
  void ClearSelection();

private:
  void InsertItems(QVector<TFilelistitem> items);

  QVector<TFilelistitem> FItems;
  QItemSelectionModel FSelection;
};

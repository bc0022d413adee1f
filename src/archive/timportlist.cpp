/*
 * Presents the import list as a two-column Qt table model over FItems (the caption with a check
 * box, then the date), with its own selection model FSelection, which callers use through row
 * numbers. Rows are only appended (InsertItems), removed in runs, or reset, and each change goes
 * through the model's begin/end signals, which the import actions listen to. Sorting permutes
 * FItems and moves the persistent indexes, so the selection follows its items. A drag carries only
 * the sorted, distinct row numbers in ImportItemsMimeType, which ImportItemsFromMimeData reads
 * back.
 */
#include "timportlist.h"

#include "archivepaths.h"

#include <QDataStream>
#include <QIODevice>
#include <QItemSelection>
#include <QMimeData>
#include <algorithm>
#include <numeric>

// FSelection is built on this model, so it follows the rows through inserts, removals and sorting.
TImportList::TImportList(QObject* parent) : QAbstractTableModel(parent), FSelection(this) {}

// A valid parent would be a child of a row; the list is flat, so no child has rows or columns.
int TImportList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

int TImportList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TImportList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !ValidIndex(index.row())) return {};
  const TFilelistitem& item = FItems.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      // Every column other than ColumnFiles shows the date.
      return index.column() == ColumnFiles ? item.Caption : item.DateText();
    case Qt::ToolTipRole:
      return item.Filename;
    case Qt::CheckStateRole:
      if (index.column() == ColumnFiles) return item.Checked ? Qt::Checked : Qt::Unchecked;
      return {};
    default:
      return {};
  }
}

QVariant TImportList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == ColumnFiles) return QStringLiteral("Import Files");
  if (section == ColumnDatum) return QStringLiteral("Datum");
  return {};
}

Qt::ItemFlags TImportList::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
  if (index.column() == ColumnFiles) f |= Qt::ItemIsUserCheckable;
  return f;
}

bool TImportList::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !ValidIndex(index.row()) || index.column() != ColumnFiles || role != Qt::CheckStateRole)
    return false;
  // Any value other than Qt::Checked, Qt::PartiallyChecked included, unchecks the item.
  SetChecked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

void TImportList::sort(int column, Qt::SortOrder order) {
  if (FItems.size() < 2) return;
  QVector<int> perm(FItems.size());
  std::iota(perm.begin(), perm.end(), 0);
  // The files column sorts on the full path, ignoring case, and not on the shown caption; any
  // other column sorts on the modification time.
  const auto less = [this, column](int a, int b) {
    const TFilelistitem& x = FItems.at(a);
    const TFilelistitem& y = FItems.at(b);
    if (column == ColumnFiles) return x.Filename.compare(y.Filename, Qt::CaseInsensitive) < 0;
    return x.Modified < y.Modified;
  };
  // stable_sort keeps equal items in their present order; descending swaps the arguments instead
  // of reversing the result, so ties still keep that order.
  if (order == Qt::AscendingOrder)
    std::stable_sort(perm.begin(), perm.end(), less);
  else
    std::stable_sort(perm.begin(), perm.end(), [&less](int a, int b) { return less(b, a); });

  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  QVector<TFilelistitem> sorted;
  sorted.reserve(FItems.size());
  QVector<int> newRow(FItems.size());
  for (int i = 0; i < perm.size(); ++i) {
    // Items are moved out of FItems, and FItems is replaced right after, before anything reads it.
    sorted.append(std::move(FItems[perm[i]]));
    newRow[perm[i]] = i;
  }
  FItems = std::move(sorted);
  // Persistent indexes (the selection among them) follow their items.
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  // Example: perm [2,0,1] puts old row 2 first, so newRow is [1,2,0], and a selection on old row 0
  // moves to row 1.
  for (const QModelIndex& idx : from) to.append(index(newRow.at(idx.row()), idx.column()));
  changePersistentIndexList(from, to);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QStringList TImportList::mimeTypes() const { return {ImportItemsMimeType}; }

QMimeData* TImportList::mimeData(const QModelIndexList& indexes) const {
  QList<int> rows;
  for (const QModelIndex& idx : indexes)
    if (idx.isValid() && ValidIndex(idx.row()) && !rows.contains(idx.row())) rows.append(idx.row());
  std::sort(rows.begin(), rows.end());
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << rows;
  // The caller takes ownership of the new object, as Qt's drag handling expects of mimeData.
  auto* data = new QMimeData;
  data->setData(ImportItemsMimeType, bytes);
  return data;
}

QList<int> ImportItemsFromMimeData(const QMimeData* data) {
  QList<int> rows;
  if (!data || !data->hasFormat(ImportItemsMimeType)) return rows;
  QDataStream in(data->data(ImportItemsMimeType));
  in >> rows;
  // A stream that fails to read, as with foreign or truncated data, gives an empty list rather
  // than a partial one.
  if (in.status() != QDataStream::Ok) rows.clear();
  return rows;
}

void TImportList::InsertItems(QVector<TFilelistitem> items) {
  if (items.isEmpty()) return;
  const int first = Count();
  // The rows first..first+n-1 are announced before the items exist, as Qt's insert protocol
  // requires.
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(items.size()) - 1);
  // Moving into an empty list avoids copying the vector; otherwise the items are appended.
  if (FItems.isEmpty())
    FItems = std::move(items);
  else
    FItems.append(items);
  endInsertRows();
}

bool TImportList::Add1File(const QString& path) {
  std::optional<TFilelistitem> item = TFilelistitem::FromPath(path);
  if (!item) return false;
  InsertItems({std::move(*item)});
  return true;
}

// Paths that FromPath rejects (empty or not existing) are skipped; all the others go in with one
// insert, so listeners get a single rowsInserted.
int TImportList::AddFiles(const QStringList& paths) {
  QVector<TFilelistitem> items;
  items.reserve(paths.size());
  for (const QString& path : paths) {
    std::optional<TFilelistitem> item = TFilelistitem::FromPath(path);
    if (item) items.append(std::move(*item));
  }
  const int added = static_cast<int>(items.size());
  InsertItems(std::move(items));
  return added;
}

QString TImportList::Filename(int index) const { return ValidIndex(index) ? FItems.at(index).Filename : QString(); }

QString TImportList::ItemDir(int index) const { return ValidIndex(index) ? ExtractFileDir(Filename(index)) : QString(); }

void TImportList::Clear() {
  // An empty list emits no reset, so clearing it again does not notify listeners.
  if (FItems.isEmpty()) return;
  beginResetModel();
  FItems.clear();
  endResetModel();
}

int TImportList::RemoveSelected() {
  const QList<int> rows = SelectedIndexes();
  // From the last to the first, in runs of neighbours, so indexes stay valid.
  int removed = 0;
  // Example: selected rows [1,2,5] remove row 5 first, then rows 1..2 in one run; removed is 3.
  for (int i = static_cast<int>(rows.size()) - 1; i >= 0;) {
    const int last = rows.at(i);
    int first = last;
    while (i > 0 && rows.at(i - 1) == first - 1) {
      --i;
      --first;
    }
    --i;
    beginRemoveRows(QModelIndex(), first, last);
    FItems.remove(first, last - first + 1);
    endRemoveRows();
    removed += last - first + 1;
  }
  return removed;
}

void TImportList::SetChecked(int index, bool checked) {
  // Setting the same state again emits nothing.
  if (!ValidIndex(index) || FItems.at(index).Checked == checked) return;
  FItems[index].Checked = checked;
  const QModelIndex idx = this->index(index, ColumnFiles);
  Q_EMIT dataChanged(idx, idx, {Qt::CheckStateRole});
}

int TImportList::ReplaceInSelectedCaptions(const QString& find, const QString& replace) {
  if (find.isEmpty()) return 0;
  int changed = 0;
  for (int row : SelectedIndexes()) {
    QString caption = FItems.at(row).Caption;
    caption.replace(find, replace, Qt::CaseInsensitive);
    // Only captions that really changed are counted and signalled; Filename stays, so matching
    // sees the new caption while the file is the same.
    if (caption == FItems.at(row).Caption) continue;
    FItems[row].Caption = caption;
    const QModelIndex idx = index(row, ColumnFiles);
    Q_EMIT dataChanged(idx, idx, {Qt::DisplayRole});
    ++changed;
  }
  return changed;
}

// The topmost selected row and not the current index: with rows 4 and 2 selected it is 2, and -1
// when nothing is selected.
int TImportList::ItemIndex() const {
  int first = -1;
  for (const QItemSelectionRange& range : FSelection.selection())
    if (range.isValid() && (first < 0 || range.top() < first)) first = range.top();
  return first;
}

QList<int> TImportList::SelectedIndexes() const {
  QList<int> rows;
  for (const QItemSelectionRange& range : FSelection.selection())
    for (int r = range.top(); r <= range.bottom(); ++r) rows.append(r);
  // Per-cell ranges can cover the same row more than once, so the rows are sorted and duplicates
  // removed; two ranges over row 3, one per column, give 3 once.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

bool TImportList::IsSelected(int index) const {
  return ValidIndex(index) && FSelection.isRowSelected(index, QModelIndex());
}

void TImportList::SelectOnly(int index) {
  if (!ValidIndex(index)) {
    // An invalid index, -1 included, clears the selection instead of keeping the old one.
    ClearSelection();
    return;
  }
  const QModelIndex idx = this->index(index, ColumnFiles);
  // ClearAndSelect with Rows selects the whole row and also makes it current, which emits
  // currentRowChanged when the row changes.
  FSelection.setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TImportList::Select(int index) {
  if (!ValidIndex(index)) return;
  // Adds to the selection without moving the current row.
  FSelection.select(this->index(index, ColumnFiles), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TImportList::ClearSelection() { FSelection.clearSelection(); }

#include "tdatasetmodel.h"

#include "guardedcall.h"

TDatasetModel::TDatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDatasetModel::~TDatasetModel() {
  if (FDataSet) FDataSet->RemoveObserver(this);
}

void TDatasetModel::SetDataSet(TDataset* dataSet) {
  if (FDataSet == dataSet) return;
  beginResetModel();
  if (FDataSet) FDataSet->RemoveObserver(this);
  FDataSet = dataSet;
  if (FDataSet) FDataSet->AddObserver(this);
  FPending = TPending::None;
  if (!FOwnColumns) RebuildDefaultColumns();
  RememberShownFields();
  endResetModel();
  Q_EMIT Rebuilt();
}

void TDatasetModel::SetColumns(const QStringList& fieldNames) {
  beginResetModel();
  FOwnColumns = true;
  QVector<TGridColumn> columns;
  for (const QString& name : fieldNames) {
    TGridColumn c;
    const int old = ColumnIndexByFieldName(name);
    if (old >= 0) c = FColumns.at(old);
    c.FieldName = name;
    columns.append(c);
  }
  FColumns = columns;
  RememberShownFields();
  endResetModel();
  Q_EMIT Rebuilt();
}

void TDatasetModel::RebuildDefaultColumns() {
  if (!FDataSet || !FDataSet->Active()) return;  // keep the columns of the last open
  // A re-select keeps the fields: the columns stay as they are.
  const auto& fields = FDataSet->FieldList();
  if (static_cast<qsizetype>(fields.size()) == FColumns.size()) {
    bool same = true;
    for (qsizetype i = 0; same && i < FColumns.size(); ++i) same = FColumns.at(i).FieldName == fields[i]->FieldName();
    if (same) return;
  }
  QVector<TGridColumn> columns;
  for (TField* f : FDataSet->FieldList()) {
    TGridColumn c;
    const int old = ColumnIndexByFieldName(f->FieldName());
    if (old >= 0) c = FColumns.at(old);  // pick lists and widths survive a re-open
    c.FieldName = f->FieldName();
    columns.append(c);
  }
  FColumns = columns;
}

int TDatasetModel::ColumnIndexByFieldName(const QString& name) const {
  for (int i = 0; i < FColumns.size(); ++i)
    if (FColumns.at(i).FieldName.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

TField* TDatasetModel::ColumnField(int column) const {
  if (!FDataSet || column < 0 || column >= FColumns.size()) return nullptr;
  return FDataSet->FindField(FColumns.at(column).FieldName);
}

// The views' count, not the data set's: between a change of the rows and its announcement
// (and while the data set's controls are disabled) the views keep the rows they were told of.
int TDatasetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !FDataSet || !FDataSet->Active()) return 0;
  return FRows;
}

bool TDatasetModel::SameFieldsAsShown() const {
  if (!FShownActive || !FDataSet || !FDataSet->Active()) return false;
  const auto& fields = FDataSet->FieldList();
  if (static_cast<qsizetype>(fields.size()) != FShownFields.size()) return false;
  for (qsizetype i = 0; i < FShownFields.size(); ++i)
    if (fields[static_cast<size_t>(i)]->FieldName() != FShownFields.at(i)) return false;
  return true;
}

void TDatasetModel::RememberShownFields() {
  FShownFields.clear();
  FShownActive = FDataSet && FDataSet->Active();
  FRows = FShownActive ? FDataSet->RowCount() : 0;
  if (!FShownActive) return;
  for (const TField* f : FDataSet->FieldList()) FShownFields.append(f->FieldName());
}

int TDatasetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TDatasetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !FDataSet || !FDataSet->Active()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const TField* f = ColumnField(index.column());
  if (!f || index.row() >= FDataSet->RowCount()) return {};
  return FDataSet->TextAt(index.row(), f->Index());
}

QVariant TDatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= FColumns.size()) return {};
    if (const TField* f = ColumnField(section)) return f->DisplayLabel();
    return FColumns.at(section).FieldName;
  }
  // The indicator column: the current row, and whether it is being edited or inserted.
  if (FDataSet && FDataSet->Active() && section == FDataSet->CurrentRow()) {
    switch (FDataSet->State()) {
      case TDataSetState::dsEdit: return QStringLiteral("I");
      case TDataSetState::dsInsert: return QStringLiteral("*");
      default: return QStringLiteral("\u25B6");
    }
  }
  return QString();
}

Qt::ItemFlags TDatasetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const TField* f = ColumnField(index.column());
  if (f && !f->ReadOnly() && !FColumns.at(index.column()).ReadOnly && FDataSet &&
      !FDataSet->ReadOnly())
    fl |= Qt::ItemIsEditable;
  return fl;
}

bool TDatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !FDataSet) return false;
  TField* f = ColumnField(index.column());
  if (!f) return false;
  const QString text = value.toString();
  if (FDataSet->CurrentRow() == index.row() && f->AsString() == text &&
      FDataSet->State() == TDataSetState::dsBrowse)
    return true;  // nothing changed: do not start an edit
  const bool taken = GuardedCall([&] {
    if (FDataSet->CurrentRow() != index.row()) FDataSet->SetCurrentRow(index.row());
    if (FDataSet->State() == TDataSetState::dsBrowse) FDataSet->Edit();
    f->SetAsString(text);
  });
  if (!taken) ++FRefused;
  return taken;
}

void TDatasetModel::TitlesChanged() {
  if (!FColumns.isEmpty()) Q_EMIT headerDataChanged(Qt::Horizontal, 0, FColumns.size() - 1);
}

void TDatasetModel::DataSetChanged(TDataset&) {
  if (FPending == TPending::None && SameFieldsAsShown() && (!CanChangeRowsInPlace || CanChangeRowsInPlace())) {
    ReplaceRowsInPlace();
    return;
  }
  FPending = TPending::None;
  beginResetModel();
  if (!FOwnColumns) RebuildDefaultColumns();
  RememberShownFields();
  endResetModel();
  Q_EMIT Rebuilt();
}

// The rows were read again with the same fields: the rows both counts have are announced as
// changed, the rest as removed or inserted at the end. A detail that follows a walk over its
// master re-selects at every step; a reset would have every view drop and lay out its rows,
// headers and current cell each time.
void TDatasetModel::ReplaceRowsInPlace() {
  const int before = FRows;
  const int after = FDataSet->RowCount();
  FChangingInPlace = true;
  if (after < before) {
    beginRemoveRows(QModelIndex(), after, before - 1);
    FRows = after;
    endRemoveRows();
  }
  const int stay = qMin(before, after);
  if (stay > 0 && !FColumns.isEmpty()) Q_EMIT dataChanged(index(0, 0), index(stay - 1, FColumns.size() - 1));
  if (after > before) {
    beginInsertRows(QModelIndex(), before, after - 1);
    FRows = after;
    endInsertRows();
  }
  FChangingInPlace = false;
  Q_EMIT RowsReplaced();
}

// A count the views were not told of (a change while the controls were disabled that left no
// notification): the rows are announced again before anything is said about one of them.
void TDatasetModel::CatchUp() {
  if (FPending == TPending::None && FDataSet && FDataSet->Active() && FDataSet->RowCount() != FRows)
    DataSetChanged(*FDataSet);
}

void TDatasetModel::RowChanged(TDataset&, int row) {
  CatchUp();
  if (row < 0 || row >= rowCount() || FColumns.isEmpty()) return;
  Q_EMIT dataChanged(index(row, 0), index(row, FColumns.size() - 1));
  Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

// The data set tells before its rows change (begin) and after (end). A "done" without its
// "about to" (the model was attached in between) cannot be described row by row: reset.
void TDatasetModel::RowAboutToBeInserted(TDataset&, int row) {
  CatchUp();
  beginInsertRows(QModelIndex(), row, row);
  FPending = TPending::Insert;
}

void TDatasetModel::RowAboutToBeRemoved(TDataset&, int row) {
  CatchUp();
  beginRemoveRows(QModelIndex(), row, row);
  FPending = TPending::Remove;
}

void TDatasetModel::RowInserted(TDataset& dataSet, int) {
  if (FPending != TPending::Insert) return DataSetChanged(dataSet);
  FPending = TPending::None;
  ++FRows;
  endInsertRows();
  CatchUp();
}

void TDatasetModel::RowRemoved(TDataset& dataSet, int) {
  if (FPending != TPending::Remove) return DataSetChanged(dataSet);
  FPending = TPending::None;
  --FRows;
  endRemoveRows();
  CatchUp();
}

// A move changes the indicator of two rows, never the size of the row header: announcing it
// as a header change would make the views measure their row header again on every move. The
// views repaint the two indicator cells on CurrentRowMoved instead.
void TDatasetModel::CurrentRowChanged(TDataset&, int oldRow, int newRow) {
  CatchUp();
  const int n = rowCount();
  // Rows are repainted so colours that depend on the current row follow it.
  if (!FColumns.isEmpty()) {
    if (oldRow >= 0 && oldRow < n) Q_EMIT dataChanged(index(oldRow, 0), index(oldRow, FColumns.size() - 1));
    if (newRow >= 0 && newRow < n) Q_EMIT dataChanged(index(newRow, 0), index(newRow, FColumns.size() - 1));
  }
  Q_EMIT CurrentRowMoved(oldRow, newRow);
}

void TDatasetModel::StateChanged(TDataset& dataSet) {
  const int row = dataSet.CurrentRow();
  if (row >= 0 && row < rowCount()) Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void TDatasetModel::DataSetDestroyed(TDataset&) {
  beginResetModel();
  FDataSet = nullptr;
  FPending = TPending::None;
  RememberShownFields();
  endResetModel();
}

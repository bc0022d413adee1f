#pragma once
// A table model over a TDataset for the register grids. Each column shows one field of the
// data set; its title is the field's display label. The model follows the data set's change
// notifications and writes edited cells through the data set (Edit, then the field's text),
// so the register's events and rules run exactly as for any other edit.
//
// Rows read again with the same fields (a detail's re-select, a refresh, a filter, a post) are
// announced in place: the rows that stay as changed, the difference as rows inserted or
// removed, so views keep their headers, layout and current cell. Other changes (another
// table, other fields, an open or a close) reset the model.
#include "tdataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVector>
#include <functional>

// One column of a grid.
struct TGridColumn {
  QString FieldName;
  QStringList PickList;   // entries; the stored value is an entry's first word
  int DropDownRows = 7;
  bool Visible = true;
  bool ReadOnly = false;
  int Width = 64;
};

class TDatasetModel : public QAbstractTableModel, public TDatasetObserver {
  Q_OBJECT
public:
  explicit TDatasetModel(QObject* parent = nullptr);
  ~TDatasetModel() override;

  void SetDataSet(TDataset* dataSet);
  TDataset* DataSet() const { return FDataSet; }

  // Columns. Without columns of its own (SetColumns not called) the model shows every field
  // of the data set in table order, rebuilt whenever the data set opens.
  void SetColumns(const QStringList& fieldNames);
  const QVector<TGridColumn>& Columns() const { return FColumns; }
  TGridColumn& Column(int index) { return FColumns[index]; }
  int ColumnIndexByFieldName(const QString& name) const;  // ignoring case; -1 when absent
  // The data set's field of a column, or null when the data set lacks it.
  TField* ColumnField(int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Writes `value` into the field of the row (moving the data set to that row and putting it
  // in edit first). Errors are shown; false when the value was not taken.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // How many values setData refused (the data set or a rule said no, with its message):
  // a view compares it before and after handing over an editor's text.
  int RefusedCount() const { return FRefused; }

  // Refreshes the column titles after display labels changed.
  void TitlesChanged();

  // Decides, when the rows were read again with the same fields, whether they may be changed
  // in place; a view that has a cell editor open answers false (a reset closes the editor).
  // Unset: always in place.
  std::function<bool()> CanChangeRowsInPlace;
  // True while rows read again are being announced in place: a view's current cell moved by
  // the rows removed is not a move of the data set.
  bool ChangingRowsInPlace() const { return FChangingInPlace; }

  // TDatasetObserver
  void DataSetChanged(TDataset& dataSet) override;
  void RowChanged(TDataset& dataSet, int row) override;
  void RowAboutToBeInserted(TDataset& dataSet, int row) override;
  void RowAboutToBeRemoved(TDataset& dataSet, int row) override;
  void RowInserted(TDataset& dataSet, int row) override;
  void RowRemoved(TDataset& dataSet, int row) override;
  void CurrentRowChanged(TDataset& dataSet, int oldRow, int newRow) override;
  void StateChanged(TDataset& dataSet) override;
  void DataSetDestroyed(TDataset& dataSet) override;

Q_SIGNALS:
  // The data set's cursor moved (views follow it and repaint the current-row indicator of
  // both rows: a move is not announced as a header change).
  void CurrentRowMoved(int oldRow, int newRow);
  // Rows or columns were rebuilt (the model was reset).
  void Rebuilt();
  // The rows were read again and announced in place (the columns stay).
  void RowsReplaced();

private:
  int FRefused = 0;
  void RebuildDefaultColumns();
  // Whether the data set's fields are those the columns were shown for.
  bool SameFieldsAsShown() const;
  void RememberShownFields();
  void ReplaceRowsInPlace();
  void CatchUp();
  QVector<TGridColumn> FColumns;
  bool FOwnColumns = false;
  TDataset* FDataSet = nullptr;
  // A beginInsertRows or beginRemoveRows waiting for the data set's "done".
  enum class TPending { None, Insert, Remove };
  TPending FPending = TPending::None;
  // The number of rows the views know: the data set's count as last announced.
  int FRows = 0;
  // The data set's fields (names in order) when the rows were last announced; empty while
  // the data set was closed.
  QStringList FShownFields;
  bool FShownActive = false;
  bool FChangingInPlace = false;
};

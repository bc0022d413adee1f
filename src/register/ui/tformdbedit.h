#pragma once
// The record editor "Edit Record": the fields of the current row of a data set, one per row
// with its value, of which only the rows the options text marks editable can be changed. The
// key fields at the top are fixed rows that cannot be selected. A date picker is laid over
// a date cell while it is edited.
#include "recordoptions.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QWidget;
class TDataset;

class TFormDBEdit : public QDialog {
  Q_OBJECT
public:
  static constexpr int DefaultRowHeight = 18;

  explicit TFormDBEdit(QWidget* parent = nullptr);

  // Fills the grid: one row per field except the last `hiddenDOcfields`; column 0 the
  // field's display label, column 1 its text. Sets the window height to fit and puts the
  // options text on the status line.
  void ShowrecordStringGrid(TDataset& Adataset, int hiddenDOcfields, const QString& EditableOptionsStr);
  // Hides the date picker, fills the grid and repaints. Does not show the window.
  void Showrecord(TDataset& Adataset, int hiddenDOcfields, const QString& EditableOptionsStr);
  // Writes the editable rows into the current row of `Adataset` (which must be in edit or
  // insert state). Fixed and read-only rows are never written.
  void Postrecord(TDataset& Adataset);
  // The editor's status line.
  void userinfo(const QString& text);
  QString StatusText() const;

  // Runs the editor modally on the current row of `ds` with the settings of one grid. On OK
  // the row is put in edit (unless already editing or inserting), the editable rows are
  // written and the row is posted; a post that fails is reported, cancelled, and the result
  // is Rejected. On Cancel the edit or insertion is cancelled.
  int RunOn(TDataset& ds, const TRecordEditorSetup& setup);

  // The fixed rows at the top (the key fields).
  void SetFixedRows(int rows);
  int FixedRows() const { return FFixedRows; }
  // The date the picker starts with (the session start date).
  void SetSessionStartDate(const QDate& date);

  TDataset* Currentdataset() const { return FCurrentdataset; }
  const QString& Options() const { return FOptions; }
  bool RowIsEditable(int row) const { return RowEditable(FOptions, FFixedRows, row); }
  QTableWidget* StringGridDB() const { return FGrid; }
  QDateEdit* DateTimePicker() const { return FPicker; }

  // Selecting a cell (also run by the grid's own cell changes).
  void StringGridDBSelectCell(int column, int row);

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void PickerChanged(const QDate& date);
  void PickerLeft();
  bool IsDateRow(int row, int column) const;
  void FitLastColumn();

  QTableWidget* FGrid = nullptr;
  QDateEdit* FPicker = nullptr;
  QStatusBar* FStatus = nullptr;
  QWidget* FButtons = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
  TDataset* FCurrentdataset = nullptr;
  QString FOptions;
  int FFixedRows = 0;
  int FPickerRow = -1;
  bool FPickerChanged = false;
  bool FSettingPicker = false;
};

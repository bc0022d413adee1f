#pragma once
// The record editor "Edit Record": the fields of the current row of a data set, one per row
// with its value, of which only the rows the options text marks editable can be changed. The
// key fields at the top are fixed rows that cannot be selected. A date picker is laid over
// a date cell while it is edited. OK closes only when every changed value can be stored;
// otherwise the field's own message (as "'31-02-2024' is geen geldige datum") is shown and
// the window stays open with that row selected.
#include "recordoptions.h"

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QPushButton;
class QToolButton;
class QStatusBar;
class QTableWidget;
class QWidget;
class TDataset;

// The date picker of a date cell: the text of the date exactly as the user types it, and a
// button that opens a calendar to choose a date instead. Typing never changes what was
// typed (a date that does not exist stays as typed, to be refused when it is stored).
class TDatePicker : public QWidget {
  Q_OBJECT
public:
  explicit TDatePicker(QWidget* parent = nullptr);

  QString text() const;
  // Shows `text` as it stands; does not count as a change.
  void setText(const QString& text);
  // The date of the text in the short date format (a time after it is ignored); `fallback`
  // when the text holds no date.
  QDate date() const;
  // Shows `date` in the short date format, as if the user chose it in the calendar.
  void setDate(const QDate& date);
  // The date the picker shows for a text without a date, and the calendar's start then.
  void SetFallbackDate(const QDate& date) { FFallback = date; }
  void SetCalendarStart(const QDate& date) { FCalendarStart = date; }

  QLineEdit* LineEdit() const { return FEdit; }
  QToolButton* CalendarButton() const { return FButton; }
  // The calendar drop-down (made on first use).
  QCalendarWidget* Calendar();
  void ShowCalendar();

Q_SIGNALS:
  // The user typed, or chose a date in the calendar.
  void TextChanged(const QString& text);

private:
  QLineEdit* FEdit = nullptr;
  QToolButton* FButton = nullptr;
  QCalendarWidget* FCalendar = nullptr;
  QDate FFallback;
  QDate FCalendarStart;
};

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
  TDatePicker* DateTimePicker() const { return FPicker; }

  // Selecting a cell (also run by the grid's own cell changes).
  void StringGridDBSelectCell(int column, int row);

public Q_SLOTS:
  // Closes with OK only when every changed editable value can be stored in its field.
  void accept() override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void PickerChanged(const QString& text);
  void PickerLeft();
  void EnterPicker();
  // The first editable row whose changed text its field refuses, after showing the field's
  // message; -1 when every value can be stored.
  int RefusedRow();
  bool IsDateRow(int row, int column) const;
  void FitLastColumn();

  QTableWidget* FGrid = nullptr;
  TDatePicker* FPicker = nullptr;
  QStatusBar* FStatus = nullptr;
  QWidget* FButtons = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
  TDataset* FCurrentdataset = nullptr;
  QString FOptions;
  int FFixedRows = 0;
  int FPickerRow = -1;
  bool FPickerChanged = false;
  bool FSelectOnPress = false;  // the picker took the focus from a click not yet seen
};

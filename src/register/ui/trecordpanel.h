#pragma once
// The record panel of the main window: the current drawing, read-only, one field per row
// (label and value). Rows whose field the default drawing options allow to change are white,
// the others in the button-face colour. A double click asks for the record editor.
#include "tdataset.h"

#include <QColor>
#include <QTableWidget>
#include <QVariant>
#include <array>
#include <vector>

class TRecordPanel : public QTableWidget, private TDatasetObserver {
  Q_OBJECT
public:
  static constexpr int RowHeight = 18;

  explicit TRecordPanel(QWidget* parent = nullptr);
  ~TRecordPanel() override;

  // Shows the current row of `table` when it is open, its display updates are not suspended
  // and the panel is enabled; the columns are fitted to the texts once the pending events ran.
  void Showrecord(TDataset& table);
  // The same once the pending events ran: every request until then is one update, showing
  // the row of `table` current at that time (a walk over the drawings shows thousands of
  // rows before the window is painted again). A request while `table` is closed, its display
  // updates are suspended or the panel is disabled is refused as Showrecord refuses it.
  void ShowrecordLater(TDataset& table);
  // Whether a ShowrecordLater is waiting for the events.
  bool ShowPending() const { return FShowPending; }
  // The options that decide the colours ("abCdEFGHIJklmno" unless set).
  void SetOptions(const QString& options) { FOptions = options; }
  // The height that shows every row: (grid line + row height) x rows + 4.
  int FittingHeight() const;

Q_SIGNALS:
  // The user double-clicked the panel on `row`.
  void EditRequested(int row);

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  // TDatasetObserver, while an update waits: the table may go away before it runs.
  void DataSetChanged(TDataset&) override {}
  void DataSetDestroyed(TDataset& dataSet) override;
  void ShowPendingRecord();
  TDataset* FPendingTable = nullptr;
  bool FShowPending = false;

  std::array<int, 2> FittedWidths(const std::array<int, 2>& widest) const;
  void FitLater();
  void FitIfWidestChanged();
  bool FFitPending = false;
  QString FOptions;
  // The width of each cell's text (label, value per row) as last shown, and the widest of
  // each column when the columns were last fitted.
  std::vector<int> FTextWidths;
  // What each row shows: the label, the value its text was made from, the colour.
  struct TShownRow {
    QString Label;
    QVariant Value;
    QColor Background;
    bool Valid = false;
  };
  std::vector<TShownRow> FShown;
  const TDataset* FShownTable = nullptr;
  std::array<int, 2> FFittedWidest{-1, -1};
};

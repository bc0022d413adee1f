#pragma once
// The search window "Zoekformulier" over the drawings of every project: three boxes
// (project number begins with, number contains, subject contains; case ignored, no wildcards)
// and a read-only grid of the drawings found. A short pause after typing runs one query
// (ZoekDrawings), so typing a word costs one query, not one per letter; the grid shows the
// first rows and a line with their total. Nothing is read while every box is empty.
//
// Double-clicking a row sets the caption to "PRNR,tnr" and closes the window. Whenever the
// window closes, OnZoekSleutel receives the drawing of the grid's current row (when there is
// one): the main window jumps to it (TRegisterFilters::ZoekSleutel).
#include "tregisterfilters.h"
#include "zoekquery.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;
class TDbConnection;

class TFormZoek : public QDialog {
public:
  // The pause after the last keystroke before the query runs.
  static constexpr int TypingPauseMs = 300;

  explicit TFormZoek(TDbConnection& connection, QWidget* parent = nullptr);

  // Called with the chosen drawing when the window has closed.
  std::function<void(const TZoekKey&)> OnZoekSleutel;

  // Runs the query for the boxes now (the pause timer calls it).
  void Search();
  // The drawing of the grid's current row, if any.
  std::optional<TZoekKey> CurrentDrawing() const;
  // How many queries ran since the window was made.
  int QueryCount() const { return FQueryCount; }

private:
  void BoxChanged();
  void RowDoubleClicked(int row);
  void Closed();
  void ShowResult(const TZoekResult& result);

  TDbConnection& FConnection;
  QLineEdit* FEditPrnr = nullptr;
  QLineEdit* FEditTnr = nullptr;
  QLineEdit* FEditOndw = nullptr;
  QTableWidget* FGrid = nullptr;
  QLabel* FLabelAantal = nullptr;
  QTimer* FPause = nullptr;
  int FQueryCount = 0;
};

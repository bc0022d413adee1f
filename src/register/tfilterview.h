#pragma once
// What the drawing filters ask of the main window: the texts of the selection boxes above
// the drawing grid, the filter grid, the filter panel and the drawing grid's selection. The
// main window implements it; tests implement it with a recording fake.
#include "tdataset.h"

#include <QList>
#include <QString>
#include <QStringList>

// The contents of the filter grid StringGridFilter1, one entry per column: row 0 the field
// name, row 1 a value or lower bound, row 2 an upper bound.
struct TFilterGrid {
  QStringList Names;
  QStringList Values;
  QStringList Upper;
  int ColumnCount() const { return static_cast<int>(Names.size()); }
};

class TFilterView {
public:
  virtual ~TFilterView() = default;

  // The texts of the author box CmbBoxAut, the phase box CmbBoxFase and the drawing number
  // box EditTnr.
  virtual QString AuthorText() const = 0;
  virtual QString PhaseText() const = 0;
  virtual QString TnrText() const = 0;
  // Puts texts into those boxes without firing their change handlers: the filter logic that
  // sets them applies the filter itself, once.
  virtual void SetFilterBoxes(const QString& author, const QString& phase, const QString& tnr) = 0;

  // The filter grid's cells as they stand.
  virtual TFilterGrid FilterGrid() const = 0;
  // Fills the filter grid: one column per entry, row 0 read-only, each column as wide as the
  // drawing grid's column with the same index.
  virtual void SetFilterGrid(const TFilterGrid& grid) = 0;
  // "Filter dialoog": shows the filter panel (with the drawing grid's font) or hides it; the
  // filter switch action is visible exactly when the panel is.
  virtual void ShowFilterPanel(bool on) = 0;
  // The filter switch action's caption and the hidden check box "Filter" (CheckBoxFilter1),
  // set without firing its handler.
  virtual void SetFilterSwitch(bool checked, const QString& caption) = 0;

  // Drawing grid: clears the multi-selection, then selects `rows`.
  virtual void SetTekSelection(const QList<TBookmark>& rows) = 0;
};

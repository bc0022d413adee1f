#pragma once
// The filters of the drawing list: the author, phase and number boxes (setfilter), the filter
// grid with its switch, "Filter Auteur en Fase" and "Filter Tekeningenlijst", the subject
// search, "Selecteer Alle getoonde tekeningen" and the jump to a drawing found by the search
// window (ZoekSleutel). Plain logic over the project and drawing tables; the window side goes
// through TFilterView.
//
// Values typed in the boxes and the grid enter the filter expression quoted (a quote doubled),
// so every text filters on itself and never breaks the expression: what the drawing grid
// shows, and so what exports and prints cover, is exactly what the boxes say.
#include "tdataset.h"
#include "tfilterview.h"

#include <QString>

// The expression of the author, phase and number boxes (see setfilter); empty for no filter.
// Logs the steps ("Filter na Aut:", "Filter Na Fase:", "Filter na Tnr :").
QString BoxFilterExpression(const QString& author, const QString& phase, const QString& tnr);

// The filter grid for the fields of `table`: one column per field (at least one), names in
// row 0, rows 1 and 2 empty.
TFilterGrid BuildFilterGrid(const TDataset& table);
// The expression of the filter grid: per column with an upper bound
// "field>='low' AND field<='high'", else with a value "field='value'"; joined by " AND ".
QString FilterFromGrid(const TFilterGrid& grid);

// A drawing as the search window names it.
struct TZoekKey {
  QString Prnr;
  QString Aut;
  QString Fase;
  QString Tnr;
};

class TRegisterFilters {
public:
  TRegisterFilters(TDataset& tablePrnr, TDataset& tableTek, TFilterView& view);

  // Applies the author/phase/number filter of the boxes to the drawing table; run on every
  // change of those boxes.
  void setfilter();

  // Builds the filter grid from the drawing table's fields (when the drawings open).
  void BuildFilterGrid();
  // "Filter dialoog" checked or unchecked.
  void ActionFilterShow(bool checked);
  // The filter switch: "Filter:aan" when checked, "Filter:uit" otherwise; sets the check box
  // and applies it.
  void ActionFilterSwitch(bool checked);
  static QString FilterSwitchCaption(bool checked);
  // The check box "Filter" clicked or set: the grid's expression on the drawing table, on the
  // status line, the filter on when checked. An expression that cannot be applied is shown on
  // the status line and the filter in force stays.
  void CheckBoxFilter1Click(bool checked);

  // "Filter Auteur en Fase": the current drawing's author and phase into the boxes, or both
  // emptied; "Filter Tekeningenlijst" empties both. Either applies setfilter.
  void ActionFilterAuthorFase(bool checked);
  void ActionFilterTeklijst();

  // The subject search: on a change of the box, stays on the current drawing when its subject
  // contains `text`, else goes to the first that does (or to the last drawing when none does).
  void EditSearchOnderwChange(const QString& text);
  // Double click on the box: the next drawing after the current one whose subject contains
  // `text` (or the last drawing).
  void EditSearchOnderwDblClick(const QString& text);

  // "Selecteer Alle getoonde tekeningen": every drawing the grid shows selected (or none).
  void SelectAllRows(bool selected);

  // Goes to the project and then to the drawing of `key` (both ignoring case). When the
  // drawing is in the project but hidden by the filter in force, the boxes are emptied, the
  // filter goes off and the drawing is looked up again. Returns whether it was reached; when
  // not, the position is where the project look-up put it.
  bool ZoekSleutel(const TZoekKey& key);

private:
  // Moves the drawing table once, to `row`, with its display updates suspended.
  void MoveTekTo(int row);

  TDataset& FTablePrnr;
  TDataset& FTableTek;
  TFilterView& FView;
};

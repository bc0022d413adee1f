#include "tregisterfilters.h"

#include "fieldvalues.h"
#include "taltext.h"
#include "tdberrors.h"
#include "userinteraction.h"

#include <utility>

namespace {

// A text literal of the filter expression: enclosed in `quote`, the quote doubled inside.
QString Quoted(const QString& text, QChar quote) {
  QString doubled = text;
  doubled.replace(quote, QString(2, quote));
  return quote + doubled + quote;
}

// "((Field='a') or (Field='b'))" for the comma-separated parts of `text`.
QString OneOf(const QString& field, const QString& text) {
  QStringList terms;
  for (const QString& part : text.split(u','))
    terms.append(u'(' + field + u'=' + Quoted(part, u'\'') + u')');
  return u'(' + terms.join(QStringLiteral(" or ")) + u')';
}

// A field name of the filter grid as the expression writes it: bracketed unless it is a
// plain name (an empty name stays empty and makes the expression fail, as it should).
QString FieldRef(const QString& name) {
  bool plain = true;
  for (const QChar c : name)
    if (!c.isLetterOrNumber() && c != u'_') plain = false;
  return plain ? name : u'[' + QString(name).replace(u']', QString()) + u']';
}

QString Cell(const QStringList& row, int column) { return column < row.size() ? row.at(column) : QString(); }

QString FieldTextOf(const TDataset& ds, const QString& name) {
  const TField* f = ds.Active() ? ds.FindField(name) : nullptr;
  return f ? f->AsString() : QString();
}

}  // namespace

QString BoxFilterExpression(const QString& author, const QString& phase, const QString& tnr) {
  const QString phaseWord = FirstWord(phase);
  if (author.isEmpty() && phaseWord.isEmpty() && tnr.isEmpty()) return QString();
  QString expr;
  if (!author.isEmpty()) {
    const QString word = FirstWord(author);
    // A code still being typed ("ABC1,") adds no author condition yet.
    if (!word.endsWith(u',')) expr = OneOf(QStringLiteral("Aut"), word);
    LogLine(QStringLiteral("Filter na Aut:") + expr);
  }
  // Phases from the end of the comma-separated list, up to the first empty part.
  QString rest = phaseWord;
  QStringList phases;
  while (!rest.isEmpty()) {
    const QString part = SplitLastField(rest, u',');
    if (part.isEmpty()) break;
    phases.append(QStringLiteral("(fase=") + Quoted(part, u'"') + u')');
  }
  if (!phases.isEmpty()) {
    const QString condition = u'(' + phases.join(QStringLiteral(" OR ")) + u')';
    expr = expr.isEmpty() ? condition : expr + QStringLiteral(" AND ") + condition;
  }
  LogLine(QStringLiteral("Filter Na Fase:") + expr);
  // A box showing its text hint ("<TNR>") or a number still being typed adds nothing.
  if (!tnr.isEmpty() && !tnr.startsWith(u'<') && !tnr.endsWith(u',')) {
    const QString condition = OneOf(QStringLiteral("Tnr"), tnr);
    expr = expr.isEmpty() ? condition : expr + QStringLiteral("and") + condition;
    LogLine(QStringLiteral("Filter na Tnr :") + expr);
  }
  return expr;
}

TFilterGrid BuildFilterGrid(const TDataset& table) {
  TFilterGrid grid;
  grid.Names = table.FieldNames();
  if (grid.Names.isEmpty()) grid.Names.append(QString());
  const int columns = grid.ColumnCount();
  for (int c = 0; c < columns; ++c) {
    grid.Values.append(QString());
    grid.Upper.append(QString());
  }
  return grid;
}

QString FilterFromGrid(const TFilterGrid& grid) {
  QStringList parts;
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    const QString field = FieldRef(grid.Names.at(c));
    const QString low = Cell(grid.Values, c);
    const QString high = Cell(grid.Upper, c);
    if (!high.isEmpty())
      parts.append(field + QStringLiteral(">=") + Quoted(low, u'\'') + QStringLiteral(" AND ") + field +
                   QStringLiteral("<=") + Quoted(high, u'\''));
    else if (!low.isEmpty())
      parts.append(field + u'=' + Quoted(low, u'\''));
  }
  return parts.join(QStringLiteral(" AND "));
}

TRegisterFilters::TRegisterFilters(TDataset& tablePrnr, TDataset& tableTek, TFilterView& view)
    : FTablePrnr(tablePrnr), FTableTek(tableTek), FView(view) {}

void TRegisterFilters::setfilter() {
  const QString expr = BoxFilterExpression(FView.AuthorText(), FView.PhaseText(), FView.TnrText());
  if (expr.isEmpty()) {
    FTableTek.SetFiltered(false);
    FTableTek.SetFilter(QString());
    return;
  }
  // One refilter per change: the expression first while the filter is off, then on.
  try {
    FTableTek.SetFilter(expr);
    FTableTek.SetFiltered(true);
  } catch (const EFilterError&) {
    // The quoted box texts always parse; only a drawing table without these fields refuses.
    FTableTek.SetFiltered(false);
    FTableTek.SetFilter(QString());
  }
}

void TRegisterFilters::BuildFilterGrid() { FView.SetFilterGrid(::BuildFilterGrid(FTableTek)); }

void TRegisterFilters::ActionFilterShow(bool checked) { FView.ShowFilterPanel(checked); }

QString TRegisterFilters::FilterSwitchCaption(bool checked) {
  return checked ? QStringLiteral("Filter:aan") : QStringLiteral("Filter:uit");
}

void TRegisterFilters::ActionFilterSwitch(bool checked) {
  FView.SetFilterSwitch(checked, FilterSwitchCaption(checked));
  CheckBoxFilter1Click(checked);
}

void TRegisterFilters::CheckBoxFilter1Click(bool checked) {
  const QString expr = FilterFromGrid(FView.FilterGrid());
  ShowStatus(expr);
  const QString oldText = FTableTek.Filter();
  const bool oldOn = FTableTek.Filtered();
  try {
    if (checked) {
      FTableTek.SetFilter(expr);
      FTableTek.SetFiltered(true);
    } else {
      FTableTek.SetFiltered(false);
      FTableTek.SetFilter(expr);
    }
  } catch (const EFilterError& e) {
    // The filter in force stays: never silently none, which would widen every export.
    if (FTableTek.Filter() != oldText) FTableTek.SetFilter(oldText);
    FTableTek.SetFiltered(oldOn && checked);
    ShowStatus(e.Message());
  }
}

void TRegisterFilters::ActionFilterAuthorFase(bool checked) {
  if (checked)
    FView.SetFilterBoxes(FieldTextOf(FTableTek, QStringLiteral("aut")), FieldTextOf(FTableTek, QStringLiteral("fase")),
                         FView.TnrText());
  else
    FView.SetFilterBoxes(QString(), QString(), FView.TnrText());
  setfilter();
}

void TRegisterFilters::ActionFilterTeklijst() {
  FView.SetFilterBoxes(QString(), QString(), FView.TnrText());
  setfilter();
}

void TRegisterFilters::MoveTekTo(int row) {
  if (row < 0 || row == FTableTek.CurrentRow()) return;
  TControlsDisabler disabled(FTableTek);
  FTableTek.SetCurrentRow(row);
}

void TRegisterFilters::EditSearchOnderwChange(const QString& text) {
  if (!FTableTek.Active() || FTableTek.IsEmpty()) return;
  const QString field = QStringLiteral("onderw");
  const int current = FTableTek.CurrentRow();
  if (current >= 0 && FTableTek.TextAt(current, FTableTek.FieldIndex(field)).contains(text, Qt::CaseInsensitive))
    return;
  const int found = FindShownRowContaining(FTableTek, field, text, 0);
  MoveTekTo(found >= 0 ? found : FTableTek.RowCount() - 1);
}

void TRegisterFilters::EditSearchOnderwDblClick(const QString& text) {
  if (!FTableTek.Active() || FTableTek.IsEmpty()) return;
  const int found = FindShownRowContaining(FTableTek, QStringLiteral("onderw"), text, FTableTek.CurrentRow() + 1);
  MoveTekTo(found >= 0 ? found : FTableTek.RowCount() - 1);
}

void TRegisterFilters::SelectAllRows(bool selected) {
  FView.SetTekSelection(selected && FTableTek.Active() ? ShownRowBookmarks(FTableTek) : QList<TBookmark>());
}

bool TRegisterFilters::ZoekSleutel(const TZoekKey& key) {
  if (!FTablePrnr.Active() || !FTablePrnr.Locate(QStringLiteral("prnr"), key.Prnr, loCaseInsensitive)) return false;
  if (!FTableTek.Active()) return false;
  const QString fields = QStringLiteral("prnr;aut;fase;tnr");
  const QVariantList values{key.Prnr, key.Aut, key.Fase, key.Tnr};
  if (FTableTek.Locate(fields, values, loCaseInsensitive)) return true;
  if (!FTableTek.Filtered()) return false;
  // Hidden by the filter in force: show the whole project and try again.
  FView.SetFilterBoxes(QString(), QString(), QString());
  setfilter();
  return FTableTek.Locate(fields, values, loCaseInsensitive);
}

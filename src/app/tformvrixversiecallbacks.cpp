// The main window's handlers of the register's table events, wired into the data module's
// slots, the window side of the drawing and revision rules (TRulesView), and the record
// editor runs on the three grids.
#include "tformvrixversie.h"

#include "datamodkadrfd.h"
#include "gridfit.h"
#include "guardedcall.h"
#include "recordoptions.h"
#include "taltext.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "tformwijz.h"
#include "trecordpanel.h"
#include "tregisterrules.h"
#include "userinteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTableWidget>

#include <algorithm>

#ifdef VRIX_HAVE_PDFWIDGETS
#include <QPdfDocument>
#include <QPdfView>
#endif

// Points the data module's callback slots at this window's handlers; each lambda captures this and
// passes on the dataset it is given. The window's own slots are set first, then
// InstallRegisterRules adds the rules' handlers.
void TFormVrixVersie::AssignCallbacks() {
  auto& dm = FDm;
  dm.FTableLocAfterScrollCallback = [this](TDataset& ds) { TableLocAfterScrollCallback(ds); };
  dm.FTablePrnrAfterOpenCallBack = [this](TDataset& ds) { TablePrnrAfterOpenCallBack(ds); };
  dm.FTablePrnrAfterScrollCallBack = [this](TDataset& ds) { TablePrnrAfterScrollCallBack(ds); };
  dm.FTableTekBeforePostCallBack = [this](TDataset& ds) { TableTekBeforePostCallBack(ds); };
  dm.FTableWijzAfterOpenCallback = [this](TDataset& ds) { TableWijzAfterOpenCallback(ds); };
  // The result of ZoekSleutel goes back to the data module unchanged.
  dm.FZoekSleutelCallback = [this] { return ZoekSleutel(); };
  // The drawing and revision rules: the table events of projects, drawings and revisions and
  // the four file slots.
  InstallRegisterRules(dm, *FRules);
  // The log callback userinfo stays unset.
}

// ---------------------------------------------------------------------------------------
// Projects and locations

void TFormVrixVersie::TableLocAfterScrollCallback(TDataset& ds) {
  // Without a "locatie" field, or with an empty value, the label falls back to "Locatie", so it
  // never shows an empty text.
  const TField* loc = ds.FindField(QStringLiteral("locatie"));
  FPanelLoc->setText(loc && !loc->AsString().isEmpty() ? loc->AsString() : QStringLiteral("Locatie"));
}

void TFormVrixVersie::TablePrnrAfterOpenCallBack(TDataset&) {
  // Each time the project table opens, the chooser's list is rebuilt from its rows.
  PrnrRefill();
  // The office's running projects are added to the chooser here, to come.
}

// The chooser's full list: one line "prnr promschr" per register project, read without
// moving the project table.
void TFormVrixVersie::PrnrRefill() {
  TDataset& t = FDm.TablePrnr;
  // The typed text is kept and put back at the end, so a refill does not lose what the user
  // entered.
  const QString text = FChooser->currentText();
  FMyProjectList.clear();
  // FieldIndex gives a negative index for a missing field: no "prnr" leaves the list empty, and no
  // "promschr" gives lines with the number alone.
  const int prnr = t.FieldIndex(QStringLiteral("prnr"));
  const int name = t.FieldIndex(QStringLiteral("promschr"));
  if (prnr >= 0) {
    for (int row = 0; row < t.RowCount(); ++row) {
      const QString nr = t.TextAt(row, prnr);
      const QString descr = name >= 0 ? t.TextAt(row, name) : QString();
      // Rows with an empty number are skipped. Number "1203" with description "Plein" gives "1203
      // Plein"; with an empty description it gives just "1203".
      if (!nr.isEmpty()) FMyProjectList.append(descr.isEmpty() ? nr : nr + u' ' + descr);
    }
  }
  // The blocker stops clear, addItems and setCurrentIndex from sending the chooser's change
  // signals, so a refill is not taken as a choice of project. Index -1 followed by setEditText
  // shows the old text with no item chosen.
  QSignalBlocker block(FChooser);
  FChooser->clear();
  FChooser->addItems(FMyProjectList);
  FChooser->setCurrentIndex(-1);
  FChooser->setEditText(text);
}

void TFormVrixVersie::TablePrnrAfterScrollCallBack(TDataset& ds) {
  // Moving to another project drops the drawing rows that were selected under the previous one.
  FGridTek->ClearSelectedRows();
  // With no current row the chooser keeps its text.
  if (ds.CurrentRow() < 0) return;
  QSignalBlocker block(FChooser);
  FChooser->setEditText(ds.FieldByName(QStringLiteral("prnr")).AsString() + u' ' +
                        ds.FieldByName(QStringLiteral("promschr")).AsString());
}

void TFormVrixVersie::TableTekBeforePostCallBack(TDataset&) {
  // Called by the register functions directly; no event of the data module calls it.
}

void TFormVrixVersie::TableWijzAfterOpenCallback(TDataset&) {
  // Called by the register functions directly; no event of the data module calls it.
}

// ---------------------------------------------------------------------------------------
// Search and dropped files

bool TFormVrixVersie::ZoekSleutel() {
  // To come: the search window's drawing is looked up in the register.
  return false;
}

void TFormVrixVersie::FormDropFiles(const QStringList&) {
  // To come: dropped files are added to the import list.
}

// ---------------------------------------------------------------------------------------
// The window side of the rules

TDataset& TFormVrixVersie::RulesTable(TRulesGrid grid) const {
  // Revisions, and any value not listed, fall through to TableWijz, so a table is always returned.
  switch (grid) {
    case TRulesGrid::Projects: return FDm.TablePrnr;
    case TRulesGrid::Drawings: return FDm.TableTek;
    case TRulesGrid::Revisions: break;
  }
  return FDm.TableWijz;
}

// The same mapping as RulesTable, but to the grid widgets.
TDBGrid* TFormVrixVersie::RulesGrid(TRulesGrid grid) const {
  switch (grid) {
    case TRulesGrid::Projects: return FGridPrnr;
    case TRulesGrid::Drawings: return FGridTek;
    case TRulesGrid::Revisions: break;
  }
  return FGridWijz;
}

namespace {
// True when the focus widget is w itself or lies inside it, for example a cell editor in the grid.
// False when no widget has the focus.
bool HasFocusWithin(const QWidget* w) {
  const QWidget* focus = QApplication::focusWidget();
  return focus && (focus == w || w->isAncestorOf(focus));
}
}  // namespace

void TFormVrixVersie::ClearTekSelectionAndFocus() {
  FGridTek->ClearSelectedRows();
  FGridTek->setFocus();
}

void TFormVrixVersie::SetTekGridColumn(const QString& fieldName) {
  FGridTek->SetCurrentColumn(FGridTek->ColumnIndexByFieldName(fieldName));
}

// The grid takes the focus first, then the named field's column becomes current.
void TFormVrixVersie::FocusWijzGrid(const QString& fieldName) {
  FGridWijz->setFocus();
  FGridWijz->SetCurrentColumn(FGridWijz->ColumnIndexByFieldName(fieldName));
}

bool TFormVrixVersie::TekGridFocused() const { return HasFocusWithin(FGridTek); }

bool TFormVrixVersie::WijzGridFocused() const { return HasFocusWithin(FGridWijz); }

QList<TBookmark> TFormVrixVersie::SelectedTekRows() const { return FGridTek->SelectedRows(); }

void TFormVrixVersie::ShowInRecordEditor(TRulesGrid grid, const QString& caption,
                                         const QString& options, int hiddenFields) {
  // Without a record editor nothing is shown. hiddenFields and options pass to Showrecord
  // unchanged.
  if (!FFormDBEdit) return;
  FFormDBEdit->setWindowTitle(caption);
  FFormDBEdit->Showrecord(RulesTable(grid), hiddenFields, options);
}

bool TFormVrixVersie::RunRecordEditor(TRulesGrid grid, const QString& caption,
                                      const QString& options) {
  // Only an accepted dialog gives true. RunDBEdit's Rejected for a missing editor, grid or
  // inactive table also gives false.
  return RunDBEdit(RulesGrid(grid), options, caption) == QDialog::Accepted;
}

void TFormVrixVersie::FitTekGrid() {
  // The last column is stretched after the others are fitted, so it takes the width they leave.
  FitColumnsToContent(*FGridTek);
  WidenPickListColumns(*FGridTek);
  FitGrid(*FRecordPanel);
  StretchLastColumn(*FGridTek);
}

// Entry height is the font's line height plus 4 pixels.
int TFormVrixVersie::ListBoxOpenEntryHeight() const { return FListOpen->fontMetrics().height() + 4; }

void TFormVrixVersie::ShowFoundFiles(const QStringList& files, TFoundFilesSource source) {
  QStringList sorted = files;
  // The sort ignores case and is stable, so names that differ only in case keep their given order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  const int entry = ListBoxOpenEntryHeight();
  FListOpen->clear();
  for (const QString& f : std::as_const(sorted)) {
    auto* item = new QListWidgetItem(f, FListOpen);
    // Each item is as wide as its text plus 8 pixels, so the list can scroll sideways to long
    // paths.
    item->setSizeHint(QSize(FListOpen->fontMetrics().horizontalAdvance(f) + 8, entry));
    item->setToolTip(f);
  }
  // With entry 18, three files give 3*18+10 = 64. An empty list is 10 high, or 28 (one entry) when
  // the source is a publication search.
  int height = static_cast<int>(sorted.size()) * entry + 10;
  if (sorted.isEmpty()) height = source == TFoundFilesSource::Publication ? entry + 10 : 10;
  // A long list must not push the grids out of the window.
  const int room = FSplitterGrids->height() / 2;
  // The cap is half the grids splitter's height and applies only when that half exceeds entry+10.
  // A 600-high splitter caps the height at 300; a smaller half leaves it uncapped.
  if (room > entry + 10) height = qMin(height, room);
  FListOpen->setFixedHeight(height);
}

void TFormVrixVersie::ShowFoundPdf() {
  FListOpen->clearSelection();
  // The search runs from the last entry up, so the last PDF in sorted order is chosen. The suffix
  // check ignores case, so "A.PDF" counts. With no PDF the preview is cleared.
  for (int i = FListOpen->count() - 1; i >= 0; --i) {
    QListWidgetItem* item = FListOpen->item(i);
    if (QFileInfo(item->text()).suffix().toLower() != QStringLiteral("pdf")) continue;
    item->setSelected(true);
    FListOpen->setCurrentItem(item, QItemSelectionModel::Select);
    FListOpen->scrollToItem(item);
    ShowPreviewFile(item->text());
    return;
  }
  ShowPreviewFile(QString());
}

void TFormVrixVersie::ShowPreviewFile(const QString& path) {
  // The path is stored even when no viewer exists. The viewer only loads or closes when the build
  // has the PDF widgets and FAcroPDF0 is a QPdfView.
  FPreviewFile = path;
#ifdef VRIX_HAVE_PDFWIDGETS
  if (auto* viewer = qobject_cast<QPdfView*>(FAcroPDF0)) {
    if (path.isEmpty()) viewer->document()->close();
    else viewer->document()->load(path);
  }
#endif
}

std::optional<TWijzInput> TFormVrixVersie::ExecuteFormWijz(const QString& caption) {
  // Made at start and kept; a window made without the start sequence makes its own once.
  if (!FFormWijz) FFormWijz = new TFormWijz(this);
  return FFormWijz->Execute(caption);
}

QString TFormVrixVersie::SelectedFoundFile() const {
  // The current item counts only while it is selected. Otherwise the first selected item is used,
  // and with nothing selected the result is an empty string.
  QListWidgetItem* current = FListOpen->currentItem();
  if (current && current->isSelected()) return current->text();
  const QList<QListWidgetItem*> selected = FListOpen->selectedItems();
  return selected.isEmpty() ? QString() : selected.constFirst()->text();
}

QString TFormVrixVersie::TempStr() const { return FRules->TekTemplateLine(); }

// ---------------------------------------------------------------------------------------
// Record editor and record panel

int TFormVrixVersie::RunDBEdit(TDBGrid* grid, const QString& options, const QString& caption) {
  // Returns Rejected without running when the editor, the grid, its dataset or an active dataset
  // is missing.
  if (!FFormDBEdit || !grid || !grid->DataSet() || !grid->DataSet()->Active())
    return QDialog::Rejected;
  FFormDBEdit->setWindowTitle(caption);
  // Any grid other than the projects or drawings grid is treated as the revisions grid.
  TRecordGrid kind = TRecordGrid::Revisions;
  if (grid == FGridPrnr) kind = TRecordGrid::Projects;
  else if (grid == FGridTek) kind = TRecordGrid::Drawings;
  QTableWidget* editorGrid = FFormDBEdit->StringGridDB();
  FFormDBEdit->SetFixedRows(0);
  // The editor grid gets one row per column of the source grid before its current row is read and
  // passed to RecordEditorSetup.
  editorGrid->setRowCount(grid->ColumnCount());
  const int remembered = editorGrid->currentRow();
  const TRecordEditorSetup setup = RecordEditorSetup(kind, options, remembered);
  const int result = FFormDBEdit->RunOn(*grid->DataSet(), setup);
  grid->setFocus();  // a grid that cannot take the focus is simply not focused
  // The record panel is refreshed only after a drawing was edited, inside GuardedCall like the
  // other register calls.
  if (kind == TRecordGrid::Drawings) GuardedCall([this] { Showrecord(); });
  return result;
}

void TFormVrixVersie::ActionDBEditTekExecute() {
  QWidget* focus = QApplication::focusWidget();
  // The grid that holds the focus decides which table is edited. With the focus elsewhere nothing
  // happens.
  const auto focused = [focus](TDBGrid* g) { return focus && (focus == g || g->isAncestorOf(focus)); };
  const auto inserting = [](const TDataset& ds) { return ds.State() == TDataSetState::dsInsert; };
  TDataset& prnr = FDm.TablePrnr;
  TDataset& tek = FDm.TableTek;
  TDataset& wijz = FDm.TableWijz;
  if (focused(FGridPrnr)) {
    if (!prnr.Active()) return;
    const QString options =
        EditRecordOptions(TRecordGrid::Projects, inserting(prnr), tek.Active() && !tek.IsEmpty());
    // A record already being inserted is used as it is. Otherwise Edit runs under GuardedCall, and
    // when that fails the editor does not open.
    if (!inserting(prnr) && !GuardedCall([&] { prnr.Edit(); })) return;
    RunDBEdit(FGridPrnr, options);
  } else if (focused(FGridTek)) {
    if (!tek.Active()) return;
    // A new drawing opens with DrawingFreeOptions and without a call to Edit.
    if (inserting(tek)) {
      RunDBEdit(FGridTek, DrawingFreeOptions);
      return;
    }
    // The options depend on whether the current drawing has revisions, that is, whether TableWijz
    // is active and not empty.
    const QString options =
        EditRecordOptions(TRecordGrid::Drawings, false, wijz.Active() && !wijz.IsEmpty());
    if (!GuardedCall([&] { tek.Edit(); })) return;
    RunDBEdit(FGridTek, options);
  } else if (focused(FGridWijz)) {
    if (!wijz.Active()) return;
    if (!inserting(wijz) && !GuardedCall([&] { wijz.Edit(); })) return;
    // Revisions always open with RevisionOptions.
    RunDBEdit(FGridWijz, RevisionOptions);
  }
}

void TFormVrixVersie::Showrecord() {
  // Shows the current drawing of TableTek; without a panel nothing happens.
  if (FRecordPanel) FRecordPanel->Showrecord(FDm.TableTek);
}

void TFormVrixVersie::StringGridDBDblClick(int row) {
  if (!FFormDBEdit) return;
  // A negative row leaves the editor's current cell alone.
  if (row >= 0) {
    QTableWidget* editorGrid = FFormDBEdit->StringGridDB();
    // A row beyond the editor grid first grows it to row+1 rows. Column 1 then becomes current
    // with signals blocked, so no cell handler runs.
    if (editorGrid->rowCount() <= row) editorGrid->setRowCount(row + 1);
    QSignalBlocker block(editorGrid);
    editorGrid->setCurrentCell(row, 1);
  }
  FGridTek->setFocus();
  RunDBEdit(FGridTek, DrawingOptions);
  // After editing, the rules' drawing after-scroll handler runs, as if the user had just moved to
  // the record.
  GuardedCall([this] { FRules->TableTekAfterScrollCallback(FDm.TableTek); });
}

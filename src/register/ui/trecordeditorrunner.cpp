/*
 * Opens the record editor and the revision dialog on the main window's grids. Both windows are
 * made on first use and held in QPointers, so one destroyed along with its parent is made again on
 * the next use. RunDBEdit is the common path: ActionDBEditTekExecute picks the focused grid and
 * puts its table into edit mode, and EditDrawingAt first moves the editor to a row. The session
 * start date is kept, so an editor made later still gets it.
 */
#include "trecordeditorrunner.h"

#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "recordoptions.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "tformwijz.h"
#include "tmainwindowhost.h"
#include "trecordpanel.h"

#include <QApplication>
#include <QTableWidget>

TRecordEditorRunner::TRecordEditorRunner(TMainWindowHost& host) : FHost(host) {}

TFormDBEdit* TRecordEditorRunner::DBEditForm() {
  if (!FFormDBEdit) {
    FFormDBEdit = new TFormDBEdit(FHost.HostWindow());
    // The stored date is passed on only when one was set.
    if (FSessionStart.isValid()) FFormDBEdit->SetSessionStartDate(FSessionStart);
  }
  return FFormDBEdit;
}

TFormWijz* TRecordEditorRunner::FormWijz() {
  if (!FFormWijz) FFormWijz = new TFormWijz(FHost.HostWindow());
  return FFormWijz;
}

void TRecordEditorRunner::SetSessionStartDate(const QDate& date) {
  FSessionStart = date;
  // An editor that exists already gets the new date at once; a later one gets it in DBEditForm.
  if (FFormDBEdit) FFormDBEdit->SetSessionStartDate(date);
}

int TRecordEditorRunner::RunDBEdit(TDBGrid* grid, const QString& options, const QString& caption) {
  // A missing grid, a grid without a data set or one with a closed table returns Rejected without
  // showing anything.
  if (!grid || !grid->DataSet() || !grid->DataSet()->Active()) return QDialog::Rejected;
  DBEditForm()->setWindowTitle(caption);
  // Any grid other than the projects or drawings grid is treated as the revisions grid.
  TRecordGrid kind = TRecordGrid::Revisions;
  if (grid == FHost.Grid(TRulesGrid::Projects)) kind = TRecordGrid::Projects;
  else if (grid == FHost.Grid(TRulesGrid::Drawings)) kind = TRecordGrid::Drawings;
  QTableWidget* editorGrid = FFormDBEdit->StringGridDB();
  FFormDBEdit->SetFixedRows(0);
  editorGrid->setRowCount(grid->ColumnCount());
  // The editor grid's current row, such as the one EditDrawingAt set, is handed to the setup so
  // the editor opens on that field.
  const int remembered = editorGrid->currentRow();
  const TRecordEditorSetup setup = RecordEditorSetup(kind, options, remembered);
  const int result = FFormDBEdit->RunOn(*grid->DataSet(), setup);
  grid->setFocus();  // a grid that cannot take the focus is simply not focused
  // After editing a drawing the record panel shows the drawing again.
  if (kind == TRecordGrid::Drawings) GuardedCall([this] { Showrecord(); });
  return result;
}

void TRecordEditorRunner::ActionDBEditTekExecute() {
  QWidget* focus = QApplication::focusWidget();
  // A grid counts as focused also when a child of it, such as an open cell editor, has the focus.
  const auto focused = [focus](TDBGrid* g) { return focus && (focus == g || g->isAncestorOf(focus)); };
  const auto inserting = [](const TDataset& ds) { return ds.State() == TDataSetState::dsInsert; };
  TDataModKADRFD& dm = FHost.Register();
  TDBGrid* prnrGrid = FHost.Grid(TRulesGrid::Projects);
  TDBGrid* tekGrid = FHost.Grid(TRulesGrid::Drawings);
  TDBGrid* wijzGrid = FHost.Grid(TRulesGrid::Revisions);
  TDataset& prnr = dm.TablePrnr;
  TDataset& tek = dm.TableTek;
  TDataset& wijz = dm.TableWijz;
  if (focused(prnrGrid)) {
    if (!prnr.Active()) return;
    const QString options =
        EditRecordOptions(TRecordGrid::Projects, inserting(prnr), tek.Active() && !tek.IsEmpty());
    // Edit is called only outside insert mode; when it fails, GuardedCall returns false and the
    // editor does not open.
    if (!inserting(prnr) && !GuardedCall([&] { prnr.Edit(); })) return;
    RunDBEdit(prnrGrid, options);
  } else if (focused(tekGrid)) {
    if (!tek.Active()) return;
    // A new drawing opens with the free options and without Edit, since the row is already being
    // inserted.
    if (inserting(tek)) {
      RunDBEdit(tekGrid, DrawingFreeOptions);
      return;
    }
    const QString options = EditRecordOptions(TRecordGrid::Drawings, false, wijz.Active() && !wijz.IsEmpty());
    if (!GuardedCall([&] { tek.Edit(); })) return;
    RunDBEdit(tekGrid, options);
  } else if (focused(wijzGrid)) {
    if (!wijz.Active()) return;
    if (!inserting(wijz) && !GuardedCall([&] { wijz.Edit(); })) return;
    RunDBEdit(wijzGrid, RevisionOptions);
  }
}

void TRecordEditorRunner::EditDrawingAt(int row) {
  if (row >= 0) {
    QTableWidget* editorGrid = DBEditForm()->StringGridDB();
    // The editor grid is grown when it is too short for the row; with its signals blocked, setting
    // the value cell (column 1) sets off no handler.
    if (editorGrid->rowCount() <= row) editorGrid->setRowCount(row + 1);
    QSignalBlocker block(editorGrid);
    editorGrid->setCurrentCell(row, 1);
  }
  TDBGrid* tekGrid = FHost.Grid(TRulesGrid::Drawings);
  tekGrid->setFocus();
  RunDBEdit(tekGrid, DrawingOptions);
}

void TRecordEditorRunner::ShowInRecordEditor(TRulesGrid grid, const QString& caption, const QString& options,
                                             int hiddenFields) {
  TDBGrid* g = FHost.Grid(grid);
  if (!g || !g->DataSet()) return;
  DBEditForm()->setWindowTitle(caption);
  // The editor is filled but not shown; a missing grid or data set leaves it untouched.
  FFormDBEdit->Showrecord(*g->DataSet(), hiddenFields, options);
}

std::optional<TWijzInput> TRecordEditorRunner::ExecuteFormWijz(const QString& caption) {
  return FormWijz()->Execute(caption);
}

void TRecordEditorRunner::Showrecord() {
  // Without a record panel nothing happens.
  if (TRecordPanel* panel = FHost.RecordPanel()) panel->Showrecord(FHost.Register().TableTek);
}

void TRecordEditorRunner::ShowrecordLater() {
  if (TRecordPanel* panel = FHost.RecordPanel()) panel->ShowrecordLater(FHost.Register().TableTek);
}

// The main window's handlers of the register's table events, wired into the data module's
// slots, and the record editor runs on the three grids.
//
// Handlers whose body says "to come" are the places where the rules of the drawing register,
// the archive and the filters are added; until then the event passes without effect.
#include "tformvrixversie.h"

#include "datamodkadrfd.h"
#include "gridfit.h"
#include "guardedcall.h"
#include "recordoptions.h"
#include "taltext.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "trecordpanel.h"
#include "userinteraction.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

void TFormVrixVersie::AssignCallbacks() {
  auto& dm = FDm;
  dm.FTableLocAfterScrollCallback = [this](TDataset& ds) { TableLocAfterScrollCallback(ds); };
  dm.FTablePrnrAfterOpenCallBack = [this](TDataset& ds) { TablePrnrAfterOpenCallBack(ds); };
  dm.FTablePrnrAfterScrollCallBack = [this](TDataset& ds) { TablePrnrAfterScrollCallBack(ds); };
  dm.FTablePrnrAfterInsertCallBack = [this](TDataset& ds) { TablePrnrAfterInsertCallBack(ds); };
  dm.FTablePrnrBeforeDeleteCallBack = [this](TDataset& ds) { TablePrnrBeforeDeleteCallBack(ds); };
  dm.FTableTekAfterOpenCallBack = [this](TDataset& ds) { TableTekAfterOpenCallback(ds); };
  dm.FTableTekAfterInsertCallBack = [this](TDataset& ds) { TableTekAfterInsertCallBack(ds); };
  dm.FTableTekAfterScrollCallBack = [this](TDataset& ds) { TableTekAfterScrollCallback(ds); };
  dm.FTableTekBeforeDeleteCallback = [this](TDataset& ds) { TableTekBeforeDeleteCallback(ds); };
  dm.FTableTekBeforeEditCallback = [this](TDataset& ds) { TableTekBeforeEditCallback(ds); };
  dm.FTableTekBeforeInsertCallback = [this](TDataset& ds) { TableTekBeforeInsertCallBack(ds); };
  dm.FTableTekBeforePostCallBack = [this](TDataset& ds) { TableTekBeforePostCallBack(ds); };
  dm.FTableWijzAfterInsertCallback = [this](TDataset& ds) { TableWijzAfterInsertCallBack(ds); };
  dm.FTableWijzAfterPostCallback = [this](TDataset& ds) { TableWijzAfterPostCallback(ds); };
  dm.FTableWijzAfterscrollCallback = [this](TDataset& ds) { TableWijzAfterSCrollCallback(ds); };
  dm.FTableWijzAfterOpenCallback = [this](TDataset& ds) { TableWijzAfterOpenCallback(ds); };
  dm.FTableWijzBeforeDeleteCallback = [this](TDataset& ds) { TableWijzBeforeDeleteCallback(ds); };
  dm.FTableWijzBeforeInsertCallback = [this](TDataset& ds) { TableWijzBeforeInsertCallback(ds); };
  dm.FTableWijzAfterDeleteCallBack = [this](TDataset& ds) { TableWijzAfterDeleteCallBack(ds); };
  dm.FsearchTekInPublCallback = [this] { searchTekInPubl(); };
  dm.FsearchWijzInArchCallback = [this] { searchWijzInArch(); };
  dm.FCopyCurrentTekToArchCallback = [this] { CopyCurrentTekToArch(); };
  dm.FAskDeleteFileListboxopenCallback = [this] { DlgAskDeleteFileListboxopen(); };
  dm.FZoekSleutelCallback = [this] { return ZoekSleutel(); };
  // The log callback userinfo stays unset.
}

// ---------------------------------------------------------------------------------------
// Projects and locations

void TFormVrixVersie::TableLocAfterScrollCallback(TDataset& ds) {
  const TField* loc = ds.FindField(QStringLiteral("locatie"));
  FPanelLoc->setText(loc && !loc->AsString().isEmpty() ? loc->AsString() : QStringLiteral("Locatie"));
}

void TFormVrixVersie::TablePrnrAfterOpenCallBack(TDataset&) {
  PrnrRefill();
  // The office's running projects are added to the chooser here, to come.
}

// The chooser's full list: one line "prnr promschr" per register project, read without
// moving the project table.
void TFormVrixVersie::PrnrRefill() {
  TDataset& t = FDm.TablePrnr;
  const QString text = FChooser->currentText();
  FMyProjectList.clear();
  const int prnr = t.FieldIndex(QStringLiteral("prnr"));
  const int name = t.FieldIndex(QStringLiteral("promschr"));
  if (prnr >= 0) {
    for (int row = 0; row < t.RowCount(); ++row) {
      const QString nr = t.TextAt(row, prnr);
      const QString descr = name >= 0 ? t.TextAt(row, name) : QString();
      if (!nr.isEmpty()) FMyProjectList.append(descr.isEmpty() ? nr : nr + u' ' + descr);
    }
  }
  QSignalBlocker block(FChooser);
  FChooser->clear();
  FChooser->addItems(FMyProjectList);
  FChooser->setCurrentIndex(-1);
  FChooser->setEditText(text);
}

void TFormVrixVersie::TablePrnrAfterScrollCallBack(TDataset& ds) {
  FGridTek->ClearSelectedRows();
  if (ds.CurrentRow() < 0) return;
  QSignalBlocker block(FChooser);
  FChooser->setEditText(ds.FieldByName(QStringLiteral("prnr")).AsString() + u' ' +
                        ds.FieldByName(QStringLiteral("promschr")).AsString());
}

void TFormVrixVersie::TablePrnrAfterInsertCallBack(TDataset&) {
  // A new project starts without a drawing template.
  FTempStr.clear();
}

void TFormVrixVersie::TablePrnrBeforeDeleteCallBack(TDataset&) {
  // To come: a project that still has drawings is not deleted.
}

// ---------------------------------------------------------------------------------------
// Drawings

void TFormVrixVersie::TableTekAfterOpenCallback(TDataset& ds) {
  if (ds.IsEmpty()) return;
  FitColumnsToContent(*FGridTek);
  WidenPickListColumns(*FGridTek);
  FitGrid(*FRecordPanel);
  StretchLastColumn(*FGridTek);
}

void TFormVrixVersie::TableTekAfterScrollCallback(TDataset& ds) {
  // To come before this: the revision table moves to the drawing's latest revision and the
  // drawing's status reaches that revision.
  if (ds.RecNo() >= 0) GuardedCall([this] { Showrecord(); });
  if (FGridTek->hasFocus()) UpdateCaption();
}

void TFormVrixVersie::TableTekAfterInsertCallBack(TDataset&) {
  // To come: a new drawing row is filled from the drawing template line.
}

void TFormVrixVersie::TableTekBeforeDeleteCallback(TDataset&) {
  // To come: a drawing is deleted together with its revisions and their files.
}

void TFormVrixVersie::TableTekBeforeEditCallback(TDataset&) {
  // To come: the status line names the drawing being edited.
}

void TFormVrixVersie::TableTekBeforeInsertCallBack(TDataset&) {
  // To come: the current drawing becomes the drawing template line.
}

void TFormVrixVersie::TableTekBeforePostCallBack(TDataset&) {
  // Called by the register functions directly; no event of the data module calls it.
}

// ---------------------------------------------------------------------------------------
// Revisions

void TFormVrixVersie::TableWijzAfterInsertCallBack(TDataset&) {
  // To come: a new revision takes the next letter and the remembered values.
}

void TFormVrixVersie::TableWijzAfterPostCallback(TDataset&) {
  // A posted revision needs nothing beyond the data module's own before-post rule.
}

void TFormVrixVersie::TableWijzAfterSCrollCallback(TDataset&) {
  // To come before the caption: the revision's files are looked up in the history archive.
  if (FGridWijz->hasFocus()) UpdateCaption();
}

void TFormVrixVersie::TableWijzAfterOpenCallback(TDataset&) {
  // Called by the register functions directly; no event of the data module calls it.
}

void TFormVrixVersie::TableWijzBeforeDeleteCallback(TDataset&) {
  // To come: a revision is deleted only together with its files.
}

void TFormVrixVersie::TableWijzBeforeInsertCallback(TDataset&) {
  // To come: the previous publication is removed after asking.
}

void TFormVrixVersie::TableWijzAfterDeleteCallBack(TDataset&) {
  // To come: the drawing loses the identifier and letter of the deleted revision.
}

// ---------------------------------------------------------------------------------------
// Archive, search and dropped files

void TFormVrixVersie::searchTekInPubl() {
  // To come: the current drawing's files in the publication tree fill the found-files list.
}

void TFormVrixVersie::searchWijzInArch() {
  // To come: the current revision's files in the history archive fill the found-files list.
}

void TFormVrixVersie::CopyCurrentTekToArch() {
  // To come: the current drawing's document is copied into the history archive.
}

void TFormVrixVersie::DlgAskDeleteFileListboxopen() {
  // To come: the user is asked what to do with the found files.
}

bool TFormVrixVersie::ZoekSleutel() {
  // To come: the search window's drawing is looked up in the register.
  return false;
}

void TFormVrixVersie::FormDropFiles(const QStringList&) {
  // To come: dropped files are added to the import list.
}

// ---------------------------------------------------------------------------------------
// Record editor and record panel

int TFormVrixVersie::RunDBEdit(TDBGrid* grid, const QString& options) {
  if (!FFormDBEdit || !grid || !grid->DataSet() || !grid->DataSet()->Active())
    return QDialog::Rejected;
  TRecordGrid kind = TRecordGrid::Revisions;
  if (grid == FGridPrnr) kind = TRecordGrid::Projects;
  else if (grid == FGridTek) kind = TRecordGrid::Drawings;
  QTableWidget* editorGrid = FFormDBEdit->StringGridDB();
  FFormDBEdit->SetFixedRows(0);
  editorGrid->setRowCount(grid->ColumnCount());
  const int remembered = editorGrid->currentRow();
  const TRecordEditorSetup setup = RecordEditorSetup(kind, options, remembered);
  const int result = FFormDBEdit->RunOn(*grid->DataSet(), setup);
  grid->setFocus();  // a grid that cannot take the focus is simply not focused
  if (kind == TRecordGrid::Drawings) GuardedCall([this] { Showrecord(); });
  return result;
}

void TFormVrixVersie::ActionDBEditTekExecute() {
  QWidget* focus = QApplication::focusWidget();
  const auto focused = [focus](TDBGrid* g) { return focus && (focus == g || g->isAncestorOf(focus)); };
  const auto inserting = [](const TDataset& ds) { return ds.State() == TDataSetState::dsInsert; };
  TDataset& prnr = FDm.TablePrnr;
  TDataset& tek = FDm.TableTek;
  TDataset& wijz = FDm.TableWijz;
  if (focused(FGridPrnr)) {
    if (!prnr.Active()) return;
    const QString options =
        EditRecordOptions(TRecordGrid::Projects, inserting(prnr), tek.Active() && !tek.IsEmpty());
    if (!inserting(prnr) && !GuardedCall([&] { prnr.Edit(); })) return;
    RunDBEdit(FGridPrnr, options);
  } else if (focused(FGridTek)) {
    if (!tek.Active()) return;
    if (inserting(tek)) {
      RunDBEdit(FGridTek, DrawingFreeOptions);
      return;
    }
    const QString options =
        EditRecordOptions(TRecordGrid::Drawings, false, wijz.Active() && !wijz.IsEmpty());
    if (!GuardedCall([&] { tek.Edit(); })) return;
    RunDBEdit(FGridTek, options);
  } else if (focused(FGridWijz)) {
    if (!wijz.Active()) return;
    if (!inserting(wijz) && !GuardedCall([&] { wijz.Edit(); })) return;
    RunDBEdit(FGridWijz, RevisionOptions);
  }
}

void TFormVrixVersie::Showrecord() {
  if (FRecordPanel) FRecordPanel->Showrecord(FDm.TableTek);
}

void TFormVrixVersie::StringGridDBDblClick(int row) {
  if (!FFormDBEdit) return;
  if (row >= 0) {
    QTableWidget* editorGrid = FFormDBEdit->StringGridDB();
    if (editorGrid->rowCount() <= row) editorGrid->setRowCount(row + 1);
    QSignalBlocker block(editorGrid);
    editorGrid->setCurrentCell(row, 1);
  }
  FGridTek->setFocus();
  RunDBEdit(FGridTek, DrawingOptions);
  GuardedCall([this] { TableTekAfterScrollCallback(FDm.TableTek); });
}

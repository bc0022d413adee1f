#include "tmainrulesview.h"

#include "datamodkadrfd.h"
#include "gridfit.h"
#include "guardedcall.h"
#include "tdbgrid.h"
#include "tmainwindowhost.h"
#include "trecordeditorrunner.h"
#include "trecordpanel.h"
#include "windowcaption.h"

#include <QApplication>
#include <QDialog>
#include <utility>

namespace {
bool HasFocusWithin(const QWidget* w) {
  const QWidget* focus = QApplication::focusWidget();
  return w && focus && (focus == w || w->isAncestorOf(focus));
}
}  // namespace

TMainRulesView::TMainRulesView(TMainWindowHost& host, TRecordEditorRunner& editor)
    : FHost(host), FEditor(editor) {
  FDrawingFiles.setSingleShot(true);
  FDrawingFiles.setInterval(0);
  QObject::connect(&FDrawingFiles, &QTimer::timeout, &FDrawingFiles, [this] {
    // Nothing may travel into the event loop; what the listing throws is reported.
    if (const std::function<void()> show = std::exchange(FShowDrawingFiles, nullptr)) GuardedCall(show);
  });
}

void TMainRulesView::ClearTekSelectionAndFocus() {
  TDBGrid* tek = FHost.Grid(TRulesGrid::Drawings);
  tek->ClearSelectedRows();
  tek->setFocus();
}

void TMainRulesView::SetTekGridColumn(const QString& fieldName) {
  TDBGrid* tek = FHost.Grid(TRulesGrid::Drawings);
  tek->SetCurrentColumn(tek->ColumnIndexByFieldName(fieldName));
}

void TMainRulesView::FocusWijzGrid(const QString& fieldName) {
  TDBGrid* wijz = FHost.Grid(TRulesGrid::Revisions);
  wijz->setFocus();
  wijz->SetCurrentColumn(wijz->ColumnIndexByFieldName(fieldName));
}


bool TMainRulesView::WijzGridFocused() const { return HasFocusWithin(FHost.Grid(TRulesGrid::Revisions)); }

QList<TBookmark> TMainRulesView::SelectedTekRows() const {
  return FHost.Grid(TRulesGrid::Drawings)->SelectedRows();
}

void TMainRulesView::ShowInRecordEditor(TRulesGrid grid, const QString& caption, const QString& options,
                                        int hiddenFields) {
  FEditor.ShowInRecordEditor(grid, caption, options, hiddenFields);
}

bool TMainRulesView::RunRecordEditor(TRulesGrid grid, const QString& caption, const QString& options) {
  return FEditor.RunDBEdit(FHost.Grid(grid), options, caption) == QDialog::Accepted;
}

// The rules show the record at every scroll of the drawings: a walk over them shows it once,
// when the events ran.
void TMainRulesView::Showrecord() { FEditor.ShowrecordLater(); }

void TMainRulesView::UpdateCaption() {
  const TDataModKADRFD& dm = FHost.Register();
  FHost.HostWindow()->setWindowTitle(RegisterCaption(dm.TablePrnr, dm.TableTek, dm.TableWijz));
}

void TMainRulesView::FitTekGrid() {
  // Before the window is first shown the grids have no width of their own yet: the first
  // show's resize fits them (TRegisterFeature::WindowResized), once, at their real width.
  if (QWidget* window = FHost.HostWindow(); window && !window->isVisible()) return;
  TDBGrid& tek = *FHost.Grid(TRulesGrid::Drawings);
  FitColumnsToContent(tek);
  WidenPickListColumns(tek);
  FitColumnsToWidth(tek);
  if (TRecordPanel* panel = FHost.RecordPanel()) FitGrid(*panel);
  StretchLastColumn(tek);
}

void TMainRulesView::ShowFoundFiles(const QStringList& files, TFoundFilesSource source) {
  FHost.ShowFoundFiles(files, source);
}

void TMainRulesView::ShowFoundPdf(const QString& preferred) { FHost.ShowFoundPdf(preferred); }

// A walk with the arrow keys moves the drawing at every key: the listing waits until the
// events ran, as the record panel does, and lists the drawing the walk ended on.
void TMainRulesView::ShowDrawingFilesLater(std::function<void()> show) {
  FShowDrawingFiles = std::move(show);
  if (!FDrawingFiles.isActive()) FDrawingFiles.start();
}

std::optional<TWijzInput> TMainRulesView::ExecuteFormWijz(const QString& caption) {
  return FEditor.ExecuteFormWijz(caption);
}

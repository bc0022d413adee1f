#include "tregisterfeature.h"

#include "datamodkadrfd.h"
#include "dbgridpicklist.h"
#include "gridfit.h"
#include "gridmarks.h"
#include "guardedcall.h"
#include "registerpicklists.h"
#include "tdatasetfollower.h"
#include "tdbgrid.h"
#include "trecordpanel.h"
#include "tregisterrules.h"
#include "userinteraction.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>

namespace {

const QStringList ProjectFields = {"prnr",  "own",     "promschr", "prplaats",
                                   "prtoel", "opdrgev", "projarch", "options"};
const QStringList DrawingFields = {"prnr",   "aut",    "fase",   "tnr",     "p",
                                   "s",      "onderw", "schaal", "formaat", "tekdat",
                                   "tekwak", "tekakt", "docid",  "pdate"};
const QStringList RevisionFields = {"prnr",     "aut",  "tnr", "wijz",  "wijzdat",
                                    "wijzinit", "ontv", "s",   "docid", "pdate"};

}  // namespace

TRegisterFeature::TRegisterFeature(TMainWindowHost& host, TRevisionFileSide& files)
    : FHost(host), FEditor(host), FView(host, FEditor),
      FRules(std::make_unique<TRegisterRules>(host.Register(), FView, files)) {
  SetupGrids();
  WireGrids();
  FHost.PlaceWidget(TLayoutPlace::NavigatorWijz, MakeNavigatorWijz());
  FHost.AddCommands(Commands(this), Context());
}

TCommandTable TRegisterFeature::Commands(TRegisterFeature* self) {
  return {
      {.Name = "ActionDBEditTek", .Caption = "Edit Record", .Hint = "Wijzig de actuele regel veld voor veld",
       .Keys = {Qt::Key_F2}, .Menus = {"MenuBewerken"}, .Run = [self] { self->FEditor.ActionDBEditTekExecute(); }},
      {.Name = "ActionTekFit", .Caption = "Passend maken", .Hint = "Kolommen passend maken", .Menus = {"MenuOpties"},
       .Run = [self] { self->FitGrids(); }},
      {.Name = "ActionActualiseren", .Caption = "Actualiseren", .Menus = {"-MenuOpties"},
       .Run = [self] { self->FRules->ActionActualiseren(); }},
      {.Name = "ActionWijziging", .Caption = "Wijziging", .Menus = {"MenuOpties"},
       .Twins = {{.Name = "Wijzigingsdatum1", .Caption = "&Wijzigingsdatum", .Menu = "PopupMenuTek"}},
       .Run = [self] { self->FRules->Wijziging(); }},
      {.Name = "ActionCopyIDtoLast", .Caption = "ActionCopyIDtoLast", .Menus = {"-MenuExpert"},
       .Run = [self] { self->FRules->ActionCopyIDtoLast(); }},
      // It stays out of sight; its key is the revision grid's Ctrl+Del, which the grid routes to
      // the same rule (an invisible action's own key does not fire).
      {.Name = "DeleteWijziging", .Caption = "Delete Wijziging", .Keys = {Qt::CTRL | Qt::Key_Delete},
       .Menus = {"PopupMenuWijz"}, .Visible = false, .KeyContext = Qt::WidgetWithChildrenShortcut,
       .Run = [self] { self->DeleteWijzigingExecute(); }},
  };
}

TRegisterFeature::~TRegisterFeature() = default;

void TRegisterFeature::AssignCallbacks() { InstallRegisterRules(FHost.Register(), *FRules); }

void TRegisterFeature::SessionStarted(const QDateTime& start) {
  // The pick lists of "p" and "s" come with the register.
  SetDBGridPicklist(FHost.Grid(TRulesGrid::Drawings), QStringLiteral("p"));
  SetDBGridPicklist(FHost.Grid(TRulesGrid::Drawings), QStringLiteral("s"));
  FEditor.SetSessionStartDate(start.date());
  // The revisions were opened after the drawing became current: they stand on the latest
  // revision, as after any move of the drawing.
  TDataset& tek = FHost.Register().TableTek;
  if (tek.Active() && !tek.IsEmpty()) GuardedCall([this, &tek] { FRules->TableTekAfterScrollCallback(tek); });
  // The caption the start gives stays until something changes once the window runs.
  QTimer::singleShot(0, Context(), [this] { FollowCurrentRows(); });
}

void TRegisterFeature::ExpertChanged(bool on) {
  TDBGrid* tek = FHost.Grid(TRulesGrid::Drawings);
  tek->SetColumnVisible(tek->ColumnIndexByFieldName(QStringLiteral("docid")), on);
  FHost.Grid(TRulesGrid::Revisions)->SetTitleArrows(on);
}

void TRegisterFeature::WindowResized() {
  if (FHost.Register().TableTek.Active()) FitGrids();
}

void TRegisterFeature::WindowDestroying() {
  if (FFollower) FFollower->Stop();
  // The rules stop hearing the data module when they go with this feature, before the window's
  // widgets. The grids' own handlers must not run while the window's widgets are destroyed.
  for (TRulesGrid g : {TRulesGrid::Projects, TRulesGrid::Drawings, TRulesGrid::Revisions}) {
    TDBGrid* grid = FHost.Grid(g);
    if (!grid) continue;
    grid->OnDrawColumnCell = nullptr;
    grid->OnDeleteKey = nullptr;
  }
}

bool TRegisterFeature::CloseQuery() {
  for (TRulesGrid g : {TRulesGrid::Projects, TRulesGrid::Drawings, TRulesGrid::Revisions})
    if (TDBGrid* grid = FHost.Grid(g); grid && !grid->CommitEdit()) return false;
  TDataModKADRFD& dm = FHost.Register();
  // Details before their masters: storing a drawing must not re-read a revision still pending.
  const std::array<TDataset*, 4> tables = {&dm.TableWijz, &dm.TableTek, &dm.TablePrnr, &dm.TableLoc};
  const auto pending = [](const TDataset& ds) {
    return ds.Active() && (ds.State() == TDataSetState::dsInsert ||
                           (ds.State() == TDataSetState::dsEdit && ds.Modified()));
  };
  // The edit a revision delete left on the drawing is the register's, not the user's: it is
  // finished (the drawing takes over its latest remaining revision) and stored unasked.
  const auto finishRevisionDelete = [this] { GuardedCall([this] { FRules->FinishRevisionDeleteEdit(); }); };
  finishRevisionDelete();
  if (std::none_of(tables.begin(), tables.end(), [&](const TDataset* ds) { return pending(*ds); })) return true;
  switch (AskYesNoCancel(QStringLiteral("Wijzigingen opslaan?"))) {
    case TAnswer::Yes:
      break;
    case TAnswer::No:
      for (TDataset* ds : tables) {
        // The revisions are settled by now; what the user changed on the drawing goes.
        if (ds == &dm.TableTek) finishRevisionDelete();
        if (pending(*ds)) GuardedCall([ds] { ds->Cancel(); });
      }
      return true;
    default:
      return false;
  }
  for (TDataset* ds : tables) {
    if (!pending(*ds)) continue;
    const bool revision = ds == &dm.TableWijz;
    // A refusal shows its message (the rule's own, or the database's in Dutch) and keeps the
    // row as entered: the window stays open for the user to mend or drop it.
    if (!GuardedCall([ds] { ds->Post(); })) return false;
    // The drawing takes over its stored revision, as leaving the revisions grid does.
    if (revision) GuardedCall([this] { FRules->Tekupdatewijz(); });
  }
  return true;
}

bool TRegisterFeature::FitGrids() {
  TDBGrid& prnr = *FHost.Grid(TRulesGrid::Projects);
  TDBGrid& tek = *FHost.Grid(TRulesGrid::Drawings);
  TDBGrid& wijz = *FHost.Grid(TRulesGrid::Revisions);
  const bool ok = GuardedCall([&] {
    FitColumnsToContent(prnr);
    FitColumnsToContent(tek);
    WidenPickListColumns(tek);
    FitColumnsToWidth(tek);
    StretchLastColumn(tek);
    CopyColumnWidth(tek, QStringLiteral("tnr"), wijz, QStringLiteral("tnr"));
    CopyColumnWidth(tek, QStringLiteral("tekakt"), wijz, QStringLiteral("wijzdat"));
    CopyColumnWidth(tek, QStringLiteral("tekakt"), wijz, QStringLiteral("ontv"));
  });
  if (!ok) ShowStatus(QStringLiteral("Tekeningengrid is te smal voor de hele breedte"));
  return ok;
}

void TRegisterFeature::DeleteTekExecute() {
  TDataset& tek = FHost.Register().TableTek;
  if (!tek.Active() || tek.IsEmpty()) return;
  if (AskOkCancel(QStringLiteral("Record verwijderen?")) != TAnswer::Ok) return;
  GuardedCall([&tek] { tek.Delete(); });
}

void TRegisterFeature::DeleteWijzigingExecute() {
  GuardedCall([this] { FRules->DeleteWijziging(); });
}

void TRegisterFeature::EditDrawingAt(int row) {
  FEditor.EditDrawingAt(row);
  GuardedCall([this] { FRules->TableTekAfterScrollCallback(FHost.Register().TableTek); });
}

void TRegisterFeature::SetupGrids() {
  TDataModKADRFD& dm = FHost.Register();
  TDBGrid* prnr = FHost.Grid(TRulesGrid::Projects);
  TDBGrid* tek = FHost.Grid(TRulesGrid::Drawings);
  TDBGrid* wijz = FHost.Grid(TRulesGrid::Revisions);
  prnr->SetColumns(ProjectFields);
  tek->SetColumns(DrawingFields);
  wijz->SetColumns(RevisionFields);
  // Bulk actions and deletes work on the drawings shown selected.
  tek->SetMultiSelect(true);
  // The drawing grid's design-time pick lists; "p" and "s" are added at the session start.
  tek->SetPickList(2, PhaseList());
  tek->SetDropDownRows(2, PhaseList().size());
  tek->SetPickList(tek->ColumnIndexByFieldName(QStringLiteral("schaal")), ScaleList());
  tek->SetPickList(tek->ColumnIndexByFieldName(QStringLiteral("formaat")), FormatList());
  for (const char* f : {"tekwak", "tekakt", "docid"})
    tek->SetColumnReadOnly(tek->ColumnIndexByFieldName(QString::fromLatin1(f)), true);
  tek->SetColumnVisible(tek->ColumnIndexByFieldName(QStringLiteral("docid")), false);
  const int revStatus = wijz->ColumnIndexByFieldName(QStringLiteral("s"));
  wijz->SetPickList(revStatus, RevisionStatusList());
  wijz->SetDropDownRows(revStatus, RevisionStatusList().size());
  // A resize of a grid lets its last column take the free width.
  for (TDBGrid* g : {prnr, tek, wijz})
    QObject::connect(g, &TDBGrid::Resized, g, [g] { StretchLastColumn(*g); });
  // The grids show the data module's tables.
  prnr->SetDataSet(&dm.TablePrnr);
  tek->SetDataSet(&dm.TableTek);
  wijz->SetDataSet(&dm.TableWijz);
}

// The grids and the rules: colours, deletes, entering and leaving the revisions grid.
void TRegisterFeature::WireGrids() {
  TDataModKADRFD& dm = FHost.Register();
  TDBGrid* tek = FHost.Grid(TRulesGrid::Drawings);
  TDBGrid* wijz = FHost.Grid(TRulesGrid::Revisions);
  tek->OnDrawColumnCell = [&dm](TDBGrid&, TCellDrawInfo& info) {
    const TCellMark mark = TekCellMark(dm.TableTek, dm.TableWijz, info.Row, info.FieldName, info.Current,
                                       info.Selected, info.Focused);
    if (mark != TCellMark::None) info.Background = QColor(QRgb(CellMarkRgb(mark)));
  };
  wijz->OnDrawColumnCell = [&dm](TDBGrid&, TCellDrawInfo& info) {
    const TCellMark mark = WijzCellMark(dm.TableWijz, dm.TableTek, info.Row, info.FieldName, info.Focused);
    if (mark != TCellMark::None) info.Background = QColor(QRgb(CellMarkRgb(mark)));
  };
  // Each grid's marks follow the other grid's current row.
  QObject::connect(tek, &TDBGrid::CurrentRowMoved, wijz->viewport(), qOverload<>(&QWidget::update));
  QObject::connect(wijz, &TDBGrid::CurrentRowMoved, tek->viewport(), qOverload<>(&QWidget::update));
  QObject::connect(wijz->Model(), &QAbstractItemModel::dataChanged, tek->viewport(),
                   qOverload<>(&QWidget::update));
  tek->OnDeleteKey = [this] { DeleteTekExecute(); };
  wijz->OnDeleteKey = [this] { DeleteWijzigingExecute(); };

  // A menu or a dialog taking the focus for a moment is not leaving the revisions grid.
  const auto passing = [](Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  };
  QObject::connect(wijz, &TDBGrid::FocusEntered, Context(), [this, passing](Qt::FocusReason reason) {
    if (!passing(reason)) FRules->DBGridWijzEnter();
  });
  QObject::connect(wijz, &TDBGrid::FocusLeft, Context(), [this, passing](Qt::FocusReason reason) {
    if (!passing(reason)) GuardedCall([this] { FRules->DBGridWijzExit(); });
  });
  // A click on a drawing shows its files also when it was current already; a move shows them
  // through the rules.
  QObject::connect(tek, &QAbstractItemView::clicked, Context(), [this] {
    FView.ShowDrawingFilesLater([this] { FRules->ShowDrawingFiles(); });
  });
  // Clicking a revision (its files and its PDF) is the versions feature's.
  // A double click on the record panel edits the drawing.
  if (TRecordPanel* panel = FHost.RecordPanel())
    QObject::connect(panel, &TRecordPanel::EditRequested, Context(), [this](int row) { EditDrawingAt(row); });
}

// What the window says of the register is what is current in it, after every move, edit,
// new row, cancel, delete, re-read and filter: the caption names the current project, drawing
// and revision, the record panel shows the current drawing (a new row too), or nothing.
void TRegisterFeature::FollowCurrentRows() {
  TDataModKADRFD& dm = FHost.Register();
  FFollower = std::make_unique<TDatasetFollower>([this](const TDataset& ds) { CurrentRowsChanged(ds); });
  for (TDataset* ds : {&dm.TablePrnr, &dm.TableTek, &dm.TableWijz}) FFollower->Follow(*ds);
}

// Both once the events ran: a walk over the drawings (each step re-reads the revisions) shows
// the record and names the caption once, not per row.
void TRegisterFeature::CurrentRowsChanged(const TDataset& ds) {
  if (&ds == &FHost.Register().TableTek) FEditor.ShowrecordLater();
  if (FCaptionPending) return;
  FCaptionPending = true;
  QTimer::singleShot(0, Context(), [this] {
    FCaptionPending = false;
    FView.UpdateCaption();
  });
}

// The revisions navigator: add, delete, save and cancel. Deleting goes through the revision
// delete rules, saving finishes the revision as leaving the grid does.
QWidget* TRegisterFeature::MakeNavigatorWijz() {
  auto* bar = new QWidget();
  bar->setObjectName(QStringLiteral("DBNavigatorWijz"));
  auto* box = new QHBoxLayout(bar);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(1);
  TDataset& wijz = FHost.Register().TableWijz;
  const auto button = [this, bar, box](const char* name, const QString& text, const char* hint,
                                       std::function<void()> work) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    SetHint(b, QString::fromUtf8(hint));
    b->setAutoRaise(true);
    box->addWidget(b);
    QObject::connect(b, &QToolButton::clicked, Context(), [work] { work(); });
  };
  button("NavWijzInsert", QStringLiteral("+"), "Wijziging toevoegen", [this, &wijz] {
    if (!wijz.Active()) return;
    // A second "+" (a double click) keeps the pending new revision instead of storing it
    // half-filled and starting the next.
    if (wijz.State() == TDataSetState::dsInsert) {
      FHost.Grid(TRulesGrid::Revisions)->setFocus();
      return;
    }
    GuardedCall([&wijz] { wijz.Append(); });
  });
  button("NavWijzDelete", QStringLiteral("\u2212"), "Wijziging verwijderen", [this, &wijz] {
    // Asked as the drawing delete asks; the files of the revision are asked about after.
    if (!wijz.Active() || wijz.IsEmpty()) return;
    if (AskOkCancel(QStringLiteral("Record verwijderen?")) == TAnswer::Ok) DeleteWijzigingExecute();
  });
  button("NavWijzPost", QStringLiteral("\u2713"), "Wijziging opslaan", [this, &wijz] {
    if (wijz.Active()) GuardedCall([this] { FRules->Tekupdatewijz(); });
  });
  button("NavWijzCancel", QStringLiteral("\u2717"), "Wijziging annuleren", [&wijz] {
    if (wijz.Active()) GuardedCall([&wijz] { wijz.Cancel(); });
  });
  box->addStretch(1);
  return bar;
}

void TRegisterFeature::SetDBGridPicklist(TDBGrid* grid, const QString& fieldName) {
  TDataset* ds = grid->DataSet();
  if (!ds || !ds->FindField(fieldName)) return;
  const int column = grid->ColumnIndexByFieldName(fieldName);
  if (column < 0) return;
  switch (GridPickListOfField(fieldName)) {
    case TGridPickList::DrawingMark: grid->AppendPickList(column, DrawingMarkList()); break;
    case TGridPickList::DrawingStatus: grid->AppendPickList(column, DrawingStatusList()); break;
    case TGridPickList::None: break;
  }
  const int count = static_cast<int>(grid->GridColumn(column)->PickList.size());
  grid->SetDropDownRows(column, count);
  LogLine(SetPicklistLogText(grid->objectName(), count, grid->ColumnTitle(column)));
}

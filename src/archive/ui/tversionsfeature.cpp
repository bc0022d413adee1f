#include "tversionsfeature.h"

#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "localpath.h"
#include "recordoptions.h"
#include "tdbgrid.h"
#include "tdropfilter.h"
#include "tfoundfilespane.h"
#include "timportlist.h"
#include "tpreviewpane.h"
#include "trecordeditorrunner.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

const QString FoundFilesMenuName = QStringLiteral("PopupMenuListBoxOpen");
const QString FoundFilesExpertMenuName = QStringLiteral("PopupMenuListBoxOpenExpert");
const QString ImportListMenuName = QStringLiteral("PopupMenuListViewDrop");

bool IsShowablePdf(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(LocalPath(path));
  return info.isFile() && info.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TVersionsFeature::TVersionsFeature(TArchiveWindowHost& host, TRegisterRules& rules, TVersionFileSide& files,
                                   TImportList& importList, TRecordEditorRunner& editor)
    : FHost(host), FImport(importList), FEditor(editor) {
  FActions = std::make_unique<TVersionActions>(FHost.Register(), rules, files, importList, *this);
  MakeCommands();
  Connect();
}

TVersionsFeature::~TVersionsFeature() { Release(); }

void TVersionsFeature::WindowDestroying() { Release(); }

void TVersionsFeature::Release() {
  FWijzGridDrops.reset();
  while (FWaitCursors > 0) SetWaitCursor(false);
}

TFoundFilesPane* TVersionsFeature::FoundFiles() const { return FHost.FoundFilesPane(); }

TPreviewPane* TVersionsFeature::Preview() const { return FHost.PreviewPane(); }

void TVersionsFeature::MakeCommands() {
  // The found-files list's expert entries go into a sub-menu of its context menu.
  FExpertMenu = new QMenu(QStringLiteral("Expert"), FHost.HostWindow());
  FExpertMenu->setObjectName(FoundFilesExpertMenuName);
  FHost.AddMenu(FExpertMenu);
  FCommands = FHost.AddCommands(Commands(this), Context());
  FHost.Menu(FoundFilesMenuName)->addMenu(FExpertMenu);

  // The buttons beside the revision grid. They take no focus: leaving the revision grid would
  // finish a revision being edited.
  auto* bar = new QWidget();
  bar->setObjectName(QStringLiteral("PanelVersionButtons"));
  auto* box = new QHBoxLayout(bar);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  for (const char* name : {"BtnImportFile", "BtnAddVersionAndImport"}) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    FCommands.Bind(button);
    box->addWidget(button);
  }
  FHost.PlaceWidget(TLayoutPlace::RevisionButtons, bar);
}

TCommandTable TVersionsFeature::Commands(TVersionsFeature* self) {
  // "+ Versie" may change the drawing: the record panel shows it afterwards.
  const auto addVersion = [self](TAddVersionFrom from) {
    return [self, from] {
      self->FActions->ActionAddVersionAndImport(from);
      self->FEditor.Showrecord();
    };
  };
  return {
      // Enabled while the import list holds a file.
      {.Name = "ActionImportFile", .Caption = "Importeer Bestand", .Hint = "(Extra) Bestand toevoegen aan deze versie",
       .Keys = {Qt::CTRL | Qt::ALT | Qt::Key_B}, .Menus = {"-MenuHistorie"},
       .Twins = {{.Name = "BtnImportFile", .Caption = "+ Bestand"},
                 {.Name = "ActionImportFileMenu", .Caption = "+ Bestand", .Menu = ImportListMenuName}},
       .Enabled = false, .Run = [self] { self->FActions->ActionImportFile(); }},
      // The button and the drop on the revision grid; the import list's entry is the next one.
      {.Name = "ActionAddVersionAndImport", .Caption = "+ Versie", .Hint = "Nieuwe versie toevoegen en bestand importeren",
       .Menus = {"MenuHistorie"}, .Twins = {{.Name = "BtnAddVersionAndImport", .Caption = "+ Versie"}},
       .Run = addVersion(TAddVersionFrom::Button)},
      // As the button, then the import list's selection moves to the next item.
      {.Name = "ActionAddVersionAndImportNext", .Caption = "+ Versie",
       .Hint = "Nieuwe versie toevoegen en bestand importeren", .Keys = {Qt::CTRL | Qt::ALT | Qt::Key_V},
       .Twins = {{.Name = "ActionAddVersionAndImportNextMenu", .Caption = "+ Versie", .Menu = ImportListMenuName}},
       .Run = addVersion(TAddVersionFrom::ImportMenu)},
      {.Name = "CopyToImport", .Caption = "Copy to Import", .Hint = "Kopier gevonden bestanden naar import",
       .Menus = {u'-' + FoundFilesMenuName}, .Run = [self] { self->FActions->CopyToImport(); }},
      // Enabled while the found-files list shows history files.
      {.Name = "ActionExpertHistoryDelete1file", .Caption = "Wis geselecteerd historiebestand",
       .Hint = "Historie bestanden dienen alleen ter correctie gewist te worden", .Menus = {FoundFilesExpertMenuName},
       .Enabled = false, .Run = [self] { self->FActions->ActionExpertHistoryDelete1file(); }},
      {.Name = "ActionHistoryRestoreVersion", .Caption = "Restore Versie", .Menus = {FoundFilesExpertMenuName},
       .Run = [self] {
         self->FActions->RestoreVersion();
         self->FEditor.Showrecord();
       }},
      {.Name = "ActionVersionFind", .Caption = "Version Find", .Hint = "Zoek wijziging bij huidige tekening",
       .Menus = {"-MenuExpert"}, .Run = [self] { self->FActions->ActionVersionFind(); }},
      {.Name = "ActionCheck", .Caption = "Check version", .Hint = "Check of tekeningenlijst bijgewerkt is",
       .Menus = {"MenuExpert"}, .Run = [self] { self->FActions->ActionCheck(); }},
      {.Name = "ActionSaveHistory", .Caption = "SaveHistory", .Hint = "Bewaar de actuele publicaties in Historie",
       .Menus = {"MenuExpert"}, .Run = [self] { self->FActions->ActionSaveHistory(); }},
  };
}

void TVersionsFeature::Connect() {
  TVersionActions& logic = *FActions;
  const QObject* ctx = Context();

  // "+ Bestand" needs a file in the import list, whoever fills or empties it.
  QAction* importFile = FCommands.Action(QStringLiteral("ActionImportFile"));
  const auto follow = [this, importFile] { importFile->setEnabled(!FImport.IsEmpty()); };
  follow();
  QObject::connect(&FImport, &QAbstractItemModel::rowsInserted, ctx, follow);
  QObject::connect(&FImport, &QAbstractItemModel::rowsRemoved, ctx, follow);
  QObject::connect(&FImport, &QAbstractItemModel::modelReset, ctx, follow);

  if (TDBGrid* wijz = FHost.Grid(TRulesGrid::Revisions)) {
    QObject::connect(wijz, &QAbstractItemView::clicked, ctx, [&logic] { GuardedCall([&logic] { logic.RevisionClick(); }); });
    QObject::connect(wijz, &QAbstractItemView::doubleClicked, ctx,
                     [&logic] { GuardedCall([&logic] { logic.RevisionDblClick(); }); });
    FWijzGridDrops = std::make_unique<TDropFilter>([this](QEvent* e) { return WijzGridDragEvent(e); });
    wijz->viewport()->setAcceptDrops(true);
    wijz->viewport()->installEventFilter(FWijzGridDrops.get());
  }

  if (TFoundFilesPane* pane = FoundFiles()) {
    QObject::connect(pane, &QListWidget::itemClicked, ctx, [&logic](QListWidgetItem* item) {
      if (item) GuardedCall([&logic, path = item->text()] { logic.FoundFileClick(path); });
    });
    QObject::connect(pane, &QListWidget::itemDoubleClicked, ctx, [&logic](QListWidgetItem* item) {
      if (item) GuardedCall([&logic, path = item->text()] { logic.FoundFileDblClick(path); });
    });
    // Deleting history files is offered only while the list shows history files.
    QAction* del = FCommands.Action(QStringLiteral("ActionExpertHistoryDelete1file"));
    QObject::connect(pane, &TFoundFilesPane::FilesShown, ctx, [pane, del] {
      del->setEnabled(pane->Source() == TFoundFilesSource::History && pane->count() > 0);
    });
  }
}

bool TVersionsFeature::WijzGridDragEvent(QEvent* event) {
  auto* drag = static_cast<QDropEvent*>(event);  // QDragEnterEvent and QDragMoveEvent derive from it
  const QMimeData* data = drag->mimeData();
  const QList<int> rows = data ? ImportItemsFromMimeData(data) : QList<int>();
  // Other drags are the grid's own business; files then reach the window.
  if (rows.isEmpty()) return false;
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  if (event->type() == QEvent::Drop) {
    // Run after the drop has ended, so the editor and the questions never open inside it.
    QTimer::singleShot(0, Context(), [this, rows] {
      GuardedCall([this, &rows] {
        // The dragged item is the one to import.
        if (!rows.contains(FImport.ItemIndex()) && FImport.ValidIndex(rows.first())) FImport.SelectOnly(rows.first());
        FActions->ActionAddVersionAndImport(TAddVersionFrom::Drop);
        FEditor.Showrecord();
      });
    });
  }
  return true;
}

// --- TVersionView ----------------------------------------------------------------------------

void TVersionsFeature::ClosePreviews() {
  // The embedded viewer lets go of its file; the browser preview comes with its window.
  TPreviewPane* preview = Preview();
  if (preview && !preview->File().isEmpty()) preview->ShowFile(QString());
}

void TVersionsFeature::SetWaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++FWaitCursors;
  } else if (FWaitCursors > 0) {
    QApplication::restoreOverrideCursor();
    --FWaitCursors;
  }
}

bool TVersionsFeature::RunNewRevisionEditor(const QString& caption) {
  return FEditor.RunDBEdit(FHost.Grid(TRulesGrid::Revisions), RevisionOptions, caption) == QDialog::Accepted;
}

void TVersionsFeature::FocusRevisionGrid() {
  if (TDBGrid* wijz = FHost.Grid(TRulesGrid::Revisions)) wijz->setFocus();
}

int TVersionsFeature::SelectedRevisionCount() const {
  TDBGrid* wijz = FHost.Grid(TRulesGrid::Revisions);
  return wijz ? wijz->SelectedCount() : 0;
}

QStringList TVersionsFeature::SelectedFoundFiles() const {
  TFoundFilesPane* pane = FoundFiles();
  return pane ? pane->SelectedFiles() : QStringList();
}

void TVersionsFeature::ShowFoundPdf(const QString& path) {
  if (TFoundFilesPane* pane = FoundFiles()) pane->SelectOnlyFile(path);
  if (TPreviewPane* preview = Preview()) preview->ShowFile(IsShowablePdf(path) ? LocalPath(path) : QString());
}

void TVersionsFeature::SetPreviewFileName(const QString& path) {
  // The preview's file name is what it shows: an existing PDF is shown, anything else leaves
  // the preview as it is.
  if (!IsShowablePdf(path)) return;
  if (TPreviewPane* preview = Preview()) preview->ShowFile(LocalPath(path));
}

void TVersionsFeature::ShowInPreview(const QString& path) {
  if (!IsShowablePdf(path)) return;
  if (TPreviewPane* preview = Preview()) preview->ShowFile(LocalPath(path));
}

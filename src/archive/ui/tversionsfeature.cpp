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
#include "versioncommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

const QString FoundFilesMenuName = QStringLiteral("PopupMenuListBoxOpen");
const QString FoundFilesExpertMenuName = QStringLiteral("PopupMenuListBoxOpenExpert");
// Menus of the main window the version commands go into; the first entry of a feature in a
// shared menu gets a separator before it.
const QString RevisionMenuName = QStringLiteral("MenuHistorie");
const QString ExpertMenuName = QStringLiteral("MenuExpert");

// The names of the buttons beside the revision grid.
QString ButtonName(const QString& action) {
  if (action == QStringLiteral("ActionImportFile")) return QStringLiteral("BtnImportFile");
  return QStringLiteral("BtnAddVersionAndImport");
}

bool IsShowablePdf(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(LocalPath(path));
  return info.isFile() && info.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TVersionsFeature::TVersionsFeature(TArchiveWindowHost& host, TRegisterRules& rules, TVersionFileSide& files,
                                   TImportList& importList, QMenu& importMenu, TRecordEditorRunner& editor)
    : FHost(host), FImport(importList), FImportMenu(importMenu), FEditor(editor) {
  FActions = std::make_unique<TVersionActions>(FHost.Register(), rules, files, importList, *this);
  MakeActions();
  MakeButtons();
  MakeImportMenuEntries();
  Connect();
}

TVersionsFeature::~TVersionsFeature() { Release(); }

void TVersionsFeature::WindowDestroying() { Release(); }

void TVersionsFeature::Release() {
  FWijzGridDrops.reset();
  while (FWaitCursors > 0) SetWaitCursor(false);
}

QAction* TVersionsFeature::Action(const QString& name) const {
  for (QAction* a : FActionList)
    if (a->objectName() == name) return a;
  return nullptr;
}

TFoundFilesPane* TVersionsFeature::FoundFiles() const { return FHost.FoundFilesPane(); }

TPreviewPane* TVersionsFeature::Preview() const { return FHost.PreviewPane(); }

void TVersionsFeature::MakeActions() {
  TVersionActions& logic = *FActions;
  TRecordEditorRunner& editor = FEditor;
  // "+ Versie" may change the drawing: the record panel shows it afterwards.
  const auto addVersion = [&logic, &editor](TAddVersionFrom from) {
    return [&logic, &editor, from] {
      logic.ActionAddVersionAndImport(from);
      editor.Showrecord();
    };
  };
  const QMap<QString, std::function<void()>> handlers{
      {QStringLiteral("ActionImportFile"), [&logic] { logic.ActionImportFile(); }},
      {QStringLiteral("ActionAddVersionAndImport"), addVersion(TAddVersionFrom::Button)},
      {QStringLiteral("ActionAddVersionAndImportNext"), addVersion(TAddVersionFrom::ImportMenu)},
      {QStringLiteral("CopyToImport"), [&logic] { logic.CopyToImport(); }},
      {QStringLiteral("ActionExpertHistoryDelete1file"), [&logic] { logic.ActionExpertHistoryDelete1file(); }},
      {QStringLiteral("ActionHistoryRestoreVersion"),
       [&logic, &editor] {
         logic.RestoreVersion();
         editor.Showrecord();
       }},
      {QStringLiteral("ActionVersionFind"), [&logic] { logic.ActionVersionFind(); }},
      {QStringLiteral("ActionCheck"), [&logic] { logic.ActionCheck(); }},
      {QStringLiteral("ActionSaveHistory"), [&logic] { logic.ActionSaveHistory(); }},
  };

  // The found-files list's expert entries go into a sub-menu of its context menu.
  FExpertMenu = new QMenu(FoundFilesExpertMenuCaption, FHost.HostWindow());
  FExpertMenu->setObjectName(FoundFilesExpertMenuName);
  FHost.AddMenu(FExpertMenu);

  QSet<QString> menusUsed;
  const auto menu = [&menusUsed](const QString& name) {
    const bool first = !menusUsed.contains(name);
    menusUsed.insert(name);
    return first ? u'-' + name : name;
  };
  QList<TActionEntry> table;
  for (const TVersionCommand& c : VersionCommands()) {
    TActionEntry entry = CommandEntry(c.Name, c.Caption, c.Hint, c.Shortcuts, handlers.value(c.Name));
    for (TVersionPlace place : c.Places) {
      switch (place) {
        case TVersionPlace::RevisionButton: entry.Menus.append(menu(RevisionMenuName)); break;
        case TVersionPlace::FoundFilesMenu: entry.Menus.append(menu(FoundFilesMenuName)); break;
        case TVersionPlace::FoundFilesExpert: entry.Menus.append(FoundFilesExpertMenuName); break;
        case TVersionPlace::ExpertMenu: entry.Menus.append(menu(ExpertMenuName)); break;
        case TVersionPlace::ImportListMenu: break;  // entries of their own (MakeImportMenuEntries)
      }
    }
    // Importing needs a file in the import list; deleting history files needs history files.
    if (c.Name == QStringLiteral("ActionImportFile")) entry.Enabled = !FImport.IsEmpty();
    if (c.Name == QStringLiteral("ActionExpertHistoryDelete1file")) entry.Enabled = false;
    table.append(entry);
  }
  FActionList = FHost.AddActions(table, Context());
  FHost.Menu(FoundFilesMenuName)->addMenu(FExpertMenu);
}

// The buttons beside the revision grid run their actions and follow their enabled state.
void TVersionsFeature::MakeButtons() {
  auto* bar = new QWidget();
  bar->setObjectName(QStringLiteral("PanelVersionButtons"));
  auto* box = new QHBoxLayout(bar);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  for (const TVersionCommand& c : VersionCommands()) {
    if (!c.Places.contains(TVersionPlace::RevisionButton)) continue;
    QAction* a = Action(c.Name);
    if (!a) continue;
    auto* button = new QToolButton(bar);
    button->setObjectName(ButtonName(c.Name));
    button->setText(c.ButtonCaption.isEmpty() ? c.Caption : c.ButtonCaption);
    if (!c.Hint.isEmpty()) SetHint(button, c.Hint);
    // The button takes no focus: leaving the revision grid would finish a revision being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(a->isEnabled());
    QObject::connect(button, &QToolButton::clicked, a, [a] { a->trigger(); });
    QObject::connect(a, &QAction::changed, button, [a, button] { button->setEnabled(a->isEnabled()); });
    box->addWidget(button);
  }
  FHost.PlaceWidget(TLayoutPlace::RevisionButtons, bar);
}

// The import list's context menu: "+ Bestand" and "+ Versie" with the keys of their actions.
void TVersionsFeature::MakeImportMenuEntries() {
  QMenu* popup = &FImportMenu;
  for (const TVersionCommand& c : VersionCommands()) {
    if (!c.Places.contains(TVersionPlace::ImportListMenu)) continue;
    QAction* target = Action(c.Name);
    if (!target) continue;
    QString text = c.ButtonCaption.isEmpty() ? c.Caption : c.ButtonCaption;
    if (!c.Shortcuts.isEmpty())
      text += u'\t' + QKeySequence(c.Shortcuts.last(), QKeySequence::PortableText).toString(QKeySequence::NativeText);
    QAction* entry = popup->addAction(text);
    entry->setObjectName(c.Name + QStringLiteral("Menu"));
    entry->setEnabled(target->isEnabled());
    if (!target->statusTip().isEmpty()) entry->setStatusTip(target->statusTip());
    QObject::connect(entry, &QAction::triggered, target, [target] { target->trigger(); });
    QObject::connect(target, &QAction::changed, entry, [target, entry] { entry->setEnabled(target->isEnabled()); });
  }
}

void TVersionsFeature::Connect() {
  TVersionActions& logic = *FActions;
  const QObject* ctx = Context();

  // "+ Bestand" needs a file in the import list, whoever fills or empties it.
  if (QAction* importFile = Action(QStringLiteral("ActionImportFile"))) {
    const auto follow = [this, importFile] { importFile->setEnabled(!FImport.IsEmpty()); };
    QObject::connect(&FImport, &QAbstractItemModel::rowsInserted, ctx, follow);
    QObject::connect(&FImport, &QAbstractItemModel::rowsRemoved, ctx, follow);
    QObject::connect(&FImport, &QAbstractItemModel::modelReset, ctx, follow);
  }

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
    if (QAction* del = Action(QStringLiteral("ActionExpertHistoryDelete1file"))) {
      QObject::connect(pane, &TFoundFilesPane::FilesShown, ctx, [pane, del] {
        del->setEnabled(pane->Source() == TFoundFilesSource::History && pane->count() > 0);
      });
    }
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

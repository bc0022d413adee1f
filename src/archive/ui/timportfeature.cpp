#include "timportfeature.h"

#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "importcommands.h"
#include "localpath.h"
#include "recordoptions.h"
#include "tdbgrid.h"
#include "tdropfilter.h"
#include "tformdbedit.h"
#include "timportlist.h"
#include "timportpane.h"
#include "tpreviewpane.h"
#include "trecordeditorrunner.h"
#include "twindowselection.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

const QString ContextMenuName = QStringLiteral("PopupMenuListViewDrop");

}  // namespace

TImportFeature::TImportFeature(TArchiveWindowHost& host, TRecordEditorRunner& editor) : FHost(host), FEditor(editor) {
  FActions = std::make_unique<TImportActions>(FHost.Register(), *this);
  FPane = new TImportPane(FHost.HostWindow());
  FPane->ListViewDrop->SetList(&FActions->List());
  FHost.PlaceWidget(TLayoutPlace::ImportPanel, FPane);
  MakeActions();
  MakeContextMenu();
  Connect();
  EnableImport(false);
}

TImportFeature::~TImportFeature() { Release(); }

TImportPane* TImportFeature::Pane() const { return FPane; }

void TImportFeature::WindowDestroying() { Release(); }

void TImportFeature::Release() {
  // The view and the window outlive this feature: neither may keep the list or its handlers.
  FWindowDrops.reset();
  FTekGridDrops.reset();
  if (FPane) FPane->ListViewDrop->ReleaseList();
}

QAction* TImportFeature::Action(const QString& name) const {
  for (QAction* a : FActionList)
    if (a->objectName() == name) return a;
  return nullptr;
}

void TImportFeature::MakeActions() {
  TImportActions& logic = *FActions;
  // New drawing rows are posted after the editor closed: the record panel shows the last.
  TRecordEditorRunner& editor = FEditor;
  const auto addDrawings = [&logic, &editor] {
    logic.AddImportToKadr();
    editor.Showrecord();
  };
  const QMap<QString, std::function<void()>> handlers{
      {QStringLiteral("ActionVRIXimport"), [&logic] { logic.ActionVRIXimportExecute(); }},
      {QStringLiteral("ActionMatchDrawing"), [&logic] { logic.ActionMatchDrawingExecute(); }},
      {QStringLiteral("ActionAddImportToKadr"), addDrawings},
      {QStringLiteral("ActionDropImportTek"), addDrawings},
      {QStringLiteral("ActionImportTnr"),
       [&logic, &editor] {
         logic.ActionImportTnrExecute();
         editor.Showrecord();
       }},
      {QStringLiteral("ActionImportClearlist"), [&logic] { logic.ActionImportClearlistExecute(); }},
      {QStringLiteral("ImportLijstSelectieLegen"), [&logic] { logic.ImportLijstSelectieLegenClick(); }},
      {QStringLiteral("SearchReplace1"), [&logic] { logic.SearchReplace1Execute(); }},
  };
  QList<TActionEntry> table;
  for (const TImportCommand& c : ImportCommands()) {
    if (c.Button) continue;
    TActionEntry entry = CommandEntry(c.Name, c.Caption, c.Hint, c.Shortcuts, handlers.value(c.Name));
    entry.Menus = {table.isEmpty() ? QStringLiteral("-MenuBewerken") : QStringLiteral("MenuBewerken")};
    // Matching waits for a mode, importing one number for a file; the drawing list from names
    // waits for the text list import.
    entry.Enabled = c.Name != QStringLiteral("ActionMatchDrawing") && c.Name != QStringLiteral("ActionImportTnr") &&
                   c.Name != QStringLiteral("ActionImportFiles2Teklijst");
    table.append(entry);
  }
  FActionList = FHost.AddActions(table, Context());
  for (const TImportCommand& c : ImportCommands()) {
    if (c.Shortcuts.size() < 2) continue;
    QList<QKeySequence> keys;
    for (const QString& k : c.Shortcuts) keys.append(QKeySequence(k, QKeySequence::PortableText));
    if (QAction* a = Action(c.Name)) a->setShortcuts(keys);
  }
}

// The list's context menu: the entries with their own captions; each runs its action, and is
// enabled with it. The key an entry shows is its action's last one (the menu's own key).
void TImportFeature::MakeContextMenu() {
  FPopup = new QMenu(FHost.HostWindow());
  FPopup->setObjectName(ContextMenuName);
  FHost.AddMenu(FPopup);
  for (const TImportCommand& c : ImportCommands()) {
    QAction* target = Action(c.Name);
    if (c.MenuCaption.isEmpty() || !target) continue;
    QString text = c.MenuCaption;
    if (!c.Shortcuts.isEmpty())
      text += u'\t' + QKeySequence(c.Shortcuts.last(), QKeySequence::PortableText).toString(QKeySequence::NativeText);
    QAction* entry = FPopup->addAction(text);
    entry->setObjectName(c.Name + QStringLiteral("Menu"));
    entry->setEnabled(target->isEnabled());
    if (!target->statusTip().isEmpty()) entry->setStatusTip(target->statusTip());
    QObject::connect(entry, &QAction::triggered, target, [target] { target->trigger(); });
    QObject::connect(target, &QAction::changed, entry, [target, entry] { entry->setEnabled(target->isEnabled()); });
  }
  TImportListView* view = FPane->ListViewDrop;
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, FPopup, [this, view](const QPoint& pos) {
    if (FPopup) FPopup->popup(view->viewport()->mapToGlobal(pos));
  });
}

void TImportFeature::Connect() {
  TImportActions& logic = *FActions;
  TImportPane& pane = *FPane;
  const QObject* ctx = Context();

  QObject::connect(pane.ComboBoxExFollow, qOverload<int>(&QComboBox::currentIndexChanged), ctx, [&logic](int index) {
    if (index >= 0) logic.SetMatchMode(index);
  });
  QObject::connect(pane.ListViewDrop, &TImportListView::ListClicked, ctx, [&logic] { GuardedCall([&logic] { logic.ListViewDropClick(); }); });
  QObject::connect(pane.ListViewDrop, &QAbstractItemView::doubleClicked, ctx, [&logic](const QModelIndex& index) {
    GuardedCall([&logic, row = index.row()] { logic.ListViewDropDblClick(row); });
  });
  // The button takes no focus, so the edit field keeps the selection it remembers.
  pane.BtnSelTnr->setFocusPolicy(Qt::NoFocus);
  QObject::connect(pane.BtnSelTnr, &QPushButton::clicked, ctx, [&logic, edit = pane.EditSelTnr] {
    const int start = edit->hasSelectedText() ? edit->selectionStart() : 0;
    logic.BtnSelTnrClick(edit->text(), start, static_cast<int>(edit->selectedText().size()));
  });
  QObject::connect(pane.BtnListboxFilesNext, &QToolButton::clicked, ctx, [&logic] { logic.BtnListboxFilesNextClick(); });
  QObject::connect(pane.BtnListboxFilesPrevious, &QToolButton::clicked, ctx,
                   [&logic] { logic.BtnListboxFilesPreviousClick(); });
  QObject::connect(pane.Button9, &QPushButton::clicked, ctx, [this, &logic] {
    GuardedCall([this, &logic] {
      logic.AddImportToKadr();
      FEditor.Showrecord();
    });
  });

  // Buttons that run an action follow its enabled state.
  const auto runs = [this](QPushButton* button, const QString& name) {
    QAction* a = Action(name);
    if (!a) return;
    button->setEnabled(a->isEnabled());
    QObject::connect(button, &QPushButton::clicked, a, [a] { a->trigger(); });
    QObject::connect(a, &QAction::changed, button, [a, button] { button->setEnabled(a->isEnabled()); });
  };
  runs(pane.BtnMatchDrawing, QStringLiteral("ActionMatchDrawing"));
  runs(pane.BtnVRIXimport, QStringLiteral("ActionVRIXimport"));
  runs(pane.BtnDropImportTek, QStringLiteral("ActionDropImportTek"));

  // A click on a drawing: the import list's part of it.
  if (TDBGrid* tek = FHost.Grid(TRulesGrid::Drawings)) {
    QObject::connect(tek, &QAbstractItemView::clicked, ctx, [&logic] { GuardedCall([&logic] { logic.DBGridTekClick(); }); });
    FTekGridDrops = std::make_unique<TDropFilter>([this](QEvent* e) { return TekGridDragEvent(e); });
    tek->viewport()->setAcceptDrops(true);
    tek->viewport()->installEventFilter(FTekGridDrops.get());
  }
  // Files dropped anywhere on the window (the list included) go to the list.
  FWindowDrops = std::make_unique<TDropFilter>([this](QEvent* e) { return WindowDragEvent(e); });
  FHost.HostWindow()->setAcceptDrops(true);
  FHost.HostWindow()->installEventFilter(FWindowDrops.get());
}

bool TImportFeature::WindowDragEvent(QEvent* event) {
  auto* drag = static_cast<QDropEvent*>(event);  // QDragEnterEvent and QDragMoveEvent derive from it
  const QMimeData* data = drag->mimeData();
  if (!data || !data->hasUrls()) {
    drag->ignore();
    return true;
  }
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  if (event->type() == QEvent::Drop) {
    // Added after the drop has ended, so a message about the drop never opens inside it.
    QTimer::singleShot(0, Context(), [this, urls = data->urls()] {
      GuardedCall([this, &urls] { FActions->FormDropFiles(urls); });
    });
  }
  return true;
}

bool TImportFeature::TekGridDragEvent(QEvent* event) {
  auto* drag = static_cast<QDropEvent*>(event);
  const QMimeData* data = drag->mimeData();
  // Other drags (files among them) are the grid's own business; files then reach the window.
  if (!data || ImportItemsFromMimeData(data).isEmpty()) return false;
  drag->setDropAction(Qt::CopyAction);
  drag->accept();
  if (event->type() == QEvent::Drop)
    QTimer::singleShot(0, Context(), [this] {
      GuardedCall([this] {
        FActions->DropOnTekGrid();
        FEditor.Showrecord();
      });
    });
  return true;
}

// --- TImportView ---------------------------------------------------------------------------

void TImportFeature::EnableImport(bool on) {
  // The revision import ("+ Bestand") follows the list itself.
  if (QAction* a = Action(QStringLiteral("ActionImportTnr"))) a->setEnabled(on);
}

void TImportFeature::EnableMatch(bool on) {
  if (QAction* a = Action(QStringLiteral("ActionMatchDrawing"))) a->setEnabled(on);
}

void TImportFeature::SetMatchCaption(const QString& text) {
  if (FPane) FPane->PanelZoekTek->setText(text);
}

void TImportFeature::SetPreviewFileName(const QString& path) {
  // The preview shows existing PDF files; another kind of file leaves it as it is.
  TPreviewPane* preview = FHost.PreviewPane();
  if (!preview || path.isEmpty()) return;
  const QFileInfo info(LocalPath(path));
  if (info.isFile() && info.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0)
    preview->ShowFile(info.filePath());
}

void TImportFeature::SetSelTnrText(const QString& text) {
  if (FPane) FPane->EditSelTnr->setText(text);
}

void TImportFeature::SetSelTnrButton(const QString& caption) {
  if (FPane) FPane->BtnSelTnr->setText(caption);
}

void TImportFeature::AddMemoLines(const QStringList& lines) {
  if (QPlainTextEdit* memo = FHost.TextBuffer())
    for (const QString& line : lines) memo->appendPlainText(line);
}

void TImportFeature::ClearTekSelection() {
  if (TDBGrid* tek = FHost.Grid(TRulesGrid::Drawings)) tek->ClearSelectedRows();
}

QString TImportFeature::AuthorBoxText() const {
  return FHost.Selection().AuthorText();
}

QString TImportFeature::PhaseBoxText() const {
  return FHost.Selection().PhaseText();
}

bool TImportFeature::EditNewDrawing(const QString& caption, const QString& options) {
  TFormDBEdit* editor = FEditor.DBEditForm();
  TDataset& tek = FHost.Register().TableTek;
  if (!tek.Active()) return false;
  editor->setWindowTitle(caption);
  const TRecordEditorSetup setup = RecordEditorSetup(TRecordGrid::Drawings, options, 0);
  editor->SetFixedRows(setup.FixedRows);
  editor->resize(editor->width(), setup.WindowHeight);
  editor->Showrecord(tek, setup.HiddenFields, setup.Options);
  // The drawing number first: it is what a new drawing most often needs changed.
  const int tnrRow = tek.FieldIndex(QStringLiteral("tnr"));
  const int row = FirstSelectableRow(tnrRow, editor->FixedRows(), editor->StringGridDB()->rowCount());
  if (row < editor->StringGridDB()->rowCount()) {
    {
      QSignalBlocker block(editor->StringGridDB());
      editor->StringGridDB()->setCurrentCell(row, 1);
    }
    editor->StringGridDBSelectCell(1, row);
    editor->userinfo(setup.Options);
  }
  if (editor->exec() != QDialog::Accepted) return false;
  // The row stays open: the caller posts it and handles a refusal, also of a value written
  // here (it reaches the caller as the exception).
  editor->Postrecord(tek);
  return true;
}

std::optional<TFindReplaceTexts> TImportFeature::AskFindReplace() {
  return ::AskFindReplace(ImportCommand(QStringLiteral("SearchReplace1")).Caption);
}

#include "timportfeature.h"

#include "datamodkadrfd.h"
#include "guardedcall.h"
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
  MakeCommands();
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

// The actions go into the edit menu; the list's context menu and the panel's buttons run them
// under captions of their own.
void TImportFeature::MakeCommands() {
  FPopup = new QMenu(FHost.HostWindow());
  FPopup->setObjectName(ContextMenuName);
  FHost.AddMenu(FPopup);
  FCommands = FHost.AddCommands(Commands(this), Context());
  for (QPushButton* button : {FPane->BtnMatchDrawing, FPane->BtnVRIXimport, FPane->BtnDropImportTek, FPane->Button9})
    FCommands.Bind(button);
  TImportListView* view = FPane->ListViewDrop;
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, FPopup, [this, view](const QPoint& pos) {
    if (FPopup) FPopup->popup(view->viewport()->mapToGlobal(pos));
  });
}

TCommandTable TImportFeature::Commands(TImportFeature* self) {
  const QString menu = ContextMenuName;
  // New drawing rows are posted after the editor closed: the record panel shows the last.
  const auto addDrawings = [self] {
    self->FActions->AddImportToKadr();
    self->FEditor.Showrecord();
  };
  return {
      {.Name = "ActionVRIXimport", .Caption = "VRIXport", .Hint = "Importeer Alle files uit MyImportMap",
       .Menus = {"-MenuBewerken"}, .Twins = {{.Name = "BtnVRIXimport", .Caption = "VRIXport"}},
       .Run = [self] { self->FActions->ActionVRIXimportExecute(); }},
      // Enabled while a match mode is chosen.
      {.Name = "ActionMatchDrawing", .Caption = "Zoek Tek", .Hint = "Zoek volgende match",
       .Keys = {Qt::CTRL | Qt::ALT | Qt::Key_F}, .Menus = {"MenuBewerken"},
       .Twins = {{.Name = "ActionMatchDrawingMenu", .Caption = "Find Match", .Menu = menu},
                 {.Name = "BtnMatchDrawing", .Caption = "Match    >|  "}},
       .Enabled = false, .Run = [self] { self->FActions->ActionMatchDrawingExecute(); }},
      // Ctrl+T belongs to the 180-degree PDF rotation alone: in Qt two actions that share a key
      // make neither fire, so "Tekeningnummers toevoegen" has none.
      {.Name = "ActionAddImportToKadr", .Caption = "Tekeningnummers toevoegen",
       .Hint = "Importeer bestanden als Tekeningnummers", .Menus = {"MenuBewerken"},
       .Twins = {{.Name = "Button9", .Caption = "+ Regel", .Hint = "Import Items|Import Items"}}, .Run = addDrawings},
      {.Name = "ActionDropImportTek", .Caption = "+ Item", .Hint = "Importeer uit Droplijst als tekening en ga naar volgende",
       .Keys = {Qt::CTRL | Qt::Key_I, Qt::CTRL | Qt::ALT | Qt::Key_D}, .Menus = {"MenuBewerken"},
       .Twins = {{.Name = "ActionDropImportTekMenu", .Caption = "+ Doc", .Menu = menu},
                 {.Name = "BtnDropImportTek", .Caption = "+ Item"}},
       .Run = addDrawings},
      // Enabled while the list holds a file.
      {.Name = "ActionImportTnr", .Caption = "Import TekeningNr", .Hint = "Importeer Tekeningnummer",
       .Menus = {"MenuBewerken"}, .Twins = {{.Name = "ActionImportTnrMenu", .Caption = "Import TekeningNr", .Menu = menu}},
       .Enabled = false,
       .Run = [self] {
         self->FActions->ActionImportTnrExecute();
         self->FEditor.Showrecord();
       }},
      {.Name = "ActionImportFiles2Teklijst", .Caption = "Importeer als tekeningenlijst",
       .Hint = "Extract bestandsnamen als tekeningenlijst", .Menus = {"MenuBewerken"}, .Enabled = false,
       .Awaits = "the text list import window"},
      {.Name = "ActionImportClearlist", .Caption = "Import Bestandenlijst Legen", .Menus = {"MenuBewerken"},
       .Twins = {{.Name = "ActionImportClearlistMenu", .Caption = "ImportLijst Legen", .Menu = menu}},
       .Run = [self] { self->FActions->ActionImportClearlistExecute(); }},
      {.Name = "ImportLijstSelectieLegen", .Caption = "ImportLijst Selectie legen",
       .Hint = "Verwijder selectie uit importlijst", .Menus = {"MenuBewerken"},
       .Twins = {{.Name = "ImportLijstSelectieLegenMenu", .Caption = "ImportLijst Selectie legen", .Menu = menu}},
       .Run = [self] { self->FActions->ImportLijstSelectieLegenClick(); }},
      {.Name = "SearchReplace1", .Caption = "Vervang", .Menus = {"MenuBewerken"},
       .Twins = {{.Name = "SearchReplace1Menu", .Caption = "Vervang", .Menu = menu}},
       .Run = [self] { self->FActions->SearchReplace1Execute(); }},
  };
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
  FCommands.Action(QStringLiteral("ActionImportTnr"))->setEnabled(on);
}

void TImportFeature::EnableMatch(bool on) {
  FCommands.Action(QStringLiteral("ActionMatchDrawing"))->setEnabled(on);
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
  return ::AskFindReplace(FCommands.Action(QStringLiteral("SearchReplace1"))->text());
}

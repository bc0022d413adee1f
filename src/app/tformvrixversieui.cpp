// Building the main window: panels, grids, panes, status lines and menus. The features add
// their actions to the menus and their widgets to the named places.
#include "tformvrixversie.h"

#include "talerrors.h"
#include "tdbgrid.h"
#include "tfoundfilespane.h"
#include "tpreviewpane.h"
#include "tsidepanels.h"
#include "trecordpanel.h"
#include "twindowselection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A page or panel with a vertical layout without margins.
QVBoxLayout* Column(QWidget* w, int spacing = 0) {
  auto* box = new QVBoxLayout(w);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(spacing);
  return box;
}

template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace

void TFormVrixVersie::BuildUi() {
  setObjectName(QStringLiteral("FormVrixVersie"));
  setWindowTitle(QStringLiteral("VRIXversie"));
  resize(1280, 800);
  FSelection = new TWindowSelection(this);

  auto* central = new QWidget(this);
  auto* vbox = new QVBoxLayout(central);
  vbox->setContentsMargins(2, 2, 2, 2);
  vbox->setSpacing(2);

  // The test panel at the top, shown in expert mode; it holds the hidden text buffer.
  FPanelTest = Named(new QWidget(central), "PanelTest");
  auto* testBox = new QHBoxLayout(FPanelTest);
  testBox->setContentsMargins(0, 0, 0, 0);
  FMemo1 = Named(new QPlainTextEdit(FPanelTest), "Memo1");
  FMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo1->setFixedHeight(80);
  FMemo1->hide();
  testBox->addWidget(FMemo1);
  FPanelTest->hide();
  vbox->addWidget(FPanelTest);

  FSplitterMain = Named(new QSplitter(Qt::Horizontal, central), "SplitterMain");
  BuildLeftPane(FSplitterMain);
  BuildMainArea(FSplitterMain);
  FSplitterMain->setCollapsible(0, false);
  FSplitterMain->setCollapsible(1, false);
  FSplitterMain->setStretchFactor(1, 1);
  vbox->addWidget(FSplitterMain, 1);
  setCentralWidget(central);
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  BuildMenus();

  FPanels = new TSidePanels({FSplitterMain, FBtnLeftPanel, {FSplitterLeft, FStatusBar2}, FSplitterRight, FBtnRightPanel,
                             FRecordPanel, [this] { return FViewerPreviewOn; }},
                            this);
}

void TFormVrixVersie::BuildLeftPane(QSplitter* splitter) {
  auto* panel = Named(new QWidget(splitter), "PanelLeft");
  panel->setMinimumWidth(LeftPanelCollapsed);
  QVBoxLayout* box = Column(panel, 1);

  auto* top = new QHBoxLayout();
  FBtnLeftPanel = Named(new QToolButton(panel), "BtnLeftPanel");
  FBtnLeftPanel->setText(QStringLiteral("<"));
  SetHint(FBtnLeftPanel, QStringLiteral("Linker paneel smaller of breder"));
  top->addWidget(FBtnLeftPanel);
  top->addStretch();
  box->addLayout(top);

  // The navigation pages above, the import panel (placed by its feature) below.
  FSplitterLeft = Named(new QSplitter(Qt::Vertical, panel), "SplitterLeft");
  FSplitterLeft->setChildrenCollapsible(false);
  FNav = Named(new QTabWidget(FSplitterLeft), "PageControlNav");
  FNav->setDocumentMode(true);

  auto* pageProjects = Named(new QWidget(FNav), "TabSheetProjecten");
  FGridPrnr = Named(new TDBGrid(pageProjects), "DBGridPrnr");
  SetHint(FGridPrnr, QStringLiteral("Projecten in VRIXversie"));
  Column(pageProjects)->addWidget(FGridPrnr);
  FNav->addTab(pageProjects, QStringLiteral("Projecten in VRIXversie"));

  auto* pageLoc = Named(new QWidget(FNav), "TabSheetLocaties");
  QVBoxLayout* lbox = Column(pageLoc);
  FGridLoc = Named(new TDBGrid(pageLoc), "DBGridLoc");
  FGridLoc->SetColumns({QStringLiteral("ONDERDEEL")});
  lbox->addWidget(FGridLoc, 1);
  FPanelLoc = Named(new QLabel(QStringLiteral("Locatie"), pageLoc), "PanelLoc");
  FPanelLoc->setFrameShape(QFrame::StyledPanel);
  FPanelLoc->setWordWrap(true);
  FPanelLoc->setMinimumHeight(40);
  SetHint(FPanelLoc, QStringLiteral("Dubbelklik om locatie te wijzigen"));
  lbox->addWidget(FPanelLoc);
  FNav->addTab(pageLoc, QStringLiteral("Archieflocaties"));

  FPreview = new TPreviewPane(FNav);
  FPreview->CreateViewer();
  FNav->addTab(FPreview, QStringLiteral("Preview"));
  FSplitterLeft->addWidget(FNav);
  FSplitterLeft->setStretchFactor(0, 3);
  box->addWidget(FSplitterLeft, 1);

  // The left pane's own status line shows the hint of the control under the mouse.
  FStatusBar2 = Named(new QStatusBar(panel), "StatusBar2");
  FStatusBar2->setSizeGripEnabled(false);
  box->addWidget(FStatusBar2);
}

void TFormVrixVersie::BuildMainArea(QSplitter* splitter) {
  auto* area = Named(new QWidget(splitter), "PanelMain");
  QVBoxLayout* box = Column(area, 2);

  FSplitterGrids = Named(new QSplitter(Qt::Vertical, area), "SplitterGrids");
  FSplitterRight = Named(new QSplitter(Qt::Horizontal, FSplitterGrids), "SplitterRight");
  FSplitterRight->setHandleWidth(RightSplitterWidth);

  // The drawings: the place of the selection band and the filter panel, and the grid.
  FPanelTek = Named(new QWidget(FSplitterRight), "PanelTek");
  FGridTek = Named(new TDBGrid(FPanelTek), "DBGridTek");
  Column(FPanelTek, 2)->addWidget(FGridTek, 1);

  // The right panel: its button and the record panel of the current drawing.
  auto* right = Named(new QWidget(FSplitterRight), "PanelRight");
  right->setMinimumWidth(RightPanelCollapsed);
  QVBoxLayout* rbox = Column(right, 1);
  FBtnRightPanel = Named(new QToolButton(right), "BtnRightPanel");
  FBtnRightPanel->setCheckable(true);
  FBtnRightPanel->setText(QStringLiteral(">"));
  SetHint(FBtnRightPanel, QStringLiteral("Rechter paneel in- of uitklappen"));
  rbox->addWidget(FBtnRightPanel, 0, Qt::AlignLeft);
  FRecordPanel = new TRecordPanel(right);
  SetHint(FRecordPanel, QStringLiteral("Dubbelklik om de tekening te wijzigen"));
  rbox->addWidget(FRecordPanel);
  rbox->addStretch(1);
  FSplitterRight->setCollapsible(0, false);
  FSplitterRight->setCollapsible(1, false);
  FSplitterRight->setStretchFactor(0, 1);

  // The found-files pane under the drawings: its height follows what the last search found.
  FFoundFiles = new TFoundFilesPane(FSplitterGrids);

  // The revisions: the place of their navigator, and their grid.
  FPanelWijz = Named(new QWidget(FSplitterGrids), "PanelWijz");
  FGridWijz = Named(new TDBGrid(FPanelWijz), "DBGridWijz");
  QVBoxLayout* wbox = Column(FPanelWijz, 1);
  FPanelWijzTop = new QHBoxLayout();
  FPanelWijzTop->setContentsMargins(0, 0, 0, 0);
  FPanelWijzTop->setSpacing(8);
  FPanelWijzTop->addStretch(1);
  wbox->addLayout(FPanelWijzTop);
  wbox->addWidget(FGridWijz, 1);

  FSplitterGrids->setStretchFactor(0, 4);
  FSplitterGrids->setStretchFactor(1, 0);
  FSplitterGrids->setStretchFactor(2, 2);
  FSplitterGrids->setCollapsible(1, false);
  FSplitterGrids->setSizes({420, 10, 220});
  box->addWidget(FSplitterGrids, 1);
}

// The menu bar and the pop-up menus of the drawings grid, the revisions grid and the
// found-files pane; the features fill them.
void TFormVrixVersie::BuildMenus() {
  QMenuBar* bar = menuBar();
  const char* const menus[][2] = {
      {"MenuBestand", "&Bestand"},     {"MenuBewerken", "&Bewerken"}, {"MenuOpties", "&Opties"},
      {"MenuBeeld", "&Beeld"},         {"MenuPubliceren", "&Publiceren"}, {"MenuHistorie", "&Historie"},
      {"MenuOnderhoud", "O&nderhoud"}, {"MenuExpert", "E&xpert"},     {"MenuHelp", "&Help"},
  };
  for (const auto& m : menus) AddMenu(Named(bar->addMenu(QString::fromUtf8(m[1])), m[0]));
  // The eighth top-level entry: shown only in expert mode.
  FMenuExpert = Menu(QStringLiteral("MenuExpert"));

  const auto attach = [this](QWidget* w, const char* name) {
    auto* menu = Named(new QMenu(this), name);
    AddMenu(menu);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, menu,
            [w, menu](const QPoint& pos) { menu->popup(w->mapToGlobal(pos)); });
  };
  attach(FGridTek, "PopupMenuTek");
  attach(FGridWijz, "PopupMenuWijz");
  attach(FFoundFiles, "PopupMenuListBoxOpen");
}

// After the features: the expert menu hides; menus whose entries come with later functions
// stay greyed until they have some.
void TFormVrixVersie::FinishMenus() {
  FMenuExpert->menuAction()->setVisible(false);
  for (QAction* a : menuBar()->actions())
    if (a->menu() && a->menu()->isEmpty()) a->setEnabled(false);
}

QMenu* TFormVrixVersie::Menu(const QString& name) {
  QMenu* menu = FMenus.value(name);
  if (!menu) throw EProgramError(QStringLiteral("No menu ") + name);
  return menu;
}

void TFormVrixVersie::AddMenu(QMenu* menu) {
  const QString name = menu ? menu->objectName() : QString();
  if (name.isEmpty()) throw EProgramError(QStringLiteral("A menu without a name"));
  if (FMenus.contains(name)) throw EProgramError(QStringLiteral("Menu added twice: ") + name);
  FMenus.insert(name, menu);
}

TCommandActions TFormVrixVersie::AddCommands(const TCommandTable& table, const QObject* context) {
  return MakeCommands(this, table, [this](const QString& name) { return FMenus.value(name); }, FMade, context);
}

void TFormVrixVersie::ShowNavigationPage(TNavigationPage page) {
  switch (page) {
    case TNavigationPage::Projects: FNav->setCurrentIndex(0); break;
    case TNavigationPage::Locations: FNav->setCurrentIndex(1); break;
    case TNavigationPage::Preview: FNav->setCurrentWidget(FPreview); break;
  }
}

void TFormVrixVersie::PlaceWidget(TLayoutPlace place, QWidget* widget) {
  QWidget* host = nullptr;
  switch (place) {
    case TLayoutPlace::ImportPanel:
      // Under the navigation pages of the left pane.
      FSplitterLeft->addWidget(widget);
      FSplitterLeft->setStretchFactor(FSplitterLeft->indexOf(widget), 2);
      return;
    case TLayoutPlace::NavigatorWijz:
    case TLayoutPlace::RevisionButtons: {
      // Above the revisions, in one row: their navigator first, then the version buttons,
      // whichever came first.
      widget->setParent(FPanelWijz);
      const bool navigator = place == TLayoutPlace::NavigatorWijz;
      FPanelWijzTop->insertWidget(navigator ? 0 : FPanelWijzTop->count() - 1, widget);
      return;
    }
    case TLayoutPlace::ProjectChooser: host = FSplitterGrids->parentWidget(); break;
    case TLayoutPlace::DrawingsBand: host = FPanelTek; break;
  }
  // The project chooser goes above the grids and the selection band above the drawings.
  widget->setParent(host);
  static_cast<QVBoxLayout*>(host->layout())->insertWidget(0, widget);
}


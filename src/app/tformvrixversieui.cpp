// Building the main window: panels, grids, status lines, actions and menus.
#include "tformvrixversie.h"

#include "datamodkadrfd.h"
#include "gridfit.h"
#include "gridmarks.h"
#include "guardedcall.h"
#include "registerpicklists.h"
#include "tdbgrid.h"
#include "trecordpanel.h"
#include "tregisterrules.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#ifdef VRIX_HAVE_PDFWIDGETS
#include <QPdfDocument>
#include <QPdfView>
#endif

namespace {

// A hint "short|long" gives the tool tip and the status line text; a plain hint gives both.
void SetHint(QWidget* w, const QString& hint) {
  w->setToolTip(hint.section(u'|', 0, 0));
  w->setStatusTip(hint.contains(u'|') ? hint.section(u'|', 1) : hint);
}

QComboBox* MakeCombo(QWidget* parent, const QString& name, const QString& hint,
                     const QString& textHint, int rows) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(rows);
  if (!hint.isEmpty()) SetHint(c, hint);
  c->lineEdit()->setPlaceholderText(textHint);
  return c;
}

const QStringList ProjectFields = {"prnr",  "own",     "promschr", "prplaats",
                                   "prtoel", "opdrgev", "projarch", "options"};
const QStringList DrawingFields = {"prnr",   "aut",     "fase",   "tnr",    "p",
                                   "s",      "onderw",  "schaal", "formaat", "tekdat",
                                   "tekwak", "tekakt",  "docid",  "pdate"};
const QStringList RevisionFields = {"prnr",     "aut",  "tnr", "wijz",  "wijzdat",
                                    "wijzinit", "ontv", "s",   "docid", "pdate"};

}  // namespace

QAction* TFormVrixVersie::MakeAction(const QString& name, const QString& caption,
                                     const QString& hint, const QKeySequence& shortcut) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!hint.isEmpty()) {
    a->setToolTip(hint.section(u'|', 0, 0));
    a->setStatusTip(hint.contains(u'|') ? hint.section(u'|', 1) : hint);
  }
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  addAction(a);  // the shortcut works wherever the focus is in the window
  return a;
}

void TFormVrixVersie::BuildUi() {
  setObjectName(QStringLiteral("FormVrixVersie"));
  setWindowTitle(QStringLiteral("VRIXversie"));
  resize(1280, 800);

  auto* central = new QWidget(this);
  auto* vbox = new QVBoxLayout(central);
  vbox->setContentsMargins(2, 2, 2, 2);
  vbox->setSpacing(2);

  // The test panel at the top, shown in expert mode; it holds the hidden text buffer.
  FPanelTest = new QWidget(central);
  FPanelTest->setObjectName(QStringLiteral("PanelTest"));
  auto* testBox = new QHBoxLayout(FPanelTest);
  testBox->setContentsMargins(0, 0, 0, 0);
  FMemo1 = new QPlainTextEdit(FPanelTest);
  FMemo1->setObjectName(QStringLiteral("Memo1"));
  FMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo1->setFixedHeight(80);
  FMemo1->hide();
  testBox->addWidget(FMemo1);
  FPanelTest->hide();
  vbox->addWidget(FPanelTest);

  FSplitterMain = new QSplitter(Qt::Horizontal, central);
  FSplitterMain->setObjectName(QStringLiteral("SplitterMain"));
  BuildLeftPane(FSplitterMain);
  BuildMainArea(FSplitterMain);
  FSplitterMain->setCollapsible(0, false);
  FSplitterMain->setCollapsible(1, false);
  FSplitterMain->setStretchFactor(1, 1);
  vbox->addWidget(FSplitterMain, 1);
  setCentralWidget(central);

  QStatusBar* status = statusBar();
  status->setObjectName(QStringLiteral("StatusBar1"));

  BuildActions();
  BuildMenus();
  BuildPopupMenus();
  SetupGrids();
  WireGrids();

  connect(FSplitterMain, &QSplitter::splitterMoved, this, [this] { LeftSplitterMoved(); });
  ApplyLeftPanel();
  ApplyRightPanel();
}

void TFormVrixVersie::BuildLeftPane(QSplitter* splitter) {
  FPanelLeft = new QWidget(splitter);
  FPanelLeft->setObjectName(QStringLiteral("PanelLeft"));
  FPanelLeft->setMinimumWidth(LeftPanelCollapsed);
  auto* box = new QVBoxLayout(FPanelLeft);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(1);

  auto* top = new QHBoxLayout();
  FBtnLeftPanel = new QToolButton(FPanelLeft);
  FBtnLeftPanel->setObjectName(QStringLiteral("BtnLeftPanel"));
  FBtnLeftPanel->setText(QStringLiteral("<"));
  SetHint(FBtnLeftPanel, QStringLiteral("Linker paneel smaller of breder"));
  connect(FBtnLeftPanel, &QToolButton::clicked, this, [this] { BtnLeftPanelClick(); });
  top->addWidget(FBtnLeftPanel);
  top->addStretch();
  box->addLayout(top);

  FNav = new QTabWidget(FPanelLeft);
  FNav->setObjectName(QStringLiteral("PageControlNav"));
  FNav->setDocumentMode(true);

  auto* pageProjects = new QWidget(FNav);
  pageProjects->setObjectName(QStringLiteral("TabSheetProjecten"));
  auto* pbox = new QVBoxLayout(pageProjects);
  pbox->setContentsMargins(0, 0, 0, 0);
  FGridPrnr = new TDBGrid(pageProjects);
  FGridPrnr->setObjectName(QStringLiteral("DBGridPrnr"));
  SetHint(FGridPrnr, QStringLiteral("Projecten in VRIXversie"));
  pbox->addWidget(FGridPrnr);
  FNav->addTab(pageProjects, QStringLiteral("Projecten in VRIXversie"));

  auto* pageLoc = new QWidget(FNav);
  pageLoc->setObjectName(QStringLiteral("TabSheetLocaties"));
  auto* lbox = new QVBoxLayout(pageLoc);
  lbox->setContentsMargins(0, 0, 0, 0);
  FGridLoc = new TDBGrid(pageLoc);
  FGridLoc->setObjectName(QStringLiteral("DBGridLoc"));
  lbox->addWidget(FGridLoc, 1);
  FPanelLoc = new QLabel(QStringLiteral("Locatie"), pageLoc);
  FPanelLoc->setObjectName(QStringLiteral("PanelLoc"));
  FPanelLoc->setFrameShape(QFrame::StyledPanel);
  FPanelLoc->setWordWrap(true);
  FPanelLoc->setMinimumHeight(40);
  SetHint(FPanelLoc, QStringLiteral("Dubbelklik om locatie te wijzigen"));
  lbox->addWidget(FPanelLoc);
  FNav->addTab(pageLoc, QStringLiteral("Archieflocaties"));

  FPanelPreview = new QWidget(FNav);
  FPanelPreview->setObjectName(QStringLiteral("PanelPreview"));
  auto* vbox = new QVBoxLayout(FPanelPreview);
  vbox->setContentsMargins(1, 1, 1, 1);
  FPanelPreviewCaption = new QLabel(FPanelPreview);
  FPanelPreviewCaption->setObjectName(QStringLiteral("PanelPreviewCaption"));
  FPanelPreviewCaption->setAlignment(Qt::AlignCenter);
  vbox->addWidget(FPanelPreviewCaption);
  FNav->addTab(FPanelPreview, QStringLiteral("Preview"));
  box->addWidget(FNav, 1);

  // The left pane's own status line shows the hint of the control under the mouse.
  FStatusBar2 = new QStatusBar(FPanelLeft);
  FStatusBar2->setObjectName(QStringLiteral("StatusBar2"));
  FStatusBar2->setSizeGripEnabled(false);
  box->addWidget(FStatusBar2);
}

void TFormVrixVersie::BuildMainArea(QSplitter* splitter) {
  auto* area = new QWidget(splitter);
  area->setObjectName(QStringLiteral("PanelMain"));
  auto* box = new QVBoxLayout(area);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);

  auto* chooserRow = new QHBoxLayout();
  auto* chooserLabel = new QLabel(QStringLiteral("Project:"), area);
  chooserRow->addWidget(chooserLabel);
  FChooser = MakeCombo(area, QStringLiteral("ComboBoxListPrnr"),
                       QStringLiteral("Kies hier het project|Kies Project"), QString(), 30);
  FChooser->setMinimumWidth(320);
  chooserRow->addWidget(FChooser);
  chooserRow->addStretch();
  box->addLayout(chooserRow);

  FSplitterGrids = new QSplitter(Qt::Vertical, area);
  FSplitterGrids->setObjectName(QStringLiteral("SplitterGrids"));

  FSplitterRight = new QSplitter(Qt::Horizontal, FSplitterGrids);
  FSplitterRight->setObjectName(QStringLiteral("SplitterRight"));
  FSplitterRight->setHandleWidth(RightSplitterWidth);

  // The drawings: the band with the selection boxes, the filter panel and the grid.
  auto* drawings = new QWidget(FSplitterRight);
  drawings->setObjectName(QStringLiteral("PanelTek"));
  auto* dbox = new QVBoxLayout(drawings);
  dbox->setContentsMargins(0, 0, 0, 0);
  dbox->setSpacing(2);
  auto* band = new QHBoxLayout();
  band->setSpacing(3);
  FCmbBoxAut = MakeCombo(drawings, QStringLiteral("CmbBoxAut"),
                         QStringLiteral("Kies Auteur of dubbelclick om een nieuwe auteur aan te maken"),
                         QStringLiteral("<Aut>"), 30);
  FCmbBoxAut->setMinimumWidth(120);
  FCmbBoxFase = MakeCombo(drawings, QStringLiteral("CmbBoxFase"), QString(),
                          QStringLiteral("<Fase>"), 30);
  FCmbBoxFase->setMinimumWidth(200);
  FEditTnr = new QLineEdit(drawings);
  FEditTnr->setObjectName(QStringLiteral("EditTnr"));
  SetHint(FEditTnr, QStringLiteral("zoek TNR"));
  FEditTnr->setPlaceholderText(QStringLiteral("<TNR>"));
  FEditTnr->setMaximumWidth(110);
  FEditSearchOnderw = new QLineEdit(drawings);
  FEditSearchOnderw->setObjectName(QStringLiteral("EditSearchOnderw"));
  SetHint(FEditSearchOnderw, QStringLiteral("Zoek onderwerp"));
  FEditSearchOnderw->setPlaceholderText(QStringLiteral("<Onderwerp>"));
  band->addWidget(FCmbBoxAut);
  band->addWidget(FCmbBoxFase);
  band->addWidget(FEditTnr);
  band->addWidget(FEditSearchOnderw, 1);
  dbox->addLayout(band);

  FPanelFilter = new QWidget(drawings);
  FPanelFilter->setObjectName(QStringLiteral("PanelFilter"));
  auto* fbox = new QVBoxLayout(FPanelFilter);
  fbox->setContentsMargins(0, 0, 0, 0);
  FStringGridFilter1 = new QTableWidget(3, 1, FPanelFilter);
  FStringGridFilter1->setObjectName(QStringLiteral("StringGridFilter1"));
  SetHint(FStringGridFilter1,
          QStringLiteral("Vul hier de waarden of grenzen in waar de selectie aan moet voldoen"));
  FStringGridFilter1->setMaximumHeight(90);
  fbox->addWidget(FStringGridFilter1);
  FPanelFilter->hide();
  dbox->addWidget(FPanelFilter);

  FGridTek = new TDBGrid(drawings);
  FGridTek->setObjectName(QStringLiteral("DBGridTek"));
  dbox->addWidget(FGridTek, 1);

  // The right panel: its button and the record panel of the current drawing.
  FPanelRight = new QWidget(FSplitterRight);
  FPanelRight->setObjectName(QStringLiteral("PanelRight"));
  FPanelRight->setMinimumWidth(RightPanelCollapsed);
  auto* rbox = new QVBoxLayout(FPanelRight);
  rbox->setContentsMargins(0, 0, 0, 0);
  rbox->setSpacing(1);
  FBtnRightPanel = new QToolButton(FPanelRight);
  FBtnRightPanel->setObjectName(QStringLiteral("BtnRightPanel"));
  FBtnRightPanel->setCheckable(true);
  FBtnRightPanel->setText(QStringLiteral(">"));
  SetHint(FBtnRightPanel, QStringLiteral("Rechter paneel in- of uitklappen"));
  connect(FBtnRightPanel, &QToolButton::toggled, this, [this](bool on) { BtnRightPanelClick(on); });
  rbox->addWidget(FBtnRightPanel, 0, Qt::AlignLeft);
  FRecordPanel = new TRecordPanel(FPanelRight);
  SetHint(FRecordPanel, QStringLiteral("Dubbelklik om de tekening te wijzigen"));
  rbox->addWidget(FRecordPanel);
  rbox->addStretch(1);
  connect(FRecordPanel, &TRecordPanel::EditRequested, this,
          [this](int row) { StringGridDBDblClick(row); });
  FSplitterRight->setCollapsible(0, false);
  FSplitterRight->setCollapsible(1, false);
  FSplitterRight->setStretchFactor(0, 1);

  // The found-files list under the drawings: its height follows what the last search found.
  FListOpen = new QListWidget(FSplitterGrids);
  FListOpen->setObjectName(QStringLiteral("ListBoxOpen"));
  SetHint(FListOpen, QStringLiteral("De gevonden wijzigingen"));
  FListOpen->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FListOpen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FListOpen->setTextElideMode(Qt::ElideMiddle);
  FListOpen->setFixedHeight(10);

  // The revisions: their navigator and grid.
  auto* revisions = new QWidget(FSplitterGrids);
  revisions->setObjectName(QStringLiteral("PanelWijz"));
  auto* wbox = new QVBoxLayout(revisions);
  wbox->setContentsMargins(0, 0, 0, 0);
  wbox->setSpacing(1);
  FGridWijz = new TDBGrid(revisions);
  FGridWijz->setObjectName(QStringLiteral("DBGridWijz"));
  wbox->addWidget(BuildNavigatorWijz(revisions));
  wbox->addWidget(FGridWijz, 1);

  FSplitterGrids->setStretchFactor(0, 4);
  FSplitterGrids->setStretchFactor(1, 0);
  FSplitterGrids->setStretchFactor(2, 2);
  FSplitterGrids->setCollapsible(1, false);
  FSplitterGrids->setSizes({420, 10, 220});
  box->addWidget(FSplitterGrids, 1);
}

// The revisions navigator: add, delete, save and cancel. Deleting goes through the revision
// delete rules, saving finishes the revision as leaving the grid does.
QWidget* TFormVrixVersie::BuildNavigatorWijz(QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("DBNavigatorWijz"));
  auto* box = new QHBoxLayout(bar);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(1);
  const auto button = [bar, box](const QString& name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    SetHint(b, hint);
    b->setAutoRaise(true);
    box->addWidget(b);
    return b;
  };
  connect(button(QStringLiteral("NavWijzInsert"), QStringLiteral("+"), QStringLiteral("Wijziging toevoegen")),
          &QToolButton::clicked, this, [this] {
            if (FDm.TableWijz.Active()) GuardedCall([this] { FDm.TableWijz.Append(); });
          });
  connect(button(QStringLiteral("NavWijzDelete"), QStringLiteral("\u2212"), QStringLiteral("Wijziging verwijderen")),
          &QToolButton::clicked, this, [this] { DeleteWijzigingExecute(); });
  connect(button(QStringLiteral("NavWijzPost"), QStringLiteral("\u2713"), QStringLiteral("Wijziging opslaan")),
          &QToolButton::clicked, this, [this] {
            if (FDm.TableWijz.Active()) GuardedCall([this] { FRules->Tekupdatewijz(); });
          });
  connect(button(QStringLiteral("NavWijzCancel"), QStringLiteral("\u2717"), QStringLiteral("Wijziging annuleren")),
          &QToolButton::clicked, this, [this] {
            if (FDm.TableWijz.Active()) GuardedCall([this] { FDm.TableWijz.Cancel(); });
          });
  box->addStretch(1);
  return bar;
}

void TFormVrixVersie::BuildActions() {
  FActionExpert = MakeAction(QStringLiteral("ActionExpert"), QStringLiteral("Expert"),
                             QStringLiteral("Expertmodus aan of uit"),
                             QKeySequence(QStringLiteral("Ctrl+Alt+E")));
  FActionExpert->setCheckable(true);
  FActionExpert->setChecked(true);  // the first use switches expert mode off (it already is)
  connect(FActionExpert, &QAction::triggered, this, [this] { Setexpert(); });

  FActionDBEditTek = MakeAction(QStringLiteral("ActionDBEditTek"), QStringLiteral("Edit Record"),
                                QStringLiteral("Wijzig de actuele regel veld voor veld"),
                                QKeySequence(Qt::Key_F2));
  connect(FActionDBEditTek, &QAction::triggered, this, [this] { ActionDBEditTekExecute(); });

  FActionFontSize = MakeAction(QStringLiteral("ActionFontSize"), QStringLiteral("Font grootte"),
                               QStringLiteral("Letters groter (8 tot 13)"));
  connect(FActionFontSize, &QAction::triggered, this, [this] { ActionFontSizeExecute(); });

  FActionDeelbeeld = MakeAction(QStringLiteral("ActionDeelbeeld"), QStringLiteral("Deelbeeld"),
                                QStringLiteral("Browser links, VRIXversie rechts"));
  connect(FActionDeelbeeld, &QAction::triggered, this, [this] { ActionDeelbeeldExecute(); });

  FActionShowLog = MakeAction(QStringLiteral("ActionShowLog"), QStringLiteral("Show Log"),
                              QStringLiteral("Toon het logvenster"));
  connect(FActionShowLog, &QAction::triggered, this, [this] { ActionShowLogExecute(); });

  FActionTekFit = MakeAction(QStringLiteral("ActionTekFit"), QStringLiteral("Passend maken"),
                             QStringLiteral("Kolommen passend maken"));
  connect(FActionTekFit, &QAction::triggered, this, [this] { ActionTekFitExecute(); });

  FActionShowActiveXpdf = MakeAction(QStringLiteral("ActionShowActiveXpdf"),
                                     QStringLiteral("Preview VRIXversie"),
                                     QStringLiteral("Preview in Hoofdscherm"));
  FActionShowActiveXpdf->setCheckable(true);
  FActionShowBrowser = MakeAction(QStringLiteral("ActionShowBrowser"),
                                  QStringLiteral("Preview Browser"), QString());
  FActionShowBrowser->setCheckable(true);
  FActionShowBrowser->setEnabled(false);  // there is no browser window yet

  FActionAbout = MakeAction(QStringLiteral("ActionAbout"), QStringLiteral("About"), QString());
  connect(FActionAbout, &QAction::triggered, this, [this] { ActionAboutExecute(); });

  FActionClose = MakeAction(QStringLiteral("ActionClose"), QStringLiteral("Afsluiten"),
                            QStringLiteral("VRIXversie afsluiten"), QKeySequence::Quit);
  connect(FActionClose, &QAction::triggered, this, &QWidget::close);

  FActionSettings = MakeAction(QStringLiteral("ActionSettings"), QStringLiteral("ActionSettings"),
                               QStringLiteral("Tell Settings"));
  connect(FActionSettings, &QAction::triggered, this, [this] { ActionSettingsExecute(); });
  FActionIniInfo = MakeAction(QStringLiteral("ActionIniInfo"), QStringLiteral("Ini-Info"),
                              QStringLiteral("Simpele ini info"));
  connect(FActionIniInfo, &QAction::triggered, this, [this] { ActionIniInfoExecute(); });
  FActionTellLocalVars = MakeAction(QStringLiteral("ActionTellLocalVars"),
                                    QStringLiteral("TellLocalVars"), QString());
  connect(FActionTellLocalVars, &QAction::triggered, this, [this] { ActionTellLocalVarsExecute(); });
  FActionWindowsInfo = MakeAction(QStringLiteral("ActionWindowsInfo"),
                                  QStringLiteral("WindowsInfo"), QString());
  connect(FActionWindowsInfo, &QAction::triggered, this, [this] { ActionWindowsInfoExecute(); });
  FActionTellTals = MakeAction(QStringLiteral("ActionTellTals"), QStringLiteral("TellTals"),
                               QStringLiteral("Show Conversion locations"));
  connect(FActionTellTals, &QAction::triggered, this, [this] { ActionTellTalsExecute(); });

  // The drawing and revision rules.
  FActionActualiseren = MakeAction(QStringLiteral("ActionActualiseren"),
                                   QStringLiteral("Actualiseren"), QString());
  connect(FActionActualiseren, &QAction::triggered, this, [this] { ActionActualiserenExecute(); });
  FActionWijziging = MakeAction(QStringLiteral("ActionWijziging"), QStringLiteral("Wijziging"),
                                QString());
  connect(FActionWijziging, &QAction::triggered, this, [this] { ActionWijzigingExecute(); });
  FActionCopyIDtoLast = MakeAction(QStringLiteral("ActionCopyIDtoLast"),
                                   QStringLiteral("ActionCopyIDtoLast"), QString());
  connect(FActionCopyIDtoLast, &QAction::triggered, this, [this] { ActionCopyIDtoLastExecute(); });

  // The archive folders.
  FActionViewAutPubl = MakeAction(QStringLiteral("ActionViewAutPubl"), QStringLiteral("Auteur-Publ"),
                                  QString());
  connect(FActionViewAutPubl, &QAction::triggered, this, [this] { ActionViewAutPublExecute(); });
  FOpenHistory = MakeAction(QStringLiteral("OpenHistory"), QStringLiteral("Open Historie"), QString());
  connect(FOpenHistory, &QAction::triggered, this, [this] { OpenHistoryClick(); });
  FOpenFileLocation = MakeAction(QStringLiteral("OpenFileLocation"),
                                 QStringLiteral("Open Bestandslocatie"), QString());
  connect(FOpenFileLocation, &QAction::triggered, this, [this] { OpenFileLocationClick(); });
  FActionCopyPublDirsToHistory =
      MakeAction(QStringLiteral("ActionCopyPublDirsToHistory"), QStringLiteral("CopyPublDirsToHistory"),
                 QStringLiteral("Kopieer Mappenstructuur tekeningen naar Historie"));
  connect(FActionCopyPublDirsToHistory, &QAction::triggered, this,
          [this] { ActionCopyPublDirsToHistoryExecute(); });
  FActionHistoryDirToPubl =
      MakeAction(QStringLiteral("ActionHistoryDirToPubl"), QStringLiteral("HistoryDirToPubl"),
                 QStringLiteral("Kopieer mappenstructuur van Historie naar Publicatie"));
  connect(FActionHistoryDirToPubl, &QAction::triggered, this,
          [this] { ActionHistoryDirToPublExecute(); });
}

// The pop-up menus of the drawings grid, the revisions grid and the found-files list.
void TFormVrixVersie::BuildPopupMenus() {
  FPopupTek = new QMenu(this);
  FPopupTek->setObjectName(QStringLiteral("PopupMenuTek"));
  FWijzigingsdatum = FPopupTek->addAction(QStringLiteral("&Wijzigingsdatum"));
  FWijzigingsdatum->setObjectName(QStringLiteral("Wijzigingsdatum1"));
  connect(FWijzigingsdatum, &QAction::triggered, this, [this] { ActionWijzigingExecute(); });
  FPopupTek->addSeparator();
  FPopupTek->addAction(FActionViewAutPubl);
  FPopupTek->addAction(FOpenHistory);

  // The revision delete stays out of sight; its shortcut is the grid's Ctrl+Del, which the
  // grid routes to the same rule (an invisible action's own shortcut does not fire).
  FPopupWijz = new QMenu(this);
  FPopupWijz->setObjectName(QStringLiteral("PopupMenuWijz"));
  FPopupWijz->addAction(FOpenHistory);
  FDeleteWijziging = FPopupWijz->addAction(QStringLiteral("Delete Wijziging"));
  FDeleteWijziging->setObjectName(QStringLiteral("DeleteWijziging"));
  FDeleteWijziging->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  FDeleteWijziging->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  FDeleteWijziging->setVisible(false);
  connect(FDeleteWijziging, &QAction::triggered, this, [this] { DeleteWijzigingExecute(); });

  FPopupOpen = new QMenu(this);
  FPopupOpen->setObjectName(QStringLiteral("PopupMenuListBoxOpen"));
  FPopupOpen->addAction(FOpenFileLocation);
  FPopupOpen->addAction(FOpenHistory);

  const auto attach = [](QWidget* w, QMenu* menu) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(w, &QWidget::customContextMenuRequested, menu, [w, menu](const QPoint& pos) {
      menu->popup(w->mapToGlobal(pos));
    });
  };
  attach(FGridTek, FPopupTek);
  attach(FGridWijz, FPopupWijz);
  attach(FListOpen, FPopupOpen);
}

// The grids and the rules: colours, deletes, entering and leaving the revisions grid.
void TFormVrixVersie::WireGrids() {
  FGridTek->OnDrawColumnCell = [this](TDBGrid&, TCellDrawInfo& info) {
    const TCellMark mark = TekCellMark(FDm.TableTek, FDm.TableWijz, info.Row, info.FieldName,
                                       info.Current, info.Selected, info.Focused);
    if (mark != TCellMark::None) info.Background = QColor(QRgb(CellMarkRgb(mark)));
  };
  FGridWijz->OnDrawColumnCell = [this](TDBGrid&, TCellDrawInfo& info) {
    const TCellMark mark = WijzCellMark(FDm.TableWijz, FDm.TableTek, info.Row, info.FieldName, info.Focused);
    if (mark != TCellMark::None) info.Background = QColor(QRgb(CellMarkRgb(mark)));
  };
  // Each grid's marks follow the other grid's current row.
  connect(FGridTek, &TDBGrid::CurrentRowMoved, FGridWijz->viewport(), qOverload<>(&QWidget::update));
  connect(FGridWijz, &TDBGrid::CurrentRowMoved, FGridTek->viewport(), qOverload<>(&QWidget::update));
  connect(FGridWijz->Model(), &QAbstractItemModel::dataChanged, FGridTek->viewport(),
          qOverload<>(&QWidget::update));

  // The record panel shows the current drawing also when the rules change it in place.
  connect(FGridTek->Model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to) {
            const int row = FDm.TableTek.Active() ? FDm.TableTek.CurrentRow() : -1;
            if (row >= from.row() && row <= to.row() && FDm.TableTek.RecNo() > 0)
              GuardedCall([this] { Showrecord(); });
          });

  FGridTek->OnDeleteKey = [this] { DeleteTekExecute(); };
  FGridWijz->OnDeleteKey = [this] { DeleteWijzigingExecute(); };

  // A menu or a dialog taking the focus for a moment is not leaving the revisions grid.
  const auto passing = [](Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  };
  connect(FGridWijz, &TDBGrid::FocusEntered, this, [this, passing](Qt::FocusReason reason) {
    if (!passing(reason)) FRules->DBGridWijzEnter();
  });
  connect(FGridWijz, &TDBGrid::FocusLeft, this, [this, passing](Qt::FocusReason reason) {
    if (!passing(reason)) GuardedCall([this] { FRules->DBGridWijzExit(); });
  });
  // Clicking a revision shows its files and its PDF.
  connect(FGridWijz, &QAbstractItemView::clicked, this, [this] {
    GuardedCall([this] {
      FRules->searchWijzInArch();
      ShowFoundPdf();
    });
  });
}

void TFormVrixVersie::BuildMenus() {
  QMenuBar* bar = menuBar();
  const auto add = [this, bar](const QString& name, const QString& title) {
    QMenu* m = bar->addMenu(title);
    m->setObjectName(name);
    FTopMenus.append(m);
    return m;
  };
  QMenu* file = add(QStringLiteral("MenuBestand"), QStringLiteral("&Bestand"));
  file->addAction(FActionClose);
  QMenu* edit = add(QStringLiteral("MenuBewerken"), QStringLiteral("&Bewerken"));
  edit->addAction(FActionDBEditTek);
  QMenu* options = add(QStringLiteral("MenuOpties"), QStringLiteral("&Opties"));
  options->addAction(FActionTekFit);
  options->addSeparator();
  options->addAction(FActionActualiseren);
  options->addAction(FActionWijziging);
  QMenu* view = add(QStringLiteral("MenuBeeld"), QStringLiteral("&Beeld"));
  view->addAction(FActionFontSize);
  view->addAction(FActionDeelbeeld);
  view->addSeparator();
  view->addAction(FActionShowActiveXpdf);
  view->addAction(FActionShowBrowser);
  view->addSeparator();
  view->addAction(FActionShowLog);
  add(QStringLiteral("MenuPubliceren"), QStringLiteral("&Publiceren"));
  QMenu* history = add(QStringLiteral("MenuHistorie"), QStringLiteral("&Historie"));
  history->addAction(FActionViewAutPubl);
  history->addAction(FOpenHistory);
  history->addAction(FOpenFileLocation);
  add(QStringLiteral("MenuOnderhoud"), QStringLiteral("O&nderhoud"));
  // The eighth top-level entry: shown only in expert mode. ActionExpert itself stays out of
  // the other menus; in this menu it is visible exactly when it is checked.
  FMenuExpert = add(QStringLiteral("MenuExpert"), QStringLiteral("E&xpert"));
  FMenuExpert->addAction(FActionExpert);
  FMenuExpert->addSeparator();
  FMenuExpert->addAction(FActionSettings);
  FMenuExpert->addAction(FActionIniInfo);
  FMenuExpert->addAction(FActionTellLocalVars);
  FMenuExpert->addAction(FActionWindowsInfo);
  FMenuExpert->addAction(FActionTellTals);
  FMenuExpert->addSeparator();
  FMenuExpert->addAction(FActionCopyIDtoLast);
  FMenuExpert->addAction(FActionCopyPublDirsToHistory);
  FMenuExpert->addAction(FActionHistoryDirToPubl);
  FMenuExpert->menuAction()->setVisible(false);
  QMenu* help = add(QStringLiteral("MenuHelp"), QStringLiteral("&Help"));
  help->addAction(FActionAbout);
  // Menus whose entries come with later functions stay greyed until they have some.
  for (QMenu* m : std::as_const(FTopMenus))
    if (m->isEmpty()) m->menuAction()->setEnabled(false);
}

void TFormVrixVersie::SetupGrids() {
  FGridPrnr->SetColumns(ProjectFields);
  FGridLoc->SetColumns({QStringLiteral("ONDERDEEL")});
  FGridTek->SetColumns(DrawingFields);
  FGridWijz->SetColumns(RevisionFields);

  // The drawing grid's design-time pick lists; "p" and "s" are added by Initialise.
  FGridTek->SetPickList(2, PhaseList());
  FGridTek->SetDropDownRows(2, PhaseList().size());
  FGridTek->SetPickList(FGridTek->ColumnIndexByFieldName(QStringLiteral("schaal")), ScaleList());
  FGridTek->SetPickList(FGridTek->ColumnIndexByFieldName(QStringLiteral("formaat")), FormatList());
  for (const char* f : {"tekwak", "tekakt", "docid"})
    FGridTek->SetColumnReadOnly(FGridTek->ColumnIndexByFieldName(QString::fromLatin1(f)), true);
  FGridTek->SetColumnVisible(FGridTek->ColumnIndexByFieldName(QStringLiteral("docid")), false);
  const int revStatus = FGridWijz->ColumnIndexByFieldName(QStringLiteral("s"));
  FGridWijz->SetPickList(revStatus, RevisionStatusList());
  FGridWijz->SetDropDownRows(revStatus, RevisionStatusList().size());

  // A resize of a grid lets its last column take the free width.
  for (TDBGrid* g : {FGridPrnr, FGridTek, FGridWijz})
    connect(g, &TDBGrid::Resized, this, [g] { StretchLastColumn(*g); });
}

void TFormVrixVersie::ApplyLeftPanel() {
  const int total = FSplitterMain->width() > 0 ? FSplitterMain->width() : width();
  FSplitterMain->setSizes({FLeftPanel.Width, qMax(100, total - FLeftPanel.Width)});
  FBtnLeftPanel->setText(FLeftPanel.Button);
  FNav->setVisible(FLeftPanel.Width > LeftPanelCollapsed);
  FStatusBar2->setVisible(FLeftPanel.Width > LeftPanelCollapsed);
}

void TFormVrixVersie::ApplyRightPanel() {
  if (FRightPanel.Width <= 0) {
    FRightPanel.Width = 280;
    FRightPanel.Remembered = 280;
  }
  const int total = FSplitterRight->width() > 0 ? FSplitterRight->width() : 900;
  FSplitterRight->setSizes({qMax(100, total - FRightPanel.Width), FRightPanel.Width});
  FBtnRightPanel->setText(FRightPanel.Button);
  FRecordPanel->setVisible(FRightPanel.Width > RightPanelCollapsed);
}

void TFormVrixVersie::LeftSplitterMoved() {
  FLeftPanel.Width = FSplitterMain->sizes().value(0);
  const TLeftPanelState s = LeftPanelResized(FLeftPanel);
  const bool changed = s.Width != FLeftPanel.Width || s.Button != FLeftPanel.Button;
  FLeftPanel = s;
  if (changed) ApplyLeftPanel();
  FNav->setVisible(FLeftPanel.Width > LeftPanelCollapsed);
}

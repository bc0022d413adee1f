// Building the main window: panels, grids, status lines, actions and menus.
#include "tformvrixversie.h"

#include "datamodkadrfd.h"
#include "gridfit.h"
#include "registerpicklists.h"
#include "tdbgrid.h"
#include "trecordpanel.h"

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
  SetupGrids();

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

  // The found-files list between the drawings and the revisions.
  auto* found = new QWidget(FSplitterGrids);
  auto* foundBox = new QVBoxLayout(found);
  foundBox->setContentsMargins(0, 0, 0, 0);
  foundBox->setSpacing(0);
  auto* foundLabel = new QLabel(QStringLiteral("De gevonden wijzigingen"), found);
  foundBox->addWidget(foundLabel);
  FListFound = new QListWidget(found);
  FListFound->setObjectName(QStringLiteral("ListBoxFound"));
  FListFound->setSelectionMode(QAbstractItemView::ExtendedSelection);
  foundBox->addWidget(FListFound);

  FGridWijz = new TDBGrid(FSplitterGrids);
  FGridWijz->setObjectName(QStringLiteral("DBGridWijz"));

  FSplitterGrids->setStretchFactor(0, 4);
  FSplitterGrids->setStretchFactor(1, 1);
  FSplitterGrids->setStretchFactor(2, 2);
  FSplitterGrids->setSizes({420, 70, 200});
  box->addWidget(FSplitterGrids, 1);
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
  QMenu* view = add(QStringLiteral("MenuBeeld"), QStringLiteral("&Beeld"));
  view->addAction(FActionFontSize);
  view->addAction(FActionDeelbeeld);
  view->addSeparator();
  view->addAction(FActionShowActiveXpdf);
  view->addAction(FActionShowBrowser);
  view->addSeparator();
  view->addAction(FActionShowLog);
  add(QStringLiteral("MenuPubliceren"), QStringLiteral("&Publiceren"));
  add(QStringLiteral("MenuHistorie"), QStringLiteral("&Historie"));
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

#include "tformvrixversie.h"

#include "commandline.h"
#include "datamodkadrfd.h"
#include "gridfit.h"
#include "guardedcall.h"
#include "localpath.h"
#include "powerevents.h"
#include "qtuserinteraction.h"
#include "dbgridpicklist.h"
#include "registerpicklists.h"
#include "settingsreports.h"
#include "taboutbox.h"
#include "taldate.h"
#include "tallocations.h"
#include "taltext.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "tformlog.h"
#include "tformwijz.h"
#include "tinifile.h"
#include "trecordpanel.h"
#include "tregisterrules.h"
#include "tvrixsession.h"
#include "tvrixuser.h"
#include "userinteraction.h"
#include "vrixlayout.h"
#include "vrixsettings.h"
#include "windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#ifdef VRIX_HAVE_PDFWIDGETS
#include <QPdfDocument>
#include <QPdfView>
#endif

#ifndef VRIX_VERSION
#define VRIX_VERSION "0.0.0"
#endif

namespace {

// Lets the window keep painting during a short wait.
void WaitProcessingEvents(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString NowText() {
  const QDateTime now = QDateTime::currentDateTime();
  return FormatShortDate(now.date()) + u' ' + now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString ProgramFolder() { return QFileInfo(ProgramFilePath()).absolutePath(); }

}  // namespace

TFormVrixVersie::TFormVrixVersie(TDataModKADRFD& dataModule, const TCommandLine& commandLine,
                                 QWidget* parent)
    : QMainWindow(parent), FDm(dataModule), FRules(std::make_unique<TRegisterRules>(dataModule, *this, FRevisionFiles)) {
  BuildUi();
  // The status line and the parent of dialogs exist from here on.
  if (auto* qt = dynamic_cast<TQtUserInteraction*>(UserInteraction())) {
    qt->SetStatusSink([this](const QString& text) { SetStatusText(text); });
    qt->SetDialogParent(this);
  }
  FormCreate(commandLine);
}

TFormVrixVersie::~TFormVrixVersie() {
  if (auto* qt = dynamic_cast<TQtUserInteraction*>(UserInteraction())) {
    qt->SetStatusSink(nullptr);
    qt->SetDialogParent(nullptr);
  }
  FormDestroy();
}

void TFormVrixVersie::SetLogWindow(TFormLog* log) { FFormLog = log; }

TFormLog* TFormVrixVersie::FormLog() const { return FFormLog; }

TFormDBEdit* TFormVrixVersie::FormDBEdit() const { return FFormDBEdit; }

void TFormVrixVersie::SetFormWijz(TFormWijz* dialog) { FFormWijz = dialog; }

TFormWijz* TFormVrixVersie::FormWijz() const { return FFormWijz; }

void TFormVrixVersie::SetDBEditForm(TFormDBEdit* editor) {
  FFormDBEdit = editor;
  if (FFormDBEdit && FSessionStart.isValid()) FFormDBEdit->SetSessionStartDate(FSessionStart.date());
}

// ---------------------------------------------------------------------------------------
// Session

void TFormVrixVersie::FormCreate(const TCommandLine& commandLine) {
  // Power events: suspend and resume of the machine.
  FHPOWERNOTIFY = new TPowerEvents([this](int e) { WMPowerBroadcast(e); }, this);
  if (!FHPOWERNOTIFY->Register()) {
    const QString line = QStringLiteral("Power events unavailable (no system D-Bus): ") +
                         FHPOWERNOTIFY->LastError();
    LogLine(line);
    qInfo("%s", qUtf8Printable(line));
  }
  // The project list is a member (MyProjectList) and lives as long as the window.
  FMyProjectList.clear();

  // The embedded PDF viewer in the preview panel, with its preview switched off.
#ifdef VRIX_HAVE_PDFWIDGETS
  auto* viewer = new QPdfView(FPanelPreview);
  viewer->setObjectName(QStringLiteral("AcroPDF0"));
  // The document belongs to the window, not to the viewer: a loaded document that the viewer
  // destroyed would report its closing to the half-destroyed viewer.
  viewer->setDocument(new QPdfDocument(this));
  viewer->setPageMode(QPdfView::PageMode::MultiPage);
  viewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  FPanelPreview->layout()->addWidget(viewer);
  FPanelPreviewCaption->hide();
  FAcroPDF0 = viewer;
#endif
  FViewerPreviewOn = false;
  if (!FAcroPDF0) FPanelPreviewCaption->setText(QStringLiteral("Acrobat Reader is niet geinstalleerd"));
  FActionShowActiveXpdf->setEnabled(FAcroPDF0 != nullptr);

  // The PDF tool beside the program; the online manual's address is an installation value.
  FPdfCommand = QDir(ProgramFolder()).filePath(QStringLiteral("pdftk"));
  ThisSession().PDFcommand = FPdfCommand;
  FOnlineHelp = TIniFile(QDir(ProgramFolder()).filePath(QFileInfo(ProgramFilePath()).completeBaseName() +
                                                        QStringLiteral(".ini")))
                    .ReadString(QStringLiteral("Install"), QStringLiteral("HelpOnline"), QString());

  // The grids show the data module's tables.
  FGridPrnr->SetDataSet(&FDm.TablePrnr);
  FGridTek->SetDataSet(&FDm.TableTek);
  FGridWijz->SetDataSet(&FDm.TableWijz);
  FGridLoc->SetDataSet(&FDm.TableLoc);

  // Picking a project in the chooser makes it current.
  connect(FChooser, &QComboBox::activated, this, [this](int index) {
    const QString prnr = FirstWord(FChooser->itemText(index));
    if (FDm.TablePrnr.Active())
      GuardedCall([&] { FDm.TablePrnr.Locate(QStringLiteral("prnr"), prnr); });
  });

  AssignCallbacks();
  // Files dropped on the window go to the import list.
  setAcceptDrops(true);
  // Losing the focus to another program.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationInactive && !FClosed) AppDeactivate();
  });

  // The command line; the filter grid (the drawing template line starts empty in the rules).
  try {
    if (!commandLine.Positional.isEmpty()) {
      FChooser->setEditText(commandLine.Project());
      if (commandLine.Positional.size() > 1) FCmbBoxAut->setEditText(commandLine.Author());
      if (commandLine.Positional.size() > 2) FEditTnr->setText(commandLine.Drawing());
    }
    // The filter grid gets one column per field of the drawing table; the table is not open
    // yet, so it has a single empty column until the filter functions build it.
    FStringGridFilter1->setColumnCount(qMax(1, FDm.TableTek.FieldCount()));
  } catch (...) {
    ShowMessage(TMsgKind::Warning, QStringLiteral("Error in opening database\n"));
  }

  // The settings: user file candidates, company data, user settings.
  InitUserIniCandidates();
  AllUsersIniOpen();
  ThisUserIniOpen();
  // The user settings file keeps the window positions.
  FSessionFile = ThisUser().UserIniFilename;
  // Without a command line the user's last project is chosen.
  if (commandLine.Positional.isEmpty()) FChooser->setEditText(ThisUser().MyLastProject);
  LogLine(QStringLiteral("ThisUser.MylastProject"));
  // Opening the projects makes the first project current, which puts that project into
  // the chooser; the project asked for is taken before, so it is the one found below.
  const QString chooserText = FChooser->currentText();
  FDm.TryOpenDatabase();
  Initialise();
  LogLine(QStringLiteral("initialise"));
  // The project of the chooser: its first word is the project number.
  if (FDm.TablePrnr.Active())
    GuardedCall([&] { FDm.TablePrnr.Locate(QStringLiteral("prnr"), FirstWord(chooserText)); });
  // The version line.
  SetStatusText(QStringLiteral("VRIXversie, ") + QStringLiteral(VRIX_VERSION));
  setWindowTitle(StartCaption(FChooser->currentText()));
  ShowStatus(QStringLiteral("%1/%2 projecten in VRIXversie")
                 .arg(FDm.TablePrnr.Active() ? FDm.TablePrnr.RecordCount() : 0)
                 .arg(FMyProjectList.size()));
}

void TFormVrixVersie::Initialise() {
  // The left panel widths (collapsed, normal, wide) are the constants of the rules.
  FLeftPanel = TLeftPanelState{LeftPanelNormal, QStringLiteral("<")};
  ApplyLeftPanel();

  // The phase box lists the phase column's pick list (its first entry is the empty one).
  FCmbBoxFase->clear();
  const TGridColumn* fase = FGridTek->GridColumn(2);
  QStringList phases = fase ? fase->PickList : QStringList();
  if (phases.isEmpty() || !phases.constFirst().isEmpty()) phases.prepend(QString());
  FCmbBoxFase->addItems(phases);
  FCmbBoxFase->setCurrentIndex(-1);
  FCmbBoxFase->setEditText(QString());

  // Column titles from "language.ini" beside the program.
  const TIniFile language(QDir(ProgramFolder()).filePath(QStringLiteral("language.ini")));
  SetFieldLabelsFromIni(language, FDm.TablePrnr, *FGridPrnr, QStringLiteral("Projecten"));
  SetFieldLabelsFromIni(language, FDm.TableTek, *FGridTek, QStringLiteral("Tekeningen"));
  SetFieldLabelsFromIni(language, FDm.TableWijz, *FGridWijz, QStringLiteral("Tekeningen"));
  SetFieldLabelsFromIni(language, FDm.TableWijz, *FGridWijz, QStringLiteral("tekwijz"));

  // The record panel, sized to show every row.
  Showrecord();
  FRecordPanel->setFixedHeight(qMax(TRecordPanel::RowHeight, FRecordPanel->FittingHeight()));

  // The pick lists of "p" and "s".
  SetDBGridPicklist(FGridTek, QStringLiteral("p"));
  SetDBGridPicklist(FGridTek, QStringLiteral("s"));

  // The PDF tools are checked with the PDF functions (rotation).

  FSessionStart = QDateTime::currentDateTime();
  if (FFormDBEdit) FFormDBEdit->SetSessionStartDate(FSessionStart.date());
}

void TFormVrixVersie::SetDBGridPicklist(TDBGrid* grid, const QString& fieldName) {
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

void TFormVrixVersie::FormActivate() {
  if (!FSessionFile.isEmpty()) RestoreWindowPlacement(this, FSessionFile);
}

void TFormVrixVersie::FormDeactivate() {
  FLeftAt = QDateTime::currentDateTime();
  if (!FSessionFile.isEmpty()) SaveWindowPlacement(this, FSessionFile);
  const QString line = QStringLiteral("Left VRIXversie at:") + NowText() + QString(55, u'=');
  ShowStatus(line);
  LogLine(line);
}

void TFormVrixVersie::AppDeactivate() {
  FLeftAt = QDateTime::currentDateTime();
  SaveWindowPlacement(this, GetTalUserAppIni());
  // The browser window's placement is saved here too once there is a browser window.
  const QString line = QStringLiteral("Left VRIXversie at:") + NowText() + QString(55, u'=');
  ShowStatus(line);
  LogLine(line);
}

bool TFormVrixVersie::FormCloseQuery() {
  if (!FSessionFile.isEmpty()) SaveWindowPlacement(this, FSessionFile);
  return true;
}

void TFormVrixVersie::FormClose() {
  if (FClosed) return;
  FClosed = true;
  bool freed = true;
  FViewerPreviewOn = false;
  if (FAcroPDF0) {
    try {
      FAcroPDF0->hide();
      delete FAcroPDF0;
    } catch (...) {
      freed = false;
    }
    FAcroPDF0 = nullptr;
    if (freed) WaitProcessingEvents(FCloseWaitMs);
  }
  IniClose();
  FDm.DatabaseBeforeClose();
}

void TFormVrixVersie::FormDestroy() {
  if (FHPOWERNOTIFY) {
    FHPOWERNOTIFY->Unregister();
    FHPOWERNOTIFY = nullptr;  // owned by the window
  }
  FMyProjectList.clear();
  // The data module outlives the window: its slots must not call into a destroyed window.
  FDm.ClearCallbacks();
  // Nor may the grids, whose focus still moves while the window's widgets are destroyed
  // (after the rules are gone).
  for (TDBGrid* g : {FGridPrnr, FGridTek, FGridWijz}) {
    if (!g) continue;
    g->disconnect(this);
    g->OnDrawColumnCell = nullptr;
    g->OnDeleteKey = nullptr;
  }
}

void TFormVrixVersie::SessionIniClose() {
  if (!FSessionFile.isEmpty()) SaveWindowPlacement(this, FSessionFile);
  TVrixLayout layout;
  layout.LeftPanelWidth = FSplitterMain->sizes().value(0);
  layout.RightPanelWidth = FSplitterRight->sizes().value(1);
  for (int c = 0; c < FGridPrnr->ColumnCount(); ++c)
    layout.ProjectColumnWidths.append(FGridPrnr->ColumnWidth(c));
  WriteLayout(layout);
}

void TFormVrixVersie::IniClose() { SessionIniClose(); }

void TFormVrixVersie::WMPowerBroadcast(int event) {
  switch (event) {
    case TPowerEvents::PowerSuspend:
    case TPowerEvents::PowerStandby:
      FDm.DatabaseBeforeClose();
      break;
    case TPowerEvents::PowerResumeSuspend:
      ShowStatus(QStringLiteral("Reconnecting database..."));
      FDm.TryOpenDatabase();
      ShowStatus(QStringLiteral("Database reconnected."));
      break;
    default:
      break;
  }
}

bool TFormVrixVersie::PowerEventsRegistered() const {
  return FHPOWERNOTIFY && FHPOWERNOTIFY->Registered();
}

// ---------------------------------------------------------------------------------------
// Expert mode

bool TFormVrixVersie::Expert() const { return IsExpert(); }

void TFormVrixVersie::Setexpert() {
  const bool on = FActionExpert->isChecked();
  Showrecord();
  // The expert menu (and ActionExpert in it) is shown exactly when checked.
  FPanelTest->setVisible(on);
  if (TUserInteraction* ui = UserInteraction()) ui->SetExpert(on);
  FMemo1->setVisible(on);
  if (on) FMemo1->raise();
  else FMemo1->lower();
  FMenuExpert->menuAction()->setVisible(on);
  FGridTek->SetColumnVisible(FGridTek->ColumnIndexByFieldName(QStringLiteral("docid")), on);
  FGridWijz->SetTitleArrows(on);
  if (FFormLog) FFormLog->setVisible(on);
  ShowStatus(on ? QStringLiteral("Expertmodus ingeschakeld")
                : QStringLiteral("Epertmodus uitgeschakeld"));
}

// ---------------------------------------------------------------------------------------
// Reporting

void TFormVrixVersie::SetStatusText(const QString& text) { statusBar()->showMessage(text); }

QString TFormVrixVersie::StatusText() const { return statusBar()->currentMessage(); }

bool TFormVrixVersie::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::StatusTip:
      // Hints go to the left pane's status line; the main status line keeps its text.
      if (FStatusBar2) FStatusBar2->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
      return true;
    case QEvent::WindowActivate:
      if (!FClosed) FormActivate();
      break;
    case QEvent::WindowDeactivate:
      if (!FClosed) FormDeactivate();
      break;
    default:
      break;
  }
  return QMainWindow::event(e);
}

// ---------------------------------------------------------------------------------------
// Layout

void TFormVrixVersie::BtnLeftPanelClick() {
  FLeftPanel.Width = FSplitterMain->sizes().value(0);
  FLeftPanel = LeftPanelButtonClick(FLeftPanel, FViewerPreviewOn);
  ApplyLeftPanel();
}

void TFormVrixVersie::BtnRightPanelClick(bool checked) {
  FRightPanel.Width = FSplitterRight->sizes().value(1);
  FRightPanel = RightPanelButtonClick(FRightPanel, checked);
  ApplyRightPanel();
}

void TFormVrixVersie::ActionFontSizeExecute() {
  FFontSize = NextFontSize(FFontSize);
  QFont f = font();
  f.setPointSize(FFontSize);
  setFont(f);
  for (TDBGrid* g : {FGridPrnr, FGridTek, FGridWijz}) g->SetGridFont(f);
  ShowStatus(QStringLiteral("Fontsize: ") + QString::number(FFontSize));
}

void TFormVrixVersie::ActionDeelbeeldExecute() {
  // Only with the browser preview: browser left, main window right, over the work area.
  if (!FActionShowBrowser->isChecked()) return;
  const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
  setWindowState(windowState() & ~Qt::WindowMaximized);
  setGeometry(area.left() + area.width() / 2, area.top(), area.width() - area.width() / 2,
              area.height());
}

void TFormVrixVersie::ActionAboutExecute() {
  if (!FAboutBox) FAboutBox = new TAboutBox(this);
  FAboutBox->MakeAbout();
  FAboutBox->show();
  FAboutBox->raise();
  WaitProcessingEvents(1000);
}

void TFormVrixVersie::ActionShowLogExecute() {
  if (FFormLog && !FFormLog->isVisible()) FFormLog->show();
}

bool TFormVrixVersie::ActionTekFitExecute() {
  const bool ok = GuardedCall([this] {
    FitColumnsToContent(*FGridPrnr);
    FitColumnsToContent(*FGridTek);
    WidenPickListColumns(*FGridTek);
    StretchLastColumn(*FGridTek);
    CopyColumnWidth(*FGridTek, QStringLiteral("tnr"), *FGridWijz, QStringLiteral("tnr"));
    CopyColumnWidth(*FGridTek, QStringLiteral("tekakt"), *FGridWijz, QStringLiteral("wijzdat"));
    CopyColumnWidth(*FGridTek, QStringLiteral("tekakt"), *FGridWijz, QStringLiteral("ontv"));
  });
  if (!ok) ShowStatus(QStringLiteral("Tekeningengrid is te smal voor de hele breedte"));
  return ok;
}

void TFormVrixVersie::UpdateCaption() {
  TCaptionParts p;
  const auto current = [](const TDataset& ds) { return ds.Active() && ds.CurrentRow() >= 0; };
  if (current(FDm.TablePrnr)) {
    p.HasProject = true;
    p.Prnr = FDm.TablePrnr.FieldByName(QStringLiteral("prnr")).AsString();
    p.Promschr = FDm.TablePrnr.FieldByName(QStringLiteral("promschr")).AsString();
  }
  if (current(FDm.TableTek)) {
    p.HasDrawing = true;
    p.Tnr = FDm.TableTek.FieldByName(QStringLiteral("tnr")).AsString();
    p.Onderw = FDm.TableTek.FieldByName(QStringLiteral("onderw")).AsString();
  }
  if (current(FDm.TableWijz)) {
    p.HasRevision = true;
    p.Wijz = FDm.TableWijz.FieldByName(QStringLiteral("wijz")).AsString();
    p.Wijzdat = FDm.TableWijz.FieldByName(QStringLiteral("wijzdat")).AsString();
  }
  setWindowTitle(BuildCaption(p));
}

void TFormVrixVersie::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (FGridTek && FDm.TableTek.Active()) ActionTekFitExecute();
}

void TFormVrixVersie::closeEvent(QCloseEvent* e) {
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
  Q_EMIT Closed();
}

void TFormVrixVersie::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TFormVrixVersie::dropEvent(QDropEvent* e) {
  QStringList files;
  for (const QUrl& url : e->mimeData()->urls())
    if (url.isLocalFile()) files.append(url.toLocalFile());
  FormDropFiles(files);
  e->acceptProposedAction();
}

// ---------------------------------------------------------------------------------------
// Expert listings

void TFormVrixVersie::ActionTellLocalVarsExecute() {
  TLocalVarsArgs args;
  args.TempStr = TempStr();
  args.Int_Panelrigh = FSplitterRight->sizes().value(1);
  args.Int_Panelleft = FSplitterMain->sizes().value(0);
  const QStringList lines = TellLocalVarsLines(args);
  if (!FFormLog) return;
  FFormLog->Clear();
  for (const QString& l : lines) FFormLog->AddLine(l);
  FFormLog->show();
}

void TFormVrixVersie::ActionSettingsExecute() { Iniinfo(); }

void TFormVrixVersie::ActionIniInfoExecute() { Iniinfo(); }

void TFormVrixVersie::ActionWindowsInfoExecute() {
  if (!FFormLog) return;
  FFormLog->Clear();
  for (const QString& l : WindowsInfoLines()) FFormLog->AddLine(l);
}

void TFormVrixVersie::ActionTellTalsExecute() {
  if (!FFormLog) return;
  QStringList lines;
  TellTals(lines);
  for (const QString& l : lines) FFormLog->AddLine(l);
}

#include "tformvrixversie.h"

#include "appfeatures.h"
#include "commandline.h"
#include "datamodkadrfd.h"
#include "eventwait.h"
#include "gridfit.h"
#include "guardedcall.h"
#include "localpath.h"
#include "powerevents.h"
#include "taldate.h"
#include "tallocations.h"
#include "taltext.h"
#include "tdbgrid.h"
#include "tfoundfilespane.h"
#include "tinifile.h"
#include "tpreviewpane.h"
#include "trecordpanel.h"
#include "tprojectsfeature.h"
#include "tregisterfeature.h"
#include "tsidepanels.h"
#include "tvrixsession.h"
#include "tvrixuser.h"
#include "userinteraction.h"
#include "vrixlayout.h"
#include "vrixsettings.h"
#include "windowcaption.h"
#include "windowplacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>

#ifndef VRIX_VERSION
#define VRIX_VERSION "0.0.0"
#endif

namespace {

QString NowText() {
  const QDateTime now = QDateTime::currentDateTime();
  return FormatShortDate(now.date()) + u' ' + now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString ProgramFolder() { return QFileInfo(ProgramFilePath()).absolutePath(); }

}  // namespace

TFormVrixVersie::TFormVrixVersie(TDataModKADRFD& dataModule, const TInstaller& install, QWidget* parent)
    : QMainWindow(parent), FDm(dataModule), FRevisionFiles(dataModule) {
  BuildUi();
  if (install) install(*this);
  else InstallFeatures(*this);
  FinishMenus();
}

TFormVrixVersie::~TFormVrixVersie() {
  FormDestroy();
  FFeatures.clear();  // before the widgets they refer to
}

void TFormVrixVersie::AddFeature(std::unique_ptr<TWindowFeature> feature) {
  FFeatures.push_back(std::move(feature));
}

TRegisterRules& TFormVrixVersie::Rules() const { return Feature<TRegisterFeature>()->Rules(); }

TRecordEditorRunner* TFormVrixVersie::RecordEditor() {
  TRegisterFeature* reg = Feature<TRegisterFeature>();
  return reg ? &reg->Editor() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Session

void TFormVrixVersie::FormCreate(const TCommandLine& commandLine) {
  // Power events: suspend and resume of the machine.
  FHPOWERNOTIFY = new TPowerEvents([this](int e) { WMPowerBroadcast(e); }, this);
  if (!FHPOWERNOTIFY->Register()) {
    const QString line = QStringLiteral("Power events: ") + FHPOWERNOTIFY->LastError();
    LogLine(line);
    qInfo("%s", qUtf8Printable(line));
  }
  // The embedded PDF viewer in the preview page, with its preview switched off.
  FViewerPreviewOn = false;

  // The PDF tool beside the program; the online manual's address is an installation value.
  ThisSession().PDFcommand = QDir(ProgramFolder()).filePath(QStringLiteral("pdftk"));

  FGridLoc->SetDataSet(&FDm.TableLoc);
  AssignCallbacks();
  // Files dropped on the window go to the import list; its feature takes the drops.
  // Losing the focus to another program.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationInactive && !FClosed) AppDeactivate();
  });

  // The command line and the filter grid (the drawing template line starts empty in the rules).
  TProjectsFeature& projects = *Feature<TProjectsFeature>();
  try {
    for (const auto& f : FFeatures) f->ApplyCommandLine(commandLine.Positional);
  } catch (...) {
    ShowMessage(TMsgKind::Warning, QStringLiteral("Error in opening database\n"));
  }

  // The settings: user file candidates, company data, user settings.
  InitUserIniCandidates();
  AllUsersIniOpen();
  ThisUserIniOpen();
  // The user settings file keeps the window positions.
  FSessionFile = ThisUser().UserIniFilename;
  FormActivate();  // the saved placement, once, before the window shows
  // Without a command line the user's last project is chosen.
  if (commandLine.Positional.isEmpty()) projects.SetChooserText(ThisUser().MyLastProject);
  LogLine(QStringLiteral("ThisUser.MylastProject"));
  // Opening the projects makes the first project current, which puts that project into
  // the chooser; the project asked for is taken before, so it is the one found below. The
  // register opens on that project already: its drawings are read once, not first those
  // of the first project.
  const QString chooserText = projects.ChooserText();
  FDm.TryOpenDatabase(FirstWord(chooserText));
  Initialise();
  LogLine(QStringLiteral("initialise"));
  // The project of the chooser: its first word is the project number.
  if (FDm.TablePrnr.Active())
    GuardedCall([&] { FDm.TablePrnr.Locate(QStringLiteral("prnr"), FirstWord(chooserText)); });
  // The version line.
  SetStatusText(QStringLiteral("VRIXversie, ") + QStringLiteral(VRIX_VERSION));
  setWindowTitle(StartCaption(projects.ChooserText()));
  ShowStatus(QStringLiteral("%1/%2 projecten in VRIXversie")
                 .arg(FDm.TablePrnr.Active() ? FDm.TablePrnr.RecordCount() : 0)
                 .arg(projects.MyProjectList().size()));
}

void TFormVrixVersie::Initialise() {
  // The left panel widths (collapsed, normal, wide) are the constants of the rules.
  FPanels->ResetLeft();

  // Column titles from "language.ini" beside the program.
  const TIniFile language(QDir(ProgramFolder()).filePath(QStringLiteral("language.ini")));
  SetFieldLabelsFromIni(language, FDm.TablePrnr, *FGridPrnr, QStringLiteral("Projecten"));
  SetFieldLabelsFromIni(language, FDm.TableTek, *FGridTek, QStringLiteral("Tekeningen"));
  SetFieldLabelsFromIni(language, FDm.TableWijz, *FGridWijz, QStringLiteral("Tekeningen"));
  SetFieldLabelsFromIni(language, FDm.TableWijz, *FGridWijz, QStringLiteral("tekwijz"));

  // The record panel, sized to show every row.
  FRecordPanel->Showrecord(FDm.TableTek);
  FRecordPanel->setFixedHeight(qMax(TRecordPanel::RowHeight, FRecordPanel->FittingHeight()));

  // The PDF tools are checked with the PDF functions (rotation).
  FSessionStart = QDateTime::currentDateTime();
  for (const auto& f : FFeatures) f->SessionStarted(FSessionStart);
}

void TFormVrixVersie::AssignCallbacks() {
  FLocAfterScroll = FDm.FTableLocAfterScrollCallback.Subscribe([this](TDataset& ds) { TableLocAfterScroll(ds); });
  // The drawing and revision rules and what the other features hear of the tables. Nothing
  // listens to the log texts of userinfo.
  for (const auto& f : FFeatures) f->AssignCallbacks();
}

void TFormVrixVersie::SavePlacement(const QString& iniFile) {
  if (iniFile.isEmpty() || SaveWindowPlacement(this, iniFile)) return;
  const QString line = QStringLiteral("Vensterpositie niet opgeslagen in ") + LocalPath(iniFile);
  ShowStatus(line);
  LogLine(line);
}

void TFormVrixVersie::ReportLeaving() {
  const QString line = QStringLiteral("Left VRIXversie at:") + NowText() + QString(55, u'=');
  ShowStatus(line);
  LogLine(line);
}

// The placement is restored once, at start: a later activation (after any dialog) must not
// move or resize a window the user arranged, nor undo its maximised state.
void TFormVrixVersie::FormActivate() {
  if (FPlacementRestored || FSessionFile.isEmpty()) return;
  FPlacementRestored = true;
  RestoreWindowPlacement(this, FSessionFile);
}

void TFormVrixVersie::FormDeactivate() {
  FLeftAt = QDateTime::currentDateTime();
  SavePlacement(FSessionFile);
  ReportLeaving();
}

void TFormVrixVersie::AppDeactivate() {
  FLeftAt = QDateTime::currentDateTime();
  // The browser window's placement is saved here too once there is a browser window.
  SavePlacement(GetTalUserAppIni());
  for (const auto& f : FFeatures) f->SaveWindowPlacements(GetTalUserAppIni());
  for (const auto& f : FFeatures) f->Deactivated();
  ReportLeaving();
}

bool TFormVrixVersie::FormCloseQuery() {
  SavePlacement(FSessionFile);
  if (!FSessionFile.isEmpty())
    for (const auto& f : FFeatures) f->SaveWindowPlacements(FSessionFile);
  for (const auto& f : FFeatures)
    if (!f->CloseQuery()) return false;
  return true;
}

void TFormVrixVersie::FormClose() {
  if (FClosed) return;
  FClosed = true;
  FViewerPreviewOn = false;
  if (FPreview->HasViewer() && FPreview->FreeViewer()) WaitRunningEvents(FCloseWaitMs);
  IniClose();
  FDm.DatabaseBeforeClose();
}

void TFormVrixVersie::FormDestroy() {
  if (FHPOWERNOTIFY) {
    FHPOWERNOTIFY->Unregister();
    FHPOWERNOTIFY = nullptr;  // owned by the window
  }
  // The data module outlives the window: nothing of the window may hear it any more.
  FLocAfterScroll.End();
  for (const auto& f : FFeatures) f->WindowDestroying();
}

void TFormVrixVersie::SessionIniClose() {
  SavePlacement(FSessionFile);
  TVrixLayout layout;
  layout.LeftPanelWidth = LeftPanelWidth();
  layout.RightPanelWidth = RightPanelWidth();
  for (int c = 0; c < FGridPrnr->ColumnCount(); ++c) layout.ProjectColumnWidths.append(FGridPrnr->ColumnWidth(c));
  if (!WriteLayout(layout)) {
    const QString line = QStringLiteral("Indeling niet opgeslagen in ") + LocalPath(GetTalUserAppIni());
    ShowStatus(line);
    LogLine(line);
  }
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

bool TFormVrixVersie::PowerEventsRegistered() const { return FHPOWERNOTIFY && FHPOWERNOTIFY->Registered(); }

// ---------------------------------------------------------------------------------------
// Expert mode

bool TFormVrixVersie::Expert() const { return IsExpert(); }

void TFormVrixVersie::Setexpert(bool on) {
  FRecordPanel->Showrecord(FDm.TableTek);
  // The expert menu (and ActionExpert in it) is shown exactly when checked.
  FPanelTest->setVisible(on);
  if (TUserInteraction* ui = UserInteraction()) ui->SetExpert(on);
  FMemo1->setVisible(on);
  if (on) FMemo1->raise();
  else FMemo1->lower();
  FMenuExpert->menuAction()->setVisible(on);
  for (const auto& f : FFeatures) f->ExpertChanged(on);
  ShowStatus(on ? QStringLiteral("Expertmodus ingeschakeld") : QStringLiteral("Epertmodus uitgeschakeld"));
}

// ---------------------------------------------------------------------------------------
// The shared places

TDBGrid* TFormVrixVersie::Grid(TRulesGrid grid) {
  switch (grid) {
    case TRulesGrid::Projects: return FGridPrnr;
    case TRulesGrid::Drawings: return FGridTek;
    case TRulesGrid::Revisions: break;
  }
  return FGridWijz;
}

void TFormVrixVersie::SetStatusText(const QString& text) { statusBar()->showMessage(text); }

void TFormVrixVersie::ShowFoundFiles(const QStringList& files, TFoundFilesSource source) {
  FFoundFiles->ShowFiles(files, source, FSplitterGrids->height() / 2);
}

QString TFormVrixVersie::SelectedFoundFile() const { return FFoundFiles->SelectedFile(); }

void TFormVrixVersie::ShowFoundPdf(const QString& preferred) { FPreview->ShowFile(FFoundFiles->SelectPdf(preferred)); }

int TFormVrixVersie::LeftPanelWidth() const { return FPanels->LeftWidth(); }

int TFormVrixVersie::RightPanelWidth() const { return FPanels->RightWidth(); }

TLeftPanelState TFormVrixVersie::LeftPanel() const { return FPanels->Left(); }

bool TFormVrixVersie::HasPdfViewer() const { return FPreview->HasViewer(); }

void TFormVrixVersie::TableLocAfterScroll(TDataset& ds) {
  const TField* loc = ds.FindField(QStringLiteral("locatie"));
  FPanelLoc->setText(loc && !loc->AsString().isEmpty() ? loc->AsString() : QStringLiteral("Locatie"));
}

// ---------------------------------------------------------------------------------------
// Events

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

void TFormVrixVersie::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  for (const auto& f : FFeatures) f->WindowResized();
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

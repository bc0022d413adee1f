#pragma once
// The main window: it owns the layout and the shared places (the project, drawing and
// revision grids, the left pane with its pages, the record panel, the found-files pane, the
// preview, the status lines and the menus) and the session from start to close. What the
// window can do lives in features (TWindowFeature), each in its subsystem's window target,
// which reach the window through TMainWindowHost and declare their actions in tables;
// InstallFeatures (appfeatures.cpp) lists them.
#include "mainwindowrules.h"
#include "versionfileside.h"
#include "tarchivewindowhost.h"
#include "tlistenerlist.h"

#include <QDateTime>
#include <QMap>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolButton;
class TDBGrid;
class TFoundFilesPane;
class TPowerEvents;
class TPreviewPane;
class TRegisterRules;
class TSidePanels;
class TWindowSelection;
struct TCommandLine;

class TFormVrixVersie : public QMainWindow, public TArchiveWindowHost {
  Q_OBJECT
public:
  // Installs the features of the window (InstallFeatures of appfeatures.cpp).
  using TInstaller = std::function<void(TFormVrixVersie&)>;

  // Creating the window builds the layout and installs the features with `install`; the start
  // sequence then connects the status line and runs FormCreate.
  explicit TFormVrixVersie(TDataModKADRFD& dataModule, const TInstaller& install = {}, QWidget* parent = nullptr);
  ~TFormVrixVersie() override;  // FormDestroy

  // Features: added by InstallFeatures while the window is made.
  void AddFeature(std::unique_ptr<TWindowFeature> feature);
  template <typename T>
  T* Feature() const {
    for (const auto& f : FFeatures)
      if (auto* t = dynamic_cast<T*>(f.get())) return t;
    return nullptr;
  }
  // The drawing and revision rules of this window's register.
  TRegisterRules& Rules() const;
  // The file side of the rules, shared with the version operations.
  TVersionFileSide& RevisionFiles() { return FRevisionFiles; }

  // Session. FormCreate reads the settings, opens the register and moves to the user's last
  // project (or to the project of the command line).
  void FormCreate(const TCommandLine& commandLine);
  void Initialise();
  void AssignCallbacks();
  void FormActivate();
  void FormDeactivate();
  void AppDeactivate();
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  void SessionIniClose();
  void IniClose();
  // Power events: 4 and 5 suspend, 7 resume; others are ignored.
  void WMPowerBroadcast(int event);

  // Expert mode: follows the checked state of ActionExpert.
  void Setexpert(bool on);
  bool Expert() const;

  // The panels.
  int LeftPanelWidth() const;
  int RightPanelWidth() const;
  TLeftPanelState LeftPanel() const;
  bool HasPdfViewer() const;

  // Session state.
  const QString& SessionFile() const { return FSessionFile; }
  QDateTime SessionStart() const { return FSessionStart; }
  QDateTime LeftAt() const { return FLeftAt; }
  bool PowerEventsRegistered() const;
  TDataModKADRFD& DataModule() const { return FDm; }
  // Tests shorten the wait after the PDF viewer is freed on closing.
  void SetCloseWait(int ms) { FCloseWaitMs = ms; }

  // TMainWindowHost.
  QWidget* HostWindow() override { return this; }
  TDataModKADRFD& Register() override { return FDm; }
  TDBGrid* Grid(TRulesGrid grid) override;
  TRecordPanel* RecordPanel() override { return FRecordPanel; }
  void SetStatusText(const QString& text) override;
  TRecordEditorRunner* RecordEditor() override;
  void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) override;
  QString SelectedFoundFile() const override;
  void ShowFoundPdf(const QString& preferred) override;
  TCommandActions AddCommands(const TCommandTable& table, const QObject* context) override;
  TDBGrid* LocationsGrid() override { return FGridLoc; }
  QLabel* LocationPanel() override { return FPanelLoc; }
  void ShowNavigationPage(TNavigationPage page) override;
  QPlainTextEdit* TextBuffer() override { return FMemo1; }
  TWindowSelection& Selection() override { return *FSelection; }
  QMenu* Menu(const QString& name) override;
  void AddMenu(QMenu* menu) override;
  void PlaceWidget(TLayoutPlace place, QWidget* widget) override;
  TFoundFilesPane* FoundFilesPane() override { return FFoundFiles; }
  TPreviewPane* PreviewPane() override { return FPreview; }

Q_SIGNALS:
  // The window has closed (after FormClose): the event loop may end.
  void Closed();

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Building the window (tformvrixversieui.cpp).
  void BuildUi();
  void BuildLeftPane(QSplitter* splitter);
  void BuildMainArea(QSplitter* splitter);
  void BuildMenus();
  void FinishMenus();
  // The location label follows the archive locations.
  void TableLocAfterScroll(TDataset& ds);
  // Saves the placement to `iniFile`, reporting a file that could not be written.
  void SavePlacement(const QString& iniFile);
  void ReportLeaving();

  TDataModKADRFD& FDm;
  TVersionFileSide FRevisionFiles;  // before the features, which use it
  std::vector<std::unique_ptr<TWindowFeature>> FFeatures;
  TPowerEvents* FHPOWERNOTIFY = nullptr;
  bool FViewerPreviewOn = false;
  QString FSessionFile;
  QDateTime FSessionStart;
  QDateTime FLeftAt;
  bool FClosed = false;
  bool FPlacementRestored = false;
  int FCloseWaitMs = 1000;
  // The location label follows the archive locations while the window's widgets exist.
  TSubscription FLocAfterScroll;

  // The layout and the shared places.
  QSplitter* FSplitterMain = nullptr;
  QSplitter* FSplitterLeft = nullptr;
  QSplitter* FSplitterRight = nullptr;
  QSplitter* FSplitterGrids = nullptr;
  QToolButton* FBtnLeftPanel = nullptr;
  QTabWidget* FNav = nullptr;
  TPreviewPane* FPreview = nullptr;
  QLabel* FPanelLoc = nullptr;
  QStatusBar* FStatusBar2 = nullptr;
  QWidget* FPanelTest = nullptr;
  QPlainTextEdit* FMemo1 = nullptr;
  TDBGrid* FGridPrnr = nullptr;
  TDBGrid* FGridTek = nullptr;
  TDBGrid* FGridWijz = nullptr;
  TDBGrid* FGridLoc = nullptr;
  TFoundFilesPane* FFoundFiles = nullptr;
  QWidget* FPanelTek = nullptr;
  QWidget* FPanelWijz = nullptr;
  QHBoxLayout* FPanelWijzTop = nullptr;  // the revisions navigator and the version buttons
  QToolButton* FBtnRightPanel = nullptr;
  TRecordPanel* FRecordPanel = nullptr;
  TSidePanels* FPanels = nullptr;
  QMenu* FMenuExpert = nullptr;
  QMap<QString, QMenu*> FMenus;  // the named set of menus and pop-ups
  TMadeCommands FMade;           // the names and keys the features' commands have taken
  TWindowSelection* FSelection = nullptr;
};

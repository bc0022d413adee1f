#pragma once
// The main window: the project, drawing and revision grids master over detail, the left pane
// with its navigation pages, the record panel on the right, the status lines, the menus, the
// expert mode and the session from start to close. The register's table events arrive in
// the handlers that AssignCallbacks puts into the data module's slots; those of the drawing
// and revision rules are the rules' own (TRegisterRules), which reach the window through its
// TRulesView side.
#include "mainwindowrules.h"
#include "revisionfiles.h"
#include "trulesview.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;
class TAboutBox;
class TDataModKADRFD;
class TDataset;
class TDBGrid;
class TFormDBEdit;
class TFormLog;
class TFormWijz;
class TPowerEvents;
class TRecordPanel;
class TRegisterRules;
struct TCommandLine;

class TFormVrixVersie : public QMainWindow, public TRulesView {
  Q_OBJECT
public:
  // Creating the window runs FormCreate: it reads the settings, opens the register and
  // moves to the user's last project (or to the project of the command line).
  TFormVrixVersie(TDataModKADRFD& dataModule, const TCommandLine& commandLine,
                  QWidget* parent = nullptr);
  ~TFormVrixVersie() override;  // FormDestroy

  // The windows made after the main window; the start sequence hands them over.
  void SetLogWindow(TFormLog* log);
  void SetDBEditForm(TFormDBEdit* editor);
  void SetFormWijz(TFormWijz* dialog);
  TFormLog* FormLog() const;
  TFormDBEdit* FormDBEdit() const;
  TFormWijz* FormWijz() const;
  // The drawing and revision rules of this window's register.
  TRegisterRules& Rules() const { return *FRules; }

  // Session.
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
  void Setexpert();
  bool Expert() const;

  // Reporting.
  void SetStatusText(const QString& text);
  QString StatusText() const;

  // Record editor and record panel. `caption` is the editor's window caption.
  int RunDBEdit(TDBGrid* grid, const QString& options = QString(),
                const QString& caption = QStringLiteral("Edit Record"));
  void ActionDBEditTekExecute();
  void Showrecord() override;
  void StringGridDBDblClick(int row);

  // Register actions (the rules do the work).
  void ActionActualiserenExecute();
  void ActionWijzigingExecute();
  void ActionCopyIDtoLastExecute();
  // "Delete Wijziging": the current revision under the revision delete rules.
  void DeleteWijzigingExecute();
  // The drawing grid's delete: the standard question, then the delete under the rules.
  void DeleteTekExecute();

  // Archive folders.
  void ActionViewAutPublExecute();
  void OpenHistoryClick();
  void OpenFileLocationClick();
  void ActionCopyPublDirsToHistoryExecute();
  void ActionHistoryDirToPublExecute();
  // The selected entry of the found-files list (the current one when it is selected); empty
  // when none is selected.
  QString SelectedFoundFile() const;
  // The file shown in the preview (the last PDF of the found-files list); empty when none.
  QString PreviewFile() const { return FPreviewFile; }

  // Layout.
  void BtnLeftPanelClick();
  void BtnRightPanelClick(bool checked);
  void ActionFontSizeExecute();
  void ActionDeelbeeldExecute();
  void ActionAboutExecute();
  void ActionShowLogExecute();
  // "Passend maken": fits the columns of the grids; false when fitting failed.
  bool ActionTekFitExecute();
  void SetDBGridPicklist(TDBGrid* grid, const QString& fieldName);
  void UpdateCaption() override;

  // TRulesView: what the rules ask of this window.
  void ClearTekSelectionAndFocus() override;
  void SetTekGridColumn(const QString& fieldName) override;
  void FocusWijzGrid(const QString& fieldName) override;
  bool TekGridFocused() const override;
  bool WijzGridFocused() const override;
  QList<TBookmark> SelectedTekRows() const override;
  void ShowInRecordEditor(TRulesGrid grid, const QString& caption, const QString& options,
                          int hiddenFields) override;
  bool RunRecordEditor(TRulesGrid grid, const QString& caption, const QString& options) override;
  void FitTekGrid() override;
  void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) override;
  void ShowFoundPdf() override;
  std::optional<TWijzInput> ExecuteFormWijz(const QString& caption) override;

  // Expert listings.
  void ActionTellLocalVarsExecute();
  void ActionSettingsExecute();
  void ActionIniInfoExecute();
  void ActionWindowsInfoExecute();
  void ActionTellTalsExecute();

  // State and controls (also for tests).
  const QString& SessionFile() const { return FSessionFile; }
  QDateTime SessionStart() const { return FSessionStart; }
  QDateTime LeftAt() const { return FLeftAt; }
  int FontSize() const { return FFontSize; }
  TLeftPanelState LeftPanel() const { return FLeftPanel; }
  TRightPanelState RightPanel() const { return FRightPanel; }
  bool HasPdfViewer() const { return FAcroPDF0 != nullptr; }
  bool PowerEventsRegistered() const;
  QStringList& MyProjectList() { return FMyProjectList; }
  // The drawing template line of the rules.
  QString TempStr() const;
  TDataModKADRFD& DataModule() const { return FDm; }

  TDBGrid* DBGridPrnr() const { return FGridPrnr; }
  TDBGrid* DBGridTek() const { return FGridTek; }
  TDBGrid* DBGridWijz() const { return FGridWijz; }
  TDBGrid* DBGridLoc() const { return FGridLoc; }
  TRecordPanel* RecordPanel() const { return FRecordPanel; }
  QComboBox* ComboBoxListPrnr() const { return FChooser; }
  QComboBox* CmbBoxAut() const { return FCmbBoxAut; }
  QComboBox* CmbBoxFase() const { return FCmbBoxFase; }
  QLineEdit* EditTnr() const { return FEditTnr; }
  QLineEdit* EditSearchOnderw() const { return FEditSearchOnderw; }
  QTabWidget* PageControlNav() const { return FNav; }
  QMenu* MenuExpert() const { return FMenuExpert; }
  QWidget* PanelTest() const { return FPanelTest; }
  QListWidget* ListBoxOpen() const { return FListOpen; }
  // The height of one entry of the found-files list.
  int ListBoxOpenEntryHeight() const;
  QStatusBar* StatusBar2() const { return FStatusBar2; }
  QAction* ActionExpert() const { return FActionExpert; }
  QAction* ActionDBEditTek() const { return FActionDBEditTek; }
  QList<QMenu*> TopMenus() const { return FTopMenus; }

Q_SIGNALS:
  // The window has closed (after FormClose): the event loop may end.
  void Closed();

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // Building the window (tformvrixversieui.cpp).
  void BuildUi();
  void BuildLeftPane(QSplitter* splitter);
  void BuildMainArea(QSplitter* splitter);
  void BuildActions();
  void BuildMenus();
  void SetupGrids();
  void BuildPopupMenus();
  QWidget* BuildNavigatorWijz(QWidget* parent);
  void WireGrids();
  QAction* MakeAction(const QString& name, const QString& caption, const QString& hint,
                      const QKeySequence& shortcut = QKeySequence());
  void ApplyLeftPanel();
  void ApplyRightPanel();
  void LeftSplitterMoved();

  // Handlers of the data module's slots that are the window's own
  // (tformvrixversiecallbacks.cpp); the rules' handlers are installed by AssignCallbacks.
  void TableLocAfterScrollCallback(TDataset& ds);
  void TablePrnrAfterOpenCallBack(TDataset& ds);
  void TablePrnrAfterScrollCallBack(TDataset& ds);
  void TableTekBeforePostCallBack(TDataset& ds);
  void TableWijzAfterOpenCallback(TDataset& ds);
  bool ZoekSleutel();
  TDataset& RulesTable(TRulesGrid grid) const;
  TDBGrid* RulesGrid(TRulesGrid grid) const;
  void ShowPreviewFile(const QString& path);
  void ShowFolderList(const QStringList& folders);
  void PrnrRefill();
  void FormDropFiles(const QStringList& files);

  TDataModKADRFD& FDm;
  TArchiveRevisionFiles FRevisionFiles;  // before FRules, which uses it
  std::unique_ptr<TRegisterRules> FRules;
  QPointer<TFormLog> FFormLog;
  QPointer<TFormDBEdit> FFormDBEdit;
  QPointer<TFormWijz> FFormWijz;
  QPointer<TAboutBox> FAboutBox;
  TPowerEvents* FHPOWERNOTIFY = nullptr;
  QWidget* FAcroPDF0 = nullptr;  // the embedded PDF viewer, when there is one
  bool FViewerPreviewOn = false;
  QString FPdfCommand;
  QString FOnlineHelp;

  QStringList FMyProjectList;
  QString FSessionFile;
  QDateTime FSessionStart;
  QDateTime FLeftAt;
  QString FPreviewFile;
  int FFontSize = 9;
  TLeftPanelState FLeftPanel;
  TRightPanelState FRightPanel;
  bool FClosed = false;
  int FCloseWaitMs = 1000;

  // Controls.
  QSplitter* FSplitterMain = nullptr;
  QSplitter* FSplitterRight = nullptr;
  QSplitter* FSplitterGrids = nullptr;
  QWidget* FPanelLeft = nullptr;
  QToolButton* FBtnLeftPanel = nullptr;
  QTabWidget* FNav = nullptr;
  QWidget* FPanelPreview = nullptr;
  QLabel* FPanelPreviewCaption = nullptr;
  QLabel* FPanelLoc = nullptr;
  QStatusBar* FStatusBar2 = nullptr;
  QWidget* FPanelTest = nullptr;
  QPlainTextEdit* FMemo1 = nullptr;
  QComboBox* FChooser = nullptr;
  QComboBox* FCmbBoxAut = nullptr;
  QComboBox* FCmbBoxFase = nullptr;
  QLineEdit* FEditTnr = nullptr;
  QLineEdit* FEditSearchOnderw = nullptr;
  QWidget* FPanelFilter = nullptr;
  QTableWidget* FStringGridFilter1 = nullptr;
  TDBGrid* FGridPrnr = nullptr;
  TDBGrid* FGridTek = nullptr;
  TDBGrid* FGridWijz = nullptr;
  TDBGrid* FGridLoc = nullptr;
  QListWidget* FListOpen = nullptr;
  QWidget* FPanelRight = nullptr;
  QToolButton* FBtnRightPanel = nullptr;
  TRecordPanel* FRecordPanel = nullptr;

  // Menus and actions.
  QList<QMenu*> FTopMenus;
  QMenu* FMenuExpert = nullptr;
  QAction* FActionExpert = nullptr;
  QAction* FActionDBEditTek = nullptr;
  QAction* FActionFontSize = nullptr;
  QAction* FActionDeelbeeld = nullptr;
  QAction* FActionAbout = nullptr;
  QAction* FActionShowLog = nullptr;
  QAction* FActionTekFit = nullptr;
  QAction* FActionShowActiveXpdf = nullptr;
  QAction* FActionShowBrowser = nullptr;
  QAction* FActionClose = nullptr;
  QAction* FActionSettings = nullptr;
  QAction* FActionIniInfo = nullptr;
  QAction* FActionTellLocalVars = nullptr;
  QAction* FActionWindowsInfo = nullptr;
  QAction* FActionTellTals = nullptr;
  QAction* FActionActualiseren = nullptr;
  QAction* FActionWijziging = nullptr;
  QAction* FWijzigingsdatum = nullptr;     // drawing pop-up entry
  QAction* FActionCopyIDtoLast = nullptr;
  QAction* FDeleteWijziging = nullptr;     // hidden revision pop-up entry
  QAction* FActionViewAutPubl = nullptr;
  QAction* FOpenHistory = nullptr;
  QAction* FOpenFileLocation = nullptr;
  QAction* FActionCopyPublDirsToHistory = nullptr;
  QAction* FActionHistoryDirToPubl = nullptr;
  QMenu* FPopupTek = nullptr;
  QMenu* FPopupWijz = nullptr;
  QMenu* FPopupOpen = nullptr;

public:
  // Tests shorten the wait after the PDF viewer is freed on closing.
  void SetCloseWait(int ms) { FCloseWaitMs = ms; }
};

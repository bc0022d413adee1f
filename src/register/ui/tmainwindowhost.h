#pragma once
// What a feature of the main window may use of it: the register (current project, drawing
// and revision), the shared places of the window (the three grids, the archive locations,
// the record panel, the text buffer, the selection, the status line, the found files and the
// preview), the named menus and pop-ups, the commands, and the places of the layout. The main
// window implements it (the archive's features see the found-files pane and the preview typed
// through TArchiveWindowHost); a feature never sees more of the window than this, and never
// looks for the window's widgets by name.
#include "tcommandtable.h"
#include "trulesview.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QWidget;
class TDataModKADRFD;
class TDBGrid;
class TRecordPanel;
class TRecordEditorRunner;
class TWindowSelection;

// The places of the layout a feature puts its widgets into.
enum class TLayoutPlace {
  ProjectChooser,   // above the grids
  DrawingsBand,     // above the drawings (the selection band)
  ImportPanel,      // the left pane, under the navigation pages
  NavigatorWijz,    // above the revisions, first
  RevisionButtons,  // above the revisions, after the navigator
};

// The pages of the left pane's navigation.
enum class TNavigationPage { Projects, Locations, Preview };

class TMainWindowHost {
public:
  virtual ~TMainWindowHost() = default;

  // The window: parent of dialogs and owner of the features' actions.
  virtual QWidget* HostWindow() = 0;
  // The register tables; their current rows are the current project, drawing and revision.
  virtual TDataModKADRFD& Register() = 0;
  // The grid over the projects, drawings or revisions.
  virtual TDBGrid* Grid(TRulesGrid grid) = 0;
  // The record panel of the current drawing.
  virtual TRecordPanel* RecordPanel() = 0;
  // The status line.
  virtual void SetStatusText(const QString& text) = 0;
  // The record editor of the grids; null while the window has none.
  virtual TRecordEditorRunner* RecordEditor() = 0;
  // The archive locations of the project (the grid on the page "Archieflocaties") and the
  // panel under it that shows the current location.
  virtual TDBGrid* LocationsGrid() = 0;
  virtual QLabel* LocationPanel() = 0;
  // Brings a page of the left pane's navigation to the front.
  virtual void ShowNavigationPage(TNavigationPage page) = 0;
  // The hidden text buffer ("Memo1") lists and pages are built in; shown in expert mode.
  virtual QPlainTextEdit* TextBuffer() = 0;
  // The project, author and phase chosen, with a notification of their changes.
  virtual TWindowSelection& Selection() = 0;

  // The found-files pane: shows `files` sorted and sized, as TRulesView::ShowFoundFiles.
  virtual void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) = 0;
  // The selected entry of the found-files pane; empty when none is selected.
  virtual QString SelectedFoundFile() const = 0;
  // The preview: selects a PDF of the found-files pane and shows it, as
  // TRulesView::ShowFoundPdf, or shows nothing.
  virtual void ShowFoundPdf(const QString& preferred) = 0;

  // The menus and pop-ups, one named set: the window's ("MenuBestand" ... "MenuHelp",
  // "PopupMenuTek", "PopupMenuWijz", "PopupMenuListBoxOpen") and those a feature added.
  // A name the set does not hold is a programming error (EProgramError), whenever asked.
  virtual QMenu* Menu(const QString& name) = 0;
  // Adds a feature's menu (a pop-up of its own widget, a sub-menu) to the set under its object
  // name; an empty or taken name is a programming error.
  virtual void AddMenu(QMenu* menu) = 0;
  // The menu hook: makes the commands of `table` in this window and in the menus of the set
  // (MakeCommands); their handlers run only while `context` lives.
  virtual TCommandActions AddCommands(const TCommandTable& table, const QObject* context) = 0;
  // Puts a feature's widget into a place of the layout.
  virtual void PlaceWidget(TLayoutPlace place, QWidget* widget) = 0;
};

// A feature of the main window: a small object that adds actions and widgets through a
// TMainWindowHost and hears of the session's moments. Its connections to the window's
// signals use Context(), so none reaches a feature that is gone, even while the window's
// widgets are still being destroyed.
class TWindowFeature {
public:
  virtual ~TWindowFeature() = default;
  const QObject* Context() const { return &FContext; }
  // The command line's positional arguments (project, author, drawing number).
  virtual void ApplyCommandLine(const QStringList& positional) { Q_UNUSED(positional); }
  // Start of the session: the feature subscribes to the data module's moments it hears, with
  // Context() as owner, so that it stops hearing them when it goes.
  virtual void AssignCallbacks() {}
  // The session started at `start` (after the register opened).
  virtual void SessionStarted(const QDateTime& start) { Q_UNUSED(start); }
  // Expert mode switched on or off.
  virtual void ExpertChanged(bool on) { Q_UNUSED(on); }
  // The window was resized.
  virtual void WindowResized() {}
  // The whole program lost the focus to another program.
  virtual void Deactivated() {}
  // The window's placement is being saved to `iniFile` (on leaving the program and on closing
  // the window): a feature saves the placement of its own windows there too.
  virtual void SaveWindowPlacements(const QString& iniFile) { Q_UNUSED(iniFile); }
  // The user closes the window: false keeps it open (the feature said why, or the user chose
  // to stay).
  virtual bool CloseQuery() { return true; }
  // The window is being destroyed: let go of the data module and of the shared places.
  virtual void WindowDestroying() {}

private:
  QObject FContext;
};

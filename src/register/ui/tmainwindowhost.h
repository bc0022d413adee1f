#pragma once
// What a feature of the main window may use of it: the register (current project, drawing
// and revision), the shared places of the window (the three grids, the record panel, the
// status line, the found-files pane and the preview), the caption, and the hooks to add
// actions to the menus and a widget to a named place of the layout. The main window
// implements it; a feature never sees more of the window than this.
#include "tactiontable.h"
#include "trulesview.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;
class TDataModKADRFD;
class TDBGrid;
class TRecordPanel;
class TRecordEditorRunner;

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

  // The found-files pane: shows `files` sorted and sized, as TRulesView::ShowFoundFiles.
  virtual void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) = 0;
  // The selected entry of the found-files pane; empty when none is selected.
  virtual QString SelectedFoundFile() const = 0;
  // The preview: selects the last PDF of the found-files pane and shows it, or shows nothing.
  virtual void ShowFoundPdf() = 0;

  // The menu hook: makes the actions of `table` in this window and its menus; their handlers
  // run only while `context` lives.
  virtual QList<QAction*> AddActions(const QList<TActionEntry>& table, const QObject* context) = 0;
  // Puts a feature's widget into a named place of the layout ("NavigatorWijz").
  virtual void PlaceWidget(const QString& place, QWidget* widget) = 0;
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
  // The user closes the window: false keeps it open (the feature said why, or the user chose
  // to stay).
  virtual bool CloseQuery() { return true; }
  // The window is being destroyed: let go of the data module and of the shared places.
  virtual void WindowDestroying() {}

private:
  QObject FContext;
};

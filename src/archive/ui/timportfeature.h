#pragma once
// The import list in the main window: the import panel (placed in the left pane under the
// navigation pages), its actions and context menu, files dropped on the window or on the
// list, and import items dragged onto the drawing grid. The logic is TImportActions; this
// feature is its view (TImportView) and connects the controls to it.
#include "timportactions.h"
#include "tarchivewindowhost.h"

#include <QMenu>
#include <QPointer>
#include <memory>

class QAction;
class QEvent;
class QMenu;
class TDropFilter;
class TImportPane;
class TRecordEditorRunner;

class TImportFeature : public TWindowFeature, public TImportView {
public:
  // `editor` runs the record editor on a new drawing row.
  TImportFeature(TArchiveWindowHost& host, TRecordEditorRunner& editor);
  ~TImportFeature() override;
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TImportFeature* self);

  TImportActions& Actions() { return *FActions; }
  TImportPane* Pane() const;
  // The list's context menu ("PopupMenuListViewDrop"), for the entries other features add.
  QMenu& ContextMenu() const { return *FPopup; }

  // TWindowFeature.
  void WindowDestroying() override;

  // TImportView.
  void EnableImport(bool on) override;
  void EnableMatch(bool on) override;
  void SetMatchCaption(const QString& text) override;
  void SetPreviewFileName(const QString& path) override;
  void SetSelTnrText(const QString& text) override;
  void SetSelTnrButton(const QString& caption) override;
  void AddMemoLines(const QStringList& lines) override;
  void ClearTekSelection() override;
  QString AuthorBoxText() const override;
  QString PhaseBoxText() const override;
  bool EditNewDrawing(const QString& caption, const QString& options) override;
  std::optional<TFindReplaceTexts> AskFindReplace() override;

private:
  void MakeCommands();
  void Connect();
  // The window's drops: file URLs go to the import list.
  bool WindowDragEvent(QEvent* event);
  // The drawing grid's drops: only import items.
  bool TekGridDragEvent(QEvent* event);
  void Release();

  TArchiveWindowHost& FHost;
  TRecordEditorRunner& FEditor;
  std::unique_ptr<TImportActions> FActions;
  QPointer<TImportPane> FPane;
  QPointer<QMenu> FPopup;
  TCommandActions FCommands;
  std::unique_ptr<TDropFilter> FWindowDrops;
  std::unique_ptr<TDropFilter> FTekGridDrops;
};

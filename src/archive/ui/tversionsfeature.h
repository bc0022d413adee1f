#pragma once
// Versions in the main window: the buttons "+ Bestand" and "+ Versie" beside the revisions,
// their entries in the import list's menu, import items dropped on the revision grid, the
// found-files list's "Copy to Import" and "Expert" entries, the expert menu's version tools,
// and the clicks on revisions and found files. The logic is TVersionActions; this feature is
// its view (TVersionView) and connects the controls to it.
#include "tarchivewindowhost.h"
#include "tversionactions.h"

#include <QPointer>
#include <memory>

class QAction;
class QEvent;
class QMenu;
class TDropFilter;
class TFoundFilesPane;
class TImportList;
class TPreviewPane;
class TRecordEditorRunner;
class TRegisterRules;
class TVersionFileSide;

class TVersionsFeature : public TWindowFeature, public TVersionView {
public:
  // `importList` is the import list; its context menu (in the host's menu set, so the import
  // feature comes first: making the commands fails loudly otherwise) gets "+ Bestand" and "+ Versie".
  TVersionsFeature(TArchiveWindowHost& host, TRegisterRules& rules, TVersionFileSide& files, TImportList& importList,
                   TRecordEditorRunner& editor);
  ~TVersionsFeature() override;
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TVersionsFeature* self);

  TVersionActions& Actions() { return *FActions; }

  // TWindowFeature.
  void WindowDestroying() override;

  // TVersionView.
  void ClosePreviews() override;
  void SetWaitCursor(bool on) override;
  bool RunNewRevisionEditor(const QString& caption) override;
  void FocusRevisionGrid() override;
  int SelectedRevisionCount() const override;
  QStringList SelectedFoundFiles() const override;
  void ShowFoundPdf(const QString& path) override;
  void SetPreviewFileName(const QString& path) override;
  void ShowInPreview(const QString& path) override;

private:
  void MakeCommands();
  void Connect();
  // The revision grid's drops: only import items, which make a new version.
  bool WijzGridDragEvent(QEvent* event);
  void Release();
  TFoundFilesPane* FoundFiles() const;
  TPreviewPane* Preview() const;

  TArchiveWindowHost& FHost;
  TImportList& FImport;
  TRecordEditorRunner& FEditor;
  std::unique_ptr<TVersionActions> FActions;
  TCommandActions FCommands;
  QPointer<QMenu> FExpertMenu;
  std::unique_ptr<TDropFilter> FWijzGridDrops;
  int FWaitCursors = 0;
};

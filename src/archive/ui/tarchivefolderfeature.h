#pragma once
// The archive folders in the main window: open the current drawing's author folder in the
// publication tree or the history, open the folder of a found file, and the expert actions
// that mirror the author folders between publication and history. The folder operations show
// their own messages; one that refuses ends with the silent abort.
#include "tmainwindowhost.h"

class TArchiveFolderFeature : public TWindowFeature {
public:
  explicit TArchiveFolderFeature(TMainWindowHost& host);
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TArchiveFolderFeature* self);

private:
  void ActionCopyPublDirsToHistoryExecute();
  void ActionHistoryDirToPublExecute();
  // The folders that mirroring would create, shown in the found-files pane before the
  // question "Getoonde Mappen aanmaken ?" refers to them.
  void ShowFolderList(const QStringList& folders);

  TMainWindowHost& FHost;
};

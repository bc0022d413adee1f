/*
 * Registers the archive-folder commands on the main window and runs them against the drawing
 * table. The view and open commands take the current drawing's place at the moment they run. The
 * two mirroring commands collect the folders they would create and show them in the found-files
 * pane through a callback. When the operation returns, the pane shows the final list again.
 */
#include "tarchivefolderfeature.h"

#include "archivefolders.h"
#include "datamodkadrfd.h"
#include "drawingplaces.h"

TArchiveFolderFeature::TArchiveFolderFeature(TMainWindowHost& host) : FHost(host) {
  FHost.AddCommands(Commands(this), Context());
}

TCommandTable TArchiveFolderFeature::Commands(TArchiveFolderFeature* self) {
  // The lambda is evaluated on each run, so a command uses whichever drawing row is current then,
  // not the one at registration.
  const auto drawing = [self] { return CurrentDrawingPlace(self->FHost.Register().TableTek); };
  return {
      {.Name = "ActionViewAutPubl", .Caption = "Auteur-Publ", .Menus = {"MenuHistorie", "-PopupMenuTek"},
       .Run = [drawing] { ViewAutPubl(drawing()); }},
      {.Name = "OpenHistory", .Caption = "Open Historie",
       .Menus = {"MenuHistorie", "PopupMenuTek", "PopupMenuWijz", "PopupMenuListBoxOpen"},
       .Run = [drawing] { OpenHistory(drawing()); }},
      {.Name = "OpenFileLocation", .Caption = "Open Bestandslocatie", .Menus = {"MenuHistorie", "PopupMenuListBoxOpen"},
       .Run = [self] { OpenFileLocation(self->FHost.SelectedFoundFile()); }},
      {.Name = "ActionCopyPublDirsToHistory", .Caption = "CopyPublDirsToHistory",
       .Hint = "Kopieer Mappenstructuur tekeningen naar Historie", .Menus = {"MenuExpert"},
       .Run = [self] { self->ActionCopyPublDirsToHistoryExecute(); }},
      {.Name = "ActionHistoryDirToPubl", .Caption = "HistoryDirToPubl",
       .Hint = "Kopieer mappenstructuur van Historie naar Publicatie", .Menus = {"MenuExpert"},
       .Run = [self] { self->ActionHistoryDirToPublExecute(); }},
  };
}

void TArchiveFolderFeature::ShowFolderList(const QStringList& folders) {
  FHost.ShowFoundFiles(folders, TFoundFilesSource::Publication);
}

void TArchiveFolderFeature::ActionCopyPublDirsToHistoryExecute() {
  QStringList folders;
  CopyPublDirsToHistory(DrawingPlaces(FHost.Register().TableTek), folders,
                        [this](const QStringList& list) { ShowFolderList(list); });
  // Shown again after the call, so the pane ends with the list as the operation left it, not with
  // the one the callback last showed.
  ShowFolderList(folders);
}

void TArchiveFolderFeature::ActionHistoryDirToPublExecute() {
  QStringList folders;
  HistoryDirToPubl(DrawingPlaces(FHost.Register().TableTek), folders,
                   [this](const QStringList& list) { ShowFolderList(list); });
  ShowFolderList(folders);
}

#include "tarchivefolderfeature.h"

#include "archivefolders.h"
#include "datamodkadrfd.h"
#include "drawingplaces.h"
#include "guardedcall.h"

TArchiveFolderFeature::TArchiveFolderFeature(TMainWindowHost& host) : FHost(host) {
  TDataset& tek = FHost.Register().TableTek;
  FHost.AddActions({
      {"ActionViewAutPubl", "Auteur-Publ", "", {}, {"MenuHistorie", "-PopupMenuTek"},
       [&tek] { GuardedCall([&tek] { ViewAutPubl(CurrentDrawingPlace(tek)); }); }},
      {"OpenHistory", "Open Historie", "", {}, {"MenuHistorie", "PopupMenuTek", "PopupMenuWijz", "PopupMenuListBoxOpen"},
       [&tek] { GuardedCall([&tek] { OpenHistory(CurrentDrawingPlace(tek)); }); }},
      {"OpenFileLocation", "Open Bestandslocatie", "", {}, {"MenuHistorie", "PopupMenuListBoxOpen"},
       [this] {
         const QString entry = FHost.SelectedFoundFile();
         GuardedCall([&entry] { OpenFileLocation(entry); });
       }},
      {"ActionCopyPublDirsToHistory", "CopyPublDirsToHistory", "Kopieer Mappenstructuur tekeningen naar Historie",
       {}, {"MenuExpert"}, [this] { ActionCopyPublDirsToHistoryExecute(); }},
      {"ActionHistoryDirToPubl", "HistoryDirToPubl", "Kopieer mappenstructuur van Historie naar Publicatie", {},
       {"MenuExpert"}, [this] { ActionHistoryDirToPublExecute(); }},
  }, Context());
}

void TArchiveFolderFeature::ShowFolderList(const QStringList& folders) {
  FHost.ShowFoundFiles(folders, TFoundFilesSource::Publication);
}

void TArchiveFolderFeature::ActionCopyPublDirsToHistoryExecute() {
  GuardedCall([this] {
    QStringList folders;
    CopyPublDirsToHistory(DrawingPlaces(FHost.Register().TableTek), folders,
                          [this](const QStringList& list) { ShowFolderList(list); });
    ShowFolderList(folders);
  });
}

void TArchiveFolderFeature::ActionHistoryDirToPublExecute() {
  GuardedCall([this] {
    QStringList folders;
    HistoryDirToPubl(DrawingPlaces(FHost.Register().TableTek), folders,
                     [this](const QStringList& list) { ShowFolderList(list); });
    ShowFolderList(folders);
  });
}

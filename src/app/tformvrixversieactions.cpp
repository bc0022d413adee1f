// The main window's register and archive actions: each forwards to the drawing and revision
// rules or to the archive's folder operations, which show their own messages. An operation
// that refuses ends with the silent abort, which GuardedCall takes.
#include "tformvrixversie.h"

#include "archivefolders.h"
#include "datamodkadrfd.h"
#include "drawingplaces.h"
#include "guardedcall.h"
#include "tdbgrid.h"
#include "tregisterrules.h"
#include "tvrixsession.h"
#include "userinteraction.h"

#include <QListWidget>

#include <algorithm>

void TFormVrixVersie::ActionActualiserenExecute() {
  GuardedCall([this] { FRules->ActionActualiseren(); });
}

void TFormVrixVersie::ActionWijzigingExecute() {
  GuardedCall([this] { FRules->Wijziging(); });
}

void TFormVrixVersie::ActionCopyIDtoLastExecute() {
  GuardedCall([this] { FRules->ActionCopyIDtoLast(); });
}

void TFormVrixVersie::DeleteWijzigingExecute() {
  GuardedCall([this] { FRules->DeleteWijziging(); });
}

void TFormVrixVersie::DeleteTekExecute() {
  TDataset& tek = FDm.TableTek;
  if (!tek.Active() || tek.IsEmpty()) return;
  if (AskOkCancel(QStringLiteral("Record verwijderen?")) != TAnswer::Ok) return;
  GuardedCall([&tek] { tek.Delete(); });
}

// ---------------------------------------------------------------------------------------
// Archive folders

void TFormVrixVersie::ActionViewAutPublExecute() {
  GuardedCall([this] { ViewAutPubl(CurrentDrawingPlace(FDm.TableTek)); });
}

void TFormVrixVersie::OpenHistoryClick() {
  GuardedCall([this] { OpenHistory(CurrentDrawingPlace(FDm.TableTek)); });
}

void TFormVrixVersie::OpenFileLocationClick() {
  const QString entry = SelectedFoundFile();
  GuardedCall([&entry] { OpenFileLocation(entry); });
}

// The folders that mirroring would create, shown in the found-files list before the question
// "Getoonde Mappen aanmaken ?" refers to them.
void TFormVrixVersie::ShowFolderList(const QStringList& folders) {
  ShowFoundFiles(folders, TFoundFilesSource::Publication);
}

void TFormVrixVersie::ActionCopyPublDirsToHistoryExecute() {
  GuardedCall([this] {
    QStringList folders;
    CopyPublDirsToHistory(DrawingPlaces(FDm.TableTek), folders,
                          [this](const QStringList& list) { ShowFolderList(list); });
    ShowFolderList(folders);
  });
}

void TFormVrixVersie::ActionHistoryDirToPublExecute() {
  GuardedCall([this] {
    QStringList folders;
    HistoryDirToPubl(DrawingPlaces(FDm.TableTek), folders,
                     [this](const QStringList& list) { ShowFolderList(list); });
    ShowFolderList(folders);
  });
}

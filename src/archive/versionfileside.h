#pragma once
// The file side of the register rules with the safeguards of the version operations:
//   - searches go through the session's folder cache, not a folder walk per click;
//   - removing the previous publication when a revision starts touches only the drawing's
//     current publication (files directly in the author's publication folder whose base name
//     is the drawing number), and lets a file go only when the history holds its content
//     under the previous revision's identifier, making that copy first when it is missing;
//   - the copy of the current publication into the history of a first revision takes the
//     current publication only, written under a temporary name and renamed into place.
// The rules hold the files that make way for a new revision until it is posted (a cancelled
// row puts them back); "+ Versie" keeps the file it imports out of them (KeepDuringInsert).
#include "revisionfiles.h"

#include <QString>
#include <QStringList>

class TDataModKADRFD;

class TVersionFileSide : public TArchiveRevisionFiles {
public:
  explicit TVersionFileSide(TDataModKADRFD& dataModule) : FDm(dataModule) {}

  TFound HistoryFiles(const TDataset& wijz) override;
  TFound PublicationFiles(const TDataset& tek) override;
  TFound CurrentPublicationFiles(const TDataset& tek) override;
  // The current publication without the file being imported (see KeepDuringInsert).
  QStringList SupersededFiles(const TDataset& tek) override;
  bool KeepInHistory(const TDataset& tek, const QString& docid, const QStringList& files) override;
  // The question of DlgAskDeleteFileListboxopen: removes the current drawing's current
  // publication (RemoveCurrentPublication under the identifier of the current revision).
  // `files` (the found-files list) is left holding the files that stayed.
  int AskDeleteFiles(QStringList& files) override;
  // A scope of the session's folder cache: each folder is checked on disk once per walk.
  void BeginWalk() override;
  void EndWalk() override;

  // While set, the file `file` (the file "+ Versie" imports, which may be the publication
  // itself) never makes way for the new revision. An empty text ends it.
  void KeepDuringInsert(const QString& file) { FKeep = file; }

  // Removes the current publication of the current drawing of the data module after making
  // sure the history keeps the content of every file under `historyDocId` (KeepInHistory):
  // asks the question of AskDeleteFiles with those files only. Returns DlgResultOk when
  // nothing is left to remove, else DlgResultCancel (Cancel, a file the history cannot keep,
  // an unknown folder, an invalid identifier or a file that could not be deleted; each but
  // Cancel with its message).
  int RemoveCurrentPublication(const QString& historyDocId);

private:
  TDataModKADRFD& FDm;
  QString FKeep;
  QStringList FRemaining;
};

// The author folders of the current drawing of `tek` (its prnr and aut; no phase), found on
// disk without an offer to create them; empty when missing.
QString DrawingPublicationDir(const TDataset& tek);
QString DrawingHistoryDir(const TDataset& tek);

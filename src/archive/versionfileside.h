#pragma once
// The file side of the register rules with the safeguards of the version operations:
//   - searches go through the session's folder cache, not a folder walk per click;
//   - removing the previous publication when a revision starts touches only the drawing's
//     current publication (files directly in the author's publication folder whose base name
//     is the drawing number), and deletes a file only when the history holds a copy of it
//     under the previous revision's identifier, making that copy first when it is missing;
//   - the copy of the current publication into the history of a first revision takes the
//     current publication only, written under a temporary name and renamed into place.
// "+ Versie" defers the removal (DeferRemoval) until its editor closed with OK, so a Cancel
// leaves the publication as it was.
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
  // Removal of the previous publication before a new revision of the current drawing; the
  // current revision of the revision table is the previous one. `files` (the found-files list)
  // is left holding the files that stayed.
  int AskDeleteFiles(QStringList& files) override;
  // A scope of the session's folder cache: each folder is checked on disk once per walk.
  void BeginWalk() override;
  void EndWalk() override;

  // While deferred, AskDeleteFiles deletes nothing and answers OK; it remembers the identifier
  // of the previous revision when there was a publication to remove (RemovalPending).
  void DeferRemoval(bool on);
  bool RemovalPending() const { return FPending; }
  const QString& PendingDocId() const { return FPendingDocId; }

  // Removes the current publication of the current drawing of the data module after making
  // sure the history holds a copy of every file under `historyDocId`: asks the question of
  // AskDeleteFiles with those files only. A file that is the same file as `keep` (the file
  // being imported) is kept. Returns DlgResultOk when nothing is left to remove, else
  // DlgResultCancel (Cancel, a failed history copy, an unknown folder, an invalid identifier
  // or a file that could not be deleted; each but Cancel with its message).
  int RemoveCurrentPublication(const QString& historyDocId, const QString& keep = QString());

private:
  TDataModKADRFD& FDm;
  bool FDeferred = false;
  bool FPending = false;
  QString FPendingDocId;
  QStringList FRemaining;
};

// The author folders of the current drawing of `tek` (its prnr and aut; no phase), found on
// disk without an offer to create them; empty when missing.
QString DrawingPublicationDir(const TDataset& tek);
QString DrawingHistoryDir(const TDataset& tek);

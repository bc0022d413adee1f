#pragma once
// The files of drawings and revisions on the project drive, as the register rules need them:
// the history files of a revision, the publication files of a drawing, the question that
// removes found files, and the copy of a publication into the history. The archive layer
// implements it (TArchiveRevisionFiles); the rules see only this.
#include <QString>
#include <QStringList>

class TDataset;

// The result codes of the file question: OK, and Cancel (or not every file could go).
constexpr int DlgResultOk = 1;
constexpr int DlgResultCancel = 2;

class TRevisionFileSide {
public:
  virtual ~TRevisionFileSide() = default;

  // What a search found, with the status text it reports.
  struct TFound {
    QStringList Files;
    QString StatusText;
  };
  // The history files of the current revision of `wijz`.
  virtual TFound HistoryFiles(const TDataset& wijz) = 0;
  // Whether `docid` may name history files: false for an identifier that is not valid
  // ("FOUT", a truncated text), which tells no revision's document apart from another's.
  virtual bool NamesHistoryFiles(const QString& docid) const = 0;
  // The publication files of the current drawing of `tek`.
  virtual TFound PublicationFiles(const TDataset& tek) = 0;
  // The current publication of the drawing: the files directly in the author's publication
  // folder whose base name is the drawing number. By default every publication file.
  virtual TFound CurrentPublicationFiles(const TDataset& tek) { return PublicationFiles(tek); }
  // The files that make way when a new revision of the drawing starts: its current publication
  // (by default CurrentPublicationFiles).
  virtual QStringList SupersededFiles(const TDataset& tek) { return CurrentPublicationFiles(tek).Files; }
  // Makes sure the history keeps the content of each of `files` (publication files of the
  // drawing of `tek`) under `docid`, the identifier of the revision they show, before they go.
  // False, after its message, when one is not kept: then none of them may go.
  virtual bool KeepInHistory(const TDataset& tek, const QString& docid, const QStringList& files) = 0;
  // Asks to remove `files` and deletes them, taking each deleted one out of the list;
  // DlgResultOk when nothing is left, else DlgResultCancel.
  virtual int AskDeleteFiles(QStringList& files) = 0;
  // Copies the drawing's current publication into the history under the revision's identifier.
  virtual void CopyPublicationToHistory(const TDataset& tek, const TDataset& wijz) = 0;
  // A walk over many drawings begins and ends (they nest): in between, the searches may take
  // the folders as they were when first looked at in the walk, the side's own writes excepted.
  virtual void BeginWalk() {}
  virtual void EndWalk() {}

  // A file that a delete still waiting for the register holds: moved to a holding name in its
  // own folder, so a delete the database refuses can put it back.
  // Moves `file` to its holding name; that name, or empty (after the warning a failed delete
  // gives) when it cannot be moved.
  virtual QString HoldFile(const QString& file) = 0;
  // Removes a held file for good; false when it stays.
  virtual bool RemoveHeldFile(const QString& held) = 0;
  // Puts a held file back under its own name; false when that fails.
  virtual bool RestoreHeldFile(const QString& held, const QString& file) = 0;
};

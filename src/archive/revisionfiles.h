#pragma once
// The files of drawings and revisions on the project drive, as the register rules need them:
//   history files of a revision      every file "<bare docid>.*" below the author's history folder
//   publication files of a drawing   every file "<tnr>.*" below the author's publication folder
// Folders come from the session (HistoryRoot, PublPre, PublPost) through FindAuthorDir. The
// searches never list a file reached through a symbolic link (a link, or a file in a linked
// sub-folder): what they find may be deleted, and what a link leads to is not the archive's.
//
// A drawing number or identifier that could widen the mask or leave the folder (a wildcard,
// a delimiter, "..") is refused with a warning and finds nothing; an empty one finds nothing,
// so a search never lists another drawing's files.
#include "trevisionfileside.h"

#include <QString>
#include <QStringList>

class TDataset;

// What a search found, with the status text it reports.
struct TFileSearch {
  QString Folder;      // the author folder searched; empty when it was not found
  QString Mask;        // "<bare docid>.*" or "<tnr>.*"
  QStringList Files;   // full local paths, in the order of ListFilesRecursive
  // "<n> items found:<mask> in:<folder>", or "No items found:<mask> in:<folder>".
  QString StatusText() const;
};

// The history files of the current revision of `wijz` (its prnr, aut and docid).
TFileSearch FindRevisionHistoryFiles(const TDataset& wijz);
// The publication files of the current drawing of `tek` (its prnr, aut and tnr).
TFileSearch FindDrawingPublicationFiles(const TDataset& tek);

// Asks to remove the listed files (every name followed by a line break, then
// " Vervangen/Verwijderen ?", OK/Cancel) and on OK deletes them from the last to the first,
// taking each deleted one out of `files`. Returns DlgResultOk when the list is empty (without
// asking) or every file went; DlgResultCancel on Cancel, or after the warning "Niet alle
// bestanden konden verwijderd worden,\r\nmisschien in gebruik ?" when some stayed.
int AskDeleteFiles(QStringList& files);

// Copies the current publication files of the drawing into the history archive under the
// identifier of the current revision: for every file directly in the publication folder whose
// base name is `tnr` (ignoring case), the history file "<bare docid><ext>" (replaced; a copy
// goes to a temporary name first). The revision gives prnr, aut, tnr and docid, the drawing
// its phase. A missing folder is reported as an error, and so are failed copies; nothing is
// copied without a valid identifier.
void CopyPublicationToHistory(const TDataset& tek, const TDataset& wijz);

// Before publication files of a drawing make way (for a new revision, or a restored one): makes
// sure the history folder `histDir` keeps the content of each of `files` under `docid`, the
// identifier of the revision they show. A file counts as kept when "<bare docid><ext>" holds
// the same bytes; it is copied there when that name is free. When that name holds other
// content (a publication corrected by hand), the file is copied beside it as
// "<bare docid>.publicatie-<n><ext>", which the revision's search "<bare docid>.*" still finds,
// and the user is told. False, after a warning that the publication stays, when the identifier
// is not valid, the folder is unknown (`drawing` names the drawing, "prnr,aut") or a copy fails.
bool KeepPublicationInHistory(const QStringList& files, const QString& histDir, const QString& docid,
                              const QString& drawing);

// A file held for a delete that waits for the register: renamed within its own folder to
// ".~vrix-weg.<random>.<name>" (a name no search mask of a drawing or identifier matches).
// Returns that path, or empty after the warning "Bestand <path>kon niet verwijderd worden,
// \r\nmisschien in gebruik ?" when the file cannot be moved (as a file in use cannot), or
// after the message of CheckReachedWithoutLink (archivecopy.h) when it is reached through a link.
QString HoldFileForDelete(const QString& file);
// Removes a held file; false when it stays.
bool RemoveHeldFile(const QString& held);
// Renames a held file back to `file`; false when that fails (a file of that name exists).
bool RestoreHeldFile(const QString& held, const QString& file);

// The file side of the register rules, on the archive of the session's roots.
class TArchiveRevisionFiles : public TRevisionFileSide {
public:
  TFound HistoryFiles(const TDataset& wijz) override;
  bool NamesHistoryFiles(const QString& docid) const override;
  TFound PublicationFiles(const TDataset& tek) override;
  int AskDeleteFiles(QStringList& files) override { return ::AskDeleteFiles(files); }
  void CopyPublicationToHistory(const TDataset& tek, const TDataset& wijz) override {
    ::CopyPublicationToHistory(tek, wijz);
  }
  bool KeepInHistory(const TDataset& tek, const QString& docid, const QStringList& files) override;
  QString HoldFile(const QString& file) override { return HoldFileForDelete(file); }
  bool RemoveHeldFile(const QString& held) override { return ::RemoveHeldFile(held); }
  bool RestoreHeldFile(const QString& held, const QString& file) override { return ::RestoreHeldFile(held, file); }
};

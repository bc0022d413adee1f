#pragma once
// Versions in the history archive and the publication tree: a file of the import list becomes
// the current revision's document in the history (named by the revision's identifier) and the
// drawing's current document in the publication tree (named by the drawing number); older
// versions are found, restored and checked. Works on the data module's tables through the
// register rules (which own the found-files list) and reaches the window through TVersionView.
//
// Nothing here loses a document: copies are written under a temporary name and renamed into
// place, a copy onto its own source is skipped, and a publication file is deleted only when
// the history holds a copy of it. Only the current publication of a drawing (the files
// directly in the author's publication folder whose base name is the drawing number) is ever
// deleted, replaced or copied as current; displaying searches look into sub-folders as well.
#include "archivecopy.h"
#include "tdataset.h"
#include "tversionview.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <QStringList>

class TDataModKADRFD;
class TDbConnection;
class TImportList;
class TRegisterRules;
class TVersionFileSide;

// What ImportToHistoryAndPubl did.
struct TImportOutcome {
  // False when the import stopped before copying (a missing file or folder, an unusable
  // drawing number or identifier, a failed post of the new identifier).
  bool Started = false;
  QString HistoryTarget;
  QString PublicationTarget;
  TCopyResult History = TCopyResult::Failed;
  bool HistoryDeclined = false;      // the user kept the existing history file
  TCopyResult Publication = TCopyResult::Failed;
  bool PublicationDeclined = false;  // the user kept the existing publication file
  bool PublicationSkipped = false;   // an older revision: the history only
  // The history holds the imported file under the revision's identifier.
  bool HistoryInPlace() const {
    return Started && (History == TCopyResult::Copied || History == TCopyResult::AlreadyInPlace);
  }
  bool PublicationInPlace() const {
    return Started && (Publication == TCopyResult::Copied || Publication == TCopyResult::AlreadyInPlace);
  }
};

// A revision as "Check version" looks at it.
struct TCheckRevision {
  QString Wijz;
  QString DocId;
};

// The project's revisions read by one query for "Check version", "aut\ntnr" -> (wijz, docid),
// kept from press to press of a check: a check over a project stops at every drawing that needs
// a look, and reading the revisions again at every press would read the project many times.
// They are read again when the project differs, after anything the program wrote to the
// register (the connection's write count moved) and when the drawing rows were read again or
// changed, so they are never older than the drawing rows they are compared with.
class TCheckRevisions : private TDatasetObserver {
public:
  explicit TCheckRevisions(TDataset& drawings);
  ~TCheckRevisions() override;
  TCheckRevisions(const TCheckRevisions&) = delete;
  TCheckRevisions& operator=(const TCheckRevisions&) = delete;

  // The revisions of project `prnr`, read through `connection` when they are not current.
  const QHash<QString, QVector<TCheckRevision>>& Of(TDbConnection& connection, const QString& prnr);
  // Whether the kept revisions are those of project `prnr` as the register holds them now.
  bool Current(const TDbConnection& connection, const QString& prnr) const;
  // After the check's own write to the revisions of one drawing (and whatever the rules did on
  // that drawing in turn): when the revisions were current before it, only that drawing's
  // revisions are read again; otherwise all are, at the next use.
  void DrawingWritten(TDbConnection& connection, bool currentBefore, const QString& aut, const QString& tnr);
  // Forgets the revisions: the next use reads them again.
  void Forget() { FValid = false; }
  // Queries so far (for tests and benchmarks).
  int Loads() const { return FLoads; }
  static QString Key(const QString& aut, const QString& tnr) { return aut + u'\n' + tnr; }

private:
  void Load(TDbConnection& connection, const QString& prnr);
  void DataSetChanged(TDataset&) override { FValid = false; }
  void RowChanged(TDataset&, int) override { FValid = false; }
  void RowInserted(TDataset&, int) override { FValid = false; }
  void RowRemoved(TDataset&, int) override { FValid = false; }
  void DataSetDestroyed(TDataset&) override {
    FDrawings = nullptr;
    FValid = false;
  }

  TDataset* FDrawings;
  bool FValid = false;
  QString FPrnr;
  const TDbConnection* FConnection = nullptr;
  quint64 FSessions = 0;
  quint64 FWrites = 0;
  int FLoads = 0;
  QHash<QString, QVector<TCheckRevision>> FRevisions;
};

// Where "+ Versie" was started.
enum class TAddVersionFrom { Button, ImportMenu, Drop };

class TVersionActions {
public:
  TVersionActions(TDataModKADRFD& dataModule, TRegisterRules& rules, TVersionFileSide& files,
                  TImportList& importList, TVersionView& view);
  TVersionActions(const TVersionActions&) = delete;
  TVersionActions& operator=(const TVersionActions&) = delete;

  // Stores `filenamein` as the current revision's version: in the history under the revision's
  // identifier (made and stored when it has none) and, for the latest revision, in the
  // publication under the drawing number, each after a Yes/No question when the target exists.
  TImportOutcome ImportToHistoryAndPubl(const QString& filenamein);
  // "+ Bestand": the selected import-list file into the current revision; the item is ticked
  // when its history copy is in place.
  TImportOutcome ActionImportFile();
  // "+ Versie": checks the selected file and the folders, appends a revision (whose start asks
  // about the previous publication and holds it, the history keeping its content), runs the
  // editor, and after OK imports the file; the held publication goes once the revision is
  // stored. Cancel at the question or in the editor, or a file that cannot go, adds no
  // revision and leaves the publication in place. Returns whether the revision was added.
  bool ActionAddVersionAndImport(TAddVersionFrom from = TAddVersionFrom::Button);
  // "Restore Versie": the current revision's history files become the publication again.
  // Returns the number of files copied; -1 when it stopped before copying.
  int RestoreVersion();
  // "SaveHistory": the current drawing's publication into the history under the drawing's
  // identifier (existing copies are kept); then the next drawing. Returns the files added.
  int ActionSaveHistory();
  // Locates the revision "prnr;aut;tnr;wijz" among the current drawing's revisions.
  bool Versionfind(const QString& Aprnr, const QString& Aaut, const QString& ATnr, const QString& Awijz);
  // "Version Find": the revision of the drawing's letter; its publication into the import list
  // and imported. Returns the number of items it added.
  int ActionVersionFind();
  // "Check version": walks the drawings from the current one and stops at the first that needs
  // attention, with its publication in the import list. Returns whether the walk reached the
  // end without a problem. The project's revisions are read once for the presses of a check
  // (see TCheckRevisions).
  bool ActionCheck();
  TCheckRevisions& CheckRevisions() { return FCheckRevisions; }
  // "Wis geselecteerd historiebestand": deletes the selected found files that lie in the
  // drawing's history folder, reports the ones it could not delete and lists the revision's
  // files again. Returns the number deleted.
  int ActionExpertHistoryDelete1file();
  // "Copy to Import": every found file into the import list. Returns the number added.
  int CopyToImport();

  // Clicks on the revision grid and the found-files list.
  void RevisionClick();
  void RevisionDblClick();
  void FoundFileClick(const QString& path);
  bool FoundFileDblClick(const QString& path);

private:
  TDataset& Tek() const;
  TDataset& Wijz() const;
  bool IsLatestRevision() const;
  // The four key values of the drawing "prnr,aut,tnr,tekwak".
  QString DrawingKeyText() const;
  // The first visible drawing row from `from` on that "Check version" must look at, read from
  // the drawing table's buffer, the project's revisions (TCheckRevisions) and the folder
  // cache; -1 when every drawing is in order.
  int FirstDrawingToCheck(int from);

  TDataModKADRFD& FDm;
  TRegisterRules& FRules;
  TVersionFileSide& FFiles;
  TImportList& FImport;
  TVersionView& FView;
  TCheckRevisions FCheckRevisions;
};

// The last entry of `files` whose extension in lower case is ".pdf"; empty when none.
QString LastPdfOf(const QStringList& files);

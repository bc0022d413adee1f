/*
 * Imports files into a drawing's archive, adds a revision with its file, restores a revision's
 * history files into the publication, saves the current publication into the history, checks
 * drawings against their revisions, and handles the found-files list. TVersionActions works on the
 * data module's drawing table (TableTek) and revision table (TableWijz), which it reaches only
 * through Tek() and Wijz(). It takes its source files from TImportList and drives the window
 * through TVersionView. It uses TRegisterRules for the searches that fill FoundFiles and for
 * carrying the current revision onto the drawing row, and TVersionFileSide for removing a
 * publication and holding files during an insert. TCheckRevisions keeps one project's revisions,
 * read straight with SQL and keyed by author and number, and reads them again when the project,
 * the connection or that connection's session or write counter changes. Every file copy goes
 * through CopyWithCursor, so the wait cursor is on for exactly that copy.
 */
#include "tversionactions.h"

#include "archivedirs.h"
#include "archivefilenames.h"
#include "archivepaths.h"
#include "datamodkadrfd.h"
#include "docid.h"
#include "drawingplaces.h"
#include "fieldtext.h"
#include "filenamepart.h"
#include "foldercache.h"
#include "importopen.h"
#include "localpath.h"
#include "talshell.h"
#include "timportlist.h"
#include "tregisterrules.h"
#include "tvrixsession.h"
#include "userinteraction.h"
#include "versionfileside.h"
#include "talerrors.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QSet>
#include <QVector>
#include <algorithm>

namespace {

// CR LF: joins the lines of messages and the list of files that failed.
const QString LineBreak = QStringLiteral("\r\n");
const QString NoFileSelected = QStringLiteral("Selecteer eerst een bestand");

// The hourglass for the duration of a copy.
class TWaitCursor {
public:
  // The destructor turns the cursor off again even when the copy throws; copying is deleted so
  // that only one object turns it off.
  explicit TWaitCursor(TVersionView& view) : FView(view) { FView.SetWaitCursor(true); }
  ~TWaitCursor() { FView.SetWaitCursor(false); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
  TVersionView& FView;
};

// One copy into the archive under the wait cursor; `replace` and the result are those of
// CopyIntoArchive.
TCopyResult CopyWithCursor(TVersionView& view, const QString& source, const QString& target, bool replace) {
  TWaitCursor wait(view);
  return CopyIntoArchive(source, target, replace);
}

}  // namespace

// Scans from the end, so the last PDF wins: {"a.PDF", "b.dwg", "c.pdf"} gives "c.pdf". The
// extension is compared lowercased, so "a.PDF" counts too; a list with no PDF, or an empty list,
// gives an empty string.
QString LastPdfOf(const QStringList& files) {
  for (qsizetype i = files.size() - 1; i >= 0; --i)
    if (ExtractFileExt(files.at(i)).toLower() == u".pdf") return files.at(i);
  return QString();
}

// Holds references only, so the data module, rules, file side, import list and view must outlive
// it; FCheckRevisions registers itself as an observer of TableTek.
TVersionActions::TVersionActions(TDataModKADRFD& dataModule, TRegisterRules& rules, TVersionFileSide& files,
                                 TImportList& importList, TVersionView& view)
    : FDm(dataModule), FRules(rules), FFiles(files), FImport(importList), FView(view),
      FCheckRevisions(dataModule.TableTek) {}

TDataset& TVersionActions::Tek() const { return FDm.TableTek; }
TDataset& TVersionActions::Wijz() const { return FDm.TableWijz; }

// True only when the revision table has rows and its cursor is on the last one, e.g. record 3 of
// 3.
bool TVersionActions::IsLatestRevision() const {
  const TDataset& w = Wijz();
  return !w.IsEmpty() && w.RecNo() == w.RecordCount();
}

// The drawing's key as prnr,aut,tnr,tekwak, comma-joined.
QString TVersionActions::DrawingKeyText() const {
  const TDataset& t = Tek();
  return FieldText(t, QStringLiteral("prnr")) + u',' + FieldText(t, QStringLiteral("aut")) + u',' +
         FieldText(t, QStringLiteral("tnr")) + u',' + FieldText(t, QStringLiteral("tekwak"));
}

// ---------------------------------------------------------------------------------------------
// Import

TImportOutcome TVersionActions::ImportToHistoryAndPubl(const QString& filenamein) {
  // Checks the file, the drawing, the revision, both roots and both archive names, stores a new
  // identifier when the revision has none, then copies to the history and, for the latest revision
  // only, to the publication. Each early return leaves Started false and nothing copied; once
  // Started is set, the outcome records each side's result, declined overwrites and a skipped
  // publication.
  TImportOutcome out;
  // An empty name is refused here too, as is a path that is not an existing file, such as a
  // folder.
  if (filenamein.isEmpty() || !QFileInfo(LocalPath(filenamein)).isFile()) {
    ShowPlainMessage(QStringLiteral("Bestand bestaat niet:") + LineBreak + filenamein);
    return out;
  }
  TDataset& tek = Tek();
  TDataset& wijz = Wijz();
  // Needs an open drawing table and a current revision; an empty revision table stops here.
  if (!tek.Active() || tek.IsEmpty() || !wijz.Active() || wijz.IsEmpty()) {
    ShowPlainMessage(QStringLiteral("Maak eerst een wijziging aan voor deze tekening."));
    return out;
  }
  // An empty root ends the import with nothing changed.
  const QString publDir = GetThisRootPath(ThisSession().PublicationPreLocation, tek);
  if (publDir.isEmpty()) return out;
  const QString histDir = GetThisRootPath(ThisSession().HistoryRoot, tek);
  if (histDir.isEmpty()) return out;
  const QString tnr = FieldText(tek, QStringLiteral("tnr"));
  if (tnr.isEmpty()) {
    ShowPlainMessage(QStringLiteral("De tekening heeft geen tekeningnummer."));
    return out;
  }
  if (!CheckFileNamePart(tnr)) return out;

  LogLine(QStringLiteral("thisarchpath=") + histDir + u'<');
  LogLine(QStringLiteral("Wijzrecordcount:") + QString::number(wijz.RecordCount()));
  LogLine(QStringLiteral("tnr") + tnr);
  LogLine(QStringLiteral("DBGridcount") + QString::number(FView.SelectedRevisionCount()));

  // The identifier names the history file: an existing one must be usable, a new one real.
  const QString docid = FieldText(wijz, QStringLiteral("docid"));
  // The history file is named by the identifier without braces; an existing identifier is stored
  // in braces.
  QString bare = StripBraces(docid);
  const bool hadDocId = !docid.isEmpty();
  // A stored identifier must be valid; when there is none, a new one is made and must pass the
  // same test.
  if (hadDocId && !IsValidDocId(docid)) {
    ShowPlainMessage(QStringLiteral("Ongeldige documentidentificatie bij wijziging ") +
                     FieldText(wijz, QStringLiteral("wijz")) + QStringLiteral(": ") + docid);
    return out;
  }
  if (!hadDocId) {
    bare = NewBareGuidText();
    if (!IsValidDocId(bare)) {
      ShowPlainMessage(QStringLiteral("Er kon geen documentidentificatie gemaakt worden; er is niets gekopieerd."));
      return out;
    }
  }
  if (!CheckFileNamePart(bare)) return out;
  // Both names are checked whole before anything is written or stored.
  if (ArchiveFileName(bare, ExtractFileExt(filenamein)).isEmpty()) return out;
  const QString publName = ArchiveFileName(tnr, ExtractFileExt(filenamein));
  if (publName.isEmpty()) return out;
  // After MakeGuidFileName, `target` and `guidName` hold the values that the log, the stored
  // identifier and the history copy use.
  QString target = JoinPath(histDir, bare);
  QString guidName;
  MakeGuidFileName(filenamein, target, guidName);
  LogLine(QStringLiteral("Astr:") + target + u'<');
  LogLine(QStringLiteral("Guidname:") + guidName + u'<');

  // An existing identifier only refreshes the history search. A new one is written to the revision
  // inside ChangeOrCancel, and a failed write ends the import before any copy.
  if (hadDocId) {
    FRules.searchWijzInArch();
  } else {
    const bool stored = ChangeOrCancel(wijz, [&] {
      wijz.Edit();
      SetFieldText(wijz, QStringLiteral("docid"), AddBraces(guidName));
      wijz.Post();
    });
    if (!stored) return out;
  }
  // From here the revision has its identifier; callers use Started to carry it onto the drawing
  // row.
  out.Started = true;

  ShowStatus(QStringLiteral("Copy:") + filenamein + QStringLiteral("->") + target + u'<');
  const QString publ = JoinPath(publDir, publName);
  out.HistoryTarget = target;
  out.PublicationTarget = publ;

  // History.
  LogLine(QStringLiteral("Try copy to history:") + target);
  // Source and target are the same file: nothing is copied and the history counts as in place.
  if (SameFile(filenamein, target)) {
    out.History = TCopyResult::AlreadyInPlace;
    ShowStatus(QStringLiteral("Staat al in de historie:") + target);
  } else {
    bool copy = true;
    // An existing history file is replaced only on Yes; any other answer records TargetExists and
    // the decline, then goes on to the publication.
    if (QFileInfo::exists(LocalPath(target)) &&
        AskYesNo(QStringLiteral("Historie bestaat ") + target + QStringLiteral(" overschrijven ?")) != TAnswer::Yes) {
      copy = false;
      out.HistoryDeclined = true;
      out.History = TCopyResult::TargetExists;
      ShowStatus(QStringLiteral("Cancelled copy:") + target + QStringLiteral(" to ") + publ);
    }
    if (copy) {
      // Replace is true here: either the target did not exist or the user agreed to overwrite it.
      out.History = CopyWithCursor(FView, filenamein, target, true);
      if (out.History == TCopyResult::Copied)
        ShowStatus(QStringLiteral("Copied ") + target + QStringLiteral(" to ") + publ);
      else
        ShowMessage(TMsgKind::Warning, QStringLiteral("Copy to History failed:") + LineBreak + target +
                                           QStringLiteral("To") + publ);
    }
  }

  // Publication: it holds the latest revision's documents only.
  if (!IsLatestRevision()) {
    // An earlier revision only gets its history file; the publication, which belongs to the latest
    // revision, stays as it is.
    out.PublicationSkipped = true;
    ShowStatus(QStringLiteral("Alleen in historie opgeslagen: wijziging ") + FieldText(wijz, QStringLiteral("wijz")) +
               QStringLiteral(" is niet de laatste, de publicatie is niet gewijzigd"));
    return out;
  }
  if (SameFile(filenamein, publ)) {
    out.Publication = TCopyResult::AlreadyInPlace;
    ShowStatus(QStringLiteral("Staat al in de publicatie:") + publ);
    return out;
  }
  // A declined overwrite still calls the copy, with replace false, and its result decides between
  // the status line and the warning.
  bool replace = true;
  if (QFileInfo::exists(LocalPath(publ)) &&
      AskYesNo(QStringLiteral("Publicatie bestaat ") + publ + QStringLiteral(" overschrijven ?")) != TAnswer::Yes) {
    replace = false;
    out.PublicationDeclined = true;
  }
  out.Publication = CopyWithCursor(FView, filenamein, publ, replace);
  if (out.Publication == TCopyResult::Copied)
    ShowStatus(QStringLiteral("Copied Input to publ:") + filenamein + QStringLiteral(" to ") + publ);
  else
    ShowMessage(TMsgKind::Warning, QStringLiteral("Copy to Publ failed:") + filenamein + u',' + publ);
  return out;
}

// Returns an empty outcome when a root is missing, no item is selected or the drawing has no
// revision. Previews are closed before any copy; afterwards focus goes to the revision grid.
TImportOutcome TVersionActions::ActionImportFile() {
  if (GetThisRootPath(ThisSession().HistoryRoot, Tek()).isEmpty()) return {};
  if (GetThisRootPath(ThisSession().Publroot, Tek()).isEmpty()) return {};
  FView.ClosePreviews();
  const int index = FImport.ItemIndex();
  if (index < 0) {
    ShowMessage(TMsgKind::Information, NoFileSelected);
    return {};
  }
  if (!Wijz().Active() || Wijz().IsEmpty()) {
    ShowMessage(TMsgKind::Information,
                QStringLiteral("Deze tekening heeft nog geen wijziging." ) + LineBreak +
                    QStringLiteral("Maak eerst een wijziging aan, bijvoorbeeld met \"+ Versie\"."));
    return {};
  }
  const TImportOutcome out = ImportToHistoryAndPubl(FImport.Filename(index));
  FView.FocusRevisionGrid();
  // A file now in the history gets its check box ticked in the import list.
  if (out.HistoryInPlace()) FImport.SetChecked(index, true);
  // A first file of the latest revision gives it its identifier: the drawing row shows it at
  // once, not only when the revisions grid is left.
  if (out.Started && IsLatestRevision()) FRules.CurrentWijzToTek();
  // Runs the revision table's scroll handling so that the view follows the new state.
  FRules.TableWijzAfterSCrollCallback(Wijz());
  return out;
}

// Returns true only when a new revision row was stored and the import was run on it. Every check
// happens before the table is touched, so a false return before the append changes nothing.
bool TVersionActions::ActionAddVersionAndImport(TAddVersionFrom from) {
  TDataset& tek = Tek();
  TDataset& wijz = Wijz();
  if (!tek.Active() || tek.IsEmpty() || !wijz.Active()) return false;

  // Everything is checked before anything changes.
  const int index = FImport.ItemIndex();
  if (index < 0) {
    ShowMessage(TMsgKind::Information, NoFileSelected);
    return false;
  }
  const QString source = FImport.Filename(index);
  if (!QFileInfo(LocalPath(source)).isFile()) {
    ShowPlainMessage(QStringLiteral("Bestand bestaat niet:") + LineBreak + source);
    return false;
  }
  if (GetThisRootPath(ThisSession().HistoryRoot, tek).isEmpty()) return false;
  if (GetThisRootPath(ThisSession().PublicationPreLocation, tek).isEmpty()) return false;
  const QString tnr = FieldText(tek, QStringLiteral("tnr"));
  // The publication name is checked whole here, so a name that cannot be used stops before a row
  // is added.
  if (tnr.isEmpty() || ArchiveFileName(tnr, ExtractFileExt(source)).isEmpty()) return false;

  if (from == TAddVersionFrom::Drop)
    ShowStatus(QStringLiteral("Dropped on DBGridWijz:") + tnr + QStringLiteral(" Wijziging:") +
               FieldText(wijz, QStringLiteral("wijz")));

  FView.ClosePreviews();
  // The row count before the append tells whether a row that the register posted itself was really
  // added.
  const int before = wijz.RecordCount();
  // The new row's start asks about the previous publication and holds it (the file imported
  // here stays, it may be that publication itself); Cancel there adds nothing, and a row that
  // is not posted puts the held files back.
  try {
    // Leaves any pending edit, then moves to the last revision. The file to import is held only
    // for the Append call and released on every path, including both exception paths.
    wijz.CheckBrowseMode();
    if (!wijz.IsEmpty()) wijz.Last();
    FFiles.KeepDuringInsert(source);
    wijz.Append();
    FFiles.KeepDuringInsert(QString());
  } catch (const EAbort&) {
    FFiles.KeepDuringInsert(QString());
    if (wijz.Editing()) wijz.Cancel();
    return false;
  } catch (const std::exception& e) {
    FFiles.KeepDuringInsert(QString());
    if (wijz.Editing()) wijz.Cancel();
    ShowMessage(TMsgKind::Warning, ErrorText(e));
    return false;
  }

  bool ok = false;
  // Still inserting: the new-revision editor decides, and a Cancel there drops the row.
  if (wijz.State() == TDataSetState::dsInsert) {
    // Named by the letter the new revision gets, not the drawing's letter it replaces.
    ok = FView.RunNewRevisionEditor(QStringLiteral("Nieuw versie:") + tnr + u'-' +
                                    FieldText(wijz, QStringLiteral("wijz")));
    if (!ok && wijz.Editing()) wijz.Cancel();
  } else {
    // A first revision was already accepted in the editor the register ran.
    if (wijz.State() == TDataSetState::dsEdit) {
      try {
        wijz.Post();
      } catch (const EAbort&) {
        wijz.Cancel();
      } catch (const std::exception&) {
        wijz.Cancel();
      }
    }
    // Added only when the count grew, e.g. 2 before and 3 after; a post that failed and was
    // cancelled leaves 2.
    ok = wijz.RecordCount() > before;
  }
  if (!ok) return false;

  // Imports the selected file into the new revision, which is now current; the import's own
  // outcome does not change the true result.
  ActionImportFile();
  FRules.RememberCurrentWijz();
  // From the import menu, selection moves to the next item, so repeated use walks the list: item 2
  // of 5 moves to 3, and the last item stays selected.
  if (from == TAddVersionFrom::ImportMenu && index + 1 < FImport.Count()) FImport.SelectOnly(index + 1);
  // The drawing row takes over its new latest revision (letter, date, status, identifier) now,
  // as leaving the revisions grid would: the user sees the new version without leaving it.
  FRules.Tekupdatewijz();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Restore and history

int TVersionActions::RestoreVersion() {
  // Returns -1 when nothing was done, otherwise the number of history files now in the
  // publication.
  TDataset& tek = Tek();
  TDataset& wijz = Wijz();
  if (!tek.Active() || tek.IsEmpty() || !wijz.Active() || wijz.IsEmpty()) return -1;
  // Look first: without history files there is nothing to restore and nothing may go.
  FRules.searchWijzInArch();
  const QStringList history = FRules.FoundFiles();
  if (history.isEmpty()) {
    ShowPlainMessage(QStringLiteral("Geen historiebestanden gevonden voor wijziging ") +
                     FieldText(wijz, QStringLiteral("wijz")) + QStringLiteral(": er is niets te herstellen."));
    return -1;
  }
  const QString tnr = FieldText(tek, QStringLiteral("tnr"));
  if (tnr.isEmpty()) return -1;
  // Every name is checked before the current publication goes.
  QStringList names;
  // Every publication name is built before anything is removed; one empty name stops the whole
  // restore.
  for (const QString& entry : history) {
    names.append(ArchiveFileName(tnr, ExtractFileExt(entry)));
    if (names.constLast().isEmpty()) return -1;
  }
  const QString publDir = GetThisRootPath(ThisSession().PublicationPreLocation, tek);
  if (publDir.isEmpty()) return -1;

  FView.ClosePreviews();
  // The publication is searched before removal; when the removal is not OK, the search is run
  // again so the list shows what is still there.
  FRules.searchTekInPubl();
  if (FFiles.RemoveCurrentPublication(FieldText(tek, QStringLiteral("docid"))) != DlgResultOk) {
    FRules.searchTekInPubl();
    return -1;
  }
  FRules.searchWijzInArch();
  int count = 0;
  QString failed;
  QString target;
  // Copies without overwrite; AlreadyInPlace counts as restored, and any other result adds the
  // entry to the failure list.
  for (qsizetype i = 0; i < history.size(); ++i) {
    const QString& entry = history.at(i);
    target = JoinPath(publDir, names.at(i));
    LogLine(QStringLiteral("Copy:") + entry + QStringLiteral("->") + target);
    const TCopyResult r = CopyWithCursor(FView, entry, target, false);
    if (r == TCopyResult::Copied || r == TCopyResult::AlreadyInPlace) ++count;
    else failed += entry + LineBreak;
  }
  // The revision is carried onto the drawing even when some copies failed.
  FRules.CurrentWijzToTek();
  // The status names the last target written.
  ShowStatus(QString::number(count) + QStringLiteral(" Files copied to:") + target);
  if (count != history.size()) ShowMessage(TMsgKind::Warning, failed + QStringLiteral(" kon niet gekopieerd worden"));
  return count;
}

// Copies the drawing's current publication into its history folder under its identifier, without
// overwriting, and returns only the number actually copied; files already present are not counted.
int TVersionActions::ActionSaveHistory() {
  TDataset& tek = Tek();
  if (!tek.Active() || tek.IsEmpty()) return 0;
  const QString publDir = DrawingPublicationDir(tek);
  if (publDir.isEmpty()) return 0;
  const QString tnr = FieldText(tek, QStringLiteral("tnr"));
  const QString docid = FieldText(tek, QStringLiteral("docid"));
  if (!IsValidDocId(docid)) {
    ShowPlainMessage(QStringLiteral("Tekening ") + tnr + QStringLiteral(" heeft geen geldige documentidentificatie (") +
                     docid + QStringLiteral("): niets bewaard in de historie."));
    return 0;
  }
  const QString histDir = DrawingHistoryDir(tek);
  if (histDir.isEmpty()) {
    ShowPlainMessage(QStringLiteral("Historiemap niet gevonden voor ") + FieldText(tek, QStringLiteral("prnr")) + u',' +
                     FieldText(tek, QStringLiteral("aut")));
    return 0;
  }
  const QString bare = StripBraces(docid);
  if (!CheckFileNamePart(tnr) || !CheckFileNamePart(bare)) return 0;
  FRules.searchTekInPubl();
  int count = 0;
  // A file whose archive name cannot be built is skipped.
  for (const QString& file : CurrentPublicationFiles(publDir, tnr)) {
    const QString name = ArchiveFileName(bare, ExtractFileExt(file));
    if (!name.isEmpty() && CopyWithCursor(FView, file, JoinPath(histDir, name), false) == TCopyResult::Copied) ++count;
  }
  // Afterwards the drawing cursor moves on to the next drawing.
  tek.Next();
  ShowStatus(QString::number(count) + QStringLiteral(" files added to history"));
  return count;
}

// ---------------------------------------------------------------------------------------------
// Finding and checking

bool TVersionActions::Versionfind(const QString& Aprnr, const QString& Aaut, const QString& ATnr, const QString& Awijz) {
  // Locates the revision by project, author, number and letter; EAbort counts as not found, other
  // exceptions pass through. Either way the status line shows the key and the result.
  TDataset& wijz = Wijz();
  bool found = false;
  try {
    found = wijz.Active() && wijz.Locate(QStringLiteral("prnr;aut;tnr;wijz"), {Aprnr, Aaut, ATnr, Awijz});
  } catch (const EAbort&) {
    found = false;
  }
  ShowStatus(QStringList{Aprnr, Aaut, ATnr, Awijz}.join(u',') +
             (found ? QStringLiteral(" gevonden") : QStringLiteral(" NIET gevonden")));
  return found;
}

// Adds the drawing's current publication to the import list and imports each file added into the
// found revision; returns the number added, 0 when the revision is not found.
int TVersionActions::ActionVersionFind() {
  TDataset& tek = Tek();
  if (!tek.Active() || tek.IsEmpty()) return 0;
  if (!Versionfind(FieldText(tek, QStringLiteral("prnr")), FieldText(tek, QStringLiteral("aut")),
                   FieldText(tek, QStringLiteral("tnr")), FieldText(tek, QStringLiteral("tekwak"))))
    return 0;
  FRules.searchTekInPubl();
  // The drawing's current publication, never a file in a sub-folder or a look-alike.
  const QStringList current =
      CurrentPublicationFiles(DrawingPublicationDir(tek), FieldText(tek, QStringLiteral("tnr")));
  // AddFiles appends, so the new items are rows first..first+added-1: with 4 items and 2 added,
  // rows 4 and 5.
  const int first = FImport.Count();
  const int added = FImport.AddFiles(current);
  // Only what was added here: items already in the list belong to other work.
  for (int i = first; i < first + added; ++i) {
    const TImportOutcome out = ImportToHistoryAndPubl(FImport.Filename(i));
    if (out.HistoryInPlace()) FImport.SetChecked(i, true);
  }
  return added;
}

// Registers on the drawing table; the destructor unregisters only while FDrawings is still set.
TCheckRevisions::TCheckRevisions(TDataset& drawings) : FDrawings(&drawings) { FDrawings->AddObserver(this); }

TCheckRevisions::~TCheckRevisions() {
  if (FDrawings) FDrawings->RemoveObserver(this);
}

// Reads again when the cache is invalid or was read for another project, another connection, or
// earlier session or write counters; otherwise returns the same map without a query.
const QHash<QString, QVector<TCheckRevision>>& TCheckRevisions::Of(TDbConnection& connection, const QString& prnr) {
  if (!FValid || FPrnr != prnr || FConnection != &connection || FSessions != connection.Sessions() ||
      FWrites != connection.Writes())
    Load(connection, prnr);
  return FRevisions;
}

void TCheckRevisions::Load(TDbConnection& connection, const QString& prnr) {
  // FLoads counts every read, including reads that fail.
  ++FLoads;
  FRevisions.clear();
  FPrnr = prnr;
  FConnection = &connection;
  FSessions = connection.Sessions();
  FWrites = connection.Writes();
  // Kept only when read whole: a failed read is read again at the next use.
  FValid = false;
  // Read forward once, straight from the driver: these rows are looked up, never shown or
  // edited. The project's revisions by its index; the value is bound.
  QSqlQuery q(connection.Database());
  q.setForwardOnly(true);
  if (!q.prepare(QStringLiteral("SELECT aut, tnr, wijz, docid, prnr FROM tekwijz WHERE prnr = ?"))) {
    LogLine(QStringLiteral("Check version:") + q.lastError().text());
    return;
  }
  q.addBindValue(prnr);
  if (!q.exec()) {
    LogLine(QStringLiteral("Check version:") + q.lastError().text());
    return;
  }
  // The server's collation may match other cases: keep the project's own rows. Drawings are
  // told apart by their exact author and number, as the revision table links them.
  while (q.next()) {
    // The row is kept only when its prnr matches exactly, case included.
    if (q.value(4).toString() != prnr) continue;
    // Key(aut, tnr) maps to that drawing's {wijz, docid} pairs in the order the query returns
    // them.
    FRevisions[Key(q.value(0).toString(), q.value(1).toString())].append({q.value(2).toString(), q.value(3).toString()});
  }
  FValid = true;
}

// The conditions under which Of would not read again; it takes no action itself.
bool TCheckRevisions::Current(const TDbConnection& connection, const QString& prnr) const {
  return FValid && FPrnr == prnr && FConnection == &connection && FSessions == connection.Sessions() &&
         FWrites == connection.Writes();
}

// Called after the check writes one revision. `currentBefore` must be Current() taken before the
// write, since the write changes the counters. When it held and the connection is the same, only
// this drawing's revisions are read again and the counters are taken over, so the next Of does not
// reread the whole project; otherwise the cache stays invalid.
void TCheckRevisions::DrawingWritten(TDbConnection& connection, bool currentBefore, const QString& aut,
                                     const QString& tnr) {
  FValid = false;
  if (!currentBefore || FConnection != &connection) return;
  QSqlQuery q(connection.Database());
  q.setForwardOnly(true);
  if (!q.prepare(QStringLiteral("SELECT aut, tnr, wijz, docid, prnr FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ?"))) {
    LogLine(QStringLiteral("Check version:") + q.lastError().text());
    return;
  }
  q.addBindValue(FPrnr);
  q.addBindValue(aut);
  q.addBindValue(tnr);
  if (!q.exec()) {
    LogLine(QStringLiteral("Check version:") + q.lastError().text());
    return;
  }
  QVector<TCheckRevision> revisions;
  while (q.next())
    if (q.value(4).toString() == FPrnr && q.value(0).toString() == aut && q.value(1).toString() == tnr)
      revisions.append({q.value(2).toString(), q.value(3).toString()});
  // A drawing with no revisions left loses its key, so lookups fall back to the empty list.
  if (revisions.isEmpty()) FRevisions.remove(Key(aut, tnr));
  else FRevisions.insert(Key(aut, tnr), revisions);
  FSessions = connection.Sessions();
  FWrites = connection.Writes();
  FValid = true;
}

// Scans the drawing rows in memory from `from` (a negative start counts as 0) and returns the
// first row that needs a look, or -1. Field positions are looked up once. The project's revisions
// are fetched again only when prnr changes from row to row.
int TVersionActions::FirstDrawingToCheck(int from) {
  const TDataset& tek = Tek();
  const int fPrnr = tek.FieldIndex(QStringLiteral("prnr"));
  const int fAut = tek.FieldIndex(QStringLiteral("aut"));
  const int fTnr = tek.FieldIndex(QStringLiteral("tnr"));
  const int fWak = tek.FieldIndex(QStringLiteral("tekwak"));
  const int fDoc = tek.FieldIndex(QStringLiteral("docid"));
  QHash<QString, QString> publDirs;  // per project and author
  const QHash<QString, QVector<TCheckRevision>>* revisions = nullptr;
  QString revisionsOf;
  static const QVector<TCheckRevision> None;
  for (int row = std::max(from, 0); row < tek.RowCount(); ++row) {
    const QString prnr = tek.TextAt(row, fPrnr);
    if (!revisions || prnr != revisionsOf) {
      revisions = &FCheckRevisions.Of(FDm.MyConnection1, prnr);
      revisionsOf = prnr;
    }
    const QString aut = tek.TextAt(row, fAut);
    const QString tnr = tek.TextAt(row, fTnr);
    const QString tekwak = tek.TextAt(row, fWak);
    const auto group = revisions->constFind(TCheckRevisions::Key(aut, tnr));
    const QVector<TCheckRevision>& list = group == revisions->cend() ? None : *group;
    const TCheckRevision* found = nullptr;
    const TCheckRevision* latest = nullptr;
    // `found` is the last revision with the drawing's letter; `latest` is the greatest letter by
    // character code, so "B" beats "A" and "a" beats "Z".
    for (const TCheckRevision& r : list) {
      if (r.Wijz == tekwak) found = &r;
      // Letters sort by character code, as the revision grid shows them.
      if (!latest || latest->Wijz < r.Wijz) latest = &r;
    }
    if (found) {
      // In order only when the matching revision has an identifier and the latest revision's
      // identifier equals the drawing's: with letters A, B, C, a drawing at C holding C's
      // identifier is passed over.
      if (found->DocId.isEmpty() || latest->DocId != tek.TextAt(row, fDoc)) return row;
      continue;
    }
    // No revision of the drawing's letter: in order only while nothing is published.
    if (tnr.isEmpty() || !IsSafeFileNamePart(tnr)) continue;
    const QString dirKey = TCheckRevisions::Key(prnr, aut);
    auto dir = publDirs.find(dirKey);
    // One publication folder per project and author is looked up once per scan and kept in
    // publDirs.
    if (dir == publDirs.end())
      dir = publDirs.insert(dirKey, CachedAuthorDir(ThisSession().PublicationPreLocation, prnr,
                                                    ThisSession().PublicationPostLocation, QString(), aut));
    // Any file with the number as stem in that folder means the drawing is published without a
    // matching revision.
    if (!dir->isEmpty() && !SessionFolderCache().FilesOfStem(*dir, tnr, true).isEmpty()) return row;
  }
  return -1;
}

// Returns true when every drawing from the cursor onwards is in order, leaving the cursor on the
// last drawing. Returns false when it stops at a drawing that needs attention, with that drawing's
// current publication added to the import list.
bool TVersionActions::ActionCheck() {
  TDataset& tek = Tek();
  TDataset& wijz = Wijz();
  if (!tek.Active() || tek.IsEmpty() || !wijz.Active()) return true;
  // Any pending drawing edit is left before the cursor is moved.
  tek.CheckBrowseMode();
  for (;;) {
    // Drawings in order are passed over in memory: the cursor moves only to a drawing that
    // needs a look, or to the last one when none does.
    const int row = FirstDrawingToCheck(tek.CurrentRow());
    if (row < 0) {
      if (tek.CurrentRow() != tek.RowCount() - 1) tek.SetCurrentRow(tek.RowCount() - 1);
      return true;
    }
    if (row != tek.CurrentRow()) tek.SetCurrentRow(row);
    const QString prnr = FieldText(tek, QStringLiteral("prnr"));
    const QString aut = FieldText(tek, QStringLiteral("aut"));
    const QString tnr = FieldText(tek, QStringLiteral("tnr"));
    const QString tekwak = FieldText(tek, QStringLiteral("tekwak"));
    const QString key = QStringList{prnr, aut, tnr, tekwak}.join(u',');
    const bool found = Versionfind(prnr, aut, tnr, tekwak);
    bool ok = found;
    bool lookInPubl = !found;
    TAnswer answer = TAnswer::Ok;
    // A matching revision without an identifier gets the drawing's identifier; the user is then
    // asked, and the publication is searched.
    if (found && FieldText(wijz, QStringLiteral("docid")).isEmpty()) {
      // The check's own write: the revisions it keeps read this drawing's again, not all.
      const bool keptCurrent = FCheckRevisions.Current(FDm.MyConnection1, prnr);
      try {
        wijz.Edit();
        SetFieldText(wijz, QStringLiteral("docid"), FieldText(tek, QStringLiteral("docid")));
        wijz.Post();
      } catch (const EAbort&) {
        if (wijz.Editing()) wijz.Cancel();
      } catch (const std::exception&) {
        if (wijz.Editing()) wijz.Cancel();
      }
      FCheckRevisions.DrawingWritten(FDm.MyConnection1, keptCurrent, aut, tnr);
      answer = AskOkCancel(QStringLiteral("Versie niet in historie:") + key);
      ok = false;
      lookInPubl = true;
    } else if (found) {
      // The drawing's identifier must equal the latest revision's.
      wijz.Last();
      if (FieldText(tek, QStringLiteral("docid")) != FieldText(wijz, QStringLiteral("docid"))) {
        answer = AskOkCancel(QStringLiteral("Wijziging niet verwerkt:") + key);
        ok = false;
      }
    }
    // A drawing with nothing published is passed over; otherwise the user is asked, and ok stays
    // false.
    if (lookInPubl) {
      FRules.searchTekInPubl();
      if (FRules.FoundFiles().isEmpty()) {
        ShowStatus(QStringLiteral("Niet gevonden maar doorgaan"));
        ok = true;
      } else {
        answer = AskOkCancel(QStringLiteral("Passende wijziging niet gevonden:") + key);
      }
    }
    // Stops on any mismatch or on Cancel. ok becomes true again only when no publication file was
    // found; then an earlier Cancel still stops the loop.
    if (!ok || answer == TAnswer::Cancel) break;
    // Past the last drawing, everything checked is in order.
    if (tek.RecNo() >= tek.RecordCount()) return true;
    tek.Next();
  }
  // The drawing that needs attention, with its publication ready for "+ Versie".
  FRules.searchTekInPubl();
  FImport.AddFiles(CurrentPublicationFiles(DrawingPublicationDir(tek), FieldText(tek, QStringLiteral("tnr"))));
  return false;
}

// ---------------------------------------------------------------------------------------------
// The found-files list

int TVersionActions::ActionExpertHistoryDelete1file() {
  // Without a drawing there is no history folder, so every selected file is reported as not
  // deleted.
  const QString histDir = Tek().Active() && !Tek().IsEmpty() ? DrawingHistoryDir(Tek()) : QString();
  const QStringList selected = FView.SelectedFoundFiles();
  QStringList failed;
  int deleted = 0;
  // Walks from the end and prepends failures, so the warning lists them in selection order.
  for (qsizetype i = selected.size() - 1; i >= 0; --i) {
    const QString& file = selected.at(i);
    // Only history files, never one reached through a link: this action never removes a
    // publication, nor a file outside the history.
    if (!histDir.isEmpty() && ReachedWithoutLink(file, histDir) && DeleteArchiveFile(file)) {
      LogLine(QStringLiteral("Deleted:") + file);
      ++deleted;
    } else {
      failed.prepend(file);
    }
  }
  if (!failed.isEmpty())
    ShowMessage(TMsgKind::Warning, QStringLiteral("Niet verwijderd:") + LineBreak + failed.join(LineBreak));
  // Searches the history again so that the found-files list drops the deleted files.
  FRules.searchWijzInArch();
  return deleted;
}

// Adds the found files to the import list and returns how many were added.
int TVersionActions::CopyToImport() { return FImport.AddFiles(FRules.FoundFiles()); }

// Refreshes the history search and shows its last PDF; an empty name when there is none.
void TVersionActions::RevisionClick() {
  FRules.searchWijzInArch();
  FView.ShowFoundPdf(LastPdfOf(FRules.FoundFiles()));
}

// The preview's file name is set even when empty; the preview opens only for a PDF.
void TVersionActions::RevisionDblClick() {
  FRules.searchWijzInArch();
  const QString pdf = LastPdfOf(FRules.FoundFiles());
  FView.SetPreviewFileName(pdf);
  if (!pdf.isEmpty()) FView.ShowInPreview(pdf);
}

void TVersionActions::FoundFileClick(const QString& path) {
  ShowStatus(QStringLiteral("Showpreview:") + path);
  FView.SetPreviewFileName(path);
}

// An empty path or a path MayOpenImportFile refuses gives false, the latter with a warning;
// otherwise returns whether opening with the associated program succeeded.
bool TVersionActions::FoundFileDblClick(const QString& path) {
  if (path.isEmpty()) return false;
  if (!MayOpenImportFile(path)) {
    ShowMessage(TMsgKind::Warning, RefusedOpenMessage(path));
    return false;
  }
  ShowStatus(QStringLiteral("Start:") + GetAssociatedProgram(ExtractFileExt(path)));
  return OpenWithAssociatedProgram(nullptr, path);
}

#pragma once
// The drawing and revision rules of the register. They keep every drawing's summary fields
// (tekwak, tekakt, s, docid, pdate) in step with its latest revision, give new drawings and
// revisions their proposals, and delete revisions only together with their files.
//
// TRegisterRules holds the session values of the rules (the drawing template line, the
// remembered revision values with their flag, the last letter and the found files) and runs
// on the data module's tables. The main window has them listen to the tables' moments
// (InstallRegisterRules, from AssignCallbacks) and calls its actions; everything the rules do
// to windows goes through TRulesView.
//
// A rule that refuses an operation shows its message and throws EAbort; the data set then
// stays as it was.
#include "tlistenerlist.h"
#include "trulesview.h"

#include <QString>
#include <QStringList>

class TDataModKADRFD;
class TRevisionFileSide;
class TDataset;

// The values of a revision kept as proposals for the next new revision.
struct TRevisionValues {
  QString wijz, wijzdat, wijzinit, ontv, S;
};

class TRegisterRules {
public:
  // `files` finds, asks about, deletes and copies the documents on the project drive.
  TRegisterRules(TDataModKADRFD& dataModule, TRulesView& view, TRevisionFileSide& files);
  TRegisterRules(const TRegisterRules&) = delete;
  TRegisterRules& operator=(const TRegisterRules&) = delete;

  // --- Session values -------------------------------------------------------------------
  // The tab line of the drawing that was current when the last new drawing row started.
  const QString& TekTemplateLine() const { return FTekTemplateLine; }
  // The remembered revision values and the flag that asks "+ Versie" to remember the values
  // of the next accepted revision (set every time a revision row starts).
  const TRevisionValues& RememberedWijz() const { return FRemembered; }
  void SetRememberedWijz(const TRevisionValues& values) { FRemembered = values; }
  bool RememberFlag() const { return FRememberFlag; }
  void SetRememberFlag(bool on) { FRememberFlag = on; }
  // For "+ Versie" after its editor closed with OK: when the flag is set, keep the current
  // revision's wijz, wijzdat, wijzinit, ontv and S and clear the flag. Returns whether it did.
  bool RememberCurrentWijz();
  // The letter of the revision that was current when the last revision row started.
  const QString& LastWijz() const { return FLastWijz; }
  // The found-files list as the last search or deletion left it.
  const QStringList& FoundFiles() const { return FFoundFiles; }

  // --- Operations of the main window ----------------------------------------------------
  // "prnr,aut,tnr" of the current drawing.
  QString GetCurrentTek() const;
  // The history files of the current revision, respectively the publication files of the
  // current drawing, into the found-files list.
  void searchWijzInArch();
  void searchTekInPubl();
  // A click on a drawing: its publication files into the found-files list and its PDF into
  // the preview. Nothing while the revisions grid has the focus (their files are shown then)
  // or while no posted drawing is current; a number that cannot name a file lists nothing.
  void ShowDrawingFiles();
  // Asks to remove the files of the found-files list and deletes them; 1 for success
  // (also when the list is empty), 2 for Cancel or when a file stayed.
  int DlgAskDeleteFileListboxopen();
  // Copies the current drawing's publication into the history under the current revision's
  // identifier.
  void CopyCurrentTekToArch();
  // The current drawing takes over the current revision: tekwak, tekakt, s, and docid (kept
  // with the warning "Sleutel is niet bijgewerkt:<aut,tnr>" when the revision has none and
  // nothing else tells them apart); pdate emptied when the docid differs. A refused post
  // cancels the edit.
  void CurrentWijzToTek();
  // Finishes a revision edit, moves to the latest revision, searches its files and runs
  // CurrentWijzToTek.
  void Tekupdatewijz();
  // After a revision delete the drawing stands in edit with its letter and identifier emptied
  // until the next Tekupdatewijz. When that edit is all that is pending (the user changed
  // nothing of the drawing since, and no revision is being entered), finishes it as leaving
  // the revisions grid does: the drawing takes over its latest remaining revision, or stays
  // without one, and is posted. Nothing otherwise.
  void FinishRevisionDeleteEdit();

  // --- Actions --------------------------------------------------------------------------
  // "Actualiseren": Tekupdatewijz for every drawing of the current project in grid order.
  void ActionActualiseren();
  // "Wijziging" / "&Wijzigingsdatum": one revision with the same letter, date and initials
  // for every selected drawing. Returns the number of revisions added.
  int Wijziging();
  // "ActionCopyIDtoLast": every drawing with a docid passes it to its revision with the
  // drawing's letter (made when missing).
  void ActionCopyIDtoLast();
  // "Delete Wijziging" (Ctrl+Del), and the revisions navigator's and grid's delete: deletes
  // the current revision under the revision delete rules. False when a rule refused it.
  // Files go only when the database deleted the revision; a refused delete puts them back.
  bool DeleteWijziging();

  // --- Grids ----------------------------------------------------------------------------
  // Entering the revisions grid: "<count> wijzigingen" on the status line.
  void DBGridWijzEnter();
  // Leaving the revisions grid: Tekupdatewijz between the log lines "startTekupdateWijz"
  // and "FinishedTekupdateWijz". Ignored while a rule is running (a dialog of the rule took
  // the focus): moving the revisions then would move the row the rule works on.
  void DBGridWijzExit();
  // True while a rule that may show a dialog is running.
  bool Busy() const { return FBusy > 0; }

  // --- Listeners of the data module's moments (see InstallRegisterRules) ----------------
  void TablePrnrAfterInsertCallBack(TDataset& ds);
  void TablePrnrBeforeDeleteCallBack(TDataset& ds);
  void TableTekAfterOpenCallback(TDataset& ds);
  void TableTekAfterScrollCallback(TDataset& ds);
  void TableTekBeforeInsertCallBack(TDataset& ds);
  void TableTekAfterInsertCallBack(TDataset& ds);
  void TableTekBeforeEditCallback(TDataset& ds);
  void TableTekBeforeDeleteCallback(TDataset& ds);
  void TableWijzBeforeInsertCallback(TDataset& ds);
  void TableWijzAfterInsertCallBack(TDataset& ds);
  void TableWijzAfterSCrollCallback(TDataset& ds);
  void TableWijzBeforeDeleteCallback(TDataset& ds);
  void TableWijzAfterDeleteCallBack(TDataset& ds);
  void TableWijzAfterPostCallback(TDataset& ds);
  void TableWijzAfterCancelCallBack(TDataset& ds);
  void TableWijzAfterCloseCallBack(TDataset& ds);

private:
  TDataset& Tek() const;
  TDataset& Wijz() const;
  // Starts a new revision row on the current drawing. True when a row stands ready to be
  // filled (being inserted, or posted by the editor of a first revision and now in edit);
  // false when the start was refused or the editor dropped the row.
  // What a caller's values go on when the new row was a first revision that the editor
  // already posted: that row itself, or a further new row.
  enum class TAfterFirstRevision { EditIt, AppendAnother };
  bool BeginNewRevision(TAfterFirstRevision afterFirst);
  // Posts `ds`; a refusal cancels the edit and, when `report` is set, is shown.
  bool PostOrCancel(TDataset& ds, bool report);
  // The letter the next revision follows: the highest (by character code) of the drawing's
  // tekwak and the letters of its revisions, so a drawing that took over an older revision
  // (a restored version) never proposes a letter that exists.
  QString PreviousLetter() const;
  void SetFoundFiles(const QStringList& files, TFoundFilesSource source);
  // Deletes the current revision under the revision delete rules; EAbort when refused. When
  // the database refuses after its files were held, the files are back: tells why and throws
  // EAbort.
  void DeleteCurrentWijz();

  // A file held for a delete: its own name and the holding name.
  struct THeldFile {
    QString File, Held;
  };
  // The file step of a revision delete for the current revision: collect its history files
  // and the drawing's publication files, ask (check list) and hold the checked ones, adding
  // them to `held`. A history file that a revision outside the delete also names is listed
  // unchecked with the reason and always stays; an identifier that is not valid offers no
  // history file. `withDrawing`: the drawing's other revisions go in the same delete.
  // False when an offered file stays (unchecked, not movable, or Cancel): the delete is then
  // abandoned and the caller puts back everything `held` holds.
  bool HoldFilesOfCurrentWijz(QList<THeldFile>& held, bool withDrawing);
  // The revisions, other than those the delete removes (the current revision, or with
  // `withDrawing` every revision of its drawing), whose docid names the same history files as
  // `docid`, each as "tekening <tnr> wijziging <wijz>" (project and author added when they
  // differ). One query on the indexed docid, compared exactly in its usual text forms.
  QStringList OtherRevisionsNaming(const QString& docid, bool withDrawing);
  // The step of a new revision on the previous publication (the drawing's current publication,
  // shown by the revision with identifier `docid`): the history keeps its content, the user is
  // asked, and the files are held, added to `held`. False when the user cancelled or a file
  // could not be kept or held; what this step held is then back in place.
  bool HoldSupersededFiles(const QString& docid, QList<THeldFile>& held);
  // Ends the hold of the revision row being inserted: the files go for good once the new
  // revision is stored (after the transaction that holds its post, if any), else they return.
  void EndInsertHold(bool posted);
  // After the register decided: held files removed for good (`committed`) or put back; what
  // cannot be put back is reported.
  void EndHeldFiles(const QList<THeldFile>& held, bool committed);
  // When the database holds the current row of `ds` (drawing or revision) more than once
  // with exactly the same values: asks whether to delete one copy (EAbort on No) and makes
  // the delete remove exactly one. False when the row is stored once.
  bool AskDeleteOneCopy(TDataset& ds);
  // The letters of the revisions the database holds for the current drawing (exact link);
  // `lock` keeps others from adding or changing them until the transaction ends.
  QStringList StoredWijzLetters(bool lock);
  // `files` without those that belong to another drawing of the project and author whose
  // number differs from the current one only in capitals ("101a.pdf" beside "101A").
  QStringList WithoutOtherDrawingsFiles(const QStringList& files);

  TDataModKADRFD& FDm;
  TRulesView& FView;
  TRevisionFileSide& FFiles;
  QString FTekTemplateLine;
  TRevisionValues FRemembered;
  bool FRememberFlag = false;
  QString FLastWijz;
  QStringList FFoundFiles;
  TFoundFilesSource FFoundSource = TFoundFilesSource::Publication;
  // How many times the found-files list was filled: a listing asked for later is dropped when
  // another one came first.
  quint64 FSearches = 0;
  // Set while a revision delete holds files (its outcome then reports them back in place).
  bool FHeldForDelete = false;
  // The previous publication held while a new revision row waits to be posted or cancelled.
  QList<THeldFile> FHeldForInsert;
  // Set while a drawing delete removes the revisions whose files it already holds.
  bool FDeletingDrawing = false;
  // The drawing as the revision delete left it in edit (its row and its values), to tell that
  // edit from one of the user's.
  TBookmark FRevisionDeleteDrawing;
  QVariantList FRevisionDeleteValues;
  // Set when the editor of a first revision posted the new row.
  bool FNewWijzPosted = false;
  // Depth of running rules (see Busy), kept by TBusyScope.
  int FBusy = 0;
  struct TBusyScope {
    explicit TBusyScope(TRegisterRules& rules) : Rules(rules) { ++Rules.FBusy; }
    ~TBusyScope() { --Rules.FBusy; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
    TRegisterRules& Rules;
  };
  // What the rules listen to (InstallRegisterRules). Last, so that the rules stop listening
  // before anything else of them goes.
  friend void InstallRegisterRules(TDataModKADRFD& dataModule, TRegisterRules& rules);
  TSubscriptions FSubscriptions;
};

// Has `rules` listen to the moments of the project, drawing and revision tables of
// `dataModule` for as long as the rules live (a second call replaces the first).
void InstallRegisterRules(TDataModKADRFD& dataModule, TRegisterRules& rules);

// The message shown when files held for a delete the database refused cannot be put back:
// each line "<holding name> => <own name>".
QString FilesNotRestoredMessage(const QStringList& lines);
// The message shown when a drawing's revisions in the database differ from those shown.
QString RevisionsChangedElsewhereMessage(const QString& tnr);

// TRegisterRules: the actions that walk several drawings, and deleting a revision.
#include "tregisterrules.h"

#include "datamodkadrfd.h"
#include "fieldvalues.h"
#include "fieldtext.h"
#include "revisionletters.h"
#include "tdetailprefetch.h"
#include "trevisionfileside.h"
#include "userinteraction.h"
#include "wijzdialog.h"

QString FilesNotRestoredMessage(const QStringList& lines) {
  QString text = QStringLiteral("Deze bestanden konden niet worden teruggezet; ze staan nog onder een tijdelijke naam:");
  for (const QString& line : lines) text += QStringLiteral("\r\n") + line;
  return text;
}

QString RevisionsChangedElsewhereMessage(const QString& tnr) {
  return QStringLiteral("Tekening %1 is niet verwijderd: op een andere werkplek zijn intussen wijzigingen van deze "
                        "tekening toegevoegd, gewijzigd of verwijderd. De wijzigingen worden nu getoond zoals ze "
                        "in het register staan; verwijder de tekening opnieuw als dat nog de bedoeling is.")
      .arg(tnr);
}

namespace {

// Brackets a walk over many drawings for the file side (see TRevisionFileSide::BeginWalk).
class TFileWalk {
public:
  explicit TFileWalk(TRevisionFileSide& files) : FFiles(files) { FFiles.BeginWalk(); }
  ~TFileWalk() { FFiles.EndWalk(); }
  TFileWalk(const TFileWalk&) = delete;
  TFileWalk& operator=(const TFileWalk&) = delete;

private:
  TRevisionFileSide& FFiles;
};

}  // namespace

bool TRegisterRules::BeginNewRevision(TAfterFirstRevision afterFirst) {
  TDataset& wijz = Wijz();
  const auto append = [&] {
    FNewWijzPosted = false;
    try {
      wijz.Append();
    } catch (const EAbort&) {
      return false;
    } catch (const std::exception& e) {
      wijz.Cancel();
      ShowMessage(TMsgKind::Warning, ErrorText(e));
      return false;
    }
    return true;
  };
  if (!append()) return false;
  if (wijz.State() == TDataSetState::dsInsert) return true;
  // The editor of a first revision posted it: the drawing as it stood, with its document.
  if (!FNewWijzPosted) return false;
  if (afterFirst == TAfterFirstRevision::AppendAnother) {
    // A new letter goes on a revision of its own, so the confirmed one and its history
    // copy stay as they are.
    return append() && wijz.State() == TDataSetState::dsInsert;
  }
  wijz.Edit();
  return true;
}

void TRegisterRules::ActionActualiseren() {
  TBusyScope busy(*this);
  TDataset& tek = Tek();
  if (!tek.Active()) return;
  tek.CheckBrowseMode();
  const TBookmark start = tek.GetBookmark();
  {
    // The project's revisions in one query for the whole walk, not one per drawing, and the
    // project's folders checked on disk once for the walk, not once per drawing.
    TDetailPrefetch revisions(Wijz());
    TFileWalk folders(FFiles);
    TControlsDisabler quiet(tek);
    for (const TShownRow& row : ShownRows(tek)) {
      if (!tek.BookmarkValid(row.Bookmark)) continue;
      tek.GotoBookmark(row.Bookmark);
      Tekupdatewijz();
    }
  }
  if (!start.IsNull() && tek.BookmarkValid(start)) tek.GotoBookmark(start);
}

int TRegisterRules::Wijziging() {
  TBusyScope busy(*this);
  TDataset& tek = Tek();
  TDataset& wijz = Wijz();
  if (!tek.Active()) return 0;
  tek.CheckBrowseMode();
  const QList<TBookmark> selected = FView.SelectedTekRows();
  QStringList letters;
  {
    // The selected drawings' revisions in one query (per few hundred drawings) for each walk.
    TDetailPrefetch revisions(wijz, selected);
    for (const TBookmark& row : selected) {
      if (!tek.BookmarkValid(row)) continue;
      tek.GotoBookmark(row);
      letters.append(FieldText(tek, QStringLiteral("tekwak")));
    }
  }
  const QString letter = NextWijz(WijzigingProposal(letters));
  const std::optional<TWijzInput> input = FView.ExecuteFormWijz(FormWijzCaption(letter));
  if (!input) return 0;

  // Read again after the form: the revisions as they are now. A drawing that got its
  // revision is read from the database when the walk comes back to it.
  TDetailPrefetch revisions(wijz, selected);
  int added = 0;
  for (const TBookmark& row : selected) {
    if (!tek.BookmarkValid(row)) continue;
    tek.GotoBookmark(row);
    if (!BeginNewRevision(TAfterFirstRevision::AppendAnother)) continue;
    const bool filled = ChangeOrCancel(wijz, [&] {
      SetFieldText(wijz, QStringLiteral("wijz"), letter);
      SetFieldText(wijz, QStringLiteral("wijzdat"), input->Date);
      SetFieldText(wijz, QStringLiteral("wijzinit"), input->Initials);
    });
    if (!filled) continue;
    if (PostOrCancel(wijz, true)) ++added;
    Tekupdatewijz();
  }
  return added;
}

void TRegisterRules::ActionCopyIDtoLast() {
  TBusyScope busy(*this);
  TDataset& tek = Tek();
  TDataset& wijz = Wijz();
  if (!tek.Active() || !wijz.Active()) return;
  tek.CheckBrowseMode();
  QString status;
  TDetailPrefetch revisions(wijz);
  TControlsDisabler quiet(tek);
  for (const TShownRow& row : ShownRows(tek)) {
    if (!tek.BookmarkValid(row.Bookmark)) continue;
    tek.GotoBookmark(row.Bookmark);
    const QString docid = FieldText(tek, QStringLiteral("docid"));
    if (docid.isEmpty()) continue;
    const QString tekwak = FieldText(tek, QStringLiteral("tekwak"));
    bool filled = false;
    ChangeOrCancel(wijz, [&] {
      if (!wijz.Locate(QStringLiteral("wijz"), tekwak)) {
        if (!BeginNewRevision(TAfterFirstRevision::EditIt)) return;
        SetFieldText(wijz, QStringLiteral("docid"), docid);
        SetFieldText(wijz, QStringLiteral("wijz"), tekwak);
        SetFieldText(wijz, QStringLiteral("wijzdat"), FieldText(tek, QStringLiteral("tekakt")));
      } else {
        wijz.Edit();
        SetFieldText(wijz, QStringLiteral("docid"), docid);
      }
      filled = true;
    });
    if (!filled) continue;
    PostOrCancel(wijz, true);
    status += u',' + QString::number(wijz.RecordCount());
    ShowStatus(status);
  }
}

void TRegisterRules::DeleteCurrentWijz() {
  TBusyScope busy(*this);
  FHeldForDelete = false;
  try {
    Wijz().Delete();
  } catch (const EAbort&) {
    FHeldForDelete = false;
    throw;
  } catch (const std::exception& e) {
    // The database refused after the files were held: they are back in place (see
    // TableWijzBeforeDeleteCallback); say why the revision stays.
    if (!FHeldForDelete) throw;
    FHeldForDelete = false;
    ShowMessage(TMsgKind::Warning, ErrorText(e));
    Abort();
  }
  FHeldForDelete = false;
}

bool TRegisterRules::DeleteWijziging() {
  TDataset& wijz = Wijz();
  if (!wijz.Active() || wijz.IsEmpty()) return false;
  try {
    DeleteCurrentWijz();
  } catch (const EAbort&) {
    return false;
  }
  return true;
}

// TRegisterRules: the actions that walk several drawings, and deleting a revision.
#include "tregisterrules.h"

#include "datamodkadrfd.h"
#include "fieldtext.h"
#include "revisionletters.h"
#include "tdetailprefetch.h"
#include "userinteraction.h"
#include "wijzdialog.h"

QString FilesRemovedMessage(const QString& error, const QStringList& files) {
  QString text = QStringLiteral("De wijziging is niet verwijderd: de database weigerde het verwijderen.\r\n") + error +
                 QStringLiteral("\r\nDeze bestanden van de wijziging zijn wel al verwijderd:");
  for (const QString& f : files) text += QStringLiteral("\r\n") + f;
  return text;
}

QList<TBookmark> TRegisterRules::AllTekRows() const {
  QList<TBookmark> rows;
  const TDataset& tek = Tek();
  for (int row = 0; row < tek.RowCount(); ++row) {
    const TBookmark b = tek.BookmarkAt(row);
    if (!b.IsNull()) rows.append(b);
  }
  return rows;
}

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
    // The project's revisions in one query for the whole walk, not one per drawing.
    TDetailPrefetch revisions(Wijz());
    TControlsDisabler quiet(tek);
    for (const TBookmark& row : AllTekRows()) {
      if (!tek.BookmarkValid(row)) continue;
      tek.GotoBookmark(row);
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
  for (const TBookmark& row : selected) {
    if (!tek.BookmarkValid(row)) continue;
    tek.GotoBookmark(row);
    letters.append(FieldText(tek, QStringLiteral("tekwak")));
  }
  const QString letter = NextWijz(WijzigingProposal(letters));
  const std::optional<TWijzInput> input = FView.ExecuteFormWijz(FormWijzCaption(letter));
  if (!input) return 0;

  int added = 0;
  for (const TBookmark& row : selected) {
    if (!tek.BookmarkValid(row)) continue;
    tek.GotoBookmark(row);
    if (!BeginNewRevision(TAfterFirstRevision::AppendAnother)) continue;
    try {
      SetFieldText(wijz, QStringLiteral("wijz"), letter);
      SetFieldText(wijz, QStringLiteral("wijzdat"), input->Date);
      SetFieldText(wijz, QStringLiteral("wijzinit"), input->Initials);
    } catch (const EAbort&) {
      wijz.Cancel();
      continue;
    } catch (const std::exception& e) {
      wijz.Cancel();
      ShowMessage(TMsgKind::Warning, ErrorText(e));
      continue;
    }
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
  TControlsDisabler quiet(tek);
  for (const TBookmark& row : AllTekRows()) {
    if (!tek.BookmarkValid(row)) continue;
    tek.GotoBookmark(row);
    const QString docid = FieldText(tek, QStringLiteral("docid"));
    if (docid.isEmpty()) continue;
    const QString tekwak = FieldText(tek, QStringLiteral("tekwak"));
    try {
      if (!wijz.Locate(QStringLiteral("wijz"), tekwak)) {
        if (!BeginNewRevision(TAfterFirstRevision::EditIt)) continue;
        SetFieldText(wijz, QStringLiteral("docid"), docid);
        SetFieldText(wijz, QStringLiteral("wijz"), tekwak);
        SetFieldText(wijz, QStringLiteral("wijzdat"), FieldText(tek, QStringLiteral("tekakt")));
      } else {
        wijz.Edit();
        SetFieldText(wijz, QStringLiteral("docid"), docid);
      }
    } catch (const EAbort&) {
      wijz.Cancel();
      continue;
    } catch (const std::exception& e) {
      wijz.Cancel();
      ShowMessage(TMsgKind::Warning, ErrorText(e));
      continue;
    }
    PostOrCancel(wijz, true);
    status += u',' + QString::number(wijz.RecordCount());
    ShowStatus(status);
  }
}

void TRegisterRules::DeleteCurrentWijz() {
  TBusyScope busy(*this);
  FDeletedFiles.clear();
  try {
    Wijz().Delete();
  } catch (const EAbort&) {
    FDeletedFiles.clear();
    throw;
  } catch (const std::exception& e) {
    if (FDeletedFiles.isEmpty()) throw;
    const QStringList gone = FDeletedFiles;
    FDeletedFiles.clear();
    ShowMessage(TMsgKind::Warning, FilesRemovedMessage(ErrorText(e), gone));
    Abort();
  }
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

#include "versionfileside.h"

#include "archivecopy.h"
#include "archivedirs.h"
#include "archivepaths.h"
#include "datamodkadrfd.h"
#include "docid.h"
#include "fieldtext.h"
#include "filenamepart.h"
#include "foldercache.h"
#include "tvrixsession.h"
#include "userinteraction.h"

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Through the folder cache: the rules look folders up per drawing and per revision.
QString AuthorDir(const QString& root, const TDataset& ds) {
  return CachedAuthorDir(root, FieldText(ds, QStringLiteral("prnr")), ThisSession().PublicationPostLocation, QString(),
                       FieldText(ds, QStringLiteral("aut")));
}

TRevisionFileSide::TFound CachedSearch(const QString& root, const TDataset& ds, const QString& name) {
  TFileSearch s;
  s.Mask = name + QStringLiteral(".*");
  // An empty or unsafe name would widen the mask to other drawings' files.
  if (!name.isEmpty() && CheckFileNamePart(name)) {
    s.Folder = AuthorDir(root, ds);
    if (!s.Folder.isEmpty()) s.Files = SessionFolderCache().FilesOfStem(s.Folder, name, true);
  }
  return {s.Files, s.StatusText()};
}

}  // namespace

QString DrawingPublicationDir(const TDataset& tek) { return AuthorDir(ThisSession().PublicationPreLocation, tek); }
QString DrawingHistoryDir(const TDataset& tek) { return AuthorDir(ThisSession().HistoryRoot, tek); }

TRevisionFileSide::TFound TVersionFileSide::HistoryFiles(const TDataset& wijz) {
  return CachedSearch(ThisSession().HistoryRoot, wijz, StripBraces(FieldText(wijz, QStringLiteral("docid"))));
}

TRevisionFileSide::TFound TVersionFileSide::PublicationFiles(const TDataset& tek) {
  return CachedSearch(ThisSession().PublicationPreLocation, tek, FieldText(tek, QStringLiteral("tnr")));
}

TRevisionFileSide::TFound TVersionFileSide::CurrentPublicationFiles(const TDataset& tek) {
  const QString tnr = FieldText(tek, QStringLiteral("tnr"));
  if (tnr.isEmpty() || !IsSafeFileNamePart(tnr)) return {};
  return {::CurrentPublicationFiles(DrawingPublicationDir(tek), tnr), QString()};
}

void TVersionFileSide::BeginWalk() { SessionFolderCache().BeginScope(); }

void TVersionFileSide::EndWalk() { SessionFolderCache().EndScope(); }

void TVersionFileSide::DeferRemoval(bool on) {
  FDeferred = on;
  if (on) {
    FPending = false;
    FPendingDocId.clear();
  }
}

int TVersionFileSide::AskDeleteFiles(QStringList& files) {
  const QString docid = FieldText(FDm.TableWijz, QStringLiteral("docid"));
  if (FDeferred) {
    // Nothing is removed before the new revision is accepted.
    FPending = !docid.isEmpty() && !files.isEmpty();
    FPendingDocId = docid;
    files.clear();
    return DlgResultOk;
  }
  const int result = RemoveCurrentPublication(docid);
  files = FRemaining;
  return result;
}

int TVersionFileSide::RemoveCurrentPublication(const QString& historyDocId, const QString& keep) {
  FRemaining.clear();
  const TDataset& tek = FDm.TableTek;
  const QString tnr = FieldText(tek, QStringLiteral("tnr"));
  if (tnr.isEmpty() || !CheckFileNamePart(tnr)) return DlgResultCancel;
  const QString publDir = DrawingPublicationDir(tek);
  if (publDir.isEmpty()) return DlgResultOk;
  QStringList current;
  for (const QString& file : ::CurrentPublicationFiles(publDir, tnr))
    if (keep.isEmpty() || !SameFile(file, keep)) current.append(file);
  if (current.isEmpty()) return DlgResultOk;

  // A publication file goes only when the history keeps it.
  const QString bare = StripBraces(historyDocId);
  if (!IsValidDocId(historyDocId) || !CheckFileNamePart(bare)) {
    ShowMessage(TMsgKind::Warning, QStringLiteral("Geen geldige documentidentificatie (") + historyDocId +
                                       QStringLiteral(") om de publicatie in de historie te bewaren:") + LineBreak +
                                       QStringLiteral("de publicatie blijft staan."));
    FRemaining = current;
    return DlgResultCancel;
  }
  const QString histDir = DrawingHistoryDir(tek);
  if (histDir.isEmpty()) {
    ShowMessage(TMsgKind::Warning, QStringLiteral("Historiemap niet gevonden voor ") +
                                       FieldText(tek, QStringLiteral("prnr")) + u',' +
                                       FieldText(tek, QStringLiteral("aut")) + QStringLiteral(":") + LineBreak +
                                       QStringLiteral("de publicatie blijft staan."));
    FRemaining = current;
    return DlgResultCancel;
  }
  for (const QString& file : current) {
    const QString name = ArchiveFileName(bare, ExtractFileExt(file));
    if (name.isEmpty()) {
      FRemaining = current;
      return DlgResultCancel;
    }
    const QString copy = JoinPath(histDir, name);
    const TCopyResult r = CopyIntoArchive(file, copy, false);
    if (r == TCopyResult::Failed) {
      ShowMessage(TMsgKind::Warning, QStringLiteral("Kopie naar historie mislukt:") + LineBreak + file +
                                         QStringLiteral(" => ") + copy + LineBreak +
                                         QStringLiteral("de publicatie blijft staan."));
      FRemaining = current;
      return DlgResultCancel;
    }
    if (r == TCopyResult::Copied) LogLine(QStringLiteral("Copied to history:") + file + QStringLiteral("=>") + copy);
  }
  FRemaining = current;
  const int result = ::AskDeleteFiles(FRemaining);
  SessionFolderCache().Touch(publDir, true);
  return result;
}


/*
 * Implements the version file side over the session's folder cache and the current data module.
 * Searches take the author folder under a root (history or publication) and the files there whose
 * stem is the given name. BeginWalk and EndWalk bracket a cache scope. RemoveCurrentPublication
 * first has the history keep the current publication, then asks to delete it, and leaves the files
 * that stayed in FRemaining, which AskDeleteFiles copies out. SupersededFiles leaves out the file
 * set by KeepDuringInsert.
 */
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

// Files stays empty when the name is rejected or no author folder is found; the result still
// carries s.StatusText().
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
  // History files are named after the revision's docid with its braces stripped, and publication
  // files after the drawing's tnr.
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

QStringList TVersionFileSide::SupersededFiles(const TDataset& tek) {
  QStringList files = CurrentPublicationFiles(tek).Files;
  // Every file that SameFile matches with FKeep is dropped; with FKeep empty the list is returned
  // whole.
  if (!FKeep.isEmpty()) files.removeIf([this](const QString& file) { return SameFile(file, FKeep); });
  return files;
}

bool TVersionFileSide::KeepInHistory(const TDataset& tek, const QString& docid, const QStringList& files) {
  // With no files no history folder is looked up. The last argument joins prnr and aut with a
  // comma, so prnr 12 and aut AB give "12,AB".
  return KeepPublicationInHistory(files, files.isEmpty() ? QString() : DrawingHistoryDir(tek), docid,
                                  FieldText(tek, QStringLiteral("prnr")) + u',' + FieldText(tek, QStringLiteral("aut")));
}

int TVersionFileSide::AskDeleteFiles(QStringList& files) {
  const QString docid = FieldText(FDm.TableWijz, QStringLiteral("docid"));
  const int result = RemoveCurrentPublication(docid);
  files = FRemaining;
  return result;
}

int TVersionFileSide::RemoveCurrentPublication(const QString& historyDocId) {
  FRemaining.clear();
  const TDataset& tek = FDm.TableTek;
  const QString tnr = FieldText(tek, QStringLiteral("tnr"));
  // An empty or rejected drawing number cancels before any folder or file is touched.
  if (tnr.isEmpty() || !CheckFileNamePart(tnr)) return DlgResultCancel;
  const QString publDir = DrawingPublicationDir(tek);
  if (publDir.isEmpty()) return DlgResultOk;
  const QStringList current = ::CurrentPublicationFiles(publDir, tnr);
  if (current.isEmpty()) return DlgResultOk;

  // A publication file goes only when the history keeps its content.
  if (!KeepInHistory(tek, historyDocId, current)) {
    // The files stay in FRemaining, so AskDeleteFiles hands every one of them back as kept.
    FRemaining = current;
    return DlgResultCancel;
  }
  FRemaining = current;
  const int result = ::AskDeleteFiles(FRemaining);
  // Touches the publication folder in the cache after the question, whatever its result.
  SessionFolderCache().Touch(publDir, true);
  return result;
}


#include "revisionfiles.h"

#include "archivecopy.h"
#include "archivedirs.h"
#include "archivepaths.h"
#include "docid.h"
#include "filenamepart.h"
#include "foldercache.h"
#include "localpath.h"
#include "tdataset.h"
#include "tvrixsession.h"
#include "userinteraction.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QFileInfo>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

QString Text(const TDataset& ds, const char* field) {
  const TField* f = ds.Active() ? ds.FindField(QString::fromLatin1(field)) : nullptr;
  return f ? f->AsString() : QString();
}

// Lists `name` + ".*" below the author folder of `root`. An empty or unsafe name lists
// nothing: its mask would match every file of the folder. What it lists may be deleted, so
// nothing reached through a link is listed.
TFileSearch Search(const QString& root, const QString& prnr, const QString& aut, const QString& name) {
  TFileSearch s;
  s.Mask = name + QStringLiteral(".*");
  if (name.isEmpty() || !CheckFileNamePart(name)) return s;
  s.Folder = FindAuthorDir(root, prnr, ThisSession().PublicationPostLocation, QString(), aut);
  if (!s.Folder.isEmpty()) s.Files = ListFilesRecursive(s.Folder, s.Mask, true, TLinks::Skip);
  return s;
}

}  // namespace

QString TFileSearch::StatusText() const {
  if (Files.isEmpty()) return QStringLiteral("No items found:<") + Mask + QStringLiteral("> in:") + Folder;
  return QString::number(Files.size()) + QStringLiteral(" items found:<") + Mask + QStringLiteral("> in:") + Folder;
}

TFileSearch FindRevisionHistoryFiles(const TDataset& wijz) {
  return Search(ThisSession().HistoryRoot, Text(wijz, "prnr"), Text(wijz, "aut"), StripBraces(Text(wijz, "docid")));
}

TFileSearch FindDrawingPublicationFiles(const TDataset& tek) {
  return Search(ThisSession().PublicationPreLocation, Text(tek, "prnr"), Text(tek, "aut"), Text(tek, "tnr"));
}

int AskDeleteFiles(QStringList& files) {
  if (files.isEmpty()) return DlgResultOk;
  QString question;
  for (const QString& f : files) question += f + LineBreak;
  question += QStringLiteral(" Vervangen/Verwijderen ?");
  if (AskOkCancel(question) != TAnswer::Ok) return DlgResultCancel;
  for (qsizetype i = files.size() - 1; i >= 0; --i) {
    LogLine(QStringLiteral("Try Delete:") + files.at(i));
    if (DeleteArchiveFile(files.at(i))) files.removeAt(i);
  }
  if (!files.isEmpty()) {
    ShowMessage(TMsgKind::Warning,
                QStringLiteral("Niet alle bestanden konden verwijderd worden,") + LineBreak +
                    QStringLiteral("misschien in gebruik ?"));
    return DlgResultCancel;
  }
  return DlgResultOk;
}

void CopyPublicationToHistory(const TDataset& tek, const TDataset& wijz) {
  const TVrixSession& session = ThisSession();
  const QString prnr = Text(wijz, "prnr");
  const QString aut = Text(wijz, "aut");
  const QString tnr = Text(wijz, "tnr");
  const QString docid = Text(wijz, "docid");
  const QString bare = StripBraces(docid);
  const QString fase = Text(tek, "fase");
  if (tnr.isEmpty() || !IsValidDocId(docid) || !CheckFileNamePart(tnr) || !CheckFileNamePart(bare)) return;

  const QString publDir = FindAuthorDir(session.PublicationPreLocation, prnr, session.PublicationPostLocation, fase, aut);
  if (publDir.isEmpty()) {
    ShowMessage(TMsgKind::Error, QStringLiteral("CopyCurrentTekToArch Directory niet gevonden") + LineBreak +
                                     session.PublicationPreLocation + u'|' + prnr);
    return;
  }
  // Only the drawing's current publication: never a file in a sub-folder or a look-alike
  // ("<tnr>.v2.pdf"), which would overwrite the document under the identifier's name.
  const QStringList files = CurrentPublicationFiles(publDir, tnr);
  const QString histDir = FindAuthorDir(session.HistoryRoot, prnr, session.PublicationPostLocation, fase, aut);
  if (histDir.isEmpty()) {
    ShowMessage(TMsgKind::Error, QStringLiteral("Doeldirectory van Historie Prnr-Fase-Auteur") + LineBreak +
                                     QStringLiteral("(%1-%2-%3)").arg(prnr, fase, aut) + LineBreak +
                                     QStringLiteral("niet gevonden onder [%1]").arg(session.HistoryRoot));
    return;
  }
  QStringList failed;
  for (const QString& file : files) {
    const QString name = ArchiveFileName(bare, ExtractFileExt(file));
    if (name.isEmpty()) {
      failed.append(file);
      continue;
    }
    const QString target = JoinPath(histDir, name);
    ShowStatus(QStringLiteral("copying:") + file + QStringLiteral("=>") + target);
    if (CopyIntoArchive(file, target, true) == TCopyResult::Failed) failed.append(file + QStringLiteral(" => ") + target);
  }
  // A copy that failed leaves the revision without its document in the history: say so.
  if (!failed.isEmpty())
    ShowMessage(TMsgKind::Warning, QStringLiteral("Niet gekopieerd naar de historie:") + LineBreak +
                                       failed.join(LineBreak));
}

namespace {

// Where `file`'s content is kept in the history under `bare` (see KeepPublicationInHistory):
// the path, with whether a copy was made; empty when a copy failed.
struct TKept {
  QString Path;
  bool Copied = false;
};

TKept KeepInHistoryFolder(const QString& file, const QString& histDir, const QString& bare) {
  const QString ext = ExtractFileExt(file);
  for (int n = 0;; ++n) {
    const QString target =
        JoinPath(histDir, n == 0 ? bare + ext : bare + QStringLiteral(".publicatie-%1").arg(n) + ext);
    switch (CopyIntoArchive(file, target, false)) {
      case TCopyResult::Copied:
        return {target, true};
      case TCopyResult::AlreadyInPlace:
        return {target, false};
      case TCopyResult::TargetExists:
        if (SameContent(file, target)) return {target, false};
        break;  // another document under this name: try the next one
      case TCopyResult::Failed:
        return {};
    }
  }
}

}  // namespace

bool KeepPublicationInHistory(const QStringList& files, const QString& histDir, const QString& docid,
                              const QString& drawing) {
  if (files.isEmpty()) return true;
  const QString bare = StripBraces(docid);
  if (!IsValidDocId(docid) || !CheckFileNamePart(bare)) {
    ShowMessage(TMsgKind::Warning, QStringLiteral("Geen geldige documentidentificatie (") + docid +
                                       QStringLiteral(") om de publicatie in de historie te bewaren:") + LineBreak +
                                       QStringLiteral("de publicatie blijft staan."));
    return false;
  }
  if (histDir.isEmpty()) {
    ShowMessage(TMsgKind::Warning, QStringLiteral("Historiemap niet gevonden voor ") + drawing + QStringLiteral(":") +
                                       LineBreak + QStringLiteral("de publicatie blijft staan."));
    return false;
  }
  QStringList aside;
  for (const QString& file : files) {
    // The name the history gives it must be one the archive can hold.
    if (ArchiveFileName(bare, ExtractFileExt(file)).isEmpty()) return false;
    const QString own = JoinPath(histDir, bare + ExtractFileExt(file));
    const TKept kept = KeepInHistoryFolder(file, histDir, bare);
    if (kept.Path.isEmpty()) {
      ShowMessage(TMsgKind::Warning, QStringLiteral("Kopie naar historie mislukt:") + LineBreak + file +
                                         QStringLiteral(" => ") + own + LineBreak +
                                         QStringLiteral("de publicatie blijft staan."));
      return false;
    }
    if (kept.Copied) LogLine(QStringLiteral("Copied to history:") + file + QStringLiteral("=>") + kept.Path);
    if (kept.Copied && kept.Path != own) aside.append(file + QStringLiteral(" => ") + kept.Path);
  }
  if (!aside.isEmpty())
    ShowMessage(TMsgKind::Information,
                QStringLiteral("De historie bevat onder deze wijziging al een ander bestand met dezelfde naam.") +
                    LineBreak + QStringLiteral("De publicatie is daarom ernaast bewaard:") + LineBreak +
                    aside.join(LineBreak));
  return true;
}

QString HoldFileForDelete(const QString& file) {
  if (!CheckReachedWithoutLink(file)) return QString();
  const QString local = LocalPath(file);
  const QFileInfo info(local);
  if (info.isFile()) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      const QString held = info.absoluteDir().filePath(
          QStringLiteral(".~vrix-weg.%1.").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')) + info.fileName());
      if (QFileInfo::exists(held)) continue;
      if (QFile::rename(local, held)) {
        SessionFolderCache().Touch(local);
        return held;
      }
      break;
    }
  }
  ShowMessage(TMsgKind::Warning, QStringLiteral("Bestand ") + file +
                                     QStringLiteral("kon niet verwijderd worden,\r\nmisschien in gebruik ?"));
  return QString();
}

bool RemoveHeldFile(const QString& held) {
  const bool removed = QFile::remove(held);
  SessionFolderCache().Touch(held);
  return removed;
}

bool RestoreHeldFile(const QString& held, const QString& file) {
  // QFile::rename never replaces a file that is there.
  const bool restored = QFile::rename(held, LocalPath(file));
  SessionFolderCache().Touch(LocalPath(file));
  return restored;
}

bool TArchiveRevisionFiles::KeepInHistory(const TDataset& tek, const QString& docid, const QStringList& files) {
  const QString prnr = Text(tek, "prnr");
  const QString aut = Text(tek, "aut");
  const QString histDir = files.isEmpty() ? QString()
                                          : FindAuthorDir(ThisSession().HistoryRoot, prnr,
                                                          ThisSession().PublicationPostLocation, QString(), aut);
  return KeepPublicationInHistory(files, histDir, docid, prnr + u',' + aut);
}

TRevisionFileSide::TFound TArchiveRevisionFiles::HistoryFiles(const TDataset& wijz) {
  const TFileSearch s = FindRevisionHistoryFiles(wijz);
  return {s.Files, s.StatusText()};
}

bool TArchiveRevisionFiles::NamesHistoryFiles(const QString& docid) const { return IsValidDocId(docid); }

TRevisionFileSide::TFound TArchiveRevisionFiles::PublicationFiles(const TDataset& tek) {
  const TFileSearch s = FindDrawingPublicationFiles(tek);
  return {s.Files, s.StatusText()};
}

/*
 * Implements the archive file operations: comparing files by path and by bytes, and refusing
 * targets reached through symbolic links under the session's archive roots. A copy is written to a
 * temporary file in the target folder and then renamed into place. Copying and deleting report to
 * the session folder cache so later listings see the change. CopyIntoArchive checks in a fixed
 * order: the link check, then same file, then an existing target.
 */
#include "archivecopy.h"

#include "foldercache.h"
#include "localpath.h"
#include "talfiles.h"
#include "tvrixsession.h"
#include "userinteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstring>
#include <filesystem>
#include <system_error>

bool SameFile(const QString& a, const QString& b) {
  const QString ca = QFileInfo(LocalPath(a)).canonicalFilePath();
  const QString cb = QFileInfo(LocalPath(b)).canonicalFilePath();
  // A missing file has an empty canonical path, so two missing paths are never the same file.
  return !ca.isEmpty() && ca == cb;
}

bool CheckReachedWithoutLink(const QString& path) {
  const QString local = QDir::cleanPath(LocalPath(path));
  const TVrixSession& session = ThisSession();
  QString start = QFileInfo(local).absolutePath();
  // The first root the path lies under becomes the start of the link check, so links above that
  // root are allowed. Outside all roots the start stays the file's own folder.
  for (const QString& root : {session.HistoryRoot, session.PublicationPreLocation, session.Publroot}) {
    if (root.isEmpty()) continue;
    const QString localRoot = QDir::cleanPath(LocalPath(root));
    // The appended "/" keeps root "/a/publ" from matching "/a/publication/x"; case is ignored.
    if (local.startsWith(localRoot + u'/', Qt::CaseInsensitive)) {
      start = localRoot;
      break;
    }
  }
  if (ReachedWithoutLink(local, start)) return true;
  ShowMessage(TMsgKind::Warning, QStringLiteral("Bestand ") + path +
                                     QStringLiteral("\r\nwordt via een symbolische koppeling bereikt en wordt niet "
                                                    "verwijderd, hernoemd of overschreven."));
  return false;
}

bool SameContent(const QString& a, const QString& b) {
  const QString la = LocalPath(a);
  const QString lb = LocalPath(b);
  const QFileInfo ia(la);
  const QFileInfo ib(lb);
  // Comparing sizes first avoids reading files that cannot match.
  if (!ia.isFile() || !ib.isFile() || ia.size() != ib.size()) return false;
  QFile fa(la);
  QFile fb(lb);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  char bufferA[64 * 1024];
  char bufferB[64 * 1024];
  for (;;) {
    const qint64 na = fa.read(bufferA, sizeof bufferA);
    const qint64 nb = fb.read(bufferB, sizeof bufferB);
    // Different chunk lengths or a read error count as different content.
    if (na < 0 || nb < 0 || na != nb) return false;
    if (na == 0) return true;
    if (std::memcmp(bufferA, bufferB, static_cast<size_t>(na)) != 0) return false;
  }
}

TCopyResult CopyIntoArchive(const QString& source, const QString& target, bool replace) {
  const QString localSource = LocalPath(source);
  const QString localTarget = LocalPath(target);
  // Before anything else: a link in the target's place may lead to the source itself.
  const QFileInfo existing(localTarget);
  // isSymbolicLink also catches a dangling link, for which exists() is false.
  if ((existing.exists() || existing.isSymbolicLink()) && !CheckReachedWithoutLink(localTarget))
    return TCopyResult::Failed;
  // Returning here, before any file is opened, keeps a file from being copied over itself.
  if (SameFile(localSource, localTarget)) return TCopyResult::AlreadyInPlace;
  if (!replace && QFileInfo::exists(localTarget)) return TCopyResult::TargetExists;

  QFile in(localSource);
  if (!QFileInfo(localSource).isFile() || !in.open(QIODevice::ReadOnly)) return TCopyResult::Failed;
  const QFileInfo targetInfo(localTarget);
  // The temporary file lies in the target folder, so the rename below stays on the same file
  // system.
  QTemporaryFile temp(targetInfo.absolutePath() + QStringLiteral("/.vrixcopy-XXXXXX.tmp"));
  if (!temp.open()) return TCopyResult::Failed;
  // A temporary file is private to its owner; the archive copy gets the source's rights.
  temp.setPermissions(QFile::permissions(localSource) | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                      QFileDevice::ReadUser | QFileDevice::WriteUser);
  char buffer[64 * 1024];
  for (;;) {
    const qint64 n = in.read(buffer, sizeof buffer);
    // Each early return leaves auto-remove on, so the temporary file is deleted and the target
    // stays untouched.
    if (n < 0) return TCopyResult::Failed;
    if (n == 0) break;
    if (temp.write(buffer, n) != n) return TCopyResult::Failed;
  }
  if (!temp.flush()) return TCopyResult::Failed;
  // The time is set after the last write and flush, so no later write changes it.
  temp.setFileTime(QFileInfo(localSource).lastModified(), QFileDevice::FileModificationTime);
  temp.close();

  const QString tempName = temp.fileName();
  bool placed = false;
  if (replace) {
    std::error_code error;
    // std::filesystem::rename replaces an existing target in one step.
    std::filesystem::rename(QFile::encodeName(tempName).toStdString(), QFile::encodeName(localTarget).toStdString(), error);
    placed = !error;
  } else {
    // QFile::rename never replaces an existing file.
    placed = QFile::rename(tempName, localTarget);
  }
  // Auto-remove is turned off only once the file is in place; otherwise the temporary file is
  // deleted on return.
  if (placed) temp.setAutoRemove(false);
  // The cache is told of the change even when placing failed.
  SessionFolderCache().Touch(localTarget);
  if (placed) return TCopyResult::Copied;
  // A non-replacing rename that failed while the target now exists means the target appeared after
  // the earlier check, so TargetExists.
  return !replace && QFileInfo::exists(localTarget) ? TCopyResult::TargetExists : TCopyResult::Failed;
}

bool DeleteArchiveFile(const QString& path) {
  const QString local = LocalPath(path);
  // Folders are refused, and so is a path reached through a link.
  if (QFileInfo(local).isDir() || !CheckReachedWithoutLink(path)) return false;
  const bool removed = QFile::remove(local);
  SessionFolderCache().Touch(local);
  return removed;
}

QStringList CurrentPublicationFiles(const QString& publDir, const QString& tnr) {
  // An empty folder or number gives an empty list without listing anything.
  if (publDir.isEmpty() || tnr.isEmpty()) return {};
  return SessionFolderCache().FilesWithBaseName(publDir, tnr);
}

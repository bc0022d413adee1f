/*
 * Finds, opens and mirrors the author folders of drawings between the publication tree and the
 * history archive, with the roots and the drawings-folder name taken from the session. CopyDirs
 * does the mirroring. createAuteurDirs gathers the missing destination folders into a list sorted
 * ignoring case, and CopyDirs then removes duplicates, shows the list, asks for confirmation and
 * creates the folders. The folder searches here pass an empty phase, except GetThisRootPath, which
 * passes the drawing's own.
 */
#include "archivefolders.h"

#include "archivedirs.h"
#include "archivepaths.h"
#include "filenamepart.h"
#include "talshell.h"
#include "tvrixsession.h"
#include "userinteraction.h"

#include <algorithm>

QString GetThisRootPath(const QString& StartRoot, const TDrawingPlace& drawing) {
  const QString publPost = ThisSession().PublicationPostLocation;
  const QString result = FindAuthorDir(StartRoot, drawing.prnr, publPost, drawing.fase, drawing.aut);
  if (result.isEmpty()) {
    ShowStatus(QStringLiteral("Map niet gevonden:") + StartRoot + u',' + drawing.prnr + u'+' +
               publPost + u',' + drawing.fase + u',' + drawing.aut);
    // The codes are appended as they stand to the folder offered: never offer one outside the root.
    if (CheckFileNamePart(drawing.prnr) && CheckFileNamePart(drawing.aut))
      AskCreateDir(ExpectedAuthorDir(StartRoot, drawing.prnr, publPost, drawing.fase, drawing.aut));
  }
  return result;
}

namespace {
bool LessIgnoringCase(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  // Texts that are equal ignoring case fall back to the case-sensitive order, so "K:\A" and "k:\a"
  // still get a fixed order and the comparison stays a strict ordering for upper_bound.
  return c != 0 ? c < 0 : a < b;
}
}  // namespace

void createAuteurDirs(const QString& sourceroot, const QString& destinationroot,
                      const QVector<TDrawingPlace>& drawings, QStringList& foundFiles) {
  const QString publPost = ThisSession().PublicationPostLocation;
  for (const TDrawingPlace& drawing : drawings) {
    const QString from = FindAuthorDir(sourceroot, drawing.prnr, publPost, QString(), drawing.aut);
    const QString to = FindAuthorDir(destinationroot, drawing.prnr, publPost, QString(), drawing.aut);
    ShowStatus(QStringLiteral("DirIn:") + from + QStringLiteral(">Dirout:") + to);
    // Only folders that exist on the source side and are still missing on the destination side are
    // gathered.
    if (from.isEmpty() || !to.isEmpty()) continue;
    QString mirrored = from;
    // Every occurrence of sourceroot is replaced, ignoring case: with roots "k:\publ\" and
    // "h:\hist\", "K:\PUBL\4001\BK" becomes "h:\hist\4001\BK".
    mirrored.replace(sourceroot, destinationroot, Qt::CaseInsensitive);
    // upper_bound places the new folder after any equal ones, so the list stays sorted without a
    // full sort after each drawing.
    foundFiles.insert(std::upper_bound(foundFiles.begin(), foundFiles.end(), mirrored,
                                       LessIgnoringCase),
                      mirrored);
  }
}

int CopyDirs(const QString& sourceroot, const QString& destinationroot,
             const QVector<TDrawingPlace>& drawings, QStringList& foundFiles,
             const TShowFolders& showList) {
  // Starting empty makes the list hold only this run's folders, which the count in the question
  // relies on.
  foundFiles.clear();
  createAuteurDirs(sourceroot, destinationroot, drawings, foundFiles);
  // The list is sorted, so the folder of an author with several drawings appears in a run.
  for (qsizetype i = foundFiles.size() - 1; i >= 1; --i)
    if (foundFiles[i].compare(foundFiles[i - 1], Qt::CaseInsensitive) == 0) foundFiles.removeAt(i);
  // By now, entries that differ only in case have been removed, walking from the end so that
  // removeAt never shifts an entry not yet visited; showList and the question both see this list.
  if (showList) showList(foundFiles);

  // Any answer but Ok cancels; the gathered list stays in foundFiles and 0 is returned.
  if (AskOkCancel(QStringLiteral("Getoonde Mappen aanmaken ? :%1").arg(foundFiles.size())) !=
      TAnswer::Ok) {
    ShowStatus(QStringLiteral("Creating directorys cancelled"));
    return 0;
  }
  ShowStatus(QStringLiteral("Creating directorys..."));
  // Only folders that ForceDirectories reports as made are counted, so the result can be smaller
  // than the list.
  int created = 0;
  for (const QString& folder : std::as_const(foundFiles))
    if (ForceDirectories(folder)) ++created;
  ShowStatus(QStringLiteral("Created %1 folder(s)").arg(created));
  return created;
}

int CopyPublDirsToHistory(const QVector<TDrawingPlace>& drawings, QStringList& foundFiles,
                          const TShowFolders& showList) {
  return CopyDirs(ThisSession().PublicationPreLocation, ThisSession().HistoryRoot, drawings,
                  foundFiles, showList);
}

int HistoryDirToPubl(const QVector<TDrawingPlace>& drawings, QStringList& foundFiles,
                     const TShowFolders& showList) {
  return CopyDirs(ThisSession().HistoryRoot, ThisSession().PublicationPreLocation, drawings,
                  foundFiles, showList);
}

namespace {
bool OpenAuthorDir(const QString& root, const TDrawingPlace& drawing) {
  const QString dir = FindAuthorDir(root, drawing.prnr, ThisSession().PublicationPostLocation,
                                    QString(), drawing.aut);
  // A folder not found under the root opens nothing and gives false.
  if (dir.isEmpty()) return false;
  return OpenFolder(dir);
}
}  // namespace

bool ViewAutPubl(const TDrawingPlace& drawing) {
  return OpenAuthorDir(ThisSession().PublicationPreLocation, drawing);
}

bool OpenHistory(const TDrawingPlace& drawing) {
  return OpenAuthorDir(ThisSession().HistoryRoot, drawing);
}

bool OpenFileLocation(const QString& selectedEntry) {
  if (selectedEntry.isEmpty()) return false;
  const QString folder = ExtractFileDir(selectedEntry);
  // An entry with no folder part, such as a bare name, opens nothing.
  if (folder.isEmpty()) return false;
  return OpenFolder(folder);
}

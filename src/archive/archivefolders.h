#pragma once
// Folder operations on the current drawing and the main window's folder actions, as logic:
// the main window passes the current drawing (or the drawings of its filtered grid) and the
// found-files list, and these functions do the work. Roots come from the session
// (HistoryRoot, PublPre, PublPost).
#include <QString>
#include <functional>
#include <QStringList>
#include <QVector>

// Where a drawing's files live: project, author and phase of a drawing row.
struct TDrawingPlace {
  QString prnr;
  QString aut;
  QString fase;
};

// The author folder of `drawing` under `StartRoot` with PublPost as drawings folder. When it is
// missing: a status line "Map niet gevonden:..." and the offer to create the expected folder;
// the result stays empty all the same, so the operation that asked stops and succeeds when
// started again.
QString GetThisRootPath(const QString& StartRoot, const TDrawingPlace& drawing);

// For every drawing, in order: when its author folder exists under `sourceroot` and not under
// `destinationroot`, adds the found folder with `sourceroot` replaced by `destinationroot`
// (ignoring case) to `foundFiles`, which is kept sorted by name ignoring case. Each drawing
// shows "DirIn:<from>>Dirout:<to>" on the status line.
void createAuteurDirs(const QString& sourceroot, const QString& destinationroot,
                      const QVector<TDrawingPlace>& drawings, QStringList& foundFiles);

// Mirrors the author folders of `drawings` from one tree to the other: fills `foundFiles` with
// the missing folders (each once), asks "Getoonde Mappen aanmaken ? :<count>" and on OK creates
// them. Returns the number of folders created. `showList`, when given, shows the folders
// before the question, so the user sees what the count stands for.
using TShowFolders = std::function<void(const QStringList&)>;
int CopyDirs(const QString& sourceroot, const QString& destinationroot,
             const QVector<TDrawingPlace>& drawings, QStringList& foundFiles,
             const TShowFolders& showList = {});

// The expert actions: CopyDirs(PublPre, HistoryRoot) and CopyDirs(HistoryRoot, PublPre).
int CopyPublDirsToHistory(const QVector<TDrawingPlace>& drawings, QStringList& foundFiles,
                          const TShowFolders& showList = {});
int HistoryDirToPubl(const QVector<TDrawingPlace>& drawings, QStringList& foundFiles,
                     const TShowFolders& showList = {});

// "Auteur-Publ" and "Open Historie": opens the drawing's author folder under PublPre,
// respectively HistoryRoot, in the file manager. Nothing happens when it is not found.
bool ViewAutPubl(const TDrawingPlace& drawing);
bool OpenHistory(const TDrawingPlace& drawing);
// "Open Bestandslocatie": opens the folder of the selected found-files entry; nothing when no
// entry is selected (empty text).
bool OpenFileLocation(const QString& selectedEntry);

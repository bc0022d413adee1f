#pragma once
// The authors of a project: the list the author box offers (the register's authors of the
// project and the author folders of the publication tree) and the creation of an author with
// its folders in both archive trees and the drawing row "-" that makes it appear in the list.
#include <QString>
#include <QStringList>
#include <QVector>

class TDataset;
class TDbConnection;

// The author box's entries for project `prnr` and phase `fase`: every distinct non-empty
// author of the project's drawings (one SELECT DISTINCT) and, when the publication tree holds
// the project's drawings folder, an empty entry and the name of every sub-folder there (names
// beginning with "." skipped). Sorted ignoring case; of neighbouring entries with the same
// author code (first word, ignoring case) only the last stays.
QStringList GetAutList(TDbConnection& connection, const QString& prnr, const QString& fase);

// Creates the author of `authorLine` (code = its first word, description = the rest in upper
// case) in project `prnr`: the author folder in the history archive and the publication tree
// where missing, then a drawing row with number, p and s "-" unless the project already has
// it. A code that cannot be a folder name is refused with a message before anything is made.
// Returns false when the code was refused or the row could not be posted (it is cancelled).
bool CreateAuthor(TDataset& drawings, const QString& prnr, const QString& authorLine, const QString& fase);

// Whether both archive trees already hold the folder of author line `line` in project `prnr`.
bool AuthorFoldersExist(const QString& prnr, const QString& line);

// The checked lines of the author check list as the clipboard takes them: each line in lower
// case after a tab, joined by carriage returns.
QString CheckedThemesText(const QStringList& lines, const QVector<bool>& checked);

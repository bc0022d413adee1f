#pragma once
// Changing the key of drawings: another drawing number ("Wijzig Tnr") or another author
// ("Wijzig Auteur"). The drawing and its revisions change together, in one transaction per
// drawing, with set-based updates; before anything changes, the new key is checked for
// conflicts. A new drawing number also renames the drawing's current publication files
// (directly in its author folder, base name equal to the old number) after the commit, never
// over an existing file; a new author leaves the files where they are and lists them.
#include <QString>
#include <QStringList>

class TDbConnection;

// One drawing: its key in the register.
struct TDrawingKey {
  QString Prnr;
  QString Aut;
  QString Fase;
  QString Tnr;
};

// What a key change did.
struct TKeyChangeResult {
  bool Changed = false;      // the register holds the new key
  QStringList Renamed;       // publication files renamed (new local paths)
  QStringList NotRenamed;    // publication files that kept their name (local paths)
  QStringList LeftBehind;    // publication and history files that stay in the old author's folders (local paths)
};

// Gives drawing `key` the number `newTnr`. An empty or unchanged number, or one that cannot
// be a file name, changes nothing. Refused with a message when the project already has a
// drawing or revision of this author with the new number (in any phase), when the old number
// also exists in another phase (it shares revisions and files), or when a publication file
// would get a name that exists already or that another file gets too.
TKeyChangeResult ChangeDrawingNumber(TDbConnection& connection, const TDrawingKey& key, const QString& newTnr);

// Gives drawing `key` the author `newAut`, with the same refusals (for the new author).
// A drawing that already has this author is left as it is.
TKeyChangeResult ChangeDrawingAuthor(TDbConnection& connection, const TDrawingKey& key, const QString& newAut);

// The identifiers (`docid`) of drawing `key` and of its revisions, as stored.
QStringList DocIdsOf(TDbConnection& connection, const TDrawingKey& key);

// The history files named by `docids` (braces or not) in the history author folder of `key`,
// its sub-folders included: for each identifier the files matching bare identifier + ".*".
QStringList HistoryFilesOf(const TDrawingKey& key, const QStringList& docids);

// The current publication files of a drawing: the files directly in its author folder whose
// name without its last extension equals `tnr` (ignoring case); local paths.
QStringList PublicationFilesOf(const TDrawingKey& key);

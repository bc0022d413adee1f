#pragma once
// The drawings of one author keep their publication files side by side in one folder on the
// office's share, named by drawing number; the share ignores case, so drawing numbers that
// differ only in case (K01 and k01) would name one file. The same number in another phase,
// with the very same case, is one drawing that shares its revisions and files on purpose.
#include <QList>
#include <QString>
#include <QStringList>

class TDbConnection;

// A drawing of one author: its number and phase, as stored.
struct TDrawingNumber {
  QString Tnr;
  QString Fase;
};

// Every drawing of project `prnr` and author `aut` (any phase). One query with bound values
// over the index of the drawing key; project and author are compared exactly (binary), whatever
// the server's collation, and an empty one finds the drawings that have none. Raises
// EDatabaseError when the query fails.
QList<TDrawingNumber> AuthorDrawingNumbers(TDbConnection& connection, const QString& prnr, const QString& aut);

// The numbers of the drawings of project `prnr` and author `aut` (any phase) that equal `tnr`
// ignoring case but are not the same text. The drawing being changed, as it is stored (number
// `ownTnr` in phase `ownFase` of the same project and author; empty for a new drawing), does
// not count. The case is compared here, so that it is ignored the same way (every letter, not
// only A-Z) on every database. Raises EDatabaseError when the query fails.
QStringList CaseVariantNumbers(TDbConnection& connection, const QString& prnr, const QString& aut, const QString& tnr,
                               const QString& ownTnr = QString(), const QString& ownFase = QString());

// Why drawing `tnr` of author `aut` cannot be stored beside drawing `other`: "Tekening BK k01
// bestaat al; ...". The caller adds what happens now.
QString CaseVariantText(const QString& aut, const QString& tnr, const QString& other);

#pragma once
// The search window's query over the drawings of every project. Each change of its boxes runs
// one read-only query with the box texts as bound LIKE patterns, so the window never holds
// the office's drawings in memory and always sees what is stored now:
//   the project box is empty, or the drawing's prnr begins with its text;
//   the number box is empty, or its tnr contains the text;
//   the subject box is empty, or its onderw contains the text.
// Case is ignored; every character typed is taken literally (% and _ are no wildcards); a
// NULL field fails a box that is not empty. Rows come ordered by project, author, phase and
// number, the first ZoekMaxRows of them, with the number of all rows that pass. With every box
// empty nothing is read.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TDbConnection;
class TSqlDialect;

struct TZoekFilter {
  QString Prnr;    // EditPrnr: the beginning of the project number
  QString Tnr;     // EditTnr: part of the drawing number
  QString Onderw;  // EditOndw: part of the subject

  bool IsEmpty() const { return Prnr.isEmpty() && Tnr.isEmpty() && Onderw.isEmpty(); }
};

// The rows shown at most.
constexpr int ZoekMaxRows = 200;

// The fields shown, in this order; the first four name the drawing.
const QStringList& ZoekFields();

struct TZoekResult {
  QVector<QStringList> Rows;  // the texts of ZoekFields per row
  int Total = 0;              // the number of drawings that pass, shown or not
};

// The statement for `filter`: its SQL text and the values to bind in order (texts; pass them
// through the dialect's ToDb).
struct TZoekStatement {
  QString Sql;
  QVariantList Binds;
};
TZoekStatement ZoekStatement(const TSqlDialect& dialect, const TZoekFilter& filter, int maxRows = ZoekMaxRows);

// Runs the search on `connection`; an empty result without a query when every box is empty.
// Raises EDatabaseError when the database refuses.
TZoekResult ZoekDrawings(TDbConnection& connection, const TZoekFilter& filter, int maxRows = ZoekMaxRows);

/*
 * Finds the drawing numbers of one project and author and picks out those that clash with a number
 * only in case, then words the Dutch message for such a clash. AuthorDrawingNumbers runs one
 * prepared query built through the connection's dialect. CaseVariantNumbers compares the case in
 * Qt on that list, and CaseVariantText only joins texts.
 */
#include "drawingnumbers.h"

#include "tdbconnection.h"
#include "tsqldialect.h"

#include <QSqlQuery>

QList<TDrawingNumber> AuthorDrawingNumbers(TDbConnection& connection, const QString& prnr, const QString& aut) {
  const TSqlDialect& d = connection.Dialect();
  QVariantList binds;
  QStringList where;
  // Each key part becomes one dialect comparison that adds its values to binds, and the
  // comparisons are joined with AND. The placeholders and the binds therefore line up by position
  // when they are bound below.
  for (const auto& [field, value] : {std::pair{"prnr", prnr}, std::pair{"aut", aut}}) {
    // An empty key part is stored as NULL.
    const QVariant v = value.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value);
    where.append(d.ExactEqual(d.QuoteIdent(QString::fromLatin1(field)), TFieldType::ftString,
                              d.ToDb(TFieldType::ftString, v), binds));
  }
  QSqlQuery& q = connection.Prepared(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4")
                                        .arg(d.QuoteIdent(QStringLiteral("tnr")), d.QuoteIdent(QStringLiteral("fase")),
                                             d.QuoteIdent(QStringLiteral("teknrs")), where.join(QStringLiteral(" AND "))));
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
  connection.Exec(q);
  QList<TDrawingNumber> numbers;
  while (q.next())
    numbers.append({d.FromDb(TFieldType::ftString, q.value(0)).toString(), d.FromDb(TFieldType::ftString, q.value(1)).toString()});
  q.finish();
  return numbers;
}

QStringList CaseVariantNumbers(TDbConnection& connection, const QString& prnr, const QString& aut, const QString& tnr,
                               const QString& ownTnr, const QString& ownFase) {
  QStringList variants;
  for (const TDrawingNumber& n : AuthorDrawingNumbers(connection, prnr, aut)) {
    // Skips the stored row of the drawing being changed; with an empty ownTnr nothing is skipped.
    // Example: renaming K01 in phase VO to k01 skips K01/VO, but still reports K01 in phase DO.
    if (!ownTnr.isEmpty() && n.Tnr == ownTnr && n.Fase == ownFase) continue;
    // For tnr "k01", "K01" is kept but "k01" itself is not, and a variant held in several phases
    // is listed once.
    if (n.Tnr != tnr && n.Tnr.compare(tnr, Qt::CaseInsensitive) == 0 && !variants.contains(n.Tnr)) variants.append(n.Tnr);
  }
  return variants;
}

QString CaseVariantText(const QString& aut, const QString& tnr, const QString& other) {
  return QStringLiteral("Tekening ") + aut + u' ' + other + QStringLiteral(" bestaat al; ") + tnr +
         QStringLiteral(" verschilt daarvan alleen in hoofd- en kleine letters, en op de projectschijf zouden beide "
                        "tekeningen dezelfde bestanden gebruiken.");
}

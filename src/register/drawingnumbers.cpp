#include "drawingnumbers.h"

#include "tdbconnection.h"
#include "tsqldialect.h"

#include <QSqlQuery>

QStringList CaseVariantNumbers(TDbConnection& connection, const QString& prnr, const QString& aut, const QString& tnr,
                               const QString& ownTnr, const QString& ownFase) {
  const TSqlDialect& d = connection.Dialect();
  QVariantList binds;
  QStringList where;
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
  QStringList variants;
  while (q.next()) {
    const QString other = d.FromDb(TFieldType::ftString, q.value(0)).toString();
    if (!ownTnr.isEmpty() && other == ownTnr && d.FromDb(TFieldType::ftString, q.value(1)).toString() == ownFase) continue;
    if (other != tnr && other.compare(tnr, Qt::CaseInsensitive) == 0 && !variants.contains(other)) variants.append(other);
  }
  q.finish();
  return variants;
}

QString CaseVariantText(const QString& aut, const QString& tnr, const QString& other) {
  return QStringLiteral("Tekening ") + aut + u' ' + other + QStringLiteral(" bestaat al; ") + tnr +
         QStringLiteral(" verschilt daarvan alleen in hoofd- en kleine letters, en op de projectschijf zouden beide "
                        "tekeningen dezelfde bestanden gebruiken.");
}

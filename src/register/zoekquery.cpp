/*
 * Builds and runs the search window's SQL over teknrs. ZoekStatement turns each non-empty box into
 * a case-insensitive LIKE condition through the dialect, which collects the values to bind.
 * ZoekDrawings prepares that statement on the connection, binds the values as strings and reads
 * each row as the texts of ZoekFields. The count of all passing rows comes as one extra column.
 */
#include "zoekquery.h"

#include "tdbconnection.h"
#include "tfield.h"

#include <QSqlQuery>

const QStringList& ZoekFields() {
  static const QStringList fields = {QStringLiteral("prnr"),   QStringLiteral("aut"), QStringLiteral("fase"),
                                     QStringLiteral("tnr"),    QStringLiteral("onderw"), QStringLiteral("s"),
                                     QStringLiteral("tekwak")};
  return fields;
}

TZoekStatement ZoekStatement(const TSqlDialect& dialect, const TZoekFilter& filter, int maxRows) {
  using TMatch = TSqlDialect::TLikeMatch;
  QStringList conditions;
  QVariantList binds;
  if (!filter.Prnr.isEmpty())
    conditions.append(dialect.LikeNoCase(dialect.QuoteIdent(QStringLiteral("prnr")), filter.Prnr, TMatch::BeginsWith, binds));
  if (!filter.Tnr.isEmpty())
    conditions.append(dialect.LikeNoCase(dialect.QuoteIdent(QStringLiteral("tnr")), filter.Tnr, TMatch::Contains, binds));
  if (!filter.Onderw.isEmpty())
    conditions.append(dialect.LikeNoCase(dialect.QuoteIdent(QStringLiteral("onderw")), filter.Onderw, TMatch::Contains, binds));
  const QString table = dialect.QuoteIdent(QStringLiteral("teknrs"));
  const QString where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  QStringList columns;
  for (const QString& f : ZoekFields()) columns.append(dialect.QuoteIdent(f));
  // The total rides along as a column: one statement, and the same conditions counted.
  const QString body = columns.join(QStringLiteral(", ")) + QStringLiteral(", (SELECT COUNT(*) FROM ") + table + where +
                       QStringLiteral(") FROM ") + table + where + QStringLiteral(" ORDER BY ") +
                       columns.mid(0, 4).join(QStringLiteral(", "));
  TZoekStatement st;
  // The dialect wraps the body so that at most `maxRows` rows come back.
  st.Sql = dialect.SelectFirstRows(body, maxRows);
  // The WHERE text appears twice, in the count subquery and in the outer query, so the values are
  // bound twice in the same order. For example, boxes for prnr and tnr give binds [prnr, tnr,
  // prnr, tnr].
  st.Binds = binds + binds;
  return st;
}

TZoekResult ZoekDrawings(TDbConnection& connection, const TZoekFilter& filter, int maxRows) {
  TZoekResult result;
  // No query runs for an empty filter or a non-positive row limit; Total stays 0.
  if (filter.IsEmpty() || maxRows <= 0) return result;
  const TSqlDialect& dialect = connection.Dialect();
  const TZoekStatement st = ZoekStatement(dialect, filter, maxRows);
  QSqlQuery& q = connection.Prepared(st.Sql);
  for (int i = 0; i < st.Binds.size(); ++i) q.bindValue(i, dialect.ToDb(TFieldType::ftString, st.Binds.at(i)));
  connection.Exec(q);
  // The shown columns are 0 to fields-1, so column `fields` is the count subquery. With seven
  // ZoekFields, that is column 7.
  const int fields = static_cast<int>(ZoekFields().size());
  while (q.next()) {
    QStringList row;
    row.reserve(fields);
    for (int c = 0; c < fields; ++c) row.append(dialect.FromDb(TFieldType::ftString, q.value(c)).toString());
    // The count is the same on every row, so it is read once from the first row. With no rows,
    // Total stays 0.
    if (result.Rows.isEmpty()) result.Total = q.value(fields).toInt();
    result.Rows.append(std::move(row));
  }
  // A finished read holds no lock on the register.
  q.finish();
  return result;
}

/*
 * Reads the whole office project list through the general query into a hash from number to name.
 * It then sets the register name of each given project with one prepared UPDATE, all inside one
 * transaction. Projects the list lacks or names blank are skipped, and a failed or zero-row update
 * is shown and passed over. Only a lost connection leaves the loop, by throwing before Commit is
 * reached.
 */
#include "projectsync.h"

#include "talerrors.h"
#include "tdataset.h"
#include "tdbconnection.h"
#include "tdberrors.h"
#include "tsqldialect.h"
#include "ttransaction.h"
#include "userinteraction.h"

#include <QHash>
#include <QSqlQuery>

int SyncProjectNames(TDbConnection& connection, TDataset& query, const QList<TProjectName>& projects) {
  const QString sql = QStringLiteral("Select prnr, promschr from projstat as projlijst");
  QHash<QString, QString> office;
  try {
    if (query.Active()) query.Close();
    query.ClearParams();
    query.SetSQL(sql);
    query.Open();
    const int prnr = query.FieldIndex(QStringLiteral("prnr"));
    const int name = query.FieldIndex(QStringLiteral("promschr"));
    const int rows = query.RowCount();
    office.reserve(rows);
    for (int row = 0; row < rows; ++row) office.insert(query.TextAt(row, prnr), query.TextAt(row, name));
    query.Close();
  } catch (const EVrixError& e) {
    LogLine(ErrorText(e) + QStringLiteral(" ") + sql);
    if (query.Active()) query.Close();
    return -1;
  }

  const TSqlDialect& dialect = connection.Dialect();
  const QString column = dialect.QuoteIdent(QStringLiteral("prnr"));
  // The statement's text does not depend on the number compared: made once, prepared once.
  QVariantList sample;
  // The sample value "x" only shapes the WHERE text and its binds are dropped. Each project later
  // builds its own binds in the same shape.
  const QString updateSql = QStringLiteral("UPDATE ") + dialect.QuoteIdent(QStringLiteral("tekprnr")) +
                            QStringLiteral(" SET ") + dialect.QuoteIdent(QStringLiteral("promschr")) +
                            QStringLiteral(" = ? WHERE ") +
                            dialect.ExactEqual(column, TFieldType::ftString, QStringLiteral("x"), sample);
  const QString count = QString::number(projects.size());
  int updated = 0;
  TTransaction transaction(connection);
  for (qsizetype i = 0; i < projects.size(); ++i) {
    const TProjectName& project = projects.at(i);
    const auto found = office.constFind(project.Prnr);
    if (found == office.constEnd()) continue;
    // An office entry without a name never empties the register's name.
    if (found->trimmed().isEmpty()) continue;
    // The texts of the register are joined, never used as a format.
    const QString text = project.Prnr + u' ' + project.Name;
    // The office name is bound first, for the SET placeholder, and then ExactEqual appends the
    // project number's values for the WHERE clause.
    QVariantList binds{*found};
    dialect.ExactEqual(column, TFieldType::ftString, project.Prnr, binds);
    int rows = 0;
    try {
      QSqlQuery& update = connection.Prepared(updateSql);
      for (int b = 0; b < binds.size(); ++b) update.bindValue(b, dialect.ToDb(TFieldType::ftString, binds.at(b)));
      connection.Exec(update);
      rows = update.numRowsAffected();
      update.finish();
    } catch (const EConnectionLost&) {
      throw;
    } catch (const EDatabaseError& e) {
      LogLine(ErrorText(e));
      rows = 0;
    }
    // A database error was logged and set rows to 0, so it gets the same "niet gevonden" message
    // as an update that matched no row.
    if (rows < 1) {
      ShowPlainMessage(QStringLiteral("Projectmatch (") + text + QStringLiteral(") niet gevonden!"));
      continue;
    }
    ++updated;
    // The position counts every given project, skipped ones included, e.g. "P12 Oud verwerkt
    // (3/5)".
    ShowStatus(text + QStringLiteral(" verwerkt (") + QString::number(i + 1) + u'/' + count + u')');
  }
  transaction.Commit();
  return updated;
}

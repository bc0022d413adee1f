#include "trowwriter.h"

#include "tdberrors.h"
#include "tdbconnection.h"
#include "ttransaction.h"
#include "variantaccess.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <optional>

namespace {

bool SameValue(const QVariant& a, const QVariant& b) {
  const bool an = IsNullValue(a), bn = IsNullValue(b);
  if (an || bn) return an == bn;
  return a == b;
}

}  // namespace

void TRowWriter::Define(TDbConnection* connection, const QString& table, const QStringList& fieldNames,
                        const std::vector<TFieldType>& types, const std::vector<int>& compareIdx,
                        const std::vector<int>& keyIdx) {
  FConnection = connection;
  FTable = table;
  FNames = fieldNames;
  FTypes = types;
  FCompareIdx = compareIdx;
  FKeyIdx = keyIdx;
  FInsertSql.clear();
  FUniqueIdx.clear();
  FKeysRead = false;
  if (table.isEmpty() || !connection) return;
  const TSqlDialect& d = connection->Dialect();
  QStringList cols, marks;
  for (const QString& n : fieldNames) {
    cols.append(d.QuoteIdent(n));
    marks.append(QStringLiteral("?"));
  }
  FInsertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(d.QuoteIdent(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

void TRowWriter::Clear() {
  FConnection = nullptr;
  FTable.clear();
  FNames.clear();
  FTypes.clear();
  FCompareIdx.clear();
  FKeyIdx.clear();
  FInsertSql.clear();
  FUniqueIdx.clear();
  FKeysRead = false;
}

QString TRowWriter::WhereOriginal(const QVariant* original, QVariantList& binds) const {
  const TSqlDialect& d = FConnection->Dialect();
  QStringList parts;
  // Exactly the values read: under a case- or accent-insensitive collation a change made
  // elsewhere ("gevel" -> "Gevel") would otherwise go unseen and be overwritten.
  for (int i : FCompareIdx)
    parts.append(d.ExactEqual(d.QuoteIdent(FNames.at(i)), FTypes[i], d.ToDb(FTypes[i], original[i]), binds));
  return parts.join(QStringLiteral(" AND "));
}

void TRowWriter::Insert(const QVariant* values) {
  const TSqlDialect& d = FConnection->Dialect();
  QSqlQuery& q = FConnection->Prepared(FInsertSql);
  for (int i = 0; i < static_cast<int>(FTypes.size()); ++i) q.bindValue(i, d.ToDb(FTypes[i], values[i]));
  FConnection->Exec(q);
  q.finish();
}

bool TRowWriter::Update(const QVariant* original, const QVariant* edited) {
  const TSqlDialect& d = FConnection->Dialect();
  QStringList sets;
  QVariantList binds;
  for (int i = 0; i < static_cast<int>(FTypes.size()); ++i) {
    if (SameValue(edited[i], original[i])) continue;
    sets.append(d.QuoteIdent(FNames.at(i)) + QStringLiteral(" = ?"));
    binds.append(d.ToDb(FTypes[i], edited[i]));
  }
  if (sets.isEmpty()) return true;  // nothing changed: nothing to write
  const QString where = WhereOriginal(original, binds);
  const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(d.QuoteIdent(FTable), sets.join(QStringLiteral(", ")), where);
  return ExecOneRow(sql, binds, original) > 0;
}

bool TRowWriter::Delete(const QVariant* original) {
  QVariantList binds;
  const QString where = WhereOriginal(original, binds);
  const TSqlDialect& d = FConnection->Dialect();
  return ExecOneRow(QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.QuoteIdent(FTable), where), binds, original) > 0;
}

int TRowWriter::CountStored(const QVariant* original) {
  QVariantList binds;
  const QString where = WhereOriginal(original, binds);
  const TSqlDialect& d = FConnection->Dialect();
  QSqlQuery& q = FConnection->Prepared(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(d.QuoteIdent(FTable), where));
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
  FConnection->Exec(q);
  const int count = q.next() ? q.value(0).toInt() : 0;
  q.finish();
  return count;
}

bool TRowWriter::DeleteOne(const QVariant* original) {
  QVariantList binds;
  const QString where = WhereOriginal(original, binds);
  const TSqlDialect& d = FConnection->Dialect();
  const QString sql = d.DeleteOneSql(d.QuoteIdent(FTable), where);
  if (sql.isEmpty())
    throw EAmbiguousRow(QStringLiteral("Deze regel staat meer dan eens in %1; deze database kan er niet één van "
                                       "verwijderen.").arg(FTable));
  return ExecOneRow(sql, binds, original) > 0;
}

bool TRowWriter::FindsOneRowAtMost(const QVariant* original) {
  if (!FKeysRead || FKeysSession != FConnection->Sessions()) {
    FUniqueIdx.clear();
    for (const QStringList& key : FConnection->UniqueKeys(FTable)) {
      std::vector<int> idx;
      for (const QString& column : key) {
        int found = -1;
        for (int i : FCompareIdx)
          if (FNames.at(i).compare(column, Qt::CaseInsensitive) == 0) found = i;
        if (found < 0) {
          idx.clear();
          break;
        }
        idx.push_back(found);
      }
      if (!idx.empty()) FUniqueIdx.push_back(std::move(idx));
    }
    FKeysSession = FConnection->Sessions();
    FKeysRead = true;
  }
  // A unique key lets several rows hold NULL in its fields: only a key with a value in every
  // field names one row. The WHERE compares those fields exactly (binary), which is stricter
  // than the equality the key is enforced by.
  for (const std::vector<int>& key : FUniqueIdx)
    if (std::none_of(key.begin(), key.end(), [&](int i) { return IsNullValue(original[i]); })) return true;
  return false;
}

int TRowWriter::ExecOneRow(const QString& sql, const QVariantList& binds, const QVariant* original) {
  // The WHERE names the row by all its values; in a table without a key, identical rows
  // (or values equal under the server's collation) would all be hit. Such a statement is
  // undone and refused rather than changing rows the user did not mean. Where a unique key
  // names the row, the statement alone is atomic and can hit one row at most: it needs no
  // transaction (two round trips fewer on a server).
  std::optional<TTransaction> transaction;
  if (!FConnection->InTransaction() && !FindsOneRowAtMost(original)) transaction.emplace(*FConnection);
  QSqlQuery& q = FConnection->Prepared(sql);
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
  FConnection->Exec(q);
  const int affected = q.numRowsAffected();
  q.finish();
  if (affected > 1)
    throw EAmbiguousRow(QStringLiteral("Deze regel staat meer dan eens in %1; er is niets gewijzigd.").arg(FTable),
                         sql);
  if (transaction) transaction->Commit();
  return affected;
}

bool TRowWriter::ReadStored(const QVariant* original, QVariant* into) {
  if (FKeyIdx.empty()) return false;
  const TSqlDialect& d = FConnection->Dialect();
  QVariantList binds;
  QStringList parts;
  for (int i : FKeyIdx)
    parts.append(d.ExactEqual(d.QuoteIdent(FNames.at(i)), FTypes[i], d.ToDb(FTypes[i], original[i]), binds));
  const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(d.QuoteIdent(FTable), parts.join(QStringLiteral(" AND ")));
  QSqlQuery& q = FConnection->Prepared(sql);
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
  FConnection->Exec(q);
  const int n = static_cast<int>(FTypes.size());
  bool found = false;
  if (q.next() && q.record().count() == n) {
    for (int i = 0; i < n; ++i) into[i] = d.FromDb(FTypes[i], q.value(i));
    found = true;
  }
  q.finish();
  return found;
}

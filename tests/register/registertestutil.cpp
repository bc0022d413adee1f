/*
 * Gives the register tests a seeded database and ways to read it back. SetUp of the parameterized
 * fixture builds the backend, skips when it cannot run here, connects, ensures the schema and
 * inserts the seed rows. RawColumn and RawCount read the database with their own prepared queries,
 * while Column and DrawingKeys read a TDataset's rows by field index.
 */
#include "registertestutil.h"

#include "registerschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {
void Exec(TDbConnection& c, const QString& sql, const QVariantList& values) { c.ExecSQL(sql, values); }
}  // namespace

void SeedRegister(TDbConnection& c) {
  const QString prnr = QStringLiteral("INSERT INTO tekprnr (prnr, promschr) VALUES (?, ?)");
  Exec(c, prnr, {"4001", "Woning"});
  Exec(c, prnr, {"4002", "School"});
  // Project 5400 gets no drawings.
  Exec(c, prnr, {"5400", "Kantoor"});
  const QString tek = QStringLiteral("INSERT INTO teknrs (prnr, aut, fase, tnr, onderw, tekwak) VALUES (?, ?, ?, ?, ?, ?)");
  Exec(c, tek, {"4001", "ABC1", "04", "100", "Plattegrond", "A"});
  Exec(c, tek, {"4001", "ABC1", "04", "101", "Gevels noord", "B"});
  // ABC1 101 in phase 05 as well as 04, so one author and number give two drawings.
  Exec(c, tek, {"4001", "ABC1", "05", "101", "Gevels noord", "B"});
  // An empty QVariant binds SQL NULL, leaving tekwak unset.
  Exec(c, tek, {"4001", "ABC1", "05", "150", "Doorsneden", QVariant()});
  // XYZ2 also uses number 101, so a number alone does not pick one drawing.
  Exec(c, tek, {"4001", "XYZ2", "04", "101", "Constructie", "A"});
  Exec(c, tek, {"4001", "XYZ2", "04", "199", "Fundering", QVariant()});
  Exec(c, tek, {"4001", "XYZ2", "04", "200", "Details", QVariant()});
  Exec(c, tek, {"4001", "QQQ3", "04", "120", "Installaties", QVariant()});
  Exec(c, tek, {"4002", "ABC1", "04", "101", "School gevel", "C"});
  const QString wijz = QStringLiteral("INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzinit) VALUES (?, ?, ?, ?, ?)");
  Exec(c, wijz, {"4001", "ABC1", "101", "A", "jb"});
  Exec(c, wijz, {"4001", "ABC1", "101", "B", "jb"});
  Exec(c, wijz, {"4001", "XYZ2", "101", "A", "pk"});
  Exec(c, wijz, {"4001", "ABC1", "100", "A", "jb"});
  Exec(c, wijz, {"4002", "ABC1", "101", "A", "an"});
  Exec(c, wijz, {"4002", "ABC1", "101", "B", "an"});
  Exec(c, wijz, {"4002", "ABC1", "101", "C", "an"});
  const QString loc = QStringLiteral("INSERT INTO tekloc (prnr, ONDERDEEL, locatie) VALUES (?, ?, ?)");
  Exec(c, loc, {"4001", "Tekeningen", "k:\\4001"});
  Exec(c, loc, {"4002", "Tekeningen", "k:\\4002"});
}

QStringList RawColumn(TDbConnection& c, const QString& sql, const QVariantList& values) {
  QSqlQuery q(c.Database());
  // EXPECT rather than ASSERT: a failed prepare or exec records a failure but still returns, often
  // with an empty list.
  EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, values.at(i));
  EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
  QStringList result;
  while (q.next()) result.append(q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
  return result;
}

int RawCount(TDbConnection& c, const QString& sql, const QVariantList& values) {
  const QStringList col = RawColumn(c, sql, values);
  // -1 when no row comes back; a first value "3" gives 3, a non-numeric one gives 0 through toInt.
  return col.isEmpty() ? -1 : col.first().toInt();
}

QStringList Column(TDataset& ds, const QString& field) {
  QStringList result;
  const int index = ds.FieldIndex(field);
  for (int row = 0; row < ds.RowCount(); ++row) result.append(ds.TextAt(row, index));
  return result;
}

QStringList DrawingKeys(TDataset& tek) {
  QStringList result;
  const int aut = tek.FieldIndex(QStringLiteral("aut"));
  const int fase = tek.FieldIndex(QStringLiteral("fase"));
  const int tnr = tek.FieldIndex(QStringLiteral("tnr"));
  for (int row = 0; row < tek.RowCount(); ++row)
    result.append(tek.TextAt(row, aut) + u'/' + tek.TextAt(row, fase) + u'/' + tek.TextAt(row, tnr));
  return result;
}

void TSeededRegisterTest::SetUp() {
  Backend = std::make_unique<TTestBackend>(GetParam());
  // GTEST_SKIP returns from SetUp, so no connection, schema or seed follows.
  if (!Backend->Available()) GTEST_SKIP() << Backend->SkipReason().toStdString();
  Conn = Backend->Connect();
  // The schema must exist before SeedRegister inserts into its tables.
  EnsureRegisterSchema(*Conn);
  SeedRegister(*Conn);
}

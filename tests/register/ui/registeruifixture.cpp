/*
 * Builds a small register on a temporary drive. SetUp writes an ini that points the data module at
 * an SQLite file, opens it, then appends projects, drawings and revisions, locating each parent
 * first so the child rows fall under it. GoTo moves the tables in parent-to-child order, and
 * Stored reads one value through a query of its own.
 */
#include "registeruifixture.h"

#include <QSqlQuery>

void TRegisterUiFixture::SetUp() {
  Drive = std::make_unique<TTempDrive>();
  Drive->MakeFile(QStringLiteral("appdata/netwvrix.ini"),
                  "[Database]\r\nDriver=SQLite\r\n[SQLite]\r\nDatabase=k:\\appdata\\register.sqlite\r\n");
  Dm = std::make_unique<TDataModKADRFD>();
  // On failure, the texts recorded by Ui are joined with '|' into the message.
  ASSERT_TRUE(Dm->TryOpenDatabase()) << Ui.Texts().join(u'|').toStdString();

  TDataset& p = Dm->TablePrnr;
  TDataset& t = Dm->TableTek;
  TDataset& w = Dm->TableWijz;
  const auto set = [](TDataset& ds, const char* f, const QString& v) {
    ds.FieldByName(QString::fromLatin1(f)).SetAsString(v);
  };
  for (const auto& [nr, name] : {std::pair{"4001", "School"}, std::pair{"4002", "Kantoor"}}) {
    p.Append();
    set(p, "prnr", QString::fromLatin1(nr));
    set(p, "promschr", QString::fromLatin1(name));
    p.Post();
  }
  ASSERT_TRUE(p.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
  for (const auto& [tnr, onderw] : {std::pair{"101", "Gevels noord"}, std::pair{"102", "Plattegrond"}}) {
    t.Append();
    set(t, "aut", QStringLiteral("ABC1"));
    set(t, "fase", QStringLiteral("04"));
    set(t, "tnr", QString::fromLatin1(tnr));
    set(t, "onderw", QString::fromLatin1(onderw));
    t.FieldByName(QStringLiteral("tekdat")).SetAsDate(QDate(2024, 1, 15));
    t.Post();
  }
  ASSERT_TRUE(t.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  for (const auto& [letter, month] : {std::pair{"A", 2}, std::pair{"B", 3}}) {
    w.Append();
    set(w, "wijz", QString::fromLatin1(letter));
    w.FieldByName(QStringLiteral("wijzdat")).SetAsDate(QDate(2024, month, 1));
    set(w, "wijzinit", QStringLiteral("JV"));
    set(w, "s", QStringLiteral("C"));
    w.Post();
  }
  // Every test starts on project 4001, drawing 101, revision A.
  GoTo(QStringLiteral("4001"), QStringLiteral("101"), QStringLiteral("A"));
}

void TRegisterUiFixture::TearDown() {
  // The data module is released before the drive that holds its database file.
  Dm.reset();
  Drive.reset();
}

void TRegisterUiFixture::GoTo(const QString& prnr, const QString& tnr, const QString& wijz) {
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), prnr));
  if (!tnr.isEmpty()) {
    ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), tnr));
  }
  if (!wijz.isEmpty()) {
    ASSERT_TRUE(Dm->TableWijz.Locate(QStringLiteral("wijz"), wijz));
  }
}

QString TRegisterUiFixture::Stored(const QString& sql, const QVariantList& values) {
  QSqlQuery q(Dm->MyConnection1.Database());
  q.prepare(sql);
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec() || !q.next()) return QStringLiteral("<none>");
  return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
}

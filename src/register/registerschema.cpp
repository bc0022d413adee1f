/*
 * Holds the register's five table descriptions in one static vector built on first use. Tables and
 * fields are looked up by name, ignoring case, and a description is turned into DDL through the
 * connection's SQL dialect. EnsureRegisterSchema compares the schema with the tables the
 * connection reports. It runs the CREATE TABLE and CREATE INDEX statements only for the tables
 * that are absent, and commits them together in one transaction.
 */
#include "registerschema.h"

#include "tdbconnection.h"
#include "ttransaction.h"

namespace {

// S with size 0 gives a long-text column; D makes a date field with size 0.
TSchemaField S(const char* name, int size) { return {QString::fromLatin1(name), TFieldType::ftString, size}; }
TSchemaField D(const char* name) { return {QString::fromLatin1(name), TFieldType::ftDate, 0}; }

// Key columns get a width (they are indexed); free texts are long texts.
QVector<TSchemaTable> MakeSchema() {
  QVector<TSchemaTable> tables;
  tables.append({QStringLiteral("tekprnr"),
                 {S("prnr", 30), S("own", 50), S("promschr", 0), S("prplaats", 0), S("prtoel", 0),
                  S("opdrgev", 0), S("projarch", 0), S("options", 50)},
                 {QStringLiteral("prnr")},
                 {{QStringLiteral("tekprnr_key"), {QStringLiteral("prnr")}, true}}});
  // The unique keys of teknrs and tekwijz begin with the detail-link fields, so they serve
  // the detail selects as well.
  tables.append({QStringLiteral("teknrs"),
                 {S("prnr", 30), S("aut", 30), S("fase", 30), S("tnr", 100), S("p", 10), S("s", 10),
                  S("onderw", 0), S("schaal", 30), S("formaat", 30), D("tekdat"), S("tekwak", 10),
                  D("tekakt"), S("docid", 40), D("pdate")},
                 {QStringLiteral("prnr"), QStringLiteral("aut"), QStringLiteral("fase"), QStringLiteral("tnr")},
                 {{QStringLiteral("teknrs_key"),
                   {QStringLiteral("prnr"), QStringLiteral("aut"), QStringLiteral("fase"), QStringLiteral("tnr")},
                   true},
                  {QStringLiteral("teknrs_tnr"), {QStringLiteral("tnr")}, false}}});
  tables.append({QStringLiteral("tekwijz"),
                 {S("prnr", 30), S("aut", 30), S("tnr", 100), S("wijz", 10), D("wijzdat"),
                  S("wijzinit", 30), S("ontv", 0), S("s", 10), S("docid", 40), S("pdate", 30)},
                 {QStringLiteral("prnr"), QStringLiteral("aut"), QStringLiteral("tnr"), QStringLiteral("wijz")},
                 {{QStringLiteral("tekwijz_key"),
                   {QStringLiteral("prnr"), QStringLiteral("aut"), QStringLiteral("tnr"), QStringLiteral("wijz")},
                   true},
                  // A revision delete asks which other revisions name the same history file.
                  {QStringLiteral("tekwijz_docid"), {QStringLiteral("docid")}, false}}});
  // tekloc and projstat have no unique key: KeyFields is empty, and their only index, on prnr,
  // allows duplicates.
  tables.append({QStringLiteral("tekloc"),
                 {S("prnr", 30), S("ONDERDEEL", 0), S("locatie", 0)},
                 {},
                 {{QStringLiteral("tekloc_prnr"), {QStringLiteral("prnr")}, false}}});
  tables.append({QStringLiteral("projstat"),
                 {S("prnr", 30), S("promschr", 0), S("s", 10)},
                 {},
                 {{QStringLiteral("projstat_prnr"), {QStringLiteral("prnr")}, false}}});
  return tables;
}

}  // namespace

const TSchemaField* TSchemaTable::FindField(const QString& name) const {
  for (const TSchemaField& f : Fields)
    if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

const QVector<TSchemaTable>& RegisterSchema() {
  // This is a function-local static, so MakeSchema runs once, on the first call. The returned
  // reference, and the pointers the finders hand out into it, stay valid for the rest of the
  // program.
  static const QVector<TSchemaTable> schema = MakeSchema();
  return schema;
}

const TSchemaTable* FindSchemaTable(const QString& name) {
  for (const TSchemaTable& t : RegisterSchema())
    if (t.Name.compare(name, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

QStringList CreateTableStatements(const TSchemaTable& table, const TDbConnection& connection) {
  const TSqlDialect& d = connection.Dialect();
  QStringList columns;
  for (const TSchemaField& f : table.Fields) columns.append(d.QuoteIdent(f.Name) + u' ' + d.ColumnType(f));
  // Each column is its quoted name, a space and the dialect's type for the field, joined by commas
  // in field order.
  QString create = QStringLiteral("CREATE TABLE %1 (%2)").arg(d.QuoteIdent(table.Name), columns.join(QStringLiteral(", ")));
  const QString suffix = d.CreateTableSuffix();
  // The dialect may add table options after the closing parenthesis; an empty suffix adds nothing,
  // not even a blank.
  if (!suffix.isEmpty()) create += u' ' + suffix;
  QStringList statements{create};
  for (const TSchemaIndex& index : table.Indexes) {
    QStringList cols;
    for (const QString& c : index.Fields) cols.append(d.QuoteIdent(c));
    // One statement per index, in declaration order, after the CREATE TABLE it depends on.
    // Example: teknrs yields three statements: the table, the unique teknrs_key over four fields,
    // and the plain teknrs_tnr.
    statements.append(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(index.Unique ? QStringLiteral("UNIQUE ") : QString(),
                               d.QuoteIdent(index.Name), d.QuoteIdent(table.Name),
                               cols.join(QStringLiteral(", "))));
  }
  return statements;
}

QStringList EnsureRegisterSchema(TDbConnection& connection) {
  const QStringList existing = connection.Tables();
  QStringList created;
  TTransaction transaction(connection);
  for (const TSchemaTable& table : RegisterSchema()) {
    // The names from Tables() are matched case-sensitively against the lower-cased schema name, so
    // a table reported in another case does not count as present.
    if (existing.contains(table.Name.toLower())) continue;
    for (const QString& sql : CreateTableStatements(table, connection)) connection.ExecSQL(sql);
    created.append(table.Name);
  }
  // Commit is reached only when every statement ran without throwing. The names returned are the
  // tables created in this call, in schema order.
  transaction.Commit();
  return created;
}

#pragma once
// The register's tables described once, as data: fields in table order with their types,
// the unique key of each table and the indexes of the detail links. The DDL for each kind
// of database is generated from this through the dialect; an existing office database with
// the same fields is used as it stands.
#include "tfield.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TDbConnection;

struct TSchemaField {
  QString Name;
  TFieldType Type = TFieldType::ftString;
  int Size = 0;  // width of a text column; 0 = long text
};

struct TSchemaIndex {
  QString Name;
  QStringList Fields;
  bool Unique = false;
};

struct TSchemaTable {
  QString Name;
  QVector<TSchemaField> Fields;
  QStringList KeyFields;  // the unique key; empty when rows have none
  QVector<TSchemaIndex> Indexes;

  const TSchemaField* FindField(const QString& name) const;  // ignoring case
};

// tekprnr, teknrs, tekwijz, tekloc, projstat.
const QVector<TSchemaTable>& RegisterSchema();
// The table of that name (ignoring case), or nullptr.
const TSchemaTable* FindSchemaTable(const QString& name);

// CREATE TABLE and CREATE INDEX statements of one table for the connection's dialect.
QStringList CreateTableStatements(const TSchemaTable& table, const TDbConnection& connection);
// Creates every register table the database does not have yet, in one transaction where
// the database allows it. Returns the names of the tables created.
QStringList EnsureRegisterSchema(TDbConnection& connection);

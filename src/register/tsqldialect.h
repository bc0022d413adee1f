#pragma once
// The differences between the database kinds the register runs on, in one place: how the
// parameter lines of the network settings become Qt settings, the probes run right after
// connecting, column types, quoting of identifiers, NULL-safe comparison, how values are
// bound and read back, how the tables are listed, whether reads share a snapshot, and which
// errors mean that the connection is gone. One small class per kind; the kind is chosen
// from the connected Qt driver (for ODBC from the server it reports). The connection class
// asks this one and knows no driver by name.
#include "tfield.h"

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class QSqlDatabase;
class QSqlDriver;
struct TSchemaField;

// The QSqlDatabase settings for the parameter lines of a connection.
struct TDbSettings {
  QString Driver;        // QMYSQL, QODBC, QSQLITE; empty when the lines name no known driver
  QString HostName;
  int Port = -1;
  QString DatabaseName;  // for QODBC the connection string, for QSQLITE the file
  QString UserName;
  QString Password;
  QString ConnectOptions;
  // DatabaseName is a file whose folder is made before connecting.
  bool DatabaseIsFile = false;
  // Why these lines cannot be used (a value that would change the connection string's
  // meaning); empty when they can.
  QString Refusal;
  // Puts these settings on a database handle of the same driver.
  void ApplyTo(QSqlDatabase& db) const;
};

enum class TDialectKind { SQLite, MySQL, MSSQL, Access };

class TSqlDialect {
public:
  virtual ~TSqlDialect() = default;
  virtual TDialectKind Kind() const = 0;

  // An identifier as SQL text: "name", `name` or [name].
  virtual QString QuoteIdent(const QString& name) const = 0;
  // The column type of a schema field ("VARCHAR(30)", "TEXT", "DATE", ...).
  virtual QString ColumnType(const TSchemaField& field) const = 0;
  // Text after ") " of CREATE TABLE (the MySQL engine and character set).
  virtual QString CreateTableSuffix() const { return QString(); }
  // The value to bind for a field value of `type`; and the field value for a value read.
  virtual QVariant ToDb(TFieldType type, const QVariant& value) const;
  virtual QVariant FromDb(TFieldType type, const QVariant& value) const;
  // FromDb for a value read that the caller hands over: a text read as text is kept as it
  // is, without a copy (FromDb never changes those); anything else goes through FromDb.
  QVariant TakeFromDb(TFieldType type, QVariant&& value) const;
  // A comparison of `quotedColumn` with `value` that is exact for texts (binary: case,
  // accents and trailing blanks all count, whatever the column's collation) and true when
  // both are NULL; appends the values to bind for it to `binds`. Texts are compared with the
  // ordinary comparison as well, so that an index on the column can still find the row.
  virtual QString ExactEqual(const QString& quotedColumn, TFieldType type, const QVariant& value,
                             QVariantList& binds) const = 0;
  // Text after a SELECT that locks the rows read, and the gaps between them, until the
  // transaction ends (" FOR UPDATE"); empty where the database locks otherwise.
  virtual QString LockingReadSuffix() const { return QString(); }
  // A DELETE of exactly one of the rows that `where` finds (one of identical copies); empty
  // where the database has no such statement.
  virtual QString DeleteOneSql(const QString& quotedTable, const QString& where) const = 0;
  // The ORDER BY term of a column: texts by character code (binary), other types as they are.
  virtual QString OrderTerm(const QString& quotedColumn, TFieldType type) const = 0;
  // Whether OrderTerm orders texts by character code; false where the database has no
  // binary order (Access), and rows are then placed ignoring case as it sorts them.
  virtual bool BinaryTextOrder() const { return true; }
  // Whether an error means the server dropped the connection.
  virtual bool IsConnectionLost(const QSqlError& error) const;

  // Texts bound as bytes in the server's encoding: set for ODBC connections whose driver
  // stores the terminating zero the Qt ODBC plugin sends with every text parameter.
  bool BindTextAsBytes() const { return FBindTextAsBytes; }
  void SetBindTextAsBytes(bool on) { FBindTextAsBytes = on; }

  // The tables of the connected database, in lower case.
  virtual QStringList Tables(const QSqlDatabase& db) const;
  // The unique keys the database enforces on `table` over whole rows: per key its columns,
  // in lower case. A key over an expression, or over a part of the rows only (a partial or
  // filtered index), is left out. Empty where the database cannot tell, or on any error:
  // the caller then assumes no key.
  virtual std::vector<QStringList> UniqueKeys(const QSqlDatabase& db, const QString& table) const;

  // Settings of the session, made right after connecting (none by default). Raises
  // EDatabaseError when the server refuses them.
  virtual void PrepareSession(QSqlDatabase& /*db*/) const {}

  // The read-snapshot policy: whether the detail re-selects of a walk share one read
  // transaction (it saves SQLite the file locking of every single read), and for how long
  // at most one is kept.
  virtual bool KeepsReadSnapshot() const { return false; }
  static constexpr qint64 MaxReadSnapshotMs = 100;
  // Starts a read snapshot; false when the database refused (every read then stands alone).
  bool BeginReadSnapshot(QSqlDatabase& db) const;
  // Ends it: COMMIT, and when that is refused ROLLBACK. True when the snapshot is over;
  // false when it may still be open, with the reason in `error`.
  virtual bool EndReadSnapshot(QSqlDatabase& db, QSqlError& error) const;

  // Text search. A condition that is true when the text of `quotedColumn` begins with, or
  // contains, `text`, ignoring case; every character of `text` is taken literally (the LIKE
  // wildcards and the escape character are escaped). The pattern values to bind are
  // appended to `binds`, as texts (bind them through ToDb).
  enum class TLikeMatch { BeginsWith, Contains };
  virtual QString LikeNoCase(const QString& quotedColumn, const QString& text, TLikeMatch match,
                             QVariantList& binds) const;
  // `text` with the characters that LIKE treats specially escaped for LikeEscapeClause.
  virtual QString LikeEscape(const QString& text) const;
  // " ESCAPE '!'" after a LIKE whose pattern came from LikeEscape; empty when the database
  // escapes by other means.
  virtual QString LikeEscapeClause() const { return QStringLiteral(" ESCAPE '!'"); }
  // A SELECT of the first `count` rows: `body` is everything after the word SELECT
  // ("columns FROM ... WHERE ... ORDER BY ...").
  virtual QString SelectFirstRows(const QString& body, int count) const;

  // Parameter lines ("DriverID=MySql", "Server=...", ...) as Qt settings; DriverID names
  // the kind: MySql -> QMYSQL (matched rows count as affected), MSSQL and ODBC -> QODBC with
  // a connection string whose values are enclosed in {}, SQLite -> QSQLITE on a file.
  static TDbSettings TranslateParams(const QStringList& lines);
  // An ODBC connection-string value: enclosed in {} with "}" doubled.
  static QString OdbcValue(const QString& value);

  // The dialect for a database just opened, with the probes its driver needs done: which
  // server an ODBC connection reached, and how its driver takes text parameters.
  static std::unique_ptr<TSqlDialect> ForConnected(QSqlDatabase& db);
  // The dialect for a connected driver, without probes.
  static std::unique_ptr<TSqlDialect> ForDriver(const QSqlDriver* driver);
  static std::unique_ptr<TSqlDialect> Make(TDialectKind kind);
  // The dialect of a connection that is not open yet (its texts are never sent anywhere).
  static std::unique_ptr<TSqlDialect> Unconnected() { return Make(TDialectKind::SQLite); }

protected:
  // The bytes of a text parameter when BindTextAsBytes is set.
  virtual QByteArray TextBytes(const QString& text) const { return text.toUtf8(); }

private:
  bool FBindTextAsBytes = false;

};

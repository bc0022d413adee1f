#pragma once
// The differences between the database kinds the register runs on, in one place: column
// types, quoting of identifiers, NULL-safe comparison, how values are bound and read back,
// and which errors mean that the connection is gone. One small class per kind; the kind
// is chosen from the connected Qt driver (for ODBC from the server it reports).
#include "tfield.h"

#include <QSqlError>
#include <QString>
#include <QVariant>
#include <memory>

class QSqlDriver;
struct TSchemaField;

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
  // A comparison of `quotedColumn` with `value` that is true when both are NULL; appends the
  // values to bind for it to `binds`.
  virtual QString NullSafeEqual(const QString& quotedColumn, const QVariant& value,
                                QVariantList& binds) const = 0;
  // The value to bind for a field value of `type`; and the field value for a value read.
  virtual QVariant ToDb(TFieldType type, const QVariant& value) const;
  virtual QVariant FromDb(TFieldType type, const QVariant& value) const;
  // FromDb for a value read that the caller hands over: a text read as text is kept as it
  // is, without a copy (FromDb never changes those); anything else goes through FromDb.
  QVariant TakeFromDb(TFieldType type, QVariant&& value) const;
  // Whether the server orders and compares text ignoring case (sorting of posted rows).
  virtual bool CaseInsensitiveText() const { return false; }
  // Whether an error means the server dropped the connection.
  virtual bool IsConnectionLost(const QSqlError& error) const;

  // Texts bound as bytes in the server's encoding: set for ODBC connections whose driver
  // stores the terminating zero the Qt ODBC plugin sends with every text parameter.
  bool BindTextAsBytes() const { return FBindTextAsBytes; }
  void SetBindTextAsBytes(bool on) { FBindTextAsBytes = on; }

  // The dialect for a connected driver.
  static std::unique_ptr<TSqlDialect> ForDriver(const QSqlDriver* driver);
  static std::unique_ptr<TSqlDialect> Make(TDialectKind kind);

protected:
  // The bytes of a text parameter when BindTextAsBytes is set.
  virtual QByteArray TextBytes(const QString& text) const { return text.toUtf8(); }

private:
  bool FBindTextAsBytes = false;

};

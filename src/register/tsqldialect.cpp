#include "tsqldialect.h"

#include "registerschema.h"
#include "variantaccess.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>

namespace {

// A typed NULL, so drivers that bind by type (ODBC) know what the parameter is.
QVariant TypedNull(TFieldType type) {
  switch (type) {
  case TFieldType::ftInteger: return QVariant(QMetaType::fromType<qlonglong>());
  case TFieldType::ftFloat: return QVariant(QMetaType::fromType<double>());
  case TFieldType::ftDate: return QVariant(QMetaType::fromType<QDate>());
  case TFieldType::ftDateTime: return QVariant(QMetaType::fromType<QDateTime>());
  case TFieldType::ftBoolean: return QVariant(QMetaType::fromType<bool>());
  case TFieldType::ftBlob: return QVariant(QMetaType::fromType<QByteArray>());
  default: return QVariant(QMetaType::fromType<QString>());
  }
}


QDate DateFromText(const QString& text) {
  QDate d = QDate::fromString(text.left(10), Qt::ISODate);
  return d;
}

QDateTime DateTimeFromText(const QString& text) {
  QString t = text.trimmed();
  t.replace(u'T', u' ');
  for (const char* fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                          "yyyy-MM-dd"}) {
    const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(fmt));
    if (dt.isValid()) return dt;
  }
  return QDateTime();
}

class TSQLiteDialect : public TSqlDialect {
public:
  TDialectKind Kind() const override { return TDialectKind::SQLite; }
  QString QuoteIdent(const QString& name) const override {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
  }
  QString ColumnType(const TSchemaField& f) const override {
    switch (f.Type) {
    case TFieldType::ftInteger: case TFieldType::ftBoolean: return QStringLiteral("INTEGER");
    case TFieldType::ftFloat: return QStringLiteral("REAL");
    case TFieldType::ftDate: return QStringLiteral("DATE");
    case TFieldType::ftDateTime: return QStringLiteral("DATETIME");
    case TFieldType::ftBlob: return QStringLiteral("BLOB");
    default: return f.Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(f.Size) : QStringLiteral("TEXT");
    }
  }
  QString NullSafeEqual(const QString& col, const QVariant& value, QVariantList& binds) const override {
    binds.append(value);
    return col + QStringLiteral(" IS ?");
  }
  // SQLite keeps dates as ISO text: they sort and compare as dates that way.
  QVariant ToDb(TFieldType type, const QVariant& value) const override {
    if (IsNullValue(value)) return TypedNull(type);
    switch (type) {
    case TFieldType::ftDate: return value.toDate().toString(Qt::ISODate);
    case TFieldType::ftDateTime:
      return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case TFieldType::ftBoolean: return value.toBool() ? 1 : 0;
    default: return TSqlDialect::ToDb(type, value);
    }
  }
};

class TMySqlDialect : public TSqlDialect {
public:
  TDialectKind Kind() const override { return TDialectKind::MySQL; }
  QString QuoteIdent(const QString& name) const override {
    return u'`' + QString(name).replace(u'`', QStringLiteral("``")) + u'`';
  }
  QString ColumnType(const TSchemaField& f) const override {
    switch (f.Type) {
    case TFieldType::ftInteger: return QStringLiteral("INT");
    case TFieldType::ftBoolean: return QStringLiteral("TINYINT(1)");
    case TFieldType::ftFloat: return QStringLiteral("DOUBLE");
    case TFieldType::ftDate: return QStringLiteral("DATE");
    case TFieldType::ftDateTime: return QStringLiteral("DATETIME");
    case TFieldType::ftBlob: return QStringLiteral("LONGBLOB");
    default: return f.Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(f.Size) : QStringLiteral("TEXT");
    }
  }
  QString CreateTableSuffix() const override {
    return QStringLiteral("ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci");
  }
  QString NullSafeEqual(const QString& col, const QVariant& value, QVariantList& binds) const override {
    binds.append(value);
    return col + QStringLiteral(" <=> ?");
  }
  bool CaseInsensitiveText() const override { return true; }
};

// SQL Server (and other servers reached through ODBC): no NULL-safe operator, so the
// comparison is written for the value at hand.
class TMsSqlDialect : public TSqlDialect {
public:
  TDialectKind Kind() const override { return TDialectKind::MSSQL; }
  QString QuoteIdent(const QString& name) const override {
    return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
  }
  QString ColumnType(const TSchemaField& f) const override {
    switch (f.Type) {
    case TFieldType::ftInteger: return QStringLiteral("INT");
    case TFieldType::ftBoolean: return QStringLiteral("BIT");
    case TFieldType::ftFloat: return QStringLiteral("FLOAT");
    case TFieldType::ftDate: return QStringLiteral("DATE");
    case TFieldType::ftDateTime: return QStringLiteral("DATETIME2");
    case TFieldType::ftBlob: return QStringLiteral("VARBINARY(MAX)");
    default: return f.Size > 0 ? QStringLiteral("NVARCHAR(%1)").arg(f.Size) : QStringLiteral("NVARCHAR(MAX)");
    }
  }
  QString NullSafeEqual(const QString& col, const QVariant& value, QVariantList& binds) const override {
    if (IsNullValue(value)) return col + QStringLiteral(" IS NULL");
    binds.append(value);
    return col + QStringLiteral(" = ?");
  }
  bool CaseInsensitiveText() const override { return true; }

protected:
  // NVARCHAR columns take UTF-16 (little endian) bytes as their text.
  QByteArray TextBytes(const QString& text) const override {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
      bytes.append(char(c.unicode() & 0xff));
      bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
  }
};

// A Microsoft Access file through ODBC.
class TAccessDialect : public TMsSqlDialect {
public:
  TDialectKind Kind() const override { return TDialectKind::Access; }
  QString ColumnType(const TSchemaField& f) const override {
    switch (f.Type) {
    case TFieldType::ftInteger: return QStringLiteral("INTEGER");
    case TFieldType::ftBoolean: return QStringLiteral("YESNO");
    case TFieldType::ftFloat: return QStringLiteral("DOUBLE");
    case TFieldType::ftDate: case TFieldType::ftDateTime: return QStringLiteral("DATETIME");
    case TFieldType::ftBlob: return QStringLiteral("LONGBINARY");
    default:
      return f.Size > 0 && f.Size <= 255 ? QStringLiteral("VARCHAR(%1)").arg(f.Size)
                                         : QStringLiteral("MEMO");
    }
  }
  // Access keeps every date as a date-time.
  QVariant ToDb(TFieldType type, const QVariant& value) const override {
    if (type == TFieldType::ftDate && !IsNullValue(value))
      return QDateTime(value.toDate(), QTime(0, 0));
    return TSqlDialect::ToDb(type, value);
  }
};

}  // namespace

QVariant TSqlDialect::ToDb(TFieldType type, const QVariant& value) const {
  if (IsNullValue(value)) return TypedNull(type);
  switch (type) {
  case TFieldType::ftString:
    if (FBindTextAsBytes) return TextBytes(value.toString());
    return value.toString();
  case TFieldType::ftInteger: return value.toLongLong();
  case TFieldType::ftFloat: return value.toDouble();
  case TFieldType::ftDate: return value.toDate();
  case TFieldType::ftDateTime: return value.toDateTime();
  case TFieldType::ftBoolean: return value.toBool();
  default: return value;
  }
}

QVariant TSqlDialect::FromDb(TFieldType type, const QVariant& value) const {
  if (IsNullValue(value)) return QVariant();
  switch (type) {
  case TFieldType::ftString:
    if (value.metaType().id() == QMetaType::QString) return value;
    if (value.metaType().id() == QMetaType::QByteArray)
      return QString::fromUtf8(value.toByteArray());
    return value.toString();
  case TFieldType::ftInteger: return value.toLongLong();
  case TFieldType::ftFloat: return value.toDouble();
  case TFieldType::ftBoolean: return value.toBool();
  case TFieldType::ftDate: {
    QDate d;
    const int id = value.metaType().id();
    if (id == QMetaType::QDate) d = value.toDate();
    else if (id == QMetaType::QDateTime) d = value.toDateTime().date();
    else d = DateFromText(value.toString());
    return d.isValid() ? QVariant(d) : QVariant();
  }
  case TFieldType::ftDateTime: {
    QDateTime dt;
    const int id = value.metaType().id();
    if (id == QMetaType::QDateTime) dt = value.toDateTime();
    else if (id == QMetaType::QDate) dt = QDateTime(value.toDate(), QTime(0, 0));
    else dt = DateTimeFromText(value.toString());
    return dt.isValid() ? QVariant(dt) : QVariant();
  }
  default: return value;
  }
}

QVariant TSqlDialect::TakeFromDb(TFieldType type, QVariant&& value) const {
  if (type == TFieldType::ftString && TextIn(value)) return std::move(value);
  return FromDb(type, value);
}

bool TSqlDialect::IsConnectionLost(const QSqlError& error) const {
  // MySQL/MariaDB client codes: server gone away, lost connection, connection killed,
  // disconnected for inactivity, cannot connect; Windows socket resets for SQL Server.
  static const QStringList codes = {QStringLiteral("2006"), QStringLiteral("2013"),
                                    QStringLiteral("2055"), QStringLiteral("1927"),
                                    QStringLiteral("4031"), QStringLiteral("2002"),
                                    QStringLiteral("2003"), QStringLiteral("10054"),
                                    QStringLiteral("10053")};
  if (codes.contains(error.nativeErrorCode().trimmed())) return true;
  const QString text = error.databaseText() + u' ' + error.driverText();
  static const char* patterns[] = {"gone away", "Lost connection", "Communication link failure",
                                   "08S01", "connection was killed", "Connection was killed",
                                   "server closed the connection", "08003"};
  for (const char* p : patterns)
    if (text.contains(QLatin1String(p), Qt::CaseInsensitive)) return true;
  return false;
}

std::unique_ptr<TSqlDialect> TSqlDialect::Make(TDialectKind kind) {
  switch (kind) {
  case TDialectKind::SQLite: return std::make_unique<TSQLiteDialect>();
  case TDialectKind::MySQL: return std::make_unique<TMySqlDialect>();
  case TDialectKind::MSSQL: return std::make_unique<TMsSqlDialect>();
  case TDialectKind::Access: return std::make_unique<TAccessDialect>();
  }
  return std::make_unique<TSQLiteDialect>();
}

std::unique_ptr<TSqlDialect> TSqlDialect::ForDriver(const QSqlDriver* driver) {
  if (!driver) return Make(TDialectKind::SQLite);
  switch (driver->dbmsType()) {
  case QSqlDriver::SQLite: return Make(TDialectKind::SQLite);
  case QSqlDriver::MySqlServer: return Make(TDialectKind::MySQL);
  case QSqlDriver::MSSqlServer: return Make(TDialectKind::MSSQL);
  default: break;
  }
  // ODBC to something else: an Access file, the kind the ODBC connection was made for.
  return Make(TDialectKind::Access);
}

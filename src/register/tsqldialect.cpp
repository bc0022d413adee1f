#include "tsqldialect.h"

#include "registerschema.h"
#include "tdberrors.h"
#include "variantaccess.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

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
  bool KeepsReadSnapshot() const override { return true; }
  // A read transaction whose COMMIT and ROLLBACK were both refused may already be over (it
  // was ended on the same handle): a BEGIN succeeds only outside a transaction, so it tells.
  bool EndReadSnapshot(QSqlDatabase& db, QSqlError& error) const override {
    if (TSqlDialect::EndReadSnapshot(db, error)) return true;
    QSqlQuery probe(db);
    return probe.exec(QStringLiteral("BEGIN")) && probe.exec(QStringLiteral("COMMIT"));
  }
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
  // A column declared with another collation (NOCASE) is still compared byte for byte.
  QString ExactEqual(const QString& col, TFieldType type, const QVariant& value, QVariantList& binds) const override {
    binds.append(value);
    if (type != TFieldType::ftString) return col + QStringLiteral(" IS ?");
    return col + QStringLiteral(" IS ? COLLATE BINARY");
  }
  QString OrderTerm(const QString& col, TFieldType type) const override {
    return type == TFieldType::ftString ? col + QStringLiteral(" COLLATE BINARY") : col;
  }
  QString DeleteOneSql(const QString& table, const QString& where) const override {
    return QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 WHERE %2 LIMIT 1)").arg(table, where);
  }
  // The unique indexes (and unique or primary key constraints, which SQLite keeps as such
  // indexes) that are not partial; an index with an expression column names no column there.
  std::vector<QStringList> UniqueKeys(const QSqlDatabase& db, const QString& table) const override {
    std::vector<QStringList> keys;
    QSqlQuery list(db);
    list.setForwardOnly(true);
    if (!list.prepare(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND partial = 0")))
      return {};
    list.addBindValue(table);
    if (!list.exec()) return {};
    QStringList indexes;
    while (list.next()) indexes.append(list.value(0).toString());
    list.finish();
    QSqlQuery info(db);
    info.setForwardOnly(true);
    if (!info.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"))) return {};
    for (const QString& index : indexes) {
      info.bindValue(0, index);
      if (!info.exec()) return {};
      QStringList columns;
      bool whole = true;
      while (info.next()) {
        if (info.value(0).isNull()) whole = false;
        else columns.append(info.value(0).toString().toLower());
      }
      info.finish();
      if (whole && !columns.isEmpty()) keys.push_back(columns);
    }
    return keys;
  }
  // SQLite's LIKE ignores the case of ASCII letters only. A text with other letters is
  // matched by GLOB (case-sensitive, "*" for any text) with every letter written as the set
  // of its lower and upper case ("[éÉ]"), so the case of every script is ignored.
  QString LikeNoCase(const QString& col, const QString& text, TLikeMatch match, QVariantList& binds) const override {
    bool wide = false;
    for (const QChar c : text)
      if (c.unicode() > 127) wide = true;
    if (!wide) {
      binds.append((match == TLikeMatch::Contains ? QStringLiteral("%") : QString()) + LikeEscape(text) + u'%');
      return col + QStringLiteral(" LIKE ?") + LikeEscapeClause();
    }
    QString pattern = match == TLikeMatch::Contains ? QStringLiteral("*") : QString();
    for (const char32_t code : text.toUcs4()) {
      const char32_t lower = QChar::toLower(code);
      const char32_t upper = QChar::toUpper(code);
      if (lower != upper)
        pattern += u'[' + QString::fromUcs4(&lower, 1) + QString::fromUcs4(&upper, 1) + u']';
      else if (code == U'*' || code == U'?' || code == U'[')
        pattern += u'[' + QString::fromUcs4(&code, 1) + u']';
      else
        pattern += QString::fromUcs4(&code, 1);
    }
    binds.append(pattern + u'*');
    return col + QStringLiteral(" GLOB ?");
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
  // The column's collation (utf8mb4_unicode_ci) equates "Gevel" and "gevel", "cafe" and
  // "café", "101" and "101 ": the bytes decide. The ordinary comparison keeps the index.
  QString ExactEqual(const QString& col, TFieldType type, const QVariant& value, QVariantList& binds) const override {
    binds.append(value);
    if (type != TFieldType::ftString) return col + QStringLiteral(" <=> ?");
    binds.append(value);
    return QStringLiteral("(%1 <=> ? AND CAST(%1 AS BINARY) <=> CAST(? AS BINARY))").arg(col);
  }
  QString OrderTerm(const QString& col, TFieldType type) const override {
    return type == TFieldType::ftString ? QStringLiteral("CAST(%1 AS BINARY)").arg(col) : col;
  }
  QString LockingReadSuffix() const override { return QStringLiteral(" FOR UPDATE"); }
  QString DeleteOneSql(const QString& table, const QString& where) const override {
    return QStringLiteral("DELETE FROM %1 WHERE %2 LIMIT 1").arg(table, where);
  }
  // A server without strict mode cuts a text longer than its column and reports success;
  // this session asks for strict writes, keeping the server's other modes.
  void PrepareSession(QSqlDatabase& db) const override {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SET SESSION sql_mode = IF(FIND_IN_SET('STRICT_ALL_TABLES', @@SESSION.sql_mode) > 0, "
            "@@SESSION.sql_mode, CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'STRICT_ALL_TABLES'))"))) {
      const QSqlError e = q.lastError();
      throw EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), q.lastQuery(), e.nativeErrorCode());
    }
  }
  // Lower case on both sides, compared by code point: the case is ignored whatever the
  // column's collation, and accents are not (as the register compares texts everywhere).
  // The pattern is converted too: through ODBC it may arrive as bytes, which LOWER leaves.
  QString LikeNoCase(const QString& col, const QString& text, TLikeMatch match, QVariantList& binds) const override {
    binds.append((match == TLikeMatch::Contains ? QStringLiteral("%") : QString()) + LikeEscape(text) + u'%');
    return QStringLiteral("LOWER(CONVERT(%1 USING utf8mb4)) COLLATE utf8mb4_bin LIKE "
                          "LOWER(CONVERT(? USING utf8mb4)) COLLATE utf8mb4_bin")
               .arg(col) +
           LikeEscapeClause();
  }
  // Through ODBC the catalog functions list the tables of every database on the server:
  // ask for those of the connected one.
  QStringList Tables(const QSqlDatabase& db) const override {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()")))
      return TSqlDialect::Tables(db);
    QStringList result;
    while (q.next()) result.append(q.value(0).toString().toLower());
    return result;
  }
  // The unique indexes (the primary key among them) of the table in the connected database.
  // A key part over an expression has no column name; such a key is left out.
  std::vector<QStringList> UniqueKeys(const QSqlDatabase& db, const QString& table) const override {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT index_name, column_name FROM information_schema.statistics "
                                  "WHERE table_schema = DATABASE() AND table_name = ? AND non_unique = 0 "
                                  "ORDER BY index_name, seq_in_index")))
      return {};
    q.addBindValue(ToDb(TFieldType::ftString, table));  // as bytes where the ODBC driver needs them
    if (!q.exec()) return {};
    std::vector<QStringList> keys;
    QString current;
    bool whole = false;
    const auto finish = [&] {
      if (!whole && !keys.empty()) keys.pop_back();
    };
    while (q.next()) {
      const QString index = q.value(0).toString();
      if (keys.empty() || index != current) {
        finish();
        current = index;
        whole = true;
        keys.emplace_back();
      }
      const QString column = q.value(1).toString();
      if (column.isEmpty()) whole = false;
      else keys.back().append(column.toLower());
    }
    finish();
    return keys;
  }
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
  // A binary collation decides case and accents; trailing blanks, which "=" ignores on
  // SQL Server whatever the collation, by the stored length.
  QString ExactEqual(const QString& col, TFieldType type, const QVariant& value, QVariantList& binds) const override {
    if (IsNullValue(value)) return col + QStringLiteral(" IS NULL");
    binds.append(value);
    if (type != TFieldType::ftString) return col + QStringLiteral(" = ?");
    binds.append(value);
    binds.append(value);
    return QStringLiteral("(%1 = ? AND %1 = ? COLLATE Latin1_General_BIN2 AND DATALENGTH(%1) = DATALENGTH(?))").arg(col);
  }
  QString OrderTerm(const QString& col, TFieldType type) const override {
    return type == TFieldType::ftString ? col + QStringLiteral(" COLLATE Latin1_General_BIN2") : col;
  }
  QString DeleteOneSql(const QString& table, const QString& where) const override {
    return QStringLiteral("DELETE TOP (1) FROM %1 WHERE %2").arg(table, where);
  }
  // "[" opens a set of characters in a LIKE pattern of SQL Server.
  QString LikeEscape(const QString& text) const override {
    QString result;
    result.reserve(text.size() + 4);
    for (const QChar c : text) {
      if (c == u'!' || c == u'%' || c == u'_' || c == u'[') result += u'!';
      result += c;
    }
    return result;
  }
  QString SelectFirstRows(const QString& body, int count) const override {
    return QStringLiteral("SELECT TOP %1 ").arg(count) + body;
  }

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
  // Access knows no ESCAPE: a special character stands literally inside brackets. Besides
  // the ODBC wildcards, those of Access's own notation are bracketed too.
  QString LikeEscape(const QString& text) const override {
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
      if (c == u'%' || c == u'_' || c == u'[' || c == u'*' || c == u'?' || c == u'#')
        result += u'[' + QString(c) + u']';
      else
        result += c;
    }
    return result;
  }
  QString LikeEscapeClause() const override { return QString(); }
  QString LikeNoCase(const QString& col, const QString& text, TLikeMatch match, QVariantList& binds) const override {
    binds.append((match == TLikeMatch::Contains ? QStringLiteral("%") : QString()) + LikeEscape(text) + u'%');
    return QStringLiteral("LCASE(%1) LIKE LCASE(?)").arg(col);
  }
  // StrComp with mode 0 compares binary; Access has no binary order.
  QString ExactEqual(const QString& col, TFieldType type, const QVariant& value, QVariantList& binds) const override {
    if (IsNullValue(value)) return col + QStringLiteral(" IS NULL");
    binds.append(value);
    if (type != TFieldType::ftString) return col + QStringLiteral(" = ?");
    binds.append(value);
    return QStringLiteral("(%1 = ? AND StrComp(%1, ?, 0) = 0)").arg(col);
  }
  QString OrderTerm(const QString& col, TFieldType) const override { return col; }
  bool BinaryTextOrder() const override { return false; }
  QString DeleteOneSql(const QString&, const QString&) const override { return QString(); }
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

QString TSqlDialect::LikeEscape(const QString& text) const {
  QString result;
  result.reserve(text.size() + 4);
  for (const QChar c : text) {
    if (c == u'!' || c == u'%' || c == u'_') result += u'!';
    result += c;
  }
  return result;
}

QString TSqlDialect::LikeNoCase(const QString& col, const QString& text, TLikeMatch match,
                                QVariantList& binds) const {
  binds.append((match == TLikeMatch::Contains ? QStringLiteral("%") : QString()) + LikeEscape(text) + u'%');
  return QStringLiteral("LOWER(%1) LIKE LOWER(?)").arg(col) + LikeEscapeClause();
}

QString TSqlDialect::SelectFirstRows(const QString& body, int count) const {
  return QStringLiteral("SELECT ") + body + QStringLiteral(" LIMIT %1").arg(count);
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

QStringList TSqlDialect::Tables(const QSqlDatabase& db) const {
  QStringList result;
  const QStringList tables = db.tables(QSql::Tables);
  for (const QString& t : tables) result.append(t.toLower());
  return result;
}

std::vector<QStringList> TSqlDialect::UniqueKeys(const QSqlDatabase&, const QString&) const { return {}; }

bool TSqlDialect::BeginReadSnapshot(QSqlDatabase& db) const {
  QSqlQuery begin(db);
  return begin.exec(QStringLiteral("BEGIN"));
}

bool TSqlDialect::EndReadSnapshot(QSqlDatabase& db, QSqlError& error) const {
  QSqlQuery end(db);
  if (end.exec(QStringLiteral("COMMIT"))) return true;
  // A closed handle fails without an error of its own.
  error = end.lastError().isValid() ? end.lastError()
                                    : QSqlError(QStringLiteral("de database is niet open"), QString(),
                                                QSqlError::ConnectionError);
  // Nothing was written in it: giving it up loses nothing.
  return end.exec(QStringLiteral("ROLLBACK"));
}

std::unique_ptr<TSqlDialect> TSqlDialect::ForConnected(QSqlDatabase& db) {
  std::unique_ptr<TSqlDialect> dialect = ForDriver(db.driver());
  const bool odbc = db.driverName() == u"QODBC";
  if (odbc && db.driver()->dbmsType() == QSqlDriver::UnknownDbms) {
    // Servers the Qt driver does not recognise by name (MariaDB) tell their version.
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT VERSION()")) && probe.next() &&
        probe.value(0).toString().contains(QLatin1String("MariaDB"), Qt::CaseInsensitive))
      dialect = Make(TDialectKind::MySQL);
  }
  const TDialectKind kind = dialect->Kind();
  if (odbc && (kind == TDialectKind::MySQL || kind == TDialectKind::MSSQL)) {
    // The Qt 6.4 ODBC plugin passes the terminating zero of every text parameter as part of
    // the text; drivers that take the length literally (MariaDB's) would store it. Ask the
    // server how long a bound two-letter text is, and bind texts as bytes when it is longer.
    QSqlQuery probe(db);
    const QString sql = kind == TDialectKind::MySQL ? QStringLiteral("SELECT CHAR_LENGTH(?)") : QStringLiteral("SELECT LEN(?)");
    if (probe.prepare(sql)) {
      probe.bindValue(0, QStringLiteral("ab"));
      if (probe.exec() && probe.next() && probe.value(0).toInt() > 2) dialect->SetBindTextAsBytes(true);
    }
  }
  return dialect;
}

// ---------------------------------------------------------------------------------------------
// Parameter lines

namespace {

QString KeyOf(const QString& line) { return line.section(u'=', 0, 0).trimmed(); }
QString ValueOf(const QString& line) {
  const int eq = line.indexOf(u'=');
  return eq < 0 ? QString() : line.mid(eq + 1);
}

QString Unbraced(QString value) {
  value = value.trimmed();
  if (value.startsWith(u'{') && value.endsWith(u'}')) value = value.mid(1, value.size() - 2);
  return value;
}

const QString AccessDataSource = QStringLiteral("MS Access Database");

}  // namespace

QString TSqlDialect::OdbcValue(const QString& value) {
  return u'{' + QString(value).replace(u'}', QStringLiteral("}}")) + u'}';
}

TDbSettings TSqlDialect::TranslateParams(const QStringList& lines) {
  auto value = [&lines](const char* key) {
    for (const QString& line : lines)
      if (KeyOf(line).compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return ValueOf(line);
    return QString();
  };
  TDbSettings s;
  const QString driverId = value("DriverID").trimmed();
  // Connection-string attributes are joined by ";" without one at the end: the MariaDB
  // driver refuses a trailing separator.
  QStringList parts;
  auto odbcPart = [&parts](const char* key, const QString& v) { parts.append(QString::fromLatin1(key) + u'=' + OdbcValue(v)); };
  if (driverId.compare(QLatin1String("MySql"), Qt::CaseInsensitive) == 0) {
    s.Driver = QStringLiteral("QMYSQL");
    s.HostName = value("Server");
    bool ok = false;
    const int port = value("Port").trimmed().toInt(&ok);
    if (ok) s.Port = port;
    s.DatabaseName = value("Database");
    s.UserName = value("User_Name");
    s.Password = value("Password");
    // Matched rows, not changed rows, count as affected: the concurrency check relies on it.
    // "CharacterSet=utf8" needs nothing: the Qt driver chooses utf8mb4, its superset.
    s.ConnectOptions = QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=15");
  } else if (driverId.compare(QLatin1String("MSSQL"), Qt::CaseInsensitive) == 0) {
    s.Driver = QStringLiteral("QODBC");
    QString driver = Unbraced(value("ODBCDriver"));
    if (driver.isEmpty()) driver = QStringLiteral("SQL Server");
    odbcPart("DRIVER", driver);
    if (!value("Server").isEmpty()) odbcPart("SERVER", value("Server"));
    if (!value("Database").isEmpty()) odbcPart("DATABASE", value("Database"));
    if (value("OSAuthent").trimmed().compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0) {
      parts.append(QStringLiteral("Trusted_Connection=Yes"));
    } else {
      if (!value("User_Name").isEmpty()) odbcPart("UID", value("User_Name"));
      if (!value("Password").isEmpty()) odbcPart("PWD", value("Password"));
    }
    s.DatabaseName = parts.join(u';');
  } else if (driverId.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0) {
    s.Driver = QStringLiteral("QODBC");
    const QString driver = Unbraced(value("ODBCDriver"));
    const QString dataSource = value("DataSource").trimmed();
    const bool access = driver.isEmpty() || driver.contains(QLatin1String("Microsoft Access"), Qt::CaseInsensitive);
    QString prefix;
    if (!access) {
      // Another ODBC driver named in the settings (a database server).
      odbcPart("DRIVER", driver);
      if (!value("Server").isEmpty()) odbcPart("SERVER", value("Server"));
      if (!value("Port").isEmpty()) odbcPart("PORT", value("Port"));
      if (!value("Database").isEmpty()) odbcPart("DATABASE", value("Database"));
    } else if (!dataSource.isEmpty() && dataSource != AccessDataSource) {
      // A data source name configured on the workstation. The Qt driver puts "DSN=" before
      // the text; the driver manager reads the name without braces, so it must be plain.
      prefix = dataSource;
      if (!value("Database").isEmpty()) odbcPart("DATABASE", value("Database"));
    } else {
      odbcPart("DRIVER", driver.isEmpty() ? QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)") : driver);
      odbcPart("DBQ", value("Database"));
    }
    if (!value("User_Name").isEmpty()) odbcPart("UID", value("User_Name"));
    if (!value("Password").isEmpty()) odbcPart("PWD", value("Password"));
    if (!prefix.isEmpty()) parts.prepend(prefix);
    s.DatabaseName = parts.join(u';');
  } else if (driverId.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
    s.Driver = QStringLiteral("QSQLITE");
    s.DatabaseName = value("Database");
    s.DatabaseIsFile = true;
    // Several workstations (or connections) may write the same file: wait for a lock.
    s.ConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
  }
  if (s.Driver == u"QODBC") {
    // A data source name goes into the connection string as it stands.
    const QString dataSource = value("DataSource").trimmed();
    if (dataSource.contains(QRegularExpression(QStringLiteral("[;{}=]"))))
      s.Refusal = QStringLiteral("Ongeldige naam van de ODBC-gegevensbron: %1").arg(dataSource);
  }
  return s;
}

void TDbSettings::ApplyTo(QSqlDatabase& db) const {
  db.setHostName(HostName);
  if (Port > 0) db.setPort(Port);
  db.setDatabaseName(DatabaseName);
  db.setUserName(UserName);
  db.setPassword(Password);
  db.setConnectOptions(ConnectOptions);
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

#include "tdbconnection.h"

#include "tdataset.h"
#include "tdberrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// A cached statement per SQL text; the cache is dropped when it grows past this.
constexpr int MaxCachedStatements = 400;

QString NewConnectionName(const QString& name) {
  static std::atomic<int> counter{0};
  return QStringLiteral("vrix-%1-%2").arg(name.isEmpty() ? QStringLiteral("db") : name).arg(++counter);
}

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

// A read snapshot is given up after this long at the latest.
constexpr qint64 MaxReadBurstMs = 100;

std::vector<TDbConnection*>& AllConnections() {
  static std::vector<TDbConnection*> all;
  return all;
}

struct TDbConnection::TImpl {
  QSqlDatabase Db;
  std::unique_ptr<TSqlDialect> Dialect;
  QHash<QString, QSqlQuery*> Statements;
  std::vector<TDataset*> DataSets;
  bool Burst = false;
  bool ReleasePosted = false;
  QElapsedTimer BurstAge;
  QObject TimerContext;  // ends a read burst when the event loop turns

  void DropStatements() {
    qDeleteAll(Statements);
    Statements.clear();
  }
};

TDbConnection::TDbConnection(const QString& name) : FName(NewConnectionName(name)), FImpl(std::make_unique<TImpl>()) {
  FImpl->Dialect = TSqlDialect::Make(TDialectKind::SQLite);
  AllConnections().push_back(this);
}

TDbConnection::~TDbConnection() {
  auto& all = AllConnections();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  // Data sets that outlive the connection must not reach back into it.
  for (TDataset* ds : FImpl->DataSets) ds->FConnection = nullptr;
  FImpl->DataSets.clear();
  FImpl->DropStatements();
  if (FImpl->Db.isValid()) FImpl->Db.close();
  FImpl->Db = QSqlDatabase();
  if (QSqlDatabase::contains(FName)) QSqlDatabase::removeDatabase(FName);
}

QString TDbConnection::ParamValue(const QString& key) const {
  for (const QString& line : FParams)
    if (KeyOf(line).compare(key, Qt::CaseInsensitive) == 0) return ValueOf(line);
  return QString();
}

QString TDbConnection::ConnectionText() const {
  QStringList shown;
  for (const QString& line : FParams)
    if (KeyOf(line).compare(QLatin1String("Password"), Qt::CaseInsensitive) != 0) shown.append(line);
  return shown.join(u';');
}

QString TDbConnection::OdbcValue(const QString& value) {
  return u'{' + QString(value).replace(u'}', QStringLiteral("}}")) + u'}';
}

TDbConnection::TQtSettings TDbConnection::TranslateParams(const QStringList& lines) {
  auto value = [&lines](const char* key) {
    for (const QString& line : lines)
      if (KeyOf(line).compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return ValueOf(line);
    return QString();
  };
  TQtSettings s;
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
    // Several workstations (or connections) may write the same file: wait for a lock.
    s.ConnectOptions = QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
  }
  return s;
}

void TDbConnection::Open() {
  Close();
  const TQtSettings s = TranslateParams(FParams);
  if (s.Driver.isEmpty())
    throw EDatabaseError(QStringLiteral("Geen databasestuurprogramma ingesteld (DriverID ontbreekt of is onbekend)"));
  const QString dataSource = ParamValue(QStringLiteral("DataSource")).trimmed();
  if (s.Driver == u"QODBC" && dataSource.contains(QRegularExpression(QStringLiteral("[;{}=]"))))
    throw EDatabaseError(QStringLiteral("Ongeldige naam van de ODBC-gegevensbron: %1").arg(dataSource));
  if (!QSqlDatabase::isDriverAvailable(s.Driver))
    throw EDatabaseError(QStringLiteral("Databasestuurprogramma %1 is niet beschikbaar").arg(s.Driver));
  if (QSqlDatabase::contains(FName)) {
    FImpl->Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
  }
  FImpl->Db = QSqlDatabase::addDatabase(s.Driver, FName);
  QSqlDatabase& db = FImpl->Db;
  if (s.Driver == u"QSQLITE" && !s.DatabaseName.isEmpty()) {
    const QFileInfo info(s.DatabaseName);
    QDir().mkpath(info.absolutePath());
  }
  s.ApplyTo(db);
  if (!db.open()) {
    const QSqlError error = db.lastError();
    FImpl->Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
    QString message = error.databaseText().trimmed();
    if (message.isEmpty()) message = error.text().trimmed();
    if (!s.Password.isEmpty()) message.replace(s.Password, QStringLiteral("***"));
    throw EDatabaseError(message, QString(), error.nativeErrorCode());
  }
  FImpl->Dialect = TSqlDialect::ForDriver(db.driver());
  if (s.Driver == u"QODBC" && db.driver()->dbmsType() == QSqlDriver::UnknownDbms) {
    // Servers the Qt driver does not recognise by name (MariaDB) tell their version.
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT VERSION()")) && probe.next() &&
        probe.value(0).toString().contains(QLatin1String("MariaDB"), Qt::CaseInsensitive))
      FImpl->Dialect = TSqlDialect::Make(TDialectKind::MySQL);
  }
  const TDialectKind kind = FImpl->Dialect->Kind();
  if (s.Driver == u"QODBC" && (kind == TDialectKind::MySQL || kind == TDialectKind::MSSQL)) {
    // The Qt 6.4 ODBC plugin passes the terminating zero of every text parameter as part of
    // the text; drivers that take the length literally (MariaDB's) would store it. Ask the
    // server how long a bound two-letter text is, and bind texts as bytes when it is longer.
    QSqlQuery probe(db);
    const QString sql = kind == TDialectKind::MySQL ? QStringLiteral("SELECT CHAR_LENGTH(?)") : QStringLiteral("SELECT LEN(?)");
    if (probe.prepare(sql)) {
      probe.bindValue(0, QStringLiteral("ab"));
      if (probe.exec() && probe.next() && probe.value(0).toInt() > 2) FImpl->Dialect->SetBindTextAsBytes(true);
    }
  }
  FLost = false;
  FInTransaction = false;
  ++FGeneration;
}

void TDbConnection::Close() {
  // Close the data sets first: they hold prepared statements of this connection.
  const std::vector<TDataset*> dataSets = FImpl->DataSets;
  for (TDataset* ds : dataSets) ds->ForceCloseTree();
  EndReadBurst();
  FImpl->DropStatements();
  ++FGeneration;
  if (FImpl->Db.isValid()) {
    if (FInTransaction && !FLost) FImpl->Db.rollback();
    FImpl->Db.close();
  }
  FInTransaction = false;
}

bool TDbConnection::Connected() const { return FImpl->Db.isValid() && FImpl->Db.isOpen() && !FLost; }

const TSqlDialect& TDbConnection::Dialect() const { return *FImpl->Dialect; }

QSqlDatabase TDbConnection::Database() const { return FImpl->Db; }

QStringList TDbConnection::Tables() const {
  QStringList result;
  if (!FImpl->Db.isOpen()) return result;
  if (FImpl->Dialect->Kind() == TDialectKind::MySQL) {
    // Through ODBC the catalog functions list the tables of every database on the server:
    // ask for those of the connected one.
    QSqlQuery q(FImpl->Db);
    if (q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE()"))) {
      while (q.next()) result.append(q.value(0).toString().toLower());
      return result;
    }
  }
  const QStringList tables = FImpl->Db.tables(QSql::Tables);
  for (const QString& t : tables) result.append(t.toLower());
  return result;
}

bool TDbConnection::TableExists(const QString& table) const { return Tables().contains(table.toLower()); }

QSqlQuery& TDbConnection::Prepared(const QString& sql) {
  if (!Connected()) {
    if (FLost) throw EConnectionLost(QStringLiteral("De verbinding met de database is verbroken"), sql);
    throw EDatabaseError(QStringLiteral("Geen verbinding met de database"), sql);
  }
  auto it = FImpl->Statements.constFind(sql);
  if (it != FImpl->Statements.constEnd()) return **it;
  if (FImpl->Statements.size() >= MaxCachedStatements) {
    // Data sets notice the new generation and prepare again.
    FImpl->DropStatements();
    ++FGeneration;
  }
  auto query = std::make_unique<QSqlQuery>(FImpl->Db);
  query->setForwardOnly(true);
  if (!query->prepare(sql)) RaiseError(query->lastError(), sql);
  QSqlQuery* raw = query.release();
  FImpl->Statements.insert(sql, raw);
  return *raw;
}

void TDbConnection::ExecStatement(QSqlQuery& query) {
  if (!query.exec()) RaiseError(query.lastError(), query.lastQuery());
}

void TDbConnection::Exec(QSqlQuery& query) {
  EndReadBurst();
  EndOtherReadBursts();
  ExecStatement(query);
}

void TDbConnection::ExecRead(QSqlQuery& query) {
  if (FImpl->Dialect->Kind() == TDialectKind::SQLite && !FInTransaction) {
    if (FImpl->Burst && FImpl->BurstAge.elapsed() > MaxReadBurstMs) EndReadBurst();
    if (!FImpl->Burst) BeginReadBurst();
  }
  ExecStatement(query);
}

void TDbConnection::BeginReadBurst() {
  QSqlQuery begin(FImpl->Db);
  if (!begin.exec(QStringLiteral("BEGIN"))) return;  // then every read locks on its own
  FImpl->Burst = true;
  FImpl->BurstAge.start();
  if (QCoreApplication::instance() && !FImpl->ReleasePosted) {
    FImpl->ReleasePosted = true;
    QTimer::singleShot(0, &FImpl->TimerContext, [this] {
      FImpl->ReleasePosted = false;
      EndReadBurst();
    });
  }
}

void TDbConnection::EndReadBurst() {
  if (!FImpl->Burst) return;
  FImpl->Burst = false;
  QSqlQuery commit(FImpl->Db);
  commit.exec(QStringLiteral("COMMIT"));
}

void TDbConnection::EndOtherReadBursts() {
  // A reader of this process must not keep a writer of this process waiting for its lock.
  for (TDbConnection* other : AllConnections())
    if (other != this && other->FImpl->Burst) other->EndReadBurst();
}

int TDbConnection::ExecSQL(const QString& sql, const QVariantList& values) {
  if (!Connected()) {
    if (FLost) throw EConnectionLost(QStringLiteral("De verbinding met de database is verbroken"), sql);
    throw EDatabaseError(QStringLiteral("Geen verbinding met de database"), sql);
  }
  EndReadBurst();
  EndOtherReadBursts();
  QSqlQuery query(FImpl->Db);
  query.setForwardOnly(true);
  if (values.isEmpty()) {
    if (!query.exec(sql)) RaiseError(query.lastError(), sql);
  } else {
    if (!query.prepare(sql)) RaiseError(query.lastError(), sql);
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values.at(i));
    if (!query.exec()) RaiseError(query.lastError(), sql);
  }
  return query.numRowsAffected();
}

void TDbConnection::StartTransaction() {
  if (FInTransaction) return;
  if (FLost) throw EConnectionLost(QStringLiteral("De verbinding met de database is verbroken"), QStringLiteral("BEGIN TRANSACTION"));
  if (!Connected()) throw EDatabaseError(QStringLiteral("Geen verbinding met de database"));
  EndReadBurst();
  EndOtherReadBursts();
  if (!FImpl->Db.transaction()) RaiseError(FImpl->Db.lastError(), QStringLiteral("BEGIN TRANSACTION"));
  FInTransaction = true;
}

void TDbConnection::Commit() {
  if (!FInTransaction) return;
  if (FImpl->Db.commit()) {
    FInTransaction = false;
    return;
  }
  // A COMMIT the database refused (SQLite: busy) leaves its transaction open; end it, so
  // later posts are not caught in a transaction that is never committed.
  const QSqlError error = FImpl->Db.lastError();
  FImpl->Db.rollback();
  FInTransaction = false;
  RaiseError(error, QStringLiteral("COMMIT"));
}

void TDbConnection::Rollback() {
  if (!FInTransaction) return;
  FInTransaction = false;
  if (!FImpl->Db.rollback()) RaiseError(FImpl->Db.lastError(), QStringLiteral("ROLLBACK"));
}

void TDbConnection::RaiseError(const QSqlError& error, const QString& sql) {
  QString message = error.databaseText().trimmed();
  if (message.isEmpty()) message = error.text().trimmed();
  if (FImpl->Dialect->IsConnectionLost(error) || (FImpl->Db.isValid() && !FImpl->Db.isOpen())) {
    const bool first = !FLost;
    FLost = true;
    FInTransaction = false;
    if (first && OnConnectionLost) OnConnectionLost();
    throw EConnectionLost(QStringLiteral("De verbinding met de database is verbroken: %1").arg(message), sql,
                          error.nativeErrorCode());
  }
  throw EDatabaseError(message, sql, error.nativeErrorCode());
}

void TDbConnection::AttachDataset(TDataset* dataSet) {
  if (std::find(FImpl->DataSets.begin(), FImpl->DataSets.end(), dataSet) == FImpl->DataSets.end())
    FImpl->DataSets.push_back(dataSet);
}

void TDbConnection::DetachDataset(TDataset* dataSet) {
  FImpl->DataSets.erase(std::remove(FImpl->DataSets.begin(), FImpl->DataSets.end(), dataSet),
                        FImpl->DataSets.end());
}

void TDbConnection::TQtSettings::ApplyTo(QSqlDatabase& db) const {
  db.setHostName(HostName);
  if (Port > 0) db.setPort(Port);
  db.setDatabaseName(DatabaseName);
  db.setUserName(UserName);
  db.setPassword(Password);
  db.setConnectOptions(ConnectOptions);
}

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

// A parameter line "Key=Value".
QString KeyOf(const QString& line) { return line.section(u'=', 0, 0).trimmed(); }
QString ValueOf(const QString& line) {
  const int eq = line.indexOf(u'=');
  return eq < 0 ? QString() : line.mid(eq + 1);
}

}  // namespace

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
  std::vector<std::function<void(bool)>> AfterTransaction;
  // Unique keys per table (lower case), for the session of KeysSession.
  QHash<QString, std::vector<QStringList>> UniqueKeys;
  quint64 KeysSession = 0;

  void DropStatements() {
    qDeleteAll(Statements);
    Statements.clear();
  }
};

TDbConnection::TDbConnection(const QString& name) : FName(NewConnectionName(name)), FImpl(std::make_unique<TImpl>()) {
  FImpl->Dialect = TSqlDialect::Unconnected();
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

void TDbConnection::Open() {
  Close();
  const TDbSettings s = TSqlDialect::TranslateParams(FParams);
  if (s.Driver.isEmpty())
    throw EDatabaseError(QStringLiteral("Geen databasestuurprogramma ingesteld (DriverID ontbreekt of is onbekend)"));
  if (!s.Refusal.isEmpty()) throw EDatabaseError(s.Refusal);
  if (!QSqlDatabase::isDriverAvailable(s.Driver))
    throw EDatabaseError(QStringLiteral("Databasestuurprogramma %1 is niet beschikbaar").arg(s.Driver));
  if (QSqlDatabase::contains(FName)) {
    FImpl->Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
  }
  FImpl->Db = QSqlDatabase::addDatabase(s.Driver, FName);
  QSqlDatabase& db = FImpl->Db;
  if (s.DatabaseIsFile && !s.DatabaseName.isEmpty()) {
    const QFileInfo info(s.DatabaseName);
    QDir().mkpath(info.absolutePath());
  }
  s.ApplyTo(db);
  auto fail = [&](const QSqlError& error) {
    FImpl->Dialect = TSqlDialect::Unconnected();
    FImpl->Db.close();
    FImpl->Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
    QString message = error.databaseText().trimmed();
    if (message.isEmpty()) message = error.text().trimmed();
    if (!s.Password.isEmpty()) message.replace(s.Password, QStringLiteral("***"));
    throw EDatabaseError(message, QString(), error.nativeErrorCode());
  };
  if (!db.open()) fail(db.lastError());
  FImpl->Dialect = TSqlDialect::ForConnected(db);
  try {
    FImpl->Dialect->PrepareSession(db);
  } catch (const EDatabaseError& e) {
    // A session the program cannot rely on is no connection.
    fail(QSqlError(e.Message(), QString(), QSqlError::ConnectionError, e.NativeCode()));
  }
  FLost = false;
  FInTransaction = false;
  ++FGeneration;
  ++FSessions;
}

void TDbConnection::Close() {
  // Close the data sets first: they hold prepared statements of this connection.
  const std::vector<TDataset*> dataSets = FImpl->DataSets;
  for (TDataset* ds : dataSets) ds->ForceCloseTree();
  EndReadBurst();
  FImpl->DropStatements();
  ++FGeneration;
  ++FSessions;
  const bool wasInTransaction = FInTransaction;
  if (FImpl->Db.isValid()) {
    if (FInTransaction && !FLost) FImpl->Db.rollback();
    FImpl->Db.close();
  }
  FInTransaction = false;
  if (wasInTransaction) TransactionEnded(false);
}

bool TDbConnection::Connected() const { return FImpl->Db.isValid() && FImpl->Db.isOpen() && !FLost; }

const TSqlDialect& TDbConnection::Dialect() const { return *FImpl->Dialect; }

QSqlDatabase TDbConnection::Database() const { return FImpl->Db; }

QStringList TDbConnection::Tables() const {
  if (!FImpl->Db.isOpen()) return QStringList();
  return FImpl->Dialect->Tables(FImpl->Db);
}

bool TDbConnection::TableExists(const QString& table) const { return Tables().contains(table.toLower()); }

const std::vector<QStringList>& TDbConnection::UniqueKeys(const QString& table) {
  // The keys belong to the session's database, not to its statements: dropping cached
  // statements (after a large read) does not make them stale.
  if (FImpl->KeysSession != FSessions) {
    FImpl->UniqueKeys.clear();
    FImpl->KeysSession = FSessions;
  }
  const QString name = table.toLower();
  auto it = FImpl->UniqueKeys.find(name);
  if (it == FImpl->UniqueKeys.end()) {
    std::vector<QStringList> keys;
    if (Connected()) keys = FImpl->Dialect->UniqueKeys(FImpl->Db, table);
    it = FImpl->UniqueKeys.insert(name, std::move(keys));
  }
  return it.value();
}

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

void TDbConnection::ReleasePrepared(const QString& sql) {
  const auto it = FImpl->Statements.find(sql);
  if (it == FImpl->Statements.end()) return;
  delete *it;
  FImpl->Statements.erase(it);
  ++FGeneration;
}

void TDbConnection::ExecStatement(QSqlQuery& query) {
  if (!query.exec()) RaiseError(query.lastError(), query.lastQuery());
}

void TDbConnection::Exec(QSqlQuery& query) {
  EndReadBurst();
  EndOtherReadBursts();
  if (FLost) throw EConnectionLost(QStringLiteral("De verbinding met de database is verbroken"), query.lastQuery());
  try {
    ExecStatement(query);
  } catch (...) {
    ++FWrites;  // a failed statement may have done part of its work
    throw;
  }
  if (!query.isSelect()) ++FWrites;
}

void TDbConnection::ExecRead(QSqlQuery& query) {
  if (FImpl->Dialect->KeepsReadSnapshot() && !FInTransaction) {
    if (FImpl->Burst && FImpl->BurstAge.elapsed() > TSqlDialect::MaxReadSnapshotMs) EndReadBurst();
    if (!FImpl->Burst && !FLost) BeginReadBurst();
  }
  if (FLost) throw EConnectionLost(QStringLiteral("De verbinding met de database is verbroken"), query.lastQuery());
  ExecStatement(query);
}

void TDbConnection::BeginReadBurst() {
  if (!FImpl->Dialect->BeginReadSnapshot(FImpl->Db)) return;  // then every read locks on its own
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
  QSqlError error;
  if (FImpl->Dialect->EndReadSnapshot(FImpl->Db, error)) return;
  // The read transaction may still be open: whatever this connection wrote next would stay
  // inside it, uncommitted. The handle is closed (which ends the transaction) and the
  // connection counts as lost; the next statement says so and a reconnect starts afresh.
  // The cached statements stay (a caller may be holding one); they cannot run on a closed
  // handle, and the next Open drops them.
  qWarning("%s: de leestransactie kon niet worden beëindigd: %s", qPrintable(FName),
           qPrintable(error.text()));
  FImpl->Db.close();
  MarkLost();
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
  ++FWrites;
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
    TransactionEnded(true);
    return;
  }
  // A COMMIT the database refused (a busy file) leaves its transaction open; end it, so
  // later posts are not caught in a transaction that is never committed.
  const QSqlError error = FImpl->Db.lastError();
  FImpl->Db.rollback();
  FInTransaction = false;
  TransactionEnded(false);
  RaiseError(error, QStringLiteral("COMMIT"));
}

void TDbConnection::Rollback() {
  if (!FInTransaction) return;
  FInTransaction = false;
  const bool done = FImpl->Db.rollback();
  TransactionEnded(false);
  if (!done) RaiseError(FImpl->Db.lastError(), QStringLiteral("ROLLBACK"));
}

void TDbConnection::AfterTransaction(std::function<void(bool committed)> done) {
  if (!done) return;
  if (!FInTransaction) {
    done(true);
    return;
  }
  FImpl->AfterTransaction.push_back(std::move(done));
}

void TDbConnection::TransactionEnded(bool committed) {
  ++FWrites;
  const auto callbacks = std::move(FImpl->AfterTransaction);
  FImpl->AfterTransaction.clear();
  for (const auto& done : callbacks) done(committed);
}

void TDbConnection::RaiseError(const QSqlError& error, const QString& sql) {
  QString message = error.databaseText().trimmed();
  if (message.isEmpty()) message = error.text().trimmed();
  if (FImpl->Dialect->IsConnectionLost(error) || (FImpl->Db.isValid() && !FImpl->Db.isOpen())) {
    MarkLost();
    throw EConnectionLost(QStringLiteral("De verbinding met de database is verbroken: %1").arg(message), sql,
                          error.nativeErrorCode());
  }
  throw EDatabaseError(message, sql, error.nativeErrorCode());
}

void TDbConnection::MarkLost() {
  const bool first = !FLost;
  FLost = true;
  const bool wasInTransaction = FInTransaction;
  FInTransaction = false;
  // The server rolls back what the lost session had not committed.
  if (wasInTransaction) TransactionEnded(false);
  if (first && OnConnectionLost) OnConnectionLost();
}

void TDbConnection::AttachDataset(TDataset* dataSet) {
  if (std::find(FImpl->DataSets.begin(), FImpl->DataSets.end(), dataSet) == FImpl->DataSets.end())
    FImpl->DataSets.push_back(dataSet);
}

void TDbConnection::DetachDataset(TDataset* dataSet) {
  FImpl->DataSets.erase(std::remove(FImpl->DataSets.begin(), FImpl->DataSets.end(), dataSet),
                        FImpl->DataSets.end());
}

#pragma once
// TDbConnection: one connection to the register database through Qt Sql, described by
// parameter lines "Key=Value" as the network settings file yields them:
//   DriverID=MySql | MSSQL | ODBC | SQLite, and Server, Port, Database, User_Name, Password,
//   CharacterSet, OSAuthent, ODBCDriver, DataSource.
// What the lines mean for each kind of database, the probes after connecting, how tables are
// listed and whether reads share a snapshot are the dialect's (TSqlDialect); this class
// holds the connection, its statements and its transaction state, whatever the database.
//
// Each instance has its own Qt connection name. Statements are prepared once and cached per
// SQL text until the connection closes. Every failure raises EDatabaseError with the
// database's message and the statement; a dropped connection raises EConnectionLost, after
// which ConnectionLost() is true until the next Open. The connection text and every message
// leave the password out. Closing the connection closes the data sets that use it.
#include "tsqldialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QSqlQuery;
class TDataset;

class TDbConnection {
public:
  explicit TDbConnection(const QString& name = QString());
  ~TDbConnection();
  TDbConnection(const TDbConnection&) = delete;
  TDbConnection& operator=(const TDbConnection&) = delete;

  const QString& Name() const { return FName; }

  // Parameter lines, in the order added.
  const QStringList& Params() const { return FParams; }
  void SetParams(const QStringList& lines) { FParams = lines; }
  void ClearParams() { FParams.clear(); }
  void AddParam(const QString& line) { FParams.append(line); }
  // The value of the first line "key=..." (key compared ignoring case); empty when absent.
  QString ParamValue(const QString& key) const;
  // The lines joined by ";", without the password line.
  QString ConnectionText() const;

  // Connects with the current parameters (closing first). Raises EDatabaseError, whose
  // message never holds the password.
  void Open();
  // Disconnects; open data sets on this connection are closed first.
  void Close();
  bool Connected() const;
  // True after a statement found the connection dropped by the server.
  bool ConnectionLost() const { return FLost; }
  // Increases with every Open and whenever cached statements are dropped: statements
  // prepared before are stale.
  quint64 Generation() const { return FGeneration; }
  // Increases with every Open and Close: what was read on an earlier session may be stale
  // (another server, or changes made while disconnected).
  quint64 Sessions() const { return FSessions; }
  // Increases with every statement that may have changed the register (anything but a SELECT)
  // and every end of a transaction: what was read before it may no longer be what is stored.
  quint64 Writes() const { return FWrites; }

  const TSqlDialect& Dialect() const;
  QSqlDatabase Database() const;
  QStringList Tables() const;  // lower case
  bool TableExists(const QString& table) const;
  // The unique keys the database enforces on `table` (TSqlDialect::UniqueKeys), read once
  // per table and connection.
  const std::vector<QStringList>& UniqueKeys(const QString& table);

  // A prepared statement for `sql`, cached; bind values and call Exec.
  QSqlQuery& Prepared(const QString& sql);
  // Closes the cached statement for `sql` (when there is one): a driver may keep a statement's
  // whole last result until it runs again or closes, also after finish() (the MariaDB client
  // does). Data sets prepare their statements again (a new Generation).
  void ReleasePrepared(const QString& sql);
  // Executes a prepared statement; raises EDatabaseError / EConnectionLost on failure.
  void Exec(QSqlQuery& query);
  // Executes a SELECT that may read from a short-lived snapshot: the detail re-selects of a
  // walk over a master. When the dialect keeps read snapshots (SQLite), a read transaction
  // is kept across such reads until the next statement of another kind, the next turn of
  // the event loop or TSqlDialect::MaxReadSnapshotMs, whichever comes first. A snapshot that
  // cannot be ended leaves the connection lost, so that nothing is written inside it.
  // Other databases: as Exec.
  void ExecRead(QSqlQuery& query);
  // Prepares (not cached), binds `values` in order and executes; returns the rows affected.
  int ExecSQL(const QString& sql, const QVariantList& values = {});

  // Transactions (see TTransaction for the scope guard).
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return FInTransaction; }
  // Runs `done` once when the running transaction ends: done(true) after it committed,
  // done(false) after it was rolled back (also by a failed COMMIT, a lost connection or a
  // close). Outside a transaction `done(true)` runs at once. What must follow the register
  // (files removed for good, or put back) hangs on this. `done` must not throw.
  void AfterTransaction(std::function<void(bool committed)> done);

  // Raises the error for a failed statement: EConnectionLost when the dialect says the
  // connection is gone (and marks it lost), else EDatabaseError.
  [[noreturn]] void RaiseError(const QSqlError& error, const QString& sql);

  // Called once when a dropped connection is detected.
  std::function<void()> OnConnectionLost;

  // The QSqlDatabase settings for parameter lines (see TSqlDialect::TranslateParams).
  using TQtSettings = TDbSettings;
  static TQtSettings TranslateParams(const QStringList& lines) { return TSqlDialect::TranslateParams(lines); }
  static QString OdbcValue(const QString& value) { return TSqlDialect::OdbcValue(value); }

private:
  friend class TDataset;
  void AttachDataset(TDataset* dataSet);
  void DetachDataset(TDataset* dataSet);

  void ExecStatement(QSqlQuery& query);
  void BeginReadBurst();
  void EndReadBurst();
  void EndOtherReadBursts();
  // Marks the connection lost (once) and tells OnConnectionLost.
  void MarkLost();
  // Runs and forgets the AfterTransaction callbacks.
  void TransactionEnded(bool committed);

  struct TImpl;
  QString FName;
  QStringList FParams;
  bool FLost = false;
  bool FInTransaction = false;
  quint64 FGeneration = 0;
  quint64 FSessions = 0;
  quint64 FWrites = 0;
  std::unique_ptr<TImpl> FImpl;
};

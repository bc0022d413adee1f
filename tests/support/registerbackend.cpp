/*
 * Gives each test a throwaway register database: an SQLite file in a temporary folder, or a newly
 * created MariaDB database on the server named by the environment. The constructor decides whether
 * the backend is available and creates the database. Params and Connect then point connections at
 * it, and the destructor drops the MariaDB database again. Connect is only usable once the
 * constructor has set FAvailable.
 */
#include "registerbackend.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <atomic>

QString BackendName(TBackendKind kind) {
  return kind == TBackendKind::SQLite ? QStringLiteral("SQLite") : QStringLiteral("MariaDB");
}

TMySqlServer TMySqlServer::FromEnvironment() {
  TMySqlServer s;
  const QString value = qEnvironmentVariable("VRIX_TEST_MYSQL");
  if (value.isEmpty()) return s;
  // The password is the rest after the fourth colon: it may hold colons itself.
  const QStringList parts = value.split(u':');
  // Fewer than five parts means a field is missing; "h:3306:db:u:p:q" gives parts.mid(4) = {p, q},
  // which is joined back to "p:q".
  if (parts.size() < 5) return s;
  s.Host = parts.at(0);
  s.Port = parts.at(1);
  s.Database = parts.at(2);
  s.User = parts.at(3);
  s.Password = parts.mid(4).join(u':');
  s.Valid = true;
  return s;
}

namespace {
QStringList MySqlLines(const TMySqlServer& s, const QString& database) {
  return {QStringLiteral("DriverID=MySql"), QStringLiteral("Server=") + s.Host, QStringLiteral("Port=") + s.Port,
          QStringLiteral("Database=") + database, QStringLiteral("User_Name=") + s.User,
          QStringLiteral("Password=") + s.Password, QStringLiteral("CharacterSet=utf8")};
}
}  // namespace

TTestBackend::TTestBackend(TBackendKind kind) : FKind(kind) {
  if (kind == TBackendKind::SQLite) {
    FDatabase = FDir.path() + QStringLiteral("/register.db");
    FAvailable = true;
    return;
  }
  FServer = TMySqlServer::FromEnvironment();
  if (!FServer.Valid) {
    FSkipReason = QStringLiteral("VRIX_TEST_MYSQL is not set: no MariaDB server for this run");
    return;
  }
  // The process id keeps names apart between processes, the counter keeps them apart between tests
  // in one process, and the random part guards against reused ids.
  static std::atomic<int> counter{0};
  FDatabase = QStringLiteral("vrixt_%1_%2_%3")
                  .arg(QCoreApplication::applicationPid())
                  .arg(++counter)
                  .arg(QRandomGenerator::global()->bounded(100000));
  // The admin connection uses the server's own database from the variable, because the test
  // database does not exist yet.
  TDbConnection admin(QStringLiteral("admin"));
  admin.SetParams(MySqlLines(FServer, FServer.Database));
  admin.Open();
  // The name is made here from digits and letters only.
  admin.ExecSQL(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci").arg(FDatabase));
  FAvailable = true;
}

TTestBackend::~TTestBackend() {
  if (FKind == TBackendKind::MariaDB && FAvailable) {
    try {
      TDbConnection admin(QStringLiteral("admin"));
      admin.SetParams(MySqlLines(FServer, FServer.Database));
      admin.Open();
      // IF EXISTS keeps the drop quiet when the database is already gone.
      admin.ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(FDatabase));
    } catch (...) {
      // The server is thrown away after the run anyway.
    }
  }
}

QStringList TTestBackend::Params() const {
  if (FKind == TBackendKind::SQLite) return {QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + FDatabase};
  return MySqlLines(FServer, FDatabase);
}

std::unique_ptr<TDbConnection> TTestBackend::Connect() const {
  auto c = std::make_unique<TDbConnection>(QStringLiteral("test"));
  c->SetParams(Params());
  c->Open();
  return c;
}

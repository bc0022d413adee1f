#pragma once
// The backends the register contract suite runs on: SQLite in a temporary file, and a real
// MariaDB server named by VRIX_TEST_MYSQL ("host:port:database:user:password"), where every
// test gets a database of its own (tests run in parallel processes) that is dropped after.
#include "tdbconnection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

enum class TBackendKind { SQLite, MariaDB };

QString BackendName(TBackendKind kind);

// The parts of VRIX_TEST_MYSQL; Valid is false when it is not set.
struct TMySqlServer {
  bool Valid = false;
  QString Host, Port, Database, User, Password;
  static TMySqlServer FromEnvironment();
};

class TTestBackend {
public:
  explicit TTestBackend(TBackendKind kind);
  ~TTestBackend();

  // False when the backend cannot run here (no server named); the reason in SkipReason.
  bool Available() const { return FAvailable; }
  const QString& SkipReason() const { return FSkipReason; }
  TBackendKind Kind() const { return FKind; }

  // The parameter lines of the test database.
  QStringList Params() const;
  // A new connection to the test database, opened.
  std::unique_ptr<TDbConnection> Connect() const;
  const TMySqlServer& Server() const { return FServer; }
  const QString& DatabaseName() const { return FDatabase; }
  QString Folder() const { return FDir.path(); }

private:
  TBackendKind FKind;
  bool FAvailable = false;
  QString FSkipReason;
  QTemporaryDir FDir;
  TMySqlServer FServer;
  QString FDatabase;  // the per-test database (MariaDB) or file (SQLite)
};

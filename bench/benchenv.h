#pragma once
// What the benchmark programs share: the office under test, the backends it is loaded into,
// the data module connected to one of them, the raw connection of the baselines, and the
// process's peak memory.
#include "datamodkadrfd.h"
#include "officestore.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

// One database holding the office's register.
struct TBenchBackend {
  QString Name;            // "SQLite" or "MariaDB"
  QStringList Params;      // the parameter lines of a TDbConnection
  TDriverSettings Driver;  // the same as a driver section of the network settings file
  QString DriverName;      // the network settings file's Driver value
};

// Options of the benchmark programs: --office DIR (a folder genoffice made) and
// --mysql host:port:database:user:password (the same office loaded into MariaDB; default
// $VRIX_BENCH_MYSQL); --register FILE names a copy of the office's SQLite register that the
// caller made (a program the benchmark starts works on the benchmark's copy and makes none
// of its own). Options it does not know are left in `args` for the caller.
struct TBenchOptions {
  TOfficeManifest Office;
  std::vector<TBenchBackend> Backends;
  QString Error;  // set when the options do not describe a usable office
  // The SQLite backend works on a copy of the office's register made for this run, so the
  // benchmarks that write (a check storing identifiers, a bulk revision) never change the
  // cached office, not even when a run is interrupted. Empty with --register.
  std::shared_ptr<QTemporaryDir> WorkDir;

  static TBenchOptions Parse(QStringList& args);
  const TBenchBackend* Backend(const QString& name) const;
};

// Messages of the program's layers go to stderr: a benchmark has nobody to answer them.
void InstallConsoleInteraction();

// The data module of the program, connected to `backend` through a network settings file
// of its own, as the program connects at start.
class TBenchDataModule {
public:
  explicit TBenchDataModule(const TBenchBackend& backend);
  TDataModKADRFD& Dm() { return *FDm; }

private:
  QTemporaryDir FDir;
  std::unique_ptr<TDataModKADRFD> FDm;
};

// A plain Qt connection for the baselines, with the settings the program's layer would give
// the same parameter lines (same driver, same options).
QSqlDatabase OpenRawConnection(const TBenchBackend& backend, const QString& name);

// The process's peak resident set so far, in KiB (VmHWM; getrusage when /proc is missing).
long PeakRssKiB();
// The resident set now, in KiB.
long CurrentRssKiB();

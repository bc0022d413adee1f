#pragma once
// The register of one backend as the benchmarks use it: the program's data module and, for
// the baselines, a plain connection to the same database; plus what both look for (the
// largest project and the keys of its drawings), read once.
#include "benchenv.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

struct TDrawingKey {
  QString Aut, Fase, Tnr;
};

class TRegisterFixture {
public:
  // The fixture of `backend`, made on first use and kept for the whole run.
  static TRegisterFixture& Of(const TBenchOptions& options, const TBenchBackend& backend);

  TDataModKADRFD& Dm() { return FModule->Dm(); }
  QSqlDatabase& Raw() { return FRaw; }
  const QString& Prnr() const { return FPrnr; }
  const std::vector<TDrawingKey>& Keys() const { return FKeys; }
  int ProjectRevisions() const { return FProjectRevisions; }
  const TBenchBackend& Backend() const { return FBackend; }

  // Frees every fixture (their connections) while the application object still exists.
  static void ReleaseAll();

  // TablePrnr on the largest project and TableTek, TableWijz, TableLoc open on it, without
  // filters. Throws when the project is not in the register.
  void OpenLargestProject();

private:
  TRegisterFixture(const TBenchOptions& options, const TBenchBackend& backend);

  TBenchBackend FBackend;
  std::unique_ptr<TBenchDataModule> FModule;
  QSqlDatabase FRaw;
  QString FPrnr;
  std::vector<TDrawingKey> FKeys;
  int FProjectRevisions = 0;
};

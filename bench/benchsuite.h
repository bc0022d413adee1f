#pragma once
// The benchmark groups of vrix_bench. Every operation is registered twice, as
// "<operation>/<backend>/ours" and "<operation>/<backend>/baseline", next to each other, so
// both run in the same process under the same conditions; the table pairs them.
#include "benchenv.h"
#include "tdataset.h"

#include <benchmark/benchmark.h>
#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <string>
#include <vector>

void RegisterRegisterBenchmarks(const TBenchOptions& options);
void RegisterSearchBenchmarks(const TBenchOptions& options);
void RegisterFileWalkBenchmarks(const TBenchOptions& options);
void RegisterImportListBenchmarks(const TBenchOptions& options);
void RegisterLocateBenchmarks(const TBenchOptions& options);
void RegisterVersionBenchmarks(const TBenchOptions& options);
void RegisterWindowBenchmarks(const TBenchOptions& options);
void RegisterProjectsBenchmarks(const TBenchOptions& options);
void RegisterStartupBenchmarks(const TBenchOptions& options);

// Registers the pair; `unit` is the time unit of the console output.
void RegisterPair(const QString& operation, const QString& backend,
                  std::function<void(benchmark::State&)> ours, std::function<void(benchmark::State&)> baseline,
                  benchmark::TimeUnit unit = benchmark::kMicrosecond);

// Runs `body` and turns an exception into a benchmark error, so one failing operation does
// not end the run.
void Guarded(benchmark::State& state, const std::function<void()>& body);

// The baselines' way of reading: a prepared forward-only query, every column of every row
// appended to a plain vector, reserved for the rows when the driver knows their number (as the
// data set's own buffer is). Returns the number of rows.
int ReadAll(QSqlQuery& query, std::vector<QVariant>& into);

// Whether a value the data set holds and the raw driver's value for the same column are the
// same register value (the data set turns stored texts into dates, numbers, booleans; NULL and
// the empty text are the same).
bool SameValue(const QVariant& ours, const QVariant& raw);
// Throws, naming `what` and the first difference, unless rows `first`.. of the data set as it
// shows them hold exactly `rows` (`columns` values a row, in the data set's field order); from
// row 0 the data set must show these rows and no others.
void ExpectSameRows(const TDataset& ours, int first, const std::vector<QVariant>& rows, int columns, const char* what);
// Prepares `sql` on `db` forward-only; throws when the database refuses it.
void PrepareRaw(QSqlQuery& query, const QString& sql);
void ExecRaw(QSqlQuery& query);

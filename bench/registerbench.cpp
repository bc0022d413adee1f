// The register at work on the largest project: opening it, walking its drawings with the
// revisions following, Locate and the author/phase/number filter.
#include "benchsuite.h"
#include "registerfixture.h"

#include <QSqlError>
#include <QSqlRecord>
#include <map>
#include <stdexcept>

// ---------------------------------------------------------------------------------------------
// Shared helpers

void RegisterPair(const QString& operation, const QString& backend, std::function<void(benchmark::State&)> ours,
                  std::function<void(benchmark::State&)> baseline, benchmark::TimeUnit unit) {
  const std::string stem = (operation + u'/' + backend + u'/').toStdString();
  benchmark::RegisterBenchmark((stem + "ours").c_str(), ours)->UseRealTime()->Unit(unit);
  benchmark::RegisterBenchmark((stem + "baseline").c_str(), baseline)->UseRealTime()->Unit(unit);
}

void Guarded(benchmark::State& state, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void PrepareRaw(QSqlQuery& query, const QString& sql) {
  query.setForwardOnly(true);
  if (!query.prepare(sql)) throw std::runtime_error(("prepare: " + query.lastError().text() + " / " + sql).toStdString());
}

void ExecRaw(QSqlQuery& query) {
  if (!query.exec()) throw std::runtime_error(("exec: " + query.lastError().text()).toStdString());
}

int ReadAll(QSqlQuery& query, std::vector<QVariant>& into) {
  const int n = query.record().count();
  int rows = 0;
  while (query.next()) {
    for (int i = 0; i < n; ++i) into.push_back(query.value(i));
    ++rows;
  }
  return rows;
}

// ---------------------------------------------------------------------------------------------
// The fixture

namespace {
std::map<QString, std::unique_ptr<TRegisterFixture>>& Fixtures() {
  static std::map<QString, std::unique_ptr<TRegisterFixture>> fixtures;
  return fixtures;
}
}  // namespace

void TRegisterFixture::ReleaseAll() { Fixtures().clear(); }

TRegisterFixture& TRegisterFixture::Of(const TBenchOptions& options, const TBenchBackend& backend) {
  auto& slot = Fixtures()[backend.Name];
  if (!slot) slot.reset(new TRegisterFixture(options, backend));
  return *slot;
}

TRegisterFixture::TRegisterFixture(const TBenchOptions& options, const TBenchBackend& backend) : FBackend(backend) {
  FModule = std::make_unique<TBenchDataModule>(backend);
  FRaw = OpenRawConnection(backend, QStringLiteral("baseline-") + backend.Name);
  FPrnr = options.Office.LargestPrnr;
  QSqlQuery q(FRaw);
  PrepareRaw(q, QStringLiteral("SELECT aut, fase, tnr FROM teknrs WHERE prnr = ? ORDER BY prnr, aut, fase, tnr"));
  q.bindValue(0, FPrnr);
  ExecRaw(q);
  while (q.next()) FKeys.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
  if (FKeys.empty()) throw std::runtime_error("the largest project has no drawings in " + backend.Name.toStdString());
  QSqlQuery c(FRaw);
  PrepareRaw(c, QStringLiteral("SELECT COUNT(*) FROM tekwijz WHERE prnr = ?"));
  c.bindValue(0, FPrnr);
  ExecRaw(c);
  if (c.next()) FProjectRevisions = c.value(0).toInt();
}

void TRegisterFixture::OpenLargestProject() {
  TDataModKADRFD& dm = Dm();
  for (TDataset* ds : {&dm.TableTek, &dm.TablePrnr}) {
    if (ds->Filtered()) ds->SetFiltered(false);
    ds->SetFilter(QString());
  }
  if (!dm.TablePrnr.Active()) dm.TablePrnr.Open();
  if (!dm.TablePrnr.Locate(QStringLiteral("prnr"), FPrnr)) throw std::runtime_error("project not found");
  for (TDataset* ds : {&dm.TableTek, &dm.TableWijz, &dm.TableLoc})
    if (!ds->Active()) ds->Open();
  if (dm.TableTek.RecordCount() != static_cast<int>(FKeys.size()))
    throw std::runtime_error("TableTek does not show the project's drawings");
}

// ---------------------------------------------------------------------------------------------
// The benchmarks

namespace {

const QString DetailSql = QStringLiteral("SELECT * FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? ORDER BY prnr, aut, tnr, wijz");

// The drawings of the project at evenly spread places: the targets of Locate and the filter.
std::vector<TDrawingKey> Spread(const std::vector<TDrawingKey>& keys, int count) {
  std::vector<TDrawingKey> out;
  const size_t step = std::max<size_t>(1, keys.size() / count);
  for (size_t i = step / 2; i < keys.size() && static_cast<int>(out.size()) < count; i += step) out.push_back(keys[i]);
  return out;
}

// The expression setfilter builds from the author, phase and number boxes.
QString SetfilterExpression(const TDrawingKey& k, bool withNumber) {
  QString expr = QStringLiteral("((Aut='") + k.Aut + QStringLiteral("'))");
  expr += QStringLiteral(" AND ((fase=\"") + k.Fase + QStringLiteral("\"))");
  if (withNumber) expr += QStringLiteral("and((Tnr='") + k.Tnr + QStringLiteral("'))");
  return expr;
}

void OpenRegister(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      "open register and largest project", b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          dm.DatabaseBeforeClose();
          for (auto _ : state) {
            dm.TablePrnr.Open();
            dm.TablePrnr.Locate(QStringLiteral("prnr"), f.Prnr());
            dm.TableTek.Open();
            dm.TableWijz.Open();
            dm.TableLoc.Open();
            benchmark::DoNotOptimize(dm.TableTek.RecordCount());
            dm.DatabaseBeforeClose();
          }
          state.counters["drawings"] = static_cast<double>(f.Keys().size());
        });
      },
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          QSqlQuery prnr(f.Raw()), tek(f.Raw()), wijz(f.Raw()), loc(f.Raw());
          PrepareRaw(prnr, QStringLiteral("SELECT * FROM tekprnr ORDER BY prnr"));
          PrepareRaw(tek, QStringLiteral("SELECT * FROM teknrs WHERE prnr = ? ORDER BY prnr, aut, fase, tnr"));
          PrepareRaw(wijz, DetailSql);
          PrepareRaw(loc, QStringLiteral("SELECT * FROM tekloc WHERE prnr = ?"));
          int drawings = 0;
          for (auto _ : state) {
            std::vector<QVariant> projects, drawingRows, revisions, locations;
            ExecRaw(prnr);
            ReadAll(prnr, projects);
            tek.bindValue(0, f.Prnr());
            ExecRaw(tek);
            drawings = ReadAll(tek, drawingRows);
            // The revisions of the first drawing, as the opened detail shows them.
            wijz.bindValue(0, f.Prnr());
            wijz.bindValue(1, f.Keys().front().Aut);
            wijz.bindValue(2, f.Keys().front().Tnr);
            ExecRaw(wijz);
            ReadAll(wijz, revisions);
            loc.bindValue(0, f.Prnr());
            ExecRaw(loc);
            ReadAll(loc, locations);
            benchmark::DoNotOptimize(drawingRows.data());
          }
          state.counters["drawings"] = drawings;
        });
      },
      benchmark::kMillisecond);
}

void Walk(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      "walk 3,000 drawings with revisions", b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          long revisions = 0;
          for (auto _ : state) {
            revisions = 0;
            for (dm.TableTek.First(); !dm.TableTek.Eof(); dm.TableTek.Next()) revisions += dm.TableWijz.RecordCount();
            benchmark::DoNotOptimize(revisions);
          }
          if (revisions != f.ProjectRevisions()) throw std::runtime_error("the walk did not see every revision");
          state.counters["revisions"] = static_cast<double>(revisions);
        });
      },
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          QSqlQuery wijz(f.Raw());
          PrepareRaw(wijz, DetailSql);
          long revisions = 0;
          std::vector<QVariant> rows;
          for (auto _ : state) {
            revisions = 0;
            for (const TDrawingKey& k : f.Keys()) {
              rows.clear();
              wijz.bindValue(0, f.Prnr());
              wijz.bindValue(1, k.Aut);
              wijz.bindValue(2, k.Tnr);
              ExecRaw(wijz);
              revisions += ReadAll(wijz, rows);
            }
            benchmark::DoNotOptimize(revisions);
          }
          state.counters["revisions"] = static_cast<double>(revisions);
        });
      },
      benchmark::kMillisecond);
}

void Locate(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      "Locate a drawing (+ its revisions)", b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          const std::vector<TDrawingKey> targets = Spread(f.Keys(), 97);
          size_t i = 0;
          for (auto _ : state) {
            const TDrawingKey& k = targets[i++ % targets.size()];
            if (!dm.TableTek.Locate(QStringLiteral("aut;fase;tnr"), QVariantList{k.Aut, k.Fase, k.Tnr}))
              throw std::runtime_error("Locate did not find a drawing");
            benchmark::DoNotOptimize(dm.TableWijz.RecordCount());
          }
        });
      },
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          QSqlQuery tek(f.Raw()), wijz(f.Raw());
          PrepareRaw(tek, QStringLiteral("SELECT * FROM teknrs WHERE prnr = ? AND aut = ? AND fase = ? AND tnr = ?"));
          PrepareRaw(wijz, DetailSql);
          const std::vector<TDrawingKey> targets = Spread(f.Keys(), 97);
          size_t i = 0;
          std::vector<QVariant> drawing, revisions;
          for (auto _ : state) {
            const TDrawingKey& k = targets[i++ % targets.size()];
            drawing.clear();
            revisions.clear();
            tek.bindValue(0, f.Prnr());
            tek.bindValue(1, k.Aut);
            tek.bindValue(2, k.Fase);
            tek.bindValue(3, k.Tnr);
            ExecRaw(tek);
            if (ReadAll(tek, drawing) != 1) throw std::runtime_error("the drawing is not there");
            wijz.bindValue(0, f.Prnr());
            wijz.bindValue(1, k.Aut);
            wijz.bindValue(2, k.Tnr);
            ExecRaw(wijz);
            ReadAll(wijz, revisions);
            benchmark::DoNotOptimize(revisions.data());
          }
        });
      });
}

void Filter(const TBenchOptions& options, const TBenchBackend& b, bool withNumber) {
  const QString name = withNumber ? QStringLiteral("filter author+phase+number") : QStringLiteral("filter author+phase");
  RegisterPair(
      name, b.Name,
      [&options, &b, withNumber](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          const std::vector<TDrawingKey> targets = Spread(f.Keys(), 61);
          std::vector<QString> expressions;
          for (const TDrawingKey& k : targets) expressions.push_back(SetfilterExpression(k, withNumber));
          dm.TableTek.SetFilter(expressions.front());
          dm.TableTek.SetFiltered(true);
          size_t i = 0;
          long shown = 0;
          for (auto _ : state) {
            dm.TableTek.SetFilter(expressions[i++ % expressions.size()]);
            shown += dm.TableTek.RecordCount();
            benchmark::DoNotOptimize(dm.TableWijz.RecordCount());
          }
          // The revisions shown belong to the drawing the filter left current.
          QSqlQuery check(f.Raw());
          PrepareRaw(check, QStringLiteral("SELECT COUNT(*) FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ?"));
          check.bindValue(0, f.Prnr());
          check.bindValue(1, dm.TableTek.FieldByName(QStringLiteral("aut")).AsString());
          check.bindValue(2, dm.TableTek.FieldByName(QStringLiteral("tnr")).AsString());
          ExecRaw(check);
          if (!check.next() || check.value(0).toInt() != dm.TableWijz.RecordCount())
            throw std::runtime_error("the revisions do not follow the filtered drawings");
          dm.TableTek.SetFiltered(false);
          dm.TableTek.SetFilter(QString());
          state.counters["rows"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
        });
      },
      [&options, &b, withNumber](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          QSqlQuery tek(f.Raw()), wijz(f.Raw());
          PrepareRaw(tek, withNumber ? QStringLiteral("SELECT * FROM teknrs WHERE prnr = ? AND aut = ? AND fase = ? AND tnr = ? "
                                                      "ORDER BY prnr, aut, fase, tnr")
                                     : QStringLiteral("SELECT * FROM teknrs WHERE prnr = ? AND aut = ? AND fase = ? "
                                                      "ORDER BY prnr, aut, fase, tnr"));
          PrepareRaw(wijz, DetailSql);
          const std::vector<TDrawingKey> targets = Spread(f.Keys(), 61);
          const int autIndex = 1, tnrIndex = 3;  // columns of teknrs
          size_t i = 0;
          long shown = 0;
          std::vector<QVariant> drawings, revisions;
          for (auto _ : state) {
            const TDrawingKey& k = targets[i++ % targets.size()];
            drawings.clear();
            revisions.clear();
            tek.bindValue(0, f.Prnr());
            tek.bindValue(1, k.Aut);
            tek.bindValue(2, k.Fase);
            if (withNumber) tek.bindValue(3, k.Tnr);
            ExecRaw(tek);
            const int rows = ReadAll(tek, drawings);
            shown += rows;
            if (rows > 0) {
              // The revisions of the first drawing shown.
              wijz.bindValue(0, f.Prnr());
              wijz.bindValue(1, drawings[autIndex]);
              wijz.bindValue(2, drawings[tnrIndex]);
              ExecRaw(wijz);
              ReadAll(wijz, revisions);
            }
            benchmark::DoNotOptimize(revisions.data());
          }
          state.counters["rows"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
        });
      });
}

}  // namespace

void RegisterRegisterBenchmarks(const TBenchOptions& options) {
  for (const TBenchBackend& b : options.Backends) {
    OpenRegister(options, b);
    Walk(options, b);
    Locate(options, b);
    Filter(options, b, false);
    Filter(options, b, true);
  }
}

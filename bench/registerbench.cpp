// The register at work on the largest project: opening it, walking its drawings with the
// revisions following, Locate and the author/phase/number filter.
#include "benchsuite.h"
#include "registerfixture.h"

#include "tdetailprefetch.h"
#include "tregisterrules.h"
#include "tvrixsession.h"
#include "variantaccess.h"
#include "versionfileside.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <stdexcept>

// ---------------------------------------------------------------------------------------------
// Shared helpers

void RegisterPair(const QString& operation, const QString& backend, std::function<void(benchmark::State&)> ours,
                  std::function<void(benchmark::State&)> baseline, benchmark::TimeUnit unit) {
  // Names come out as "operation/backend/ours" and "operation/backend/baseline", so the two sides
  // of one operation on one backend sit side by side in the report.
  const std::string stem = (operation + u'/' + backend + u'/').toStdString();
  // Wall-clock time is reported, so time spent waiting on the database counts as well as time
  // spent in this process.
  benchmark::RegisterBenchmark((stem + "ours").c_str(), ours)->UseRealTime()->Unit(unit);
  benchmark::RegisterBenchmark((stem + "baseline").c_str(), baseline)->UseRealTime()->Unit(unit);
}

// Any std::exception from the body, including the mismatch errors the checks below throw, turns
// into a skipped benchmark carrying the exception's text instead of ending the whole run.
void Guarded(benchmark::State& state, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

// Forward-only is set before prepare, so rows can be read only once, in order, with next(); that
// is all ReadAll does. The error text carries the SQL so the failing statement can be identified.
void PrepareRaw(QSqlQuery& query, const QString& sql) {
  query.setForwardOnly(true);
  if (!query.prepare(sql)) throw std::runtime_error(("prepare: " + query.lastError().text() + " / " + sql).toStdString());
}

// A failed execution becomes an exception, which Guarded reports as a skip.
void ExecRaw(QSqlQuery& query) {
  if (!query.exec()) throw std::runtime_error(("exec: " + query.lastError().text()).toStdString());
}

// Appends every column of every remaining row to `into`, row after row, so row r, column c sits at
// r * columns + c counted from the values already there. Returns the number of rows read; the
// caller keeps the column count.
int ReadAll(QSqlQuery& query, std::vector<QVariant>& into) {
  const int n = query.record().count();
  // size() is -1 when the driver cannot tell the row count, and then nothing is reserved; a
  // reservation adds to the values already in `into`.
  const int expected = query.size();
  if (expected > 0) into.reserve(into.size() + static_cast<size_t>(expected) * n);
  int rows = 0;
  while (query.next()) {
    for (int i = 0; i < n; ++i) into.push_back(query.value(i));
    ++rows;
  }
  return rows;
}

// Compares a value from the program's data set with one the raw query read; the raw side may come
// back as text, so dates and times are also compared by their ISO text form.
bool SameValue(const QVariant& ours, const QVariant& raw) {
  const bool oursNull = IsNullVariant(ours);
  // An empty string from the raw side counts as NULL; on our side only IsNullVariant decides, so
  // the rule is not symmetric.
  const bool rawNull = IsNullVariant(raw) || (raw.typeId() == QMetaType::QString && raw.toString().isEmpty());
  // Two NULLs are equal; NULL against a value is not.
  if (oursNull || rawNull) return oursNull && rawNull;
  switch (ours.typeId()) {
    case QMetaType::QDate:
      return raw.typeId() == QMetaType::QDate ? raw.toDate() == ours.toDate()
                                              : raw.toString().left(10) == ours.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
      return raw.typeId() == QMetaType::QDateTime ? raw.toDateTime() == ours.toDateTime()
                                                  : QDateTime::fromString(raw.toString(), Qt::ISODate) == ours.toDateTime();
    case QMetaType::Bool: return raw.toBool() == ours.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    // All three number types are compared as doubles, so an integer 3 on one side equals 3.0 on
    // the other.
    case QMetaType::Double: return raw.toDouble() == ours.toDouble();
    // Every other type, strings included, is compared as text.
    default: return raw.toString() == ours.toString();
  }
}

// Throws on the first difference. `rows` is flat as ReadAll fills it, and `first` is the data set
// row that must match the first baseline row.
void ExpectSameRows(const TDataset& ours, int first, const std::vector<QVariant>& rows, int columns, const char* what) {
  if (columns != ours.FieldCount())
    throw std::runtime_error(std::string(what) + ": the data set has " + std::to_string(ours.FieldCount()) +
                             " fields, the baseline " + std::to_string(columns));
  // The number of baseline rows follows from the flat vector and the column count.
  const int n = static_cast<int>(rows.size() / columns);
  // From row 0 the counts must be equal; from a later row the data set only needs at least n rows
  // from `first` on, so one located row can be checked inside a larger set.
  if (first == 0 ? ours.RowCount() != n : ours.RowCount() - first < n)
    throw std::runtime_error(std::string(what) + ": the data set shows " + std::to_string(ours.RowCount() - first) +
                             " rows, the baseline " + std::to_string(n));
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < columns; ++c) {
      const QVariant& raw = rows[static_cast<size_t>(r) * columns + c];
      const QVariant mine = ours.ValueAt(first + r, c);
      // The message gives the baseline row index r, not the data set row, together with the
      // field's name.
      if (!SameValue(mine, raw))
        throw std::runtime_error(std::string(what) + ": row " + std::to_string(r) + ", field " +
                                 ours.Fields(c).FieldName().toStdString() + ": ours \"" + mine.toString().toStdString() +
                                 "\", baseline \"" + raw.toString().toStdString() + "\"");
    }
}

// ---------------------------------------------------------------------------------------------
// The fixture

namespace {
// A function-local static is created on first use, so the map exists whenever a fixture is first
// asked for.
std::map<QString, std::unique_ptr<TRegisterFixture>>& Fixtures() {
  static std::map<QString, std::unique_ptr<TRegisterFixture>> fixtures;
  return fixtures;
}
}  // namespace

// Destroys every fixture, and with them what each fixture owns.
void TRegisterFixture::ReleaseAll() { Fixtures().clear(); }

// One fixture per backend name, created by the first benchmark that asks for it and shared by all
// later ones. The options are used only at creation, so later calls get the fixture built from the
// first call's options.
TRegisterFixture& TRegisterFixture::Of(const TBenchOptions& options, const TBenchBackend& backend) {
  // operator[] inserts an empty pointer for a new name, which the next line fills; if the
  // constructor throws, the slot stays empty and the next call tries again.
  auto& slot = Fixtures()[backend.Name];
  if (!slot) slot.reset(new TRegisterFixture(options, backend));
  return *slot;
}

TRegisterFixture::TRegisterFixture(const TBenchOptions& options, const TBenchBackend& backend) : FBackend(backend) {
  FModule = std::make_unique<TBenchDataModule>(backend);
  // A separate connection, named per backend, reads the baselines, so the comparisons do not pass
  // through the program's data sets.
  FRaw = OpenRawConnection(backend, QStringLiteral("baseline-") + backend.Name);
  FPrnr = options.Office.LargestPrnr;
  QSqlQuery q(FRaw);
  // The keys keep this order, and the checks rely on it: the walk pairs the i-th row of TableTek
  // with the i-th key.
  PrepareRaw(q, QStringLiteral("SELECT aut, fase, tnr FROM teknrs WHERE prnr = ? ORDER BY prnr, aut, fase, tnr"));
  q.bindValue(0, FPrnr);
  ExecRaw(q);
  while (q.next()) FKeys.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
  if (FKeys.empty()) throw std::runtime_error("the largest project has no drawings in " + backend.Name.toStdString());
  QSqlQuery c(FRaw);
  PrepareRaw(c, QStringLiteral("SELECT COUNT(*) FROM tekwijz WHERE prnr = ?"));
  c.bindValue(0, FPrnr);
  ExecRaw(c);
  // The count of every revision of the project, which both walks are checked against; it is left
  // unchanged if COUNT returns no row.
  if (c.next()) FProjectRevisions = c.value(0).toInt();
}

// Brings the tables back to the plainly opened largest project, whatever the previous benchmark
// left: filters off and cleared, project row located, detail tables open.
void TRegisterFixture::OpenLargestProject() {
  TDataModKADRFD& dm = Dm();
  for (TDataset* ds : {&dm.TableTek, &dm.TablePrnr}) {
    if (ds->Filtered()) ds->SetFiltered(false);
    ds->SetFilter(QString());
  }
  if (!dm.TablePrnr.Active()) dm.TablePrnr.Open();
  // The detail tables are opened only after the project row is current. The drawing count check
  // below assumes that TableTek then shows this project's drawings.
  if (!dm.TablePrnr.Locate(QStringLiteral("prnr"), FPrnr)) throw std::runtime_error("project not found");
  for (TDataset* ds : {&dm.TableTek, &dm.TableWijz, &dm.TableLoc})
    if (!ds->Active()) ds->Open();
  // Catches TableTek following another project or keeping a filter.
  if (dm.TableTek.RecordCount() != static_cast<int>(FKeys.size()))
    throw std::runtime_error("TableTek does not show the project's drawings");
}

// ---------------------------------------------------------------------------------------------
// The benchmarks

namespace {

// The revisions of one drawing, linked by author and number but not by phase. This is the baseline
// for what TableWijz shows.
const QString DetailSql = QStringLiteral("SELECT * FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? ORDER BY prnr, aut, tnr, wijz");

// The drawings of the project at evenly spread places: the targets of Locate and the filter.
std::vector<TDrawingKey> Spread(const std::vector<TDrawingKey>& keys, int count) {
  std::vector<TDrawingKey> out;
  // The step is at least 1. For 1000 keys and 97 targets the step is 1000 / 97 = 10, starting at
  // index 5: 5, 15, …, 965, which gives 97 targets. With fewer keys than targets the step is 1 and
  // every key is taken from index 0.
  const size_t step = std::max<size_t>(1, keys.size() / count);
  for (size_t i = step / 2; i < keys.size() && static_cast<int>(out.size()) < count; i += step) out.push_back(keys[i]);
  return out;
}

// The expression setfilter builds from the author, phase and number boxes.
QString SetfilterExpression(const TDrawingKey& k, bool withNumber) {
  // Example for author A, phase VO, number 12 with the number: ((Aut='A')) AND
  // ((fase="VO"))and((Tnr='12')). The key text is pasted in as it is.
  QString expr = QStringLiteral("((Aut='") + k.Aut + QStringLiteral("'))");
  expr += QStringLiteral(" AND ((fase=\"") + k.Fase + QStringLiteral("\"))");
  if (withNumber) expr += QStringLiteral("and((Tnr='") + k.Tnr + QStringLiteral("'))");
  return expr;
}

// The rows of `sql` with `binds`, every column, as the baselines read them.
std::vector<QVariant> RawRows(QSqlDatabase& db, const QString& sql, const QVariantList& binds, int* columns = nullptr) {
  QSqlQuery q(db);
  PrepareRaw(q, sql);
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
  ExecRaw(q);
  std::vector<QVariant> rows;
  ReadAll(q, rows);
  if (columns) *columns = q.record().count();
  return rows;
}

const QString ProjectsSql = QStringLiteral("SELECT * FROM tekprnr ORDER BY prnr");
const QString DrawingsSql = QStringLiteral("SELECT * FROM teknrs WHERE prnr = ? ORDER BY prnr, aut, fase, tnr");
const QString LocationsSql = QStringLiteral("SELECT * FROM tekloc WHERE prnr = ?");
const QString ProjectRevisionsSql = QStringLiteral("SELECT * FROM tekwijz WHERE prnr = ? ORDER BY prnr, aut, tnr, wijz");

// The four tables as the program opened them hold what the baseline's four queries read.
void ExpectOpenedAsBaseline(TRegisterFixture& f) {
  TDataModKADRFD& dm = f.Dm();
  int columns = 0;
  std::vector<QVariant> rows = RawRows(f.Raw(), ProjectsSql, {}, &columns);
  ExpectSameRows(dm.TablePrnr, 0, rows, columns, "projects");
  rows = RawRows(f.Raw(), DrawingsSql, {f.Prnr()}, &columns);
  ExpectSameRows(dm.TableTek, 0, rows, columns, "drawings");
  const TDrawingKey& k = f.Keys().front();
  rows = RawRows(f.Raw(), DetailSql, {f.Prnr(), k.Aut, k.Tnr}, &columns);
  ExpectSameRows(dm.TableWijz, 0, rows, columns, "revisions of the first drawing");
  rows = RawRows(f.Raw(), LocationsSql, {f.Prnr()}, &columns);
  ExpectSameRows(dm.TableLoc, 0, rows, columns, "locations");
}

// Ours times reopening the four tables with the project located; the baseline times the same four
// reads as prepared raw queries.
void OpenRegister(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      "open register and largest project", b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          // The tables are opened once and then closed before the loop, so every timed iteration
          // starts from the state the loop itself leaves.
          f.OpenLargestProject();
          dm.DatabaseBeforeClose();
          for (auto _ : state) {
            dm.TablePrnr.Open();
            // The Locate result is not checked inside the timed loop; the comparison after the
            // loop catches wrong data.
            dm.TablePrnr.Locate(QStringLiteral("prnr"), f.Prnr());
            dm.TableTek.Open();
            dm.TableWijz.Open();
            dm.TableLoc.Open();
            // Using the record count keeps the reopening from being optimized away.
            benchmark::DoNotOptimize(dm.TableTek.RecordCount());
            dm.DatabaseBeforeClose();
          }
          // Reopened and moved to the first drawing, so ExpectOpenedAsBaseline compares the first
          // drawing's revisions.
          f.OpenLargestProject();
          dm.TableTek.First();
          ExpectOpenedAsBaseline(f);
          state.counters["drawings"] = static_cast<double>(f.Keys().size());
        });
      },
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          // The statements are prepared once, outside the loop, so only binding, execution and
          // reading are timed.
          QSqlQuery prnr(f.Raw()), tek(f.Raw()), wijz(f.Raw()), loc(f.Raw());
          PrepareRaw(prnr, ProjectsSql);
          PrepareRaw(tek, DrawingsSql);
          PrepareRaw(wijz, DetailSql);
          PrepareRaw(loc, LocationsSql);
          int drawings = 0;
          for (auto _ : state) {
            // Fresh buffers each time, as the program's tables start empty after closing.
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
          // Only the number of drawings is checked on this side; the baseline's rows themselves
          // are not compared.
          if (drawings != static_cast<int>(f.Keys().size())) throw std::runtime_error("the baseline missed drawings");
          state.counters["drawings"] = drawings;
        });
      },
      benchmark::kMillisecond);
}

// The project's revisions by one query, grouped in memory by drawing (author and number, the
// link of the detail): where each drawing's revisions start in `Rows` and how many there are.
struct TRevisionGroups {
  // Flat rows in the query's order by aut, tnr and wijz, so each drawing's revisions are
  // consecutive.
  std::vector<QVariant> Rows;
  int Columns = 0;
  // The key is author and number joined by a control character; the value is the index of the
  // first row and the number of rows.
  QHash<QString, std::pair<int, int>> Groups;
  // Column indexes, found on the first Read; they are -1 if the query has no such column.
  int Aut = -1, Tnr = -1;

  void Read(QSqlQuery& q, const QString& prnr) {
    Rows.clear();
    Groups.clear();
    q.bindValue(0, prnr);
    ExecRaw(q);
    // The column count and indexes are read only once, so Read can be called again on the same
    // query.
    if (Columns == 0) {
      const QSqlRecord r = q.record();
      Columns = r.count();
      Aut = r.indexOf(QStringLiteral("aut"));
      Tnr = r.indexOf(QStringLiteral("tnr"));
    }
    const int n = ReadAll(q, Rows);
    Groups.reserve(n);
    QString key;
    for (int r = 0; r < n; ++r) {
      const QVariant* row = &Rows[static_cast<size_t>(r) * Columns];
      key = row[Aut].toString();
      key += QChar(0x1f);
      key += row[Tnr].toString();
      auto it = Groups.find(key);
      // A group is opened by its first row and later rows only raise its count. This is correct
      // because the query orders by aut and then tnr, so each group is one run of rows.
      if (it == Groups.end()) Groups.insert(key, {r, 1});
      else ++it->second;
    }
  }
  std::pair<int, int> Of(const TDrawingKey& k) const {
    // A drawing with no revisions gives (0, 0), an empty slice.
    return Groups.value(k.Aut + QChar(0x1f) + k.Tnr, {0, 0});
  }
};

// Ours walks TableTek row by row and adds TableWijz's count at each row. The baseline reads every
// revision once, groups them, and adds the group sizes in key order.
void Walk(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      QStringLiteral("walk %1 drawings with revisions").arg(QLocale(QLocale::English).toString(options.Office.LargestDrawings)),
      b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          long revisions = 0;
          for (auto _ : state) {
            // As "Actualiseren" walks: the project's revisions read once for the walk.
            TDetailPrefetch prefetch(dm.TableWijz);
            revisions = 0;
            for (dm.TableTek.First(); !dm.TableTek.Eof(); dm.TableTek.Next()) revisions += dm.TableWijz.RecordCount();
            benchmark::DoNotOptimize(revisions);
          }
          // The sum must equal the COUNT the fixture read for the project.
          if (revisions != f.ProjectRevisions()) throw std::runtime_error("the walk did not see every revision");
          // Every drawing's revisions as the detail showed them against the grouped query.
          TDetailPrefetch prefetch(dm.TableWijz);
          // A second prefetch is kept alive for the comparison walk; the benchmark fails if it
          // reports that it is not serving.
          if (!prefetch.Serving()) throw std::runtime_error("the revisions were not prefetched");
          QSqlQuery q(f.Raw());
          PrepareRaw(q, ProjectRevisionsSql);
          TRevisionGroups groups;
          groups.Read(q, f.Prnr());
          size_t i = 0;
          std::vector<QVariant> one;
          for (dm.TableTek.First(); !dm.TableTek.Eof(); dm.TableTek.Next(), ++i) {
            // The i-th row of TableTek is paired with the i-th key, which holds because both
            // follow prnr, aut, fase, tnr order. at() throws if the table shows more rows than
            // there are keys.
            const auto [start, count] = groups.Of(f.Keys().at(i));
            // Copies the drawing's slice of the flat rows, from start * Columns up to (start +
            // count) * Columns. A drawing with no revisions gives an empty slice, so TableWijz
            // must then show no rows.
            one.assign(groups.Rows.begin() + static_cast<std::ptrdiff_t>(start) * groups.Columns,
                       groups.Rows.begin() + static_cast<std::ptrdiff_t>(start + count) * groups.Columns);
            ExpectSameRows(dm.TableWijz, 0, one, groups.Columns, "revisions of a drawing in the walk");
          }
          state.counters["revisions"] = static_cast<double>(revisions);
        });
      },
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          QSqlQuery q(f.Raw());
          PrepareRaw(q, ProjectRevisionsSql);
          TRevisionGroups groups;
          long revisions = 0;
          for (auto _ : state) {
            // Reading and grouping are inside the timing, just as the prefetch is on our side.
            groups.Read(q, f.Prnr());
            revisions = 0;
            // Each drawing in the order of the drawing table, with its revisions.
            for (const TDrawingKey& k : f.Keys()) revisions += groups.Of(k).second;
            benchmark::DoNotOptimize(revisions);
          }
          if (revisions != f.ProjectRevisions()) throw std::runtime_error("the baseline did not see every revision");
          state.counters["revisions"] = static_cast<double>(revisions);
        });
      },
      benchmark::kMillisecond);
}

// Ours locates a drawing in TableTek by three fields, with the detail following. The baseline runs
// a keyed query for the drawing and the detail query for its revisions.
void Locate(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      "Locate a drawing (+ its revisions)", b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          // The 97 spread targets are cycled by the iteration counter, so successive Locates jump
          // across the table.
          const std::vector<TDrawingKey> targets = Spread(f.Keys(), 97);
          size_t i = 0;
          for (auto _ : state) {
            const TDrawingKey& k = targets[i++ % targets.size()];
            if (!dm.TableTek.Locate(QStringLiteral("aut;fase;tnr"), QVariantList{k.Aut, k.Fase, k.Tnr}))
              throw std::runtime_error("Locate did not find a drawing");
            // Reading the detail's record count makes the revisions part of the measured work.
            benchmark::DoNotOptimize(dm.TableWijz.RecordCount());
          }
          // Each target lands on the row the key query finds, with its revisions.
          for (const TDrawingKey& k : targets) {
            // The result is not checked here: after a miss the current row is elsewhere, and the
            // row comparison below fails.
            dm.TableTek.Locate(QStringLiteral("aut;fase;tnr"), QVariantList{k.Aut, k.Fase, k.Tnr});
            int columns = 0;
            const std::vector<QVariant> drawing = RawRows(
                f.Raw(), QStringLiteral("SELECT * FROM teknrs WHERE prnr = ? AND aut = ? AND fase = ? AND tnr = ?"),
                {f.Prnr(), k.Aut, k.Fase, k.Tnr}, &columns);
            // Checked from the current row: the located row must equal the single row the keyed
            // query reads, and rows after it are allowed.
            ExpectSameRows(dm.TableTek, dm.TableTek.CurrentRow(), drawing, columns, "the drawing Locate found");
            const std::vector<QVariant> revisions = RawRows(f.Raw(), DetailSql, {f.Prnr(), k.Aut, k.Tnr}, &columns);
            ExpectSameRows(dm.TableWijz, 0, revisions, columns, "the revisions after Locate");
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
            // A full key must give exactly one row.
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

// The project's drawings in memory, as the baseline of the filter holds them: a plain loop
// over them collects the positions that match, then the revisions of the first are read.
struct TDrawingRows {
  std::vector<QVariant> Rows;
  // Column indexes are -1 if absent; Count is the number of drawing rows read.
  int Columns = 0, Aut = -1, Fase = -1, Tnr = -1, Count = 0;
  // Row indexes into Rows from the last Match, in table order.
  std::vector<int> Hits;

  // Reads the project's drawings once, in the same order as TableTek.
  explicit TDrawingRows(TRegisterFixture& f) {
    QSqlQuery q(f.Raw());
    PrepareRaw(q, DrawingsSql);
    q.bindValue(0, f.Prnr());
    ExecRaw(q);
    const QSqlRecord r = q.record();
    Columns = r.count();
    Aut = r.indexOf(QStringLiteral("aut"));
    Fase = r.indexOf(QStringLiteral("fase"));
    Tnr = r.indexOf(QStringLiteral("tnr"));
    Count = ReadAll(q, Rows);
    // Reserved at the maximum possible size, so Match never reallocates.
    Hits.reserve(Count);
  }
  const QVariant* Row(int r) const { return &Rows[static_cast<size_t>(r) * Columns]; }
  // An exact text comparison of author and phase, and of the number if asked. A cell for which
  // TextIn gives no text never matches.
  void Match(const TDrawingKey& k, bool withNumber) {
    Hits.clear();
    for (int r = 0; r < Count; ++r) {
      const QVariant* row = Row(r);
      const QString* aut = TextIn(row[Aut]);
      const QString* fase = TextIn(row[Fase]);
      if (!aut || !fase || *aut != k.Aut || *fase != k.Fase) continue;
      if (withNumber) {
        const QString* tnr = TextIn(row[Tnr]);
        if (!tnr || *tnr != k.Tnr) continue;
      }
      Hits.push_back(r);
    }
  }
  // A flat copy of the hit rows, in the layout ExpectSameRows takes.
  std::vector<QVariant> HitRows() const {
    std::vector<QVariant> out;
    for (int h : Hits) out.insert(out.end(), Row(h), Row(h) + Columns);
    return out;
  }
};

// Registers one pair per call: with or without the number. Ours changes TableTek's filter
// expression; the baseline scans the drawings held in memory.
void Filter(const TBenchOptions& options, const TBenchBackend& b, bool withNumber) {
  const QString name = withNumber ? QStringLiteral("filter author+phase+number") : QStringLiteral("filter author+phase");
  RegisterPair(
      name, b.Name,
      [&options, &b, withNumber](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          // 61 targets, each turned into its filter expression before anything is timed.
          const std::vector<TDrawingKey> targets = Spread(f.Keys(), 61);
          std::vector<QString> expressions;
          for (const TDrawingKey& k : targets) expressions.push_back(SetfilterExpression(k, withNumber));
          // The filter is switched on once, with the first expression; after that only the
          // expression changes.
          dm.TableTek.SetFilter(expressions.front());
          dm.TableTek.SetFiltered(true);
          // Every filter shows the rows the plain loop finds, and the revisions of the first.
          TDrawingRows loop(f);
          for (size_t t = 0; t < targets.size(); ++t) {
            dm.TableTek.SetFilter(expressions[t]);
            loop.Match(targets[t], withNumber);
            ExpectSameRows(dm.TableTek, 0, loop.HitRows(), loop.Columns, "the filtered drawings");
            // Without hits there is no first drawing whose revisions could be checked.
            if (loop.Hits.empty()) continue;
            // Moved to the first filtered row, so TableWijz shows its revisions; they are compared
            // with the revisions read for the first hit's author and number.
            dm.TableTek.First();
            int columns = 0;
            const QVariant* first = loop.Row(loop.Hits.front());
            const std::vector<QVariant> revisions =
                RawRows(f.Raw(), DetailSql, {f.Prnr(), first[loop.Aut], first[loop.Tnr]}, &columns);
            ExpectSameRows(dm.TableWijz, 0, revisions, columns, "the revisions of the filtered drawing");
          }
          size_t i = 0;
          long shown = 0;
          for (auto _ : state) {
            // Only the change of expression and the two counts are timed.
            dm.TableTek.SetFilter(expressions[i++ % expressions.size()]);
            shown += dm.TableTek.RecordCount();
            benchmark::DoNotOptimize(dm.TableWijz.RecordCount());
          }
          // Left unfiltered and cleared for whatever runs next.
          dm.TableTek.SetFiltered(false);
          dm.TableTek.SetFilter(QString());
          // kAvgIterations divides the total number of rows shown by the iteration count, giving
          // rows per filter.
          state.counters["rows"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
        });
      },
      [&options, &b, withNumber](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          // The drawings are read before the loop, so the baseline times only the scan and the
          // revision query.
          TDrawingRows loop(f);
          QSqlQuery wijz(f.Raw());
          PrepareRaw(wijz, DetailSql);
          const std::vector<TDrawingKey> targets = Spread(f.Keys(), 61);
          size_t i = 0;
          long shown = 0;
          std::vector<QVariant> revisions;
          for (auto _ : state) {
            const TDrawingKey& k = targets[i++ % targets.size()];
            loop.Match(k, withNumber);
            shown += static_cast<long>(loop.Hits.size());
            revisions.clear();
            // The revisions are read only when something matched, as on our side.
            if (!loop.Hits.empty()) {
              // The revisions of the first drawing shown.
              const QVariant* first = loop.Row(loop.Hits.front());
              wijz.bindValue(0, f.Prnr());
              wijz.bindValue(1, first[loop.Aut]);
              wijz.bindValue(2, first[loop.Tnr]);
              ExecRaw(wijz);
              ReadAll(wijz, revisions);
            }
            benchmark::DoNotOptimize(revisions.data());
          }
          state.counters["rows"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
        });
      });
}

// "Wijziging" over a selection of drawings of the largest project: every selected drawing
// gets the next revision (the selected drawings' revisions read by the prefetch, one revision
// inserted and the drawing updated per drawing, through the rules). Against one query for the
// selected drawings' revisions, grouped in memory, plus the same inserts and drawing updates by
// raw prepared statements. Both sides' results (the new revisions and the updated drawings) are
// compared row by row; each run's rows are taken out again (untimed) before the next.

constexpr int BulkSelection = 300;
// Both sides' rows are compared as text, so this must name the same day as the QDate the baseline
// binds.
const QString BulkDate = QStringLiteral("05-03-2024");
const QString BulkInitials = QStringLiteral("BW");

// The main window as "Wijziging" sees it: a selection and the answer of its form.
class TSelectionRulesView : public TRulesView {
public:
  // The bookmarks the rules get as the selected rows; the benchmark fills them.
  QList<TBookmark> Selected;
  // The caption the rules passed to the form; the benchmark takes the letter from its second
  // space-separated word.
  QString Caption;
  // The focus, grid and display calls do nothing, and the record editor is reported as not run.
  void ClearTekSelectionAndFocus() override {}
  void SetTekGridColumn(const QString&) override {}
  void FocusWijzGrid(const QString&) override {}
  bool WijzGridFocused() const override { return false; }
  QList<TBookmark> SelectedTekRows() const override { return Selected; }
  void ShowInRecordEditor(TRulesGrid, const QString&, const QString&, int) override {}
  bool RunRecordEditor(TRulesGrid, const QString&, const QString&) override { return false; }
  void Showrecord() override {}
  void FitTekGrid() override {}
  void ShowFoundFiles(const QStringList&, TFoundFilesSource) override {}
  void ShowFoundPdf(const QString&) override {}
  // Every form is answered at once with the fixed date and initials.
  std::optional<TWijzInput> ExecuteFormWijz(const QString& caption) override {
    Caption = caption;
    return TWijzInput{BulkDate, BulkInitials};
  }
};

// The selection: drawings that carry the project's most common letter and have revisions,
// each author and number once, spread over the project. A user gives such drawings their next
// letter together.
struct TBulkSelection {
  std::vector<TDrawingKey> Keys;
  QString Letter;             // the letter they carry; they get the next
  QVariantList DrawingBinds;  // prnr, aut, tnr per drawing, for the revisions query
  QString Where;              // "(prnr = ? AND aut = ? AND tnr = ?) OR ..."
  // The drawings' current-revision fields before the bulk revision: restored after every run.
  std::vector<std::vector<QVariant>> Before;
};

// The next character by code point, from the first character only; "C" gives "D". SelectForBulk
// keeps letters from A to Y, so the result stays within A to Z.
QString NextLetter(const QString& letter) { return QString(QChar(letter.at(0).unicode() + 1)); }

// Throws when no letter fits, when fewer than half of BulkSelection drawings qualify, or when a
// selected drawing cannot be read back.
TBulkSelection SelectForBulk(TRegisterFixture& f) {
  TBulkSelection sel;
  {
    QSqlQuery q(f.Raw());
    // Letters are counted most common first; the first single letter from A to Y is taken.
    PrepareRaw(q, QStringLiteral("SELECT tekwak, COUNT(*) FROM teknrs WHERE prnr = ? GROUP BY tekwak ORDER BY COUNT(*) DESC"));
    q.bindValue(0, f.Prnr());
    ExecRaw(q);
    while (q.next() && sel.Letter.isEmpty()) {
      const QString letter = q.value(0).toString();
      if (letter.size() == 1 && letter >= u"A" && letter < u"Z") sel.Letter = letter;
    }
  }
  if (sel.Letter.isEmpty()) throw std::runtime_error("no drawings with a common letter");
  // Drawings (author and number) that have the letter and not yet the next.
  std::set<std::pair<QString, QString>> has, hasNext;
  {
    QSqlQuery q(f.Raw());
    // Revisions with the letter or the next one, sorted into two sets by author and number.
    PrepareRaw(q, QStringLiteral("SELECT aut, tnr, wijz FROM tekwijz WHERE prnr = ? AND (wijz = ? OR wijz = ?)"));
    q.bindValue(0, f.Prnr());
    q.bindValue(1, sel.Letter);
    q.bindValue(2, NextLetter(sel.Letter));
    ExecRaw(q);
    while (q.next())
      (q.value(2).toString() == sel.Letter ? has : hasNext).insert({q.value(0).toString(), q.value(1).toString()});
  }
  std::map<std::pair<QString, QString>, int> phases;  // a number in two phases shares its revisions
  // Counts the phases per author and number. Only numbers in a single phase are taken, so each new
  // revision belongs to one drawing.
  for (const TDrawingKey& k : f.Keys()) ++phases[{k.Aut, k.Tnr}];
  QSqlQuery tekwak(f.Raw());
  PrepareRaw(tekwak, QStringLiteral("SELECT aut, fase, tnr FROM teknrs WHERE prnr = ? AND tekwak = ?"));
  tekwak.bindValue(0, f.Prnr());
  tekwak.bindValue(1, sel.Letter);
  ExecRaw(tekwak);
  // Keys in "aut/fase/tnr" text form for drawings whose current letter is the chosen one.
  std::set<QString> carrying;
  while (tekwak.next())
    carrying.insert(tekwak.value(0).toString() + u'/' + tekwak.value(1).toString() + u'/' + tekwak.value(2).toString());
  std::vector<TDrawingKey> candidates;
  for (const TDrawingKey& k : f.Keys()) {
    const std::pair<QString, QString> link{k.Aut, k.Tnr};
    // A candidate carries the letter now, has a revision with it, has none with the next letter,
    // and has one phase.
    if (carrying.count(k.Aut + u'/' + k.Fase + u'/' + k.Tnr) && has.count(link) && !hasNext.count(link) && phases[link] == 1)
      candidates.push_back(k);
  }
  // Spread like Spread, but starting at index 0: 1000 candidates give step 1000 / 300 = 3 and
  // indices 0, 3, …, 897, which is 300 drawings.
  const size_t step = std::max<size_t>(1, candidates.size() / BulkSelection);
  for (size_t i = 0; i < candidates.size() && static_cast<int>(sel.Keys.size()) < BulkSelection; i += step)
    sel.Keys.push_back(candidates[i]);
  if (sel.Keys.size() < BulkSelection / 2) throw std::runtime_error("too few drawings for the bulk revision");
  QStringList terms;
  for (const TDrawingKey& k : sel.Keys) {
    // Three placeholders per drawing; DrawingBinds holds the values in the same order, so 300
    // drawings take 900 binds.
    terms.append(QStringLiteral("(prnr = ? AND aut = ? AND tnr = ?)"));
    sel.DrawingBinds << f.Prnr() << k.Aut << k.Tnr;
  }
  sel.Where = terms.join(QStringLiteral(" OR "));
  QSqlQuery q(f.Raw());
  // Five fields per drawing, in this column order. UndoBulk and TBulkBaseline use them by index: 3
  // for docid and 4 for pdate.
  PrepareRaw(q, QStringLiteral("SELECT tekwak, tekakt, s, docid, pdate FROM teknrs WHERE prnr = ? AND aut = ? AND fase = ? AND tnr = ?"));
  for (const TDrawingKey& k : sel.Keys) {
    q.bindValue(0, f.Prnr());
    q.bindValue(1, k.Aut);
    q.bindValue(2, k.Fase);
    q.bindValue(3, k.Tnr);
    ExecRaw(q);
    if (!q.next()) throw std::runtime_error("a selected drawing is not in the register");
    std::vector<QVariant> row;
    for (int i = 0; i < 5; ++i) row.push_back(q.value(i));
    sel.Before.push_back(row);
  }
  return sel;
}

// What a bulk revision left: the selected drawings' revisions with the letter and the drawings'
// current-revision fields, as text rows.
std::vector<QVariant> BulkResult(TRegisterFixture& f, const TBulkSelection& sel, int* revisionValues = nullptr) {
  std::vector<QVariant> rows;
  QSqlQuery q(f.Raw());
  PrepareRaw(q, QStringLiteral("SELECT * FROM tekwijz WHERE ") + sel.Where + QStringLiteral(" ORDER BY prnr, aut, tnr, wijz"));
  for (int i = 0; i < sel.DrawingBinds.size(); ++i) q.bindValue(i, sel.DrawingBinds[i]);
  ExecRaw(q);
  ReadAll(q, rows);
  if (revisionValues) *revisionValues = static_cast<int>(rows.size());
  QSqlQuery d(f.Raw());
  PrepareRaw(d, QStringLiteral("SELECT * FROM teknrs WHERE prnr = ? AND aut = ? AND fase = ? AND tnr = ?"));
  for (const TDrawingKey& k : sel.Keys) {
    d.bindValue(0, f.Prnr());
    d.bindValue(1, k.Aut);
    d.bindValue(2, k.Fase);
    d.bindValue(3, k.Tnr);
    ExecRaw(d);
    ReadAll(d, rows);
  }
  return rows;
}

// Ends the read snapshot the program's connection may keep (SQLite) until the event loop
// turns: the raw connection writes next.
void LetTheEventsRun() { QCoreApplication::processEvents(); }

// Takes the bulk revision out again: the new revisions deleted, the drawings as they were.
void UndoBulk(TRegisterFixture& f, const TBulkSelection& sel, const QString& letter) {
  LetTheEventsRun();
  QSqlQuery del(f.Raw());
  // Deletes only the revision carrying the given letter, the one the run added.
  PrepareRaw(del, QStringLiteral("DELETE FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? AND wijz = ?"));
  QSqlQuery upd(f.Raw());
  PrepareRaw(upd, QStringLiteral("UPDATE teknrs SET tekwak = ?, tekakt = ?, s = ?, docid = ?, pdate = ? "
                                 "WHERE prnr = ? AND aut = ? AND fase = ? AND tnr = ?"));
  for (size_t i = 0; i < sel.Keys.size(); ++i) {
    const TDrawingKey& k = sel.Keys[i];
    del.bindValue(0, f.Prnr());
    del.bindValue(1, k.Aut);
    del.bindValue(2, k.Tnr);
    del.bindValue(3, letter);
    ExecRaw(del);
    // Restores the five saved fields in their saved order.
    for (int c = 0; c < 5; ++c) upd.bindValue(c, sel.Before[i][c]);
    upd.bindValue(5, f.Prnr());
    upd.bindValue(6, k.Aut);
    upd.bindValue(7, k.Fase);
    upd.bindValue(8, k.Tnr);
    ExecRaw(upd);
  }
}

// Values are compared as text, one by one, after the sizes are checked; `columns` is used only to
// name the row and column in the message.
void ExpectSameRawRows(const std::vector<QVariant>& ours, const std::vector<QVariant>& baseline, int columns, const char* what) {
  if (ours.size() != baseline.size())
    throw std::runtime_error(std::string(what) + ": " + std::to_string(ours.size()) + " values against the baseline's " +
                             std::to_string(baseline.size()));
  for (size_t i = 0; i < ours.size(); ++i)
    if (ours[i].toString() != baseline[i].toString())  // NULL equal to the empty text
      throw std::runtime_error(std::string(what) + ": row " + std::to_string(i / columns) + ", column " +
                               std::to_string(i % columns) + ": ours \"" +
                               ours[i].toString().toStdString() + "\", baseline \"" + baseline[i].toString().toStdString() + "\"");
}

// The baseline: one query for the selected drawings' revisions, grouped by drawing; the letter
// from their latest revisions as the rules propose it; then per drawing a prepared INSERT of
// the revision and an UPDATE of the drawing.
class TBulkBaseline {
public:
  // The statements are prepared once here; Run executes them.
  TBulkBaseline(TRegisterFixture& f, const TBulkSelection& sel) : F(f), Sel(sel), Read(f.Raw()), Ins(f.Raw()), Upd(f.Raw()) {
    PrepareRaw(Read, QStringLiteral("SELECT * FROM tekwijz WHERE ") + sel.Where + QStringLiteral(" ORDER BY prnr, aut, tnr, wijz"));
    PrepareRaw(Ins, QStringLiteral("INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzdat, wijzinit) VALUES (?, ?, ?, ?, ?, ?)"));
    PrepareRaw(Upd, QStringLiteral("UPDATE teknrs SET tekwak = ?, tekakt = ?, s = ?, docid = ?, pdate = ? "
                                   "WHERE prnr = ? AND aut = ? AND fase = ? AND tnr = ?"));
  }

  // Returns the letter given.
  QString Run() {
    Rows.clear();
    Groups.clear();
    // The WHERE's three values per drawing, in DrawingBinds order.
    for (int i = 0; i < Sel.DrawingBinds.size(); ++i) Read.bindValue(i, Sel.DrawingBinds[i]);
    ExecRaw(Read);
    const int n = ReadAll(Read, Rows);
    const int columns = Read.record().count();
    const int aut = Read.record().indexOf(QStringLiteral("aut")), tnr = Read.record().indexOf(QStringLiteral("tnr"));
    benchmark::DoNotOptimize(Rows.data());
    Groups.reserve(Sel.Keys.size());
    for (int r = 0; r < n; ++r) {
      const QVariant* row = &Rows[static_cast<size_t>(r) * columns];
      // Rows arrive ordered by wijz within each drawing, so the last assignment for a key leaves
      // that drawing's latest revision.
      Groups[row[aut].toString() + QChar(0x1f) + row[tnr].toString()] = r;  // the last (latest) revision
    }
    // The drawings share their letter: the rules propose the next.
    const QString letter = NextLetter(Sel.Letter);
    // Must be the day BulkDate names.
    const QDate date(2024, 3, 5);
    for (size_t i = 0; i < Sel.Keys.size(); ++i) {
      const TDrawingKey& k = Sel.Keys[i];
      Ins.bindValue(0, F.Prnr());
      Ins.bindValue(1, k.Aut);
      Ins.bindValue(2, k.Tnr);
      Ins.bindValue(3, letter);
      Ins.bindValue(4, date);
      Ins.bindValue(5, BulkInitials);
      ExecRaw(Ins);
      Upd.bindValue(0, letter);
      Upd.bindValue(1, date);
      // Fields 2 and 3 are bound as NULL strings.
      Upd.bindValue(2, QVariant(QMetaType(QMetaType::QString)));
      Upd.bindValue(3, QVariant(QMetaType(QMetaType::QString)));
      // A drawing whose document the new revision does not carry loses its publication date.
      const bool hadDocument = !Sel.Before[i][3].toString().isEmpty();
      // A drawing that had a document gets a NULL pdate; one without a document keeps its old
      // pdate.
      Upd.bindValue(4, hadDocument ? QVariant(QMetaType(QMetaType::QString)) : Sel.Before[i][4]);
      Upd.bindValue(5, F.Prnr());
      Upd.bindValue(6, k.Aut);
      Upd.bindValue(7, k.Fase);
      Upd.bindValue(8, k.Tnr);
      ExecRaw(Upd);
    }
    return letter;
  }

private:
  // References: the fixture and the selection must outlive the baseline.
  TRegisterFixture& F;
  const TBulkSelection& Sel;
  QSqlQuery Read, Ins, Upd;
  std::vector<QVariant> Rows;
  QHash<QString, int> Groups;
};

// The rules on the open largest project with an empty project drive: the bulk revision's
// register work, without file look-ups that find something.
struct TBulkRules {
  // Members are built in declaration order: Drive, Saved, View, Files, then Rules. Rules takes
  // View and Files, so those must stay declared above it. Saved is a copy of the session taken
  // before the changes below.
  explicit TBulkRules(TRegisterFixture& f) : Saved(ThisSession()), Files(f.Dm()), Rules(f.Dm(), View, Files) {
    const QString root = Drive.path();
    ThisSession().HistoryRoot = root + QStringLiteral("/historie/");
    ThisSession().PublicationPreLocation = root + QStringLiteral("/publ/");
    ThisSession().PublicationPostLocation = QStringLiteral("\\tekeningen\\");
    // Installs the rules on the module's tables after the session points at the empty temporary
    // drive.
    InstallRegisterRules(f.Dm(), Rules);
  }
  // Puts the session back as it was, for the benchmarks that follow. Copying is deleted because
  // Rules holds references to View and Files.
  ~TBulkRules() { ThisSession() = Saved; }
  TBulkRules(const TBulkRules&) = delete;
  TBulkRules& operator=(const TBulkRules&) = delete;

  QTemporaryDir Drive;
  TVrixSession Saved;
  TSelectionRulesView View;
  TVersionFileSide Files;
  TRegisterRules Rules;
};

// Ours runs the rules' Wijziging on the selection, and the baseline runs TBulkBaseline. Each
// iteration is undone outside the timing, and the results of both are compared once.
void BulkRevision(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      QStringLiteral("bulk revision, %1 selected drawings").arg(BulkSelection), b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          f.OpenLargestProject();
          TDataModKADRFD& dm = f.Dm();
          const TBulkSelection sel = SelectForBulk(f);
          TBulkRules rules(f);
          // The selection as the grid gives it: bookmarks of rows as read.
          const auto select = [&] {
            rules.View.Selected.clear();
            for (const TDrawingKey& k : sel.Keys) {
              if (!dm.TableTek.Locate(QStringLiteral("aut;fase;tnr"), {k.Aut, k.Fase, k.Tnr}))
                throw std::runtime_error("a selected drawing is not in the drawing table");
              rules.View.Selected.append(dm.TableTek.GetBookmark());
            }
          };
          select();
          const auto undo = [&](const QString& letter) {
            UndoBulk(f, sel, letter);
            dm.TableTek.Refresh();
            select();
          };
          int added = 0;
          QString letter;
          for (auto _ : state) {
            // The return value is taken as the number of drawings that got a revision, and is
            // checked against the selection size after the loop.
            added = rules.Rules.Wijziging();
            state.PauseTiming();
            // The letter is the caption's second space-separated word.
            letter = rules.View.Caption.section(u' ', 1);
            // Undo, refresh and reselection are paused, so only Wijziging is timed.
            undo(letter);
            state.ResumeTiming();
          }
          if (added != static_cast<int>(sel.Keys.size())) throw std::runtime_error("not every selected drawing got its revision");
          if (letter != NextLetter(sel.Letter)) throw std::runtime_error("the rules proposed another letter");
          // Both sides' results, row by row; and the revisions grid shows the last drawing's.
          added = rules.Rules.Wijziging();
          letter = rules.View.Caption.section(u' ', 1);
          int revisionValues = 0;
          const std::vector<QVariant> ours = BulkResult(f, sel, &revisionValues);
          int columns = 0;
          const TDrawingKey& last = sel.Keys.back();
          const std::vector<QVariant> shown =
              RawRows(f.Raw(), DetailSql, {f.Prnr(), last.Aut, last.Tnr}, &columns);
          ExpectSameRows(dm.TableWijz, 0, shown, columns, "revisions grid after the bulk revision");
          // Ours is undone before the baseline writes, so both start from the same register.
          undo(letter);
          LetTheEventsRun();
          TBulkBaseline baseline(f, sel);
          const QString theirs = baseline.Run();
          const std::vector<QVariant> raw = BulkResult(f, sel);
          // The baseline's rows are undone too, and TableTek is refreshed, so the register ends as
          // it started.
          UndoBulk(f, sel, theirs);
          dm.TableTek.Refresh();
          if (theirs != letter) throw std::runtime_error("the baseline gave another letter");
          // The values are split at revisionValues. Revisions are compared using TableWijz's field
          // count as the row width, drawings using TableTek's. min keeps a shorter baseline result
          // in range, so the size check reports it.
          ExpectSameRawRows(std::vector<QVariant>(ours.begin(), ours.begin() + revisionValues),
                            std::vector<QVariant>(raw.begin(), raw.begin() + std::min<size_t>(raw.size(), revisionValues)),
                            dm.TableWijz.FieldCount(), "revisions after the bulk revision");
          ExpectSameRawRows(std::vector<QVariant>(ours.begin() + revisionValues, ours.end()),
                            std::vector<QVariant>(raw.begin() + std::min<size_t>(raw.size(), revisionValues), raw.end()),
                            dm.TableTek.FieldCount(), "drawings after the bulk revision");
          state.counters["drawings"] = added;
        });
      },
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          // The baseline makes its own selection, by the same rules as ours.
          const TBulkSelection sel = SelectForBulk(f);
          TBulkBaseline baseline(f, sel);
          // Lets the program's connection drop its read snapshot before the raw connection writes.
          LetTheEventsRun();
          for (auto _ : state) {
            const QString letter = baseline.Run();
            state.PauseTiming();
            UndoBulk(f, sel, letter);
            state.ResumeTiming();
          }
          state.counters["drawings"] = static_cast<double>(sel.Keys.size());
        });
      },
      benchmark::kMillisecond);
}

}  // namespace

// Registers six benchmark pairs per backend, in backend order.
void RegisterRegisterBenchmarks(const TBenchOptions& options) {
  for (const TBenchBackend& b : options.Backends) {
    OpenRegister(options, b);
    Walk(options, b);
    Locate(options, b);
    Filter(options, b, false);
    Filter(options, b, true);
    BulkRevision(options, b);
  }
}

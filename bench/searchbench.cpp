// The search window over all drawings of the office: opening its table, and its record filter
// as a user types a word into the subject box, one keystroke at a time.
#include "benchsuite.h"
#include "registerfixture.h"
#include "zoekfilter.h"

#include <map>
#include <stdexcept>

namespace {

// The word typed; the n-th keystroke filters on its first n letters.
const QString TypedWord = QStringLiteral("gevel");

const QString AllDrawingsSql = QStringLiteral("SELECT * FROM teknrs ORDER BY prnr, aut, fase, tnr");

// The search window's table and filter, opened once per backend and kept.
struct TSearchTable {
  TZoekFilter Filter;
};

TSearchTable& SearchTable(TRegisterFixture& f) {
  static std::map<const TRegisterFixture*, TSearchTable> tables;
  TSearchTable& t = tables[&f];
  TDataset& table1 = f.Dm().Table1;
  table1.OnFilterRecord = ZoekFilterRecord(&t.Filter);
  if (!table1.Active()) table1.Open();
  return t;
}

void OpenSearch(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      "open search table (all drawings)", b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataset& table1 = f.Dm().Table1;
          table1.Close();
          int rows = 0;
          for (auto _ : state) {
            table1.Open();
            rows = table1.RecordCount();
            table1.Close();
          }
          if (rows != options.Office.Drawings) throw std::runtime_error("Table1 does not hold every drawing");
          state.counters["rows"] = rows;
        });
      },
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          QSqlQuery q(f.Raw());
          PrepareRaw(q, AllDrawingsSql);
          int rows = 0;
          for (auto _ : state) {
            std::vector<QVariant> all;
            ExecRaw(q);
            rows = ReadAll(q, all);
            benchmark::DoNotOptimize(all.data());
          }
          state.counters["rows"] = rows;
        });
      },
      benchmark::kMillisecond);
}

void Keystroke(const TBenchOptions& options, const TBenchBackend& b, int letters) {
  const QString typed = TypedWord.left(letters);
  RegisterPair(
      QStringLiteral("search filter, key %1 (\"%2\")").arg(letters).arg(typed), b.Name,
      [&options, &b, typed](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TSearchTable& search = SearchTable(f);
          TDataset& table1 = f.Dm().Table1;
          int shown = 0;
          for (auto _ : state) {
            // What the window does on a change of a box.
            search.Filter = {QString(), QString(), typed};
            TControlsDisabler disabled(table1);
            table1.SetFiltered(false);
            table1.SetFiltered(true);
            shown = table1.RecordCount();
          }
          // The same rows as the query of the baseline.
          QSqlQuery q(f.Raw());
          PrepareRaw(q, QStringLiteral("SELECT COUNT(*) FROM teknrs WHERE onderw LIKE ?"));
          q.bindValue(0, u'%' + typed + u'%');
          ExecRaw(q);
          if (!q.next() || q.value(0).toInt() != shown) throw std::runtime_error("the filter and the LIKE query differ");
          state.counters["rows"] = shown;
          search.Filter = {};
          table1.SetFiltered(false);
          // The table of all drawings is not kept past the last keystroke.
          if (typed == TypedWord) table1.Close();
        });
      },
      [&options, &b, typed](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          QSqlQuery q(f.Raw());
          PrepareRaw(q, QStringLiteral("SELECT * FROM teknrs WHERE onderw LIKE ? ORDER BY prnr, aut, fase, tnr"));
          int shown = 0;
          for (auto _ : state) {
            std::vector<QVariant> rows;
            q.bindValue(0, u'%' + typed + u'%');
            ExecRaw(q);
            shown = ReadAll(q, rows);
            benchmark::DoNotOptimize(rows.data());
          }
          state.counters["rows"] = shown;
        });
      },
      benchmark::kMillisecond);
}

}  // namespace

void RegisterSearchBenchmarks(const TBenchOptions& options) {
  for (const TBenchBackend& b : options.Backends) {
    OpenSearch(options, b);
    for (int letters = 1; letters <= TypedWord.size(); ++letters) Keystroke(options, b, letters);
  }
}

// The search window over all drawings of the office: opening its table, and its record filter
// as a user types a word into the subject box, one keystroke at a time.
#include "benchsuite.h"
#include "registerfixture.h"
#include "zoekfilter.h"

#include <QSqlRecord>
#include <map>
#include <memory>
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

// All drawings in memory as a competent engineer would keep them for typing into a subject
// box: the rows as read, and the subject column folded once; a keystroke is a plain loop.
struct TFoldedDrawings {
  std::vector<QVariant> Rows;
  std::vector<QString> Subjects;  // folded; empty for NULL
  std::vector<char> HasSubject;
  std::vector<int> Hits;
  int Columns = 0;

  explicit TFoldedDrawings(QSqlDatabase& db) {
    QSqlQuery q(db);
    PrepareRaw(q, AllDrawingsSql);
    ExecRaw(q);
    Columns = q.record().count();
    const int onderw = q.record().indexOf(QStringLiteral("onderw"));
    const int n = ReadAll(q, Rows);
    Subjects.reserve(n);
    HasSubject.reserve(n);
    for (int r = 0; r < n; ++r) {
      const QVariant& v = Rows[static_cast<size_t>(r) * Columns + onderw];
      HasSubject.push_back(!v.isNull());
      Subjects.push_back(v.toString().toCaseFolded());
    }
    Hits.reserve(n);
  }
  void Match(const QString& typed) {
    const QString needle = typed.toCaseFolded();
    Hits.clear();
    const int n = static_cast<int>(Subjects.size());
    for (int r = 0; r < n; ++r)
      if (HasSubject[r] && Subjects[r].contains(needle)) Hits.push_back(r);
  }
  std::vector<QVariant> HitRows() const {
    std::vector<QVariant> out;
    out.reserve(Hits.size() * Columns);
    for (int h : Hits) {
      const auto row = Rows.begin() + static_cast<std::ptrdiff_t>(h) * Columns;
      out.insert(out.end(), row, row + Columns);
    }
    return out;
  }
};

TFoldedDrawings& Folded(TRegisterFixture& f) {
  static std::map<const TRegisterFixture*, std::unique_ptr<TFoldedDrawings>> all;
  auto& slot = all[&f];
  if (!slot) slot = std::make_unique<TFoldedDrawings>(f.Raw());
  return *slot;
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
          // Every row as the baseline's query reads it.
          table1.Open();
          {
            QSqlQuery q(f.Raw());
            PrepareRaw(q, AllDrawingsSql);
            ExecRaw(q);
            std::vector<QVariant> all;
            ReadAll(q, all);
            ExpectSameRows(table1, 0, all, q.record().count(), "all drawings");
          }
          table1.Close();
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
            // A fresh buffer each time, as the table starts empty after closing.
            std::vector<QVariant> all;
            ExecRaw(q);
            rows = ReadAll(q, all);
            benchmark::DoNotOptimize(all.data());
          }
          if (rows != options.Office.Drawings) throw std::runtime_error("the baseline missed drawings");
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
          // The same rows as the loop of the baseline.
          TFoldedDrawings& loop = Folded(f);
          loop.Match(typed);
          ExpectSameRows(table1, 0, loop.HitRows(), loop.Columns, "the drawings the search filter shows");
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
          TFoldedDrawings& loop = Folded(f);
          for (auto _ : state) {
            loop.Match(typed);
            benchmark::DoNotOptimize(loop.Hits.data());
          }
          state.counters["rows"] = static_cast<double>(loop.Hits.size());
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

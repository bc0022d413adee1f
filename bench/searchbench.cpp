// The filters as the user types: a keystroke in the number box of the drawing list over the
// largest project (setfilter), and a keystroke in the search window's subject box over the
// drawings of every project (its bound query).
#include "benchsuite.h"
#include "registerfixture.h"

#include <QSqlRecord>
#include "tfilterview.h"
#include "tregisterfilters.h"
#include "zoekquery.h"

#include <stdexcept>

namespace {

// The word typed into the search window; the n-th keystroke searches its first n letters.
const QString TypedWord = QStringLiteral("gevel");

// The boxes of the main window as the filters read them.
class TBenchFilterView : public TFilterView {
public:
  QString Author, Phase, Tnr;
  QString AuthorText() const override { return Author; }
  QString PhaseText() const override { return Phase; }
  QString TnrText() const override { return Tnr; }
  void SetFilterBoxes(const QString& a, const QString& p, const QString& t) override {
    Author = a;
    Phase = p;
    Tnr = t;
  }
  TFilterGrid FilterGrid() const override { return {}; }
  void SetFilterGrid(const TFilterGrid&) override {}
  void ShowFilterPanel(bool) override {}
  void SetFilterSwitch(bool, const QString&) override {}
  void SetTekSelection(const QList<TBookmark>&) override {}
};

// What is typed: the author box holds the author, the number box grows letter by letter
// towards a drawing number of that author, spread over the project.
struct TTyping {
  QString Aut, Tnr;
};
std::vector<TTyping> Keystrokes(const std::vector<TDrawingKey>& keys) {
  std::vector<TTyping> out;
  const size_t step = std::max<size_t>(1, keys.size() / 25);
  for (size_t i = step / 2; i < keys.size(); i += step)
    for (int n = 1; n <= keys[i].Tnr.size(); ++n) out.push_back({keys[i].Aut, keys[i].Tnr.left(n)});
  return out;
}

void NumberBoxKeystroke(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      "drawing list, keystroke in author/number box", b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          TBenchFilterView view;
          TRegisterFilters filters(dm.TablePrnr, dm.TableTek, view);
          const std::vector<TTyping> typing = Keystrokes(f.Keys());
          size_t i = 0;
          long shown = 0;
          for (auto _ : state) {
            const TTyping& t = typing[i++ % typing.size()];
            view.Author = t.Aut;
            view.Tnr = t.Tnr;
            filters.setfilter();
            shown += dm.TableTek.RecordCount();
            benchmark::DoNotOptimize(dm.TableWijz.RecordCount());
          }
          view.Author.clear();
          view.Tnr.clear();
          filters.setfilter();
          state.counters["rows"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
        });
      },
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          // The project's drawings in memory, as the program holds them.
          QSqlQuery tek(f.Raw()), wijz(f.Raw());
          PrepareRaw(tek, QStringLiteral("SELECT * FROM teknrs WHERE prnr = ? ORDER BY prnr, aut, fase, tnr"));
          tek.bindValue(0, f.Prnr());
          ExecRaw(tek);
          std::vector<QVariant> all;
          const int columns = tek.record().count();
          const int rows = ReadAll(tek, all);
          // The two compared fields of every row as texts, ready for the loop.
          struct TRow {
            QString Aut, Tnr;
          };
          std::vector<TRow> texts;
          texts.reserve(rows);
          for (int r = 0; r < rows; ++r)
            texts.push_back({all[r * columns + 1].toString(), all[r * columns + 3].toString()});
          PrepareRaw(wijz, QStringLiteral("SELECT * FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? ORDER BY prnr, aut, tnr, wijz"));
          const std::vector<TTyping> typing = Keystrokes(f.Keys());
          const int autIndex = 1, tnrIndex = 3;
          size_t i = 0;
          long shown = 0;
          std::vector<int> view;
          std::vector<QVariant> revisions;
          QVariantList firstLink;
          for (auto _ : state) {
            const TTyping& t = typing[i++ % typing.size()];
            // The condition in a plain loop over the rows, the rows shown kept as indexes.
            view.clear();
            for (int r = 0; r < rows; ++r)
              if (texts[r].Aut == t.Aut && texts[r].Tnr == t.Tnr) view.push_back(r);
            shown += static_cast<long>(view.size());
            // The revisions of the first drawing shown, read when it is another one.
            const QVariantList link = view.empty() ? QVariantList()
                                                   : QVariantList{all[view[0] * columns + autIndex], all[view[0] * columns + tnrIndex]};
            if (!view.empty() && link != firstLink) {
              revisions.clear();
              wijz.bindValue(0, f.Prnr());
              wijz.bindValue(1, link[0]);
              wijz.bindValue(2, link[1]);
              ExecRaw(wijz);
              ReadAll(wijz, revisions);
            }
            firstLink = link;
            benchmark::DoNotOptimize(revisions.data());
          }
          state.counters["rows"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
        });
      });
}

void SearchKeystroke(const TBenchOptions& options, const TBenchBackend& b, int letters) {
  const QString typed = TypedWord.left(letters);
  RegisterPair(
      QStringLiteral("search window, key %1 (\"%2\")").arg(letters).arg(typed), b.Name,
      [&options, &b, typed](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TZoekResult result;
          for (auto _ : state) {
            result = ZoekDrawings(f.Dm().MyConnection1, {QString(), QString(), typed});
            benchmark::DoNotOptimize(result.Rows.data());
          }
          // The same total as a plain count of the rows whose subject holds the text.
          QSqlQuery q(f.Raw());
          PrepareRaw(q, QStringLiteral("SELECT COUNT(*) FROM teknrs WHERE LOWER(onderw) LIKE ?"));
          q.bindValue(0, u'%' + typed + u'%');
          ExecRaw(q);
          if (!q.next() || q.value(0).toInt() != result.Total) throw std::runtime_error("the search and a plain count differ");
          state.counters["rows"] = static_cast<double>(result.Rows.size());
          state.counters["total"] = result.Total;
        });
      },
      [&options, &b, typed](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          const TSqlDialect& dialect = f.Dm().MyConnection1.Dialect();
          const TZoekStatement st = ZoekStatement(dialect, {QString(), QString(), typed});
          QSqlQuery q(f.Raw());
          PrepareRaw(q, st.Sql);
          int rows = 0;
          for (auto _ : state) {
            std::vector<QVariant> found;
            for (int i = 0; i < st.Binds.size(); ++i) q.bindValue(i, st.Binds.at(i));
            ExecRaw(q);
            rows = ReadAll(q, found);
            benchmark::DoNotOptimize(found.data());
          }
          state.counters["rows"] = rows;
        });
      },
      benchmark::kMillisecond);
}

}  // namespace

void RegisterSearchBenchmarks(const TBenchOptions& options) {
  for (const TBenchBackend& b : options.Backends) {
    NumberBoxKeystroke(options, b);
    for (int letters = 1; letters <= TypedWord.size(); ++letters) SearchKeystroke(options, b, letters);
  }
}

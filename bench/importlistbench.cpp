// The import list: 2,000 dropped files into the list, and a match walk over the 3,000
// drawings of the largest project. Baselines: a plain loop over the same paths (stat each,
// keep caption, path, size and time in a vector) and a plain loop over the same drawing
// numbers already in memory.
#include "archivedirs.h"
#include "benchsuite.h"
#include "importmatch.h"
#include "registerfixture.h"
#include "timportlist.h"

#include <QFileInfo>
#include <stdexcept>

namespace {

constexpr int DroppedFiles = 2000;
// A file name that holds no drawing number of the office: the walk visits every row.
const QString NoMatchCaption = QStringLiteral("Plattegrond eerste verdieping blok Z rev Q.pdf");

QStringList DroppedPaths(const TBenchOptions& options) {
  QStringList files = ListFilesRecursive(options.Office.PublProjectDir, QStringLiteral("*.*"), true);
  if (files.size() < DroppedFiles) throw std::runtime_error("the publication tree holds too few files");
  return files.mid(0, DroppedFiles);
}

void DropFiles(const TBenchOptions& options) {
  RegisterPair(
      "import list, 2,000 dropped files", QStringLiteral("disk"),
      [&options](benchmark::State& state) {
        Guarded(state, [&] {
          const QStringList paths = DroppedPaths(options);
          QStringList captions;
          for (auto _ : state) {
            TImportList list;
            list.AddFiles(paths);
            benchmark::DoNotOptimize(list.Count());
            state.PauseTiming();
            if (captions.isEmpty())
              for (int i = 0; i < list.Count(); ++i) captions.append(list.Item(i).Caption);
            state.ResumeTiming();
          }
          // The same items as the plain loop.
          QStringList plain;
          for (const QString& p : paths) plain.append(QFileInfo(p).fileName());
          if (captions != plain) throw std::runtime_error("the list differs from the plain loop");
          state.counters["files"] = static_cast<double>(captions.size());
        });
      },
      [&options](benchmark::State& state) {
        Guarded(state, [&] {
          const QStringList paths = DroppedPaths(options);
          size_t count = 0;
          for (auto _ : state) {
            std::vector<TFilelistitem> items;
            items.reserve(static_cast<size_t>(paths.size()));
            for (const QString& p : paths) {
              const QFileInfo info(p);
              if (!info.exists()) continue;
              items.push_back({info.fileName(), p, info.size(), info.lastModified(), false});
            }
            count = items.size();
            benchmark::DoNotOptimize(items.data());
          }
          state.counters["files"] = static_cast<double>(count);
        });
      },
      benchmark::kMillisecond);
}

// The numbers of the open drawings in row order, read once: the baseline's texts in memory.
std::vector<QString> DrawingNumbers(TDataset& tek) {
  std::vector<QString> out;
  const int field = tek.FieldIndex(QStringLiteral("tnr"));
  for (int row = 0; row < tek.RowCount(); ++row) out.push_back(tek.TextAt(row, field));
  return out;
}

void MatchWalk(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      "match walk, 3,000 drawings", b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          f.OpenLargestProject();
          TDataset& tek = f.Dm().TableTek;
          tek.First();
          const int field = tek.FieldIndex(QStringLiteral("tnr"));
          int found = -2;
          for (auto _ : state) {
            found = FindMatchingDrawingRow(tek, field, NoMatchCaption);
            benchmark::DoNotOptimize(found);
          }
          // The plain loop finds the same.
          const std::vector<QString> numbers = DrawingNumbers(tek);
          int plain = -1;
          for (size_t i = 1; i <= numbers.size() && plain < 0; ++i) {
            const size_t row = i % numbers.size();
            if (!numbers[row].isEmpty() && NoMatchCaption.contains(numbers[row], Qt::CaseInsensitive))
              plain = static_cast<int>(row);
          }
          if (found != plain) throw std::runtime_error("the walk differs from the plain loop");
          state.counters["rows"] = static_cast<double>(numbers.size());
        });
      },
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          f.OpenLargestProject();
          const std::vector<QString> numbers = DrawingNumbers(f.Dm().TableTek);
          int found = -1;
          for (auto _ : state) {
            found = -1;
            for (size_t i = 1; i <= numbers.size(); ++i) {
              const QString& n = numbers[i % numbers.size()];
              if (!n.isEmpty() && NoMatchCaption.contains(n, Qt::CaseInsensitive)) {
                found = static_cast<int>(i % numbers.size());
                break;
              }
            }
            benchmark::DoNotOptimize(found);
          }
          state.counters["rows"] = static_cast<double>(numbers.size());
        });
      });
}

}  // namespace

void RegisterImportListBenchmarks(const TBenchOptions& options) {
  DropFiles(options);
  for (const TBenchBackend& b : options.Backends) MatchWalk(options, b);
}

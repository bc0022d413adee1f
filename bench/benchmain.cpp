// vrix_bench: the register, search and file benchmarks on a generated office, on SQLite and
// (with --mysql) on MariaDB. After the usual Google Benchmark output it prints one table:
// operation, backend, ours, baseline, ratio, target. --table_out FILE writes that table too.
//
//   vrix_bench --office DIR [--mysql host:port:db:user:password] [--table_out FILE]
//              [Google Benchmark flags, e.g. --benchmark_filter=walk --benchmark_repetitions=3]
#include "benchsuite.h"
#include "registerfixture.h"
#include "taldate.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <cstdio>
#include <map>

namespace {

struct TResult {
  // The time per iteration in seconds. Samples counts the plain runs averaged into it.
  double Seconds = 0;  // per iteration, real time
  int Samples = 0;
  bool Median = false;
  std::string Error;
};

// Keeps the real time per iteration of every run: the median when there are repetitions.
class TTableReporter : public benchmark::ConsoleReporter {
public:
  // The console output is printed first, so the usual report stays. Names are kept in the order
  // they are first seen, because the map sorts them alphabetically.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string name = r.run_name.function_name;
      if (std::find(FOrder.begin(), FOrder.end(), name) == FOrder.end()) FOrder.push_back(name);
      TResult& res = FResults[name];
      // An error is recorded and its run adds no time.
      if (r.error_occurred) {
        res.Error = r.error_message;
        continue;
      }
      // The time is in the run's own unit, so it is divided by that unit's multiplier: 2500 in
      // microseconds (1e6) gives 0.0025 s.
      const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (r.run_type == Run::RT_Aggregate) {
        // A median overwrites any mean gathered so far, and once it is set, later plain runs are
        // ignored.
        if (r.aggregate_name == "median") {
          res.Seconds = seconds;
          res.Median = true;
        }
      } else if (!res.Median) {
        // This is a running mean: runs of 0.002 s and 0.004 s give 0.002 s and then (0.002·1 +
        // 0.004)/2 = 0.003 s.
        res.Seconds = (res.Seconds * res.Samples + seconds) / (res.Samples + 1);
        ++res.Samples;
      }
    }
  }

  QString Table() const {
    QString t;
    t += QStringLiteral("| operation | backend | ours | baseline | ratio | target |\n");
    t += QStringLiteral("|---|---|---:|---:|---:|---|\n");
    std::vector<std::string> stems;
    for (const std::string& name : FOrder) {
      // The stem drops the last name part, so "X/SQLite/ours" and "X/SQLite/baseline" both give
      // "X/SQLite". The op is "X" and the backend is "SQLite".
      const std::string stem = name.substr(0, name.rfind('/'));
      if (std::find(stems.begin(), stems.end(), stem) == stems.end()) stems.push_back(stem);
    }
    for (const std::string& stem : stems) {
      const auto ours = FResults.find(stem + "/ours");
      const auto base = FResults.find(stem + "/baseline");
      const QString op = QString::fromStdString(stem.substr(0, stem.rfind('/')));
      const QString backend = QString::fromStdString(stem.substr(stem.rfind('/') + 1));
      // ListFilesRecursive operations are allowed a ratio of up to 1.3, and all others up to 1.5.
      const double limit = op.startsWith(u"ListFilesRecursive") ? 1.3 : 1.5;
      QString oursText = QStringLiteral("-"), baseText = QStringLiteral("-"), ratioText = QStringLiteral("-");
      QString verdict = QStringLiteral("≤ %1").arg(limit, 0, 'f', 1);
      // An error in our run outranks an error in the baseline. A ratio is printed only when both
      // runs exist and the baseline took more than zero time; otherwise the times show "-".
      if (ours != FResults.end() && !ours->second.Error.empty())
        verdict += QStringLiteral(" — error: ") + QString::fromStdString(ours->second.Error);
      else if (base != FResults.end() && !base->second.Error.empty())
        verdict += QStringLiteral(" — baseline error: ") + QString::fromStdString(base->second.Error);
      else if (ours != FResults.end() && base != FResults.end() && base->second.Seconds > 0) {
        const double ratio = ours->second.Seconds / base->second.Seconds;
        oursText = Duration(ours->second.Seconds);
        baseText = Duration(base->second.Seconds);
        ratioText = QString::number(ratio, 'f', 2);
        // Ours 0.012 s against a baseline of 0.010 s gives a ratio of 1.20, shown as "≤ 1.5 ok".
        verdict += ratio <= limit ? QStringLiteral(" ok") : QStringLiteral(" **missed**");
      }
      t += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n").arg(op, backend, oursText, baseText, ratioText, verdict);
    }
    return t;
  }

private:
  static QString Duration(double s) {
    // 0.00042 s shows as "420.0 µs", 0.0123 s as "12.30 ms" and 2.5 s as "2.500 s".
    if (s < 1e-3) return QString::number(s * 1e6, 'f', 1) + QStringLiteral(" µs");
    if (s < 1.0) return QString::number(s * 1e3, 'f', 2) + QStringLiteral(" ms");
    return QString::number(s, 'f', 3) + QStringLiteral(" s");
  }

  std::vector<std::string> FOrder;
  std::map<std::string, TResult> FResults;
};

}  // namespace

int main(int argc, char** argv) {
  // The window benchmarks show their windows on the offscreen platform unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Constructed after the variable is set, because the platform is chosen while the application is
  // made.
  QApplication app(argc, argv);
  // The program's own start-up settings of dates and locale.
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  ResetApplicationShortDateFormat();
  InstallConsoleInteraction();

  QStringList args = app.arguments();
  QString tableOut;
  // Index 0 is the program name and is skipped. Only the first --table_out that has a value is
  // taken, and both of its entries are removed, so neither Parse nor Google Benchmark sees them.
  for (int i = 1; i + 1 < args.size(); ++i)
    if (args[i] == u"--table_out") {
      tableOut = args[i + 1];
      args.remove(i, 2);
      break;
    }
  // The registered benchmarks capture the options by reference and run later, so they are given
  // static storage that lasts until the program ends.
  static TBenchOptions options = TBenchOptions::Parse(args);
  if (!options.Error.isEmpty()) {
    std::fprintf(stderr, "vrix_bench: %s\n", qPrintable(options.Error));
    return 2;
  }
  // Google Benchmark reads its own flags from what is left.
  std::vector<std::string> storage;
  // `storage` owns the strings and is not changed after this, so the char pointers in bargv stay
  // valid while Google Benchmark uses them.
  for (const QString& a : args) storage.push_back(a.toStdString());
  std::vector<char*> bargv;
  for (std::string& s : storage) bargv.push_back(s.data());
  int bargc = static_cast<int>(bargv.size());
  benchmark::Initialize(&bargc, bargv.data());
  // Anything still left after Google Benchmark takes its own flags is an unknown argument and ends
  // the run with code 2.
  if (benchmark::ReportUnrecognizedArguments(bargc, bargv.data())) return 2;

  std::fprintf(stderr, "vrix_bench: office %s (%d projects, %d drawings, %d revisions); backends:",
               qPrintable(options.Office.Folder), options.Office.Projects, options.Office.Drawings,
               options.Office.Revisions);
  for (const TBenchBackend& b : options.Backends) std::fprintf(stderr, " %s", qPrintable(b.Name));
  std::fprintf(stderr, "\n");

  RegisterRegisterBenchmarks(options);
  RegisterSearchBenchmarks(options);
  RegisterFileWalkBenchmarks(options);
  RegisterImportListBenchmarks(options);
  RegisterLocateBenchmarks(options);
  RegisterVersionBenchmarks(options);
  RegisterWindowBenchmarks(options);
  RegisterProjectsBenchmarks(options);
  RegisterStartupBenchmarks(options);

  TTableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Called after every benchmark has run and Google Benchmark has shut down.
  TRegisterFixture::ReleaseAll();

  const QString table = reporter.Table();
  std::printf("\n%s", table.toUtf8().constData());
  if (!tableOut.isEmpty()) {
    QFile f(tableOut);
    // The table is written only when the file opens; a failure there is silent, and the table is
    // still on stdout.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(table.toUtf8());
  }
  return 0;
}

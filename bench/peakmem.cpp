// vrix_peakmem: the peak memory of a process that runs the data module as the program does,
// with the largest project open, measured in a fresh process (peak memory only grows).
//
//   vrix_peakmem --office DIR [--mysql host:port:db:user:password] --backend SQLite|MariaDB [--with-search]
//
// Stages: connected (data module made, nothing open); the four register tables open on the
// largest project and every drawing visited with its revisions; the same walk with the
// revisions prefetched (as "Actualiseren" walks); with --with-search also the search window
// with a query shown, and a table of all drawings opened and closed again, to see what stays
// resident after it. Prints table rows in the format of vrix_bench.
#include "benchenv.h"
#include "taldate.h"
#include "tdetailprefetch.h"
#include "zoekquery.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

namespace {
constexpr double LimitMiB = 60.0;
// The search window showing a query.
constexpr double SearchLimitMiB = 150.0;
// After a table of all drawings closed the process must be back near where it was with the project
// open: its rows given back to the system, not kept by the allocator.
constexpr double GivenBackSlackMiB = 8.0;
QString MiB(long kib) { return QString::number(kib / 1024.0, 'f', 1) + QStringLiteral(" MB"); }
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  ResetApplicationShortDateFormat();
  InstallConsoleInteraction();
  QStringList args = app.arguments().mid(1);
  QString backendName = QStringLiteral("SQLite");
  bool withSearch = false;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == u"--backend" && i + 1 < args.size()) {
      backendName = args[i + 1];
      args.remove(i, 2);
      --i;
    } else if (args[i] == u"--with-search") {
      withSearch = true;
      args.remove(i--);
    }
  }
  const TBenchOptions options = TBenchOptions::Parse(args);
  if (!options.Error.isEmpty() || !args.isEmpty()) {
    std::fprintf(stderr, "vrix_peakmem: %s\n",
                 qPrintable(options.Error.isEmpty() ? QStringLiteral("unknown argument ") + args.first() : options.Error));
    return 2;
  }
  const TBenchBackend* backend = options.Backend(backendName);
  if (!backend) {
    std::fprintf(stderr, "vrix_peakmem: no backend %s\n", qPrintable(backendName));
    return 2;
  }
  try {
    TBenchDataModule module(*backend);
    TDataModKADRFD& dm = module.Dm();
    const long connected = PeakRssKiB();
    if (!dm.TryOpenDatabase()) throw std::runtime_error("TryOpenDatabase failed");
    if (!dm.TablePrnr.Locate(QStringLiteral("prnr"), options.Office.LargestPrnr)) throw std::runtime_error("no largest project");
    long revisions = 0;
    for (dm.TableTek.First(); !dm.TableTek.Eof(); dm.TableTek.Next()) revisions += dm.TableWijz.RecordCount();
    const long project = PeakRssKiB();
    std::fprintf(stderr, "vrix_peakmem: %s: %d drawings, %ld revisions visited; peak %ld KiB (connected: %ld KiB)\n",
                 qPrintable(backend->Name), dm.TableTek.RecordCount(), revisions, project, connected);
    const bool ok = project / 1024.0 < LimitMiB;
    std::printf("| peak memory, largest project open | %s | %s | %s (connected) | - | < 60 MB%s |\n",
                qPrintable(backend->Name), qPrintable(MiB(project)), qPrintable(MiB(connected)),
                ok ? " ok" : " **missed**");
    {
      // The walk of "Actualiseren": the project's revisions read once for the walk.
      TDetailPrefetch prefetch(dm.TableWijz);
      long seen = 0;
      for (dm.TableTek.First(); !dm.TableTek.Eof(); dm.TableTek.Next()) seen += dm.TableWijz.RecordCount();
      if (!prefetch.Serving() || seen != revisions) throw std::runtime_error("the prefetched walk differs");
      std::fprintf(stderr, "vrix_peakmem: %s: prefetched walk: %d queries, %d rows read, %d held at the end\n",
                   qPrintable(backend->Name), prefetch.Queries(), prefetch.RowsRead(), prefetch.RowsHeld());
    }
    const long walked = PeakRssKiB();
    std::printf("| peak memory, + walk with the revisions prefetched | %s | %s | %s (project open) | - | < 60 MB%s |\n",
                qPrintable(backend->Name), qPrintable(MiB(walked)), qPrintable(MiB(project)),
                walked / 1024.0 < LimitMiB ? " ok" : " **missed**");
    if (withSearch) {
      // The search window with a query shown: the subject box holding "gevel".
      const TZoekResult shown = ZoekDrawings(dm.MyConnection1, {QString(), QString(), QStringLiteral("gevel")});
      const long search = PeakRssKiB();
      std::fprintf(stderr, "vrix_peakmem: %s: search window showing %lld of %d drawings; peak %ld KiB\n",
                   qPrintable(backend->Name), static_cast<long long>(shown.Rows.size()), shown.Total, search);
      const bool searchOk = search / 1024.0 < SearchLimitMiB;
      std::printf("| peak memory, + search window with a query shown | %s | %s | %s (project open) | - | < 150 MB%s |\n",
                  qPrintable(backend->Name), qPrintable(MiB(search)), qPrintable(MiB(project)),
                  searchOk ? " ok" : " **missed**");
      dm.Table1.Open();
      std::fprintf(stderr, "vrix_peakmem: %s: table of %d drawings open; peak %ld KiB\n", qPrintable(backend->Name),
                   dm.Table1.RecordCount(), PeakRssKiB());
      std::printf("| peak memory, + a table of all drawings | %s | %s | %s (project open) | - | (no target) |\n",
                  qPrintable(backend->Name), qPrintable(MiB(PeakRssKiB())), qPrintable(MiB(project)));
      const long before = CurrentRssKiB();
      dm.Table1.Close();
      const long after = CurrentRssKiB();
      std::fprintf(stderr, "vrix_peakmem: %s: table of all drawings closed; resident %ld KiB (open: %ld KiB)\n",
                   qPrintable(backend->Name), after, before);
      const bool back = after / 1024.0 <= project / 1024.0 + GivenBackSlackMiB;
      std::printf("| memory after closing the table of all drawings | %s | %s (resident) | %s (project open, peak) | - | "
                  "≤ +%.0f MB%s |\n",
                  qPrintable(backend->Name), qPrintable(MiB(after)), qPrintable(MiB(project)), GivenBackSlackMiB,
                  back ? " ok" : " **missed**");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vrix_peakmem: %s\n", e.what());
    return 1;
  }
  return 0;
}

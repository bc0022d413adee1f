// The project chooser and the project names, on the office's 2,000 projects:
// - a keystroke in the chooser (TTalFilterList::Change over the office's project lines)
//   against filtering the same lines in a plain loop; both start from the same lines in
//   memory and their visible lists are compared;
// - "Sync Projectnamen" over every project (SyncProjectNames: the office list read once, one
//   transaction of bound updates) against the same statements sent directly on a raw
//   connection: one SELECT of the office list, one prepared UPDATE per project, one commit.
//   The office's names are the register's names, so the register stays as it is.
#include "benchsuite.h"
#include "officeprojects.h"
#include "projectsync.h"
#include "registerfixture.h"
#include "talfilterlist.h"

#include <QHash>
#include <QSqlError>
#include <stdexcept>

namespace {

// What is typed, key by key: project numbers and a word of a name.
const char* const Keystrokes[] = {"1", "11", "110", "1103", "2", "24", "240", "s", "sc", "sch", "scho", "school"};

QStringList PlainFilter(const QStringList& lines, const QString& typed) {
  QStringList out;
  for (const QString& line : lines)
    if (line.contains(typed, Qt::CaseInsensitive)) out.append(line);
  if (out.isEmpty()) out = lines;
  return out;
}

void RegisterChooser(const TBenchOptions& options, const TBenchBackend& backend) {
  RegisterPair(
      QStringLiteral("chooser keystroke (2,000 projects)"), backend.Name,
      [&options, &backend](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, backend);
          const std::optional<QStringList> lines = ReadOfficeProjects(f.Dm().QueryTemp);
          if (!lines || lines->size() < 100) throw std::runtime_error("no office project list");
          TTalFilterList list;
          list.SetAllItems(*lines);
          qsizetype shown = 0;
          for (auto _ : state) {
            for (const char* typed : Keystrokes) {
              list.Change(QString::fromLatin1(typed));
              shown += list.Visible().size();
            }
          }
          // The same lists as the plain loop gives.
          QStringList sorted = *lines;
          sorted.sort();
          for (const char* typed : Keystrokes) {
            list.Change(QString::fromLatin1(typed));
            const QStringList plain = PlainFilter(sorted, QString::fromLatin1(typed));
            if (list.Visible() != plain) throw std::runtime_error("the chooser shows another list");
          }
          benchmark::DoNotOptimize(shown);
        });
      },
      [&options, &backend](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, backend);
          const std::optional<QStringList> read = ReadOfficeProjects(f.Dm().QueryTemp);
          if (!read) throw std::runtime_error("no office project list");
          QStringList lines = *read;
          lines.sort();
          qsizetype shown = 0;
          for (auto _ : state) {
            for (const char* typed : Keystrokes) shown += PlainFilter(lines, QString::fromLatin1(typed)).size();
          }
          benchmark::DoNotOptimize(shown);
        });
      });
}

void RegisterSync(const TBenchOptions& options, const TBenchBackend& backend) {
  RegisterPair(
      QStringLiteral("Sync Projectnamen (2,000 projects)"), backend.Name,
      [&options, &backend](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, backend);
          TDataModKADRFD& dm = f.Dm();
          // Every project of the register, as the grid's selection gives them.
          QList<TProjectName> projects;
          {
            QSqlQuery q(f.Raw());
            PrepareRaw(q, QStringLiteral("SELECT prnr, promschr FROM tekprnr"));
            ExecRaw(q);
            while (q.next()) projects.append({q.value(0).toString(), q.value(1).toString()});
          }
          int updated = 0;
          for (auto _ : state) updated = SyncProjectNames(dm.MyConnection1, dm.QueryTemp, projects);
          if (updated < projects.size() * 9 / 10) throw std::runtime_error("too few projects updated");
        });
      },
      [&options, &backend](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, backend);
          QSqlDatabase& db = f.Raw();
          QStringList prnrs;
          {
            QSqlQuery q(db);
            PrepareRaw(q, QStringLiteral("SELECT prnr FROM tekprnr"));
            ExecRaw(q);
            while (q.next()) prnrs.append(q.value(0).toString());
          }
          int updated = 0;
          for (auto _ : state) {
            QHash<QString, QString> office;
            QSqlQuery read(db);
            PrepareRaw(read, QStringLiteral("SELECT prnr, promschr FROM projstat"));
            ExecRaw(read);
            while (read.next()) office.insert(read.value(0).toString(), read.value(1).toString());
            if (!db.transaction()) throw std::runtime_error("no transaction");
            QSqlQuery update(db);
            PrepareRaw(update, QStringLiteral("UPDATE tekprnr SET promschr = ? WHERE prnr = ?"));
            updated = 0;
            for (const QString& prnr : prnrs) {
              const auto found = office.constFind(prnr);
              if (found == office.constEnd() || found->isEmpty()) continue;
              update.bindValue(0, *found);
              update.bindValue(1, prnr);
              ExecRaw(update);
              ++updated;
            }
            if (!db.commit()) throw std::runtime_error("commit: " + db.lastError().text().toStdString());
          }
          benchmark::DoNotOptimize(updated);
        });
      },
      benchmark::kMillisecond);
}

}  // namespace

void RegisterProjectsBenchmarks(const TBenchOptions& options) {
  for (const TBenchBackend& backend : options.Backends) {
    RegisterChooser(options, backend);
    RegisterSync(options, backend);
  }
}

// Look-ups by key in drawings already in memory, at 300, 3,000 and 30,000 drawings of one
// project: TDataset::Locate("aut;fase;tnr") and the author+phase(+number) filters against a
// plain loop over the same rows. Both sides start from the same rows read by the same query,
// each buffer made once before the timing; the rows found are compared.
#include "benchsuite.h"
#include "registerschema.h"
#include "tdataset.h"
#include "tdbconnection.h"
#include "ttransaction.h"

#include <QCoreApplication>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

const char* const Authors[] = {"ARCH", "BK", "CON", "INST", "E", "W"};
const char* const Phases[] = {"03", "04", "05", "06"};

// A register with one project of `drawings` drawings, opened as a data set, and the same rows
// as a plain vector.
struct TLocateRows {
  QTemporaryDir Dir;
  std::unique_ptr<TDbConnection> Conn;
  std::unique_ptr<TDataset> Tek;
  std::vector<QVariant> Rows;  // every column of every row, in the data set's order
  int Columns = 0;
  int Aut = -1, Fase = -1, Tnr = -1;
  struct TTarget {
    QString Aut, Fase, Tnr;
    int Pos;
  };
  std::vector<TTarget> Targets;

  explicit TLocateRows(int drawings) {
    if (!Dir.isValid()) throw std::runtime_error("no temporary folder");
    Conn = std::make_unique<TDbConnection>(QStringLiteral("locate"));
    Conn->SetParams({QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + Dir.filePath(QStringLiteral("r.sqlite"))});
    Conn->Open();
    EnsureRegisterSchema(*Conn);
    {
      TTransaction tr(*Conn);
      for (int i = 0; i < drawings; ++i) {
        const QString aut = QString::fromLatin1(Authors[i % 6]);
        const QString fase = QString::fromLatin1(Phases[(i / 6) % 4]);
        const QString tnr = QStringLiteral("%1").arg(100 + i / 24, 5, 10, QLatin1Char('0'));
        Conn->ExecSQL(QStringLiteral("INSERT INTO teknrs (prnr, aut, fase, tnr, onderw) VALUES (?, ?, ?, ?, ?)"),
                      {QStringLiteral("4001"), aut, fase, tnr, QStringLiteral("Plattegrond %1").arg(i)});
      }
      tr.Commit();
    }
    Tek = std::make_unique<TDataset>(Conn.get(), QStringLiteral("TableTek"));
    Tek->SetTableName(QStringLiteral("teknrs"));
    Tek->SetIndexFieldNames(QStringLiteral("prnr;aut;fase;tnr"));
    Tek->Open();
    QSqlQuery q(Conn->Database());
    PrepareRaw(q, QStringLiteral("SELECT * FROM teknrs ORDER BY prnr, aut, fase, tnr"));
    ExecRaw(q);
    Columns = q.record().count();
    Aut = q.record().indexOf(QStringLiteral("aut"));
    Fase = q.record().indexOf(QStringLiteral("fase"));
    Tnr = q.record().indexOf(QStringLiteral("tnr"));
    Rows.reserve(static_cast<size_t>(drawings) * Columns);
    if (ReadAll(q, Rows) != drawings || Tek->RecordCount() != drawings)
      throw std::runtime_error("the drawings were not all read");
    // Targets spread over the rows, their positions as the rows hold them.
    for (int k = 0; k < 97; ++k) {
      const int pos = static_cast<int>((static_cast<long long>(k) * 7919) % drawings);
      const QVariant* row = &Rows[static_cast<size_t>(pos) * Columns];
      Targets.push_back({row[Aut].toString(), row[Fase].toString(), row[Tnr].toString(), pos});
    }
  }

  // The key texts of the rows a data set shows.
  QStringList Shown() const {
    QStringList keys;
    const int aut = Tek->FieldIndex(QStringLiteral("aut")), fase = Tek->FieldIndex(QStringLiteral("fase")),
              tnr = Tek->FieldIndex(QStringLiteral("tnr"));
    for (int i = 0; i < Tek->RowCount(); ++i)
      keys.append(Tek->TextAt(i, aut) + u'/' + Tek->TextAt(i, fase) + u'/' + Tek->TextAt(i, tnr));
    return keys;
  }
  QString KeyAt(size_t r) const {
    const QVariant* row = &Rows[r * Columns];
    return row[Aut].toString() + u'/' + row[Fase].toString() + u'/' + row[Tnr].toString();
  }

  // The baseline of a filter: every row, in order, whose texts equal the target's (the
  // number only when `withNumber`).
  void Matching(const TTarget& t, bool withNumber, std::vector<int>& into) const {
    into.clear();
    const size_t n = Rows.size() / Columns;
    for (size_t r = 0; r < n; ++r) {
      const QVariant* row = &Rows[r * Columns];
      if (*static_cast<const QString*>(row[Aut].constData()) == t.Aut &&
          *static_cast<const QString*>(row[Fase].constData()) == t.Fase &&
          (!withNumber || *static_cast<const QString*>(row[Tnr].constData()) == t.Tnr))
        into.push_back(static_cast<int>(r));
    }
  }

  // The baseline: the first row, in order, whose three texts equal the target's.
  int Loop(const TTarget& t) const {
    const size_t n = Rows.size() / Columns;
    for (size_t r = 0; r < n; ++r) {
      const QVariant* row = &Rows[r * Columns];
      if (*static_cast<const QString*>(row[Tnr].constData()) == t.Tnr &&
          *static_cast<const QString*>(row[Aut].constData()) == t.Aut &&
          *static_cast<const QString*>(row[Fase].constData()) == t.Fase)
        return static_cast<int>(r);
    }
    return -1;
  }
};

std::map<int, std::unique_ptr<TLocateRows>>& Cache() {
  static std::map<int, std::unique_ptr<TLocateRows>> cache;
  return cache;
}

TLocateRows& RowsOf(int drawings) {
  // The connections go before the application object does (and with it the SQL drivers).
  static const bool released = [] {
    qAddPostRoutine([] { Cache().clear(); });
    return true;
  }();
  (void)released;
  auto& slot = Cache()[drawings];
  if (!slot) slot = std::make_unique<TLocateRows>(drawings);
  return *slot;
}

void Pair(int drawings) {
  RegisterPair(
      QStringLiteral("Locate in memory, %1 drawings").arg(drawings), QStringLiteral("SQLite"),
      [drawings](benchmark::State& state) {
        Guarded(state, [&] {
          TLocateRows& rows = RowsOf(drawings);
          size_t i = 0;
          for (auto _ : state) {
            const TLocateRows::TTarget& t = rows.Targets[i++ % rows.Targets.size()];
            if (!rows.Tek->Locate(QStringLiteral("aut;fase;tnr"), QVariantList{t.Aut, t.Fase, t.Tnr}) ||
                rows.Tek->RecNo() - 1 != t.Pos)
              throw std::runtime_error("Locate found another row than the loop");
          }
        });
      },
      [drawings](benchmark::State& state) {
        Guarded(state, [&] {
          const TLocateRows& rows = RowsOf(drawings);
          size_t i = 0;
          for (auto _ : state) {
            const TLocateRows::TTarget& t = rows.Targets[i++ % rows.Targets.size()];
            const int pos = rows.Loop(t);
            if (pos != t.Pos) throw std::runtime_error("the loop found another row");
            benchmark::DoNotOptimize(pos);
          }
        });
      },
      benchmark::kMicrosecond);
}

// The filter texts as the register builds them.
QString FilterText(const TLocateRows::TTarget& t, bool withNumber) {
  QString text = QStringLiteral("((Aut='%1')) AND ((fase=\"%2\"))").arg(t.Aut, t.Fase);
  if (withNumber) text += QStringLiteral("and((Tnr='%1'))").arg(t.Tnr);
  return text;
}

void FilterPair(int drawings, bool withNumber) {
  const QString name = withNumber ? QStringLiteral("filter author+phase+number in memory, %1 drawings")
                                  : QStringLiteral("filter author+phase in memory, %1 drawings");
  RegisterPair(
      name.arg(drawings), QStringLiteral("SQLite"),
      [drawings, withNumber](benchmark::State& state) {
        Guarded(state, [&] {
          TLocateRows& rows = RowsOf(drawings);
          rows.Tek->SetFiltered(true);
          // Every target once, compared row by row with the loop's answer.
          std::vector<int> expected;
          std::vector<int> counts;
          for (const TLocateRows::TTarget& t : rows.Targets) {
            rows.Tek->SetFilter(FilterText(t, withNumber));
            rows.Matching(t, withNumber, expected);
            QStringList keys;
            for (int r : expected) keys.append(rows.KeyAt(static_cast<size_t>(r)));
            if (rows.Shown() != keys) throw std::runtime_error("the filter shows other rows than the loop finds");
            counts.push_back(static_cast<int>(expected.size()));
          }
          size_t i = 0;
          for (auto _ : state) {
            const size_t k = i++ % rows.Targets.size();
            rows.Tek->SetFilter(FilterText(rows.Targets[k], withNumber));
            if (rows.Tek->RecordCount() != counts[k]) throw std::runtime_error("the filter shows another number of rows");
          }
          rows.Tek->SetFiltered(false);
        });
      },
      [drawings, withNumber](benchmark::State& state) {
        Guarded(state, [&] {
          const TLocateRows& rows = RowsOf(drawings);
          std::vector<int> found;
          found.reserve(static_cast<size_t>(drawings));
          size_t i = 0;
          for (auto _ : state) {
            const TLocateRows::TTarget& t = rows.Targets[i++ % rows.Targets.size()];
            rows.Matching(t, withNumber, found);
            if (found.empty()) throw std::runtime_error("the loop found nothing");
            benchmark::DoNotOptimize(found.data());
          }
        });
      },
      benchmark::kMicrosecond);
}

}  // namespace

void RegisterLocateBenchmarks(const TBenchOptions&) {
  for (int drawings : {300, 3000, 30000}) Pair(drawings);
  for (int drawings : {300, 3000, 30000}) FilterPair(drawings, false);
  for (int drawings : {300, 3000, 30000}) FilterPair(drawings, true);
}

/*
 * Builds what the benchmarks share. Parse takes its own options out of the argument list, reads
 * the office, prepares the SQLite register the run will use and lists the backends: SQLite, then
 * MariaDB when one is given. Each backend can then feed TBenchDataModule, which writes a network
 * settings file into its own temporary folder and starts the data module from it, or
 * OpenRawConnection, which turns the same parameter lines into a plain Qt connection. The console
 * interaction answers every question with its refusing choice, and the memory helpers read
 * /proc/self/status.
 */
#include "benchenv.h"

#include "tdbconnection.h"
#include "userinteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTextStream>
#include <cstdio>
#include <sys/resource.h>

// An option is taken only when a value follows it, so a trailing "--office" stays in `rest` for
// the caller. The command line wins over the environment: mysql starts from VRIX_BENCH_MYSQL and
// --mysql overwrites it, while the office falls back to VRIX_BENCH_OFFICE only after the loop.
TBenchOptions TBenchOptions::Parse(QStringList& args) {
  TBenchOptions o;
  QString office, mysql = qEnvironmentVariable("VRIX_BENCH_MYSQL"), workFile;
  QStringList rest;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == u"--office" && i + 1 < args.size()) office = args[++i];
    else if (args[i] == u"--mysql" && i + 1 < args.size()) mysql = args[++i];
    else if (args[i] == u"--register" && i + 1 < args.size()) workFile = args[++i];
    else rest.append(args[i]);
  }
  // The caller, and after it Google Benchmark, sees only the arguments not taken here, in their
  // original order.
  args = rest;
  if (office.isEmpty()) office = qEnvironmentVariable("VRIX_BENCH_OFFICE");
  // An empty office name fails before Read is called.
  if (office.isEmpty() || !o.Office.Read(office)) {
    o.Error = QStringLiteral("no complete office in '%1' (make one with genoffice, pass --office DIR)").arg(office);
    return o;
  }
  // With --register the named file is used as it is, and WorkDir stays null.
  if (!workFile.isEmpty()) {
    if (!QFileInfo::exists(workFile)) {
      o.Error = QStringLiteral("no register '%1'").arg(workFile);
      return o;
    }
  } else {
    // Held in a shared_ptr so copies of the options share one folder, and the folder with the
    // copied register is removed only when the last copy goes.
    o.WorkDir = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vrix-bench-XXXXXX"));
    workFile = o.WorkDir->filePath(QStringLiteral("register.sqlite"));
    if (!o.WorkDir->isValid() || !QFile::copy(o.Office.SqliteFile, workFile)) {
      o.Error = QStringLiteral("cannot copy the register '%1' for this run").arg(o.Office.SqliteFile);
      return o;
    }
  }
  // SQLite is always added first, so a successful Parse never returns an empty Backends list.
  TBenchBackend sqlite;
  sqlite.Name = QStringLiteral("SQLite");
  sqlite.DriverName = QStringLiteral("SQLite");
  sqlite.Driver.Database = workFile;
  sqlite.Params = DriverParamLines(TDriverKind::SQLITE, sqlite.Driver);
  o.Backends.push_back(sqlite);
  if (!mysql.isEmpty()) {
    // The password is everything after the fourth colon: "db:3306:reg:bench:pa:ss" gives six
    // parts, and mid(4).join gives "pa:ss".
    const QStringList p = mysql.split(u':');
    if (p.size() < 5) {
      o.Error = QStringLiteral("--mysql wants host:port:database:user:password");
      return o;
    }
    TBenchBackend maria;
    maria.Name = QStringLiteral("MariaDB");
    maria.DriverName = QStringLiteral("MariaDB");
    maria.Driver.Server = p[0];
    maria.Driver.Port = p[1];
    maria.Driver.Database = p[2];
    maria.Driver.User = p[3];
    maria.Driver.Link = p.mid(4).join(u':');
    maria.Params = DriverParamLines(TDriverKind::MYSQL, maria.Driver);
    o.Backends.push_back(maria);
  }
  return o;
}

// The match ignores case, so "sqlite" finds "SQLite". The pointer points into Backends and stays
// valid only while that vector is unchanged.
const TBenchBackend* TBenchOptions::Backend(const QString& name) const {
  for (const TBenchBackend& b : Backends)
    if (b.Name.compare(name, Qt::CaseInsensitive) == 0) return &b;
  return nullptr;
}

namespace {

class TConsoleInteraction : public TUserInteraction {
public:
  void Message(TMsgKind, const QString& text) override { Print(text); }
  void TimedMessage(const QString& text, int) override { Print(text); }
  TAnswer AskOkCancel(const QString& text) override { Print(text); return TAnswer::Cancel; }
  TAnswer AskYesNo(const QString& text) override { Print(text); return TAnswer::No; }
  TAnswer AskYesNoCancel(const QString& text) override { Print(text); return TAnswer::Cancel; }
  std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
  std::optional<QString> PickFolder(const QString&, const QString&) override { return std::nullopt; }
  std::optional<QVector<bool>> CheckList(const QString&, const QString&, const QStringList&, const QVector<bool>&) override {
    return std::nullopt;
  }
  void SetClipboardText(const QString&) override {}
  void Status(const QString&) override {}
  void Log(const QString&) override {}

private:
  static void Print(const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
};

}  // namespace

void InstallConsoleInteraction() {
  // A function-local static, so the pointer handed to SetUserInteraction stays valid until the
  // program ends.
  static TConsoleInteraction console;
  SetUserInteraction(&console);
}

TBenchDataModule::TBenchDataModule(const TBenchBackend& backend) {
  // FDir is a member, so this file goes into a fresh temporary folder that is removed together
  // with the module.
  const QString ini = FDir.filePath(QStringLiteral("netwvrix.ini"));
  QFile f(ini);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) throw std::runtime_error("cannot write the network settings file");
  QTextStream out(&f);
  const TDriverSettings& d = backend.Driver;
  // For SQLite this writes "[Database]", "Driver=SQLite", then "[SQLite]" with only a Database
  // line. Empty fields are left out, except Database.
  out << "[Database]\nDriver=" << backend.DriverName << "\n\n[" << backend.DriverName << "]\n";
  if (!d.Server.isEmpty()) out << "Server=" << d.Server << "\n";
  if (!d.Port.isEmpty()) out << "Port=" << d.Port << "\n";
  out << "Database=" << d.Database << "\n";
  if (!d.User.isEmpty()) out << "User=" << d.User << "\n";
  if (!d.Link.isEmpty()) out << "Link=" << d.Link << "\n";
  // Flushed and closed before the data module is constructed, because the module reads this file.
  out.flush();
  f.close();
  FDm = std::make_unique<TDataModKADRFD>(ini, FDir.filePath(QStringLiteral("vrixversie.ini")));
  // Callers get an exception rather than a module that did not connect.
  if (!FDm->MyConnection1.Connected()) throw std::runtime_error("the data module did not connect to " + backend.Name.toStdString());
}

QSqlDatabase OpenRawConnection(const TBenchBackend& backend, const QString& name) {
  const TDbConnection::TQtSettings s = TDbConnection::TranslateParams(backend.Params);
  // Qt replaces a connection that has the same name, so callers pick a distinct name for each raw
  // connection they keep.
  QSqlDatabase db = QSqlDatabase::addDatabase(s.Driver, name);
  s.ApplyTo(db);
  if (!db.open()) throw std::runtime_error("raw connection: " + db.lastError().text().toStdString());
  return db;
}

namespace {
// "VmHWM:    123456 kB" is trimmed to "123456 kB", and its first word gives 123456. The result is
// -1 when the file cannot be opened or has no such key.
long StatusKiB(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
  const QByteArray prefix = QByteArray(key) + ':';
  // /proc files report no size, so QFile sees their end at once: read them whole.
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
  return -1;
}
}  // namespace

long PeakRssKiB() {
  const long hwm = StatusKiB("VmHWM");
  if (hwm >= 0) return hwm;
  // Used only when /proc gives no VmHWM.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // KiB on Linux
}

// Unlike the peak, there is no fallback here: without /proc the result is -1.
long CurrentRssKiB() { return StatusKiB("VmRSS"); }

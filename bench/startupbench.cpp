// Start-up with the window: the real program (vrixversie) started on the office's drive and
// register with the largest project as the user's last project, until its main window is
// usable (shown on the offscreen platform, the grids holding the project's drawings and the
// first drawing's revisions; --quit-when-ready), against a bare window program doing the same
// four queries with a plain QSqlDatabase into plain item views (vrix_startbase), same window
// size, same platform. Both are fresh processes at every step: start-up includes the process,
// Qt's platform plugin, fonts and styles. The time runs from the start of the process to the
// line it writes once its window is usable; the ending of the process is not timed. Both lines
// must report the register's numbers of projects, drawings, revisions and locations.
#include "benchsuite.h"
#include "registerfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>
#include <memory>
#include <stdexcept>

#ifndef VRIX_PROGRAM_EXE
#error "VRIX_PROGRAM_EXE names the program"
#endif
#ifndef VRIX_STARTBASE_EXE
#error "VRIX_STARTBASE_EXE names the baseline program"
#endif

namespace {

void WriteText(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    throw std::runtime_error("cannot write " + path.toStdString());
  f.write(text.toUtf8());
}

// The program installed beside its INI, a drive K: whose publication and history trees are the
// office's (linked, never written) with the office's settings files, the user's roaming and
// runtime folders: all in a temporary folder of this run.
class TStartupSetup {
public:
  TStartupSetup(const TBenchOptions& options, const TBenchBackend& backend) : FOptions(options), FBackend(backend) {
    if (!FDir.isValid()) throw std::runtime_error("no temporary folder");
    const QString root = FDir.path();
    const QString prog = root + QStringLiteral("/prog");
    const QString k = root + QStringLiteral("/k");
    QDir().mkpath(prog);
    FProgram = prog + QStringLiteral("/vrixversie");
    if (!QFile::copy(QStringLiteral(VRIX_PROGRAM_EXE), FProgram)) throw std::runtime_error("cannot copy the program");
    QFile::setPermissions(FProgram, QFile::permissions(FProgram) | QFileDevice::ExeOwner);
    WriteText(prog + QStringLiteral("/vrixversie.ini"),
              QStringLiteral("[Company]\nCompanyDataPath=k:\\Appdata\\Users\\AllUsers\\vrix\\vrixversie.ini\n"));
    QDir().mkpath(k);
    const QString drive = options.Office.DriveRoot;
    for (const char* tree : {"publ", "historie"})
      if (!QFile::link(drive + u'/' + QLatin1String(tree), k + u'/' + QLatin1String(tree)))
        throw std::runtime_error("cannot link the office's trees");
    WriteText(k + QStringLiteral("/Appdata/Users/AllUsers/vrix/vrixversie.ini"),
              QStringLiteral("[Company]\nMyCompany=Architectenbureau Bench\nAut=ARCH\nMyRole=Architect\n"
                             "[Location]\nPublroot=k:\\publ\\\nHistoryRoot=k:\\historie\\\nPublPre=k:\\publ\\\n"
                             "PublPost=\\tekeningen\\\nTemplateLocation=k:\\Appdata\\sjablonen\n"));
    const QString user = QStringLiteral("vrixbench");
    WriteText(k + QStringLiteral("/Appdata/Users/") + user + QStringLiteral("/VRIX/vrixversie.ini"),
              QStringLiteral("[User]\nUsername=%1\nMyinitials=VB\nAuthor=ARCH\nUserlevel=1\nUserID=VB\n"
                             "[Location]\nImportPath=k:\\import\\%1\\\n[Activity]\nMyLastProject=%2\n")
                  .arg(user, options.Office.LargestPrnr));
    QDir().mkpath(k + QStringLiteral("/import/") + user);
    const TDriverSettings& d = backend.Driver;
    QString net = QStringLiteral("[Database]\nDriver=%1\n[%1]\n").arg(backend.DriverName);
    if (!d.Server.isEmpty()) net += QStringLiteral("Server=%1\n").arg(d.Server);
    if (!d.Port.isEmpty()) net += QStringLiteral("Port=%1\n").arg(d.Port);
    net += QStringLiteral("Database=%1\n").arg(d.Database);
    if (!d.User.isEmpty()) net += QStringLiteral("User=%1\n").arg(d.User);
    if (!d.Link.isEmpty()) net += QStringLiteral("Link=%1\n").arg(d.Link);
    WriteText(k + QStringLiteral("/Appdata/netwvrix.ini"), net);
    for (const char* folder : {"appdata", "local", "runtime"}) QDir().mkpath(root + u'/' + QLatin1String(folder));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    FEnv.insert(QStringLiteral("VRIX_DRIVE_K"), k);
    FEnv.insert(QStringLiteral("username"), user);
    FEnv.insert(QStringLiteral("AppData"), root + QStringLiteral("/appdata"));
    FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/appdata"));
    FEnv.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/local"));
    FEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));

    // What both windows must show: the register's numbers for the largest project.
    TRegisterFixture& f = TRegisterFixture::Of(options, backend);
    auto count = [&f](const QString& sql, const QVariantList& values) {
      QSqlQuery q(f.Raw());
      PrepareRaw(q, sql);
      for (int i = 0; i < values.size(); ++i) q.bindValue(i, values.at(i));
      ExecRaw(q);
      if (!q.next()) throw std::runtime_error("no count");
      return q.value(0).toInt();
    };
    const TDrawingKey& first = f.Keys().front();
    FExpected = QStringLiteral("ready projects=%1 drawings=%2 revisions=%3 locations=%4 ")
                    .arg(count(QStringLiteral("SELECT COUNT(*) FROM tekprnr"), {}))
                    .arg(static_cast<int>(f.Keys().size()))
                    .arg(count(QStringLiteral("SELECT COUNT(*) FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ?"),
                               {f.Prnr(), first.Aut, first.Tnr}))
                    .arg(count(QStringLiteral("SELECT COUNT(*) FROM tekloc WHERE prnr = ?"), {f.Prnr()}));

    // One start of each first: the files are in the page cache for both, and the baseline
    // takes the size the program's window has.
    const QString line = Start(true, nullptr);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("size=(\\d+x\\d+)")).match(line);
    if (!m.hasMatch()) throw std::runtime_error("the program reported no window size: " + line.toStdString());
    FSize = m.captured(1);
    Start(false, nullptr);
  }

  // Starts one side, waits for its line and for its end; returns the line. `seconds` gets the
  // time from the start to the line.
  QString Start(bool ours, double* seconds) {
    QProcess p;
    p.setProcessEnvironment(FEnv);
    QStringList args;
    if (ours) {
      p.setProgram(FProgram);
      args = {QStringLiteral("--no-splash-hold"), QStringLiteral("--quit-when-ready"),
              QStringLiteral("--close-messages-after"), QStringLiteral("0")};
    } else {
      p.setProgram(QStringLiteral(VRIX_STARTBASE_EXE));
      // The baseline reads the same register file as the program, the benchmark's copy: a
      // copy of its own would put the copying into its start-up time.
      args = {QStringLiteral("--office"), FOptions.Office.Folder, QStringLiteral("--register"),
              FOptions.Backends.front().Driver.Database, QStringLiteral("--backend"), FBackend.Name,
              QStringLiteral("--project"), FOptions.Office.LargestPrnr};
      if (FBackend.Name == u"MariaDB") {
        const TDriverSettings& d = FBackend.Driver;
        args << QStringLiteral("--mysql") << QStringList{d.Server, d.Port, d.Database, d.User, d.Link}.join(u':');
      }
      if (!FSize.isEmpty()) args << QStringLiteral("--size") << FSize;
    }
    p.setArguments(args);
    QElapsedTimer timer;
    timer.start();
    p.start();
    QByteArray out;
    while (!out.contains('\n')) {
      if (!p.waitForReadyRead(60000)) break;
      out += p.readAllStandardOutput();
    }
    if (seconds) *seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    p.waitForFinished(60000);
    out += p.readAllStandardOutput();
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    const QString line = QString::fromLocal8Bit(out).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !line.contains(FExpected))
      throw std::runtime_error(QStringLiteral("%1 reported \"%2\" (exit %3), expected \"%4\"; %5")
                                   .arg(ours ? QStringLiteral("the program") : QStringLiteral("the baseline"), line)
                                   .arg(p.exitCode())
                                   .arg(FExpected, err.left(400))
                                   .toStdString());
    // A message box at start (closed at once) means the office is not set up as it should be.
    if (ours && err.contains(QStringLiteral("message:")))
      throw std::runtime_error("the program showed a message: " + err.left(400).toStdString());
    return line;
  }

private:
  const TBenchOptions& FOptions;
  TBenchBackend FBackend;
  QTemporaryDir FDir;
  QString FProgram;
  QProcessEnvironment FEnv;
  QString FExpected;
  QString FSize;
};

TStartupSetup& SetupOf(const TBenchOptions& options, const TBenchBackend& backend) {
  static std::map<QString, std::unique_ptr<TStartupSetup>> setups;
  auto& slot = setups[backend.Name];
  if (!slot) slot = std::make_unique<TStartupSetup>(options, backend);
  return *slot;
}

void Measure(benchmark::State& state, const TBenchOptions& options, const TBenchBackend& backend, bool ours) {
  Guarded(state, [&] {
    TStartupSetup& setup = SetupOf(options, backend);
    for (auto _ : state) {
      double seconds = 0;
      setup.Start(ours, &seconds);
      state.SetIterationTime(seconds);
    }
  });
}

}  // namespace

void RegisterStartupBenchmarks(const TBenchOptions& options) {
  for (const TBenchBackend& b : options.Backends) {
    const std::string stem = (QStringLiteral("start to a usable main window, largest project/") + b.Name + u'/').toStdString();
    benchmark::RegisterBenchmark((stem + "ours").c_str(), [&options, &b](benchmark::State& s) { Measure(s, options, b, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((stem + "baseline").c_str(),
                                 [&options, &b](benchmark::State& s) { Measure(s, options, b, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

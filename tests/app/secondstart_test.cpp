// One program per user, with the real program: a second start finds the first, brings it
// forward and ends; a crashed program's lock does not block the next start.
#include "apptestenv.h"
#include "singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

namespace {

// The real program, started twice on the demo drive.
class TwoProcesses : public ::testing::Test {
protected:
  void SetUp() override {
    Program = Env.ProgramDir + QStringLiteral("/vrixversie");
    QFile::remove(Program);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VRIXVERSIE_EXE), Program));
    QFile::setPermissions(Program, QFile::permissions(Program) | QFileDevice::ExeOwner);
    ASSERT_TRUE(QDir().mkpath(Temp.path()));
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), Temp.path());  // lock and socket of this test only
    e.insert(QStringLiteral("VRIX_DRIVE_K"), Env.Drive.Root());
    e.insert(QStringLiteral("AppData"), Env.Roaming.path());
    Environment = e;
    Socket = Temp.path() + u'/' + TSingleInstance::DefaultName();
  }
  void TearDown() override {
    for (QProcess* p : {&First, &Second})
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
  }
  void StartProgram(QProcess& p, const QStringList& more = {}) {
    p.setProcessEnvironment(Environment);
    p.start(Program, QStringList{QStringLiteral("--no-splash-hold"), QStringLiteral("--close-messages-after"),
                                 QStringLiteral("200")} +
                         more);
    ASSERT_TRUE(p.waitForStarted(10000));
  }
  bool WaitReady(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (TSingleInstance::IsReady(Socket, 500)) return true;
      QThread::msleep(100);
    }
    return false;
  }

  TAppEnvironment Env{true};
  QTemporaryDir Temp;
  QString Program;
  QString Socket;
  QProcessEnvironment Environment;
  QProcess First;
  QProcess Second;
};

TEST_F(TwoProcesses, SecondStartBringsTheFirstForwardAndEnds) {
  StartProgram(First);
  ASSERT_TRUE(WaitReady(30000)) << First.readAllStandardError().toStdString();

  StartProgram(Second);
  ASSERT_TRUE(Second.waitForFinished(30000));
  EXPECT_EQ(Second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Second.exitCode(), 0);
  const QString err = QString::fromLocal8Bit(Second.readAllStandardError());
  EXPECT_TRUE(err.contains(QStringLiteral("vrixversie: message: VRIXversie draait al...\n"))) << err.toStdString();
  EXPECT_FALSE(err.contains(QStringLiteral("nog niet gevonden")));
  // The first program runs on.
  EXPECT_EQ(First.state(), QProcess::Running);
  EXPECT_TRUE(TSingleInstance::IsReady(Socket, 1000));

  // A program that ended without releasing its lock does not block the next start.
  First.kill();
  ASSERT_TRUE(First.waitForFinished(10000));
  // Start-up diagnostics went to the log window, not to standard error.
  const QString firstErr = QString::fromLocal8Bit(First.readAllStandardError());
  EXPECT_FALSE(firstErr.contains(QStringLiteral("Power events"))) << firstErr.toStdString();
  EXPECT_FALSE(firstErr.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << firstErr.toStdString();
  StartProgram(Second);
  EXPECT_TRUE(WaitReady(30000)) << Second.readAllStandardError().toStdString();
}

// --quit-when-ready: the program reports what its grids hold once the window is usable and
// ends by itself; the figures are those of the register for the user's last project.
TEST_F(TwoProcesses, QuitWhenReadyReportsTheGridsAndEnds) {
  int projects = 0, drawings = 0, revisions = 0, locations = 0;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ready-count"));
    db.setDatabaseName(Env.Drive.Root() + QStringLiteral("/Appdata/vrixdemo.sqlite"));
    ASSERT_TRUE(db.open());
    auto count = [&db](const QString& sql) {
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
      return q.value(0).toInt();
    };
    projects = count(QStringLiteral("SELECT COUNT(*) FROM tekprnr"));
    drawings = count(QStringLiteral("SELECT COUNT(*) FROM teknrs WHERE prnr = '4001'"));
    locations = count(QStringLiteral("SELECT COUNT(*) FROM tekloc WHERE prnr = '4001'"));
    QSqlQuery first(db);
    ASSERT_TRUE(first.exec(QStringLiteral("SELECT aut, tnr FROM teknrs WHERE prnr = '4001' ORDER BY aut, fase, tnr")));
    ASSERT_TRUE(first.next());
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT COUNT(*) FROM tekwijz WHERE prnr = '4001' AND aut = ? AND tnr = ?")));
    q.addBindValue(first.value(0));
    q.addBindValue(first.value(1));
    ASSERT_TRUE(q.exec() && q.next());
    revisions = q.value(0).toInt();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("ready-count"));
  ASSERT_GT(drawings, 0);
  ASSERT_GT(revisions, 0);

  StartProgram(First, {QStringLiteral("--quit-when-ready")});
  ASSERT_TRUE(First.waitForFinished(60000)) << First.readAllStandardError().toStdString();
  EXPECT_EQ(First.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(First.exitCode(), 0);
  const QString out = QString::fromLocal8Bit(First.readAllStandardOutput());
  const QString expected = QStringLiteral("vrixversie: ready projects=%1 drawings=%2 revisions=%3 locations=%4 size=")
                               .arg(projects)
                               .arg(drawings)
                               .arg(revisions)
                               .arg(locations);
  EXPECT_TRUE(out.startsWith(expected)) << out.toStdString() << "\nexpected: " << expected.toStdString();
  EXPECT_EQ(out.count(u'\n'), 1);
}

}  // namespace

// One program per user, with the real program: a second start finds the first, brings it
// forward and ends; a crashed program's lock does not block the next start.
#include "apptestenv.h"
#include "singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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
  void StartProgram(QProcess& p) {
    p.setProcessEnvironment(Environment);
    p.start(Program, {QStringLiteral("--no-splash-hold"), QStringLiteral("--close-messages-after"),
                      QStringLiteral("200")});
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

}  // namespace

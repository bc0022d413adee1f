// One program per user: a second start finds the first, brings it forward and ends; a lock
// held by a program that does not answer is reported as "not found"; a crashed program's lock
// does not block the next start.
#include "apptestenv.h"
#include "singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QThread>

namespace {

QString UniqueName(const char* what) {
  return QStringLiteral("VRIXVERSIE-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QString::fromLatin1(what));
}

TEST(SingleInstance, LockWithoutAnAnsweringProgramIsNotFound) {
  const QString name = UniqueName("held");
  QLockFile held(TSingleInstance::SocketPath(name) + QStringLiteral(".lock"));
  ASSERT_TRUE(held.tryLock(0));
  TSingleInstance second(name);
  EXPECT_EQ(second.Acquire(300), TSingleInstance::TState::RunningNotFound);
  held.unlock();
  // Once the lock is free the next start is the first.
  TSingleInstance third(name);
  EXPECT_EQ(third.Acquire(300), TSingleInstance::TState::First);
  third.Release();
}

TEST(SingleInstance, NameAndPlaceArePerUser) {
  EXPECT_TRUE(TSingleInstance::DefaultName().startsWith(QStringLiteral("VRIXVERSIE-")));
  EXPECT_TRUE(TSingleInstance::DefaultName().endsWith(qEnvironmentVariable("username")));
  QTemporaryDir runtime;
  TScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
  EXPECT_EQ(TSingleInstance::SocketPath(QStringLiteral("X")), runtime.path() + QStringLiteral("/X"));
}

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
  StartProgram(Second);
  EXPECT_TRUE(WaitReady(30000)) << Second.readAllStandardError().toStdString();
}

}  // namespace

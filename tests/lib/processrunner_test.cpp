// Running outside programs: small shell scripts written into a temporary folder stand in for
// the PDF tool and its kin. They end with a code, write to both channels, write slowly, hang
// until they are killed, or are missing; the arguments reach them literally.
#include "processrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <signal.h>

namespace {

TProcessRequest Request(const QString& program, const QStringList& arguments = {}, int timeoutMs = 20000,
                        const QString& workingFolder = {}) {
  TProcessRequest request;
  request.Program = program;
  request.Arguments = arguments;
  request.TimeoutMs = timeoutMs;
  request.WorkingFolder = workingFolder;
  return request;
}

class ProcessRunnerTest : public ::testing::Test {
protected:
  // Writes an executable script `name` with `body` after its #! line; returns its path.
  QString Program(const QString& name, const QByteArray& body) {
    const QString path = QDir(Dir.path()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
  }
  QTemporaryDir Dir;
};

TEST_F(ProcessRunnerTest, ReportsHowTheProgramEnded) {
  struct TCase {
    const char* Name;
    QByteArray Body;
    TProcessOutcome Outcome;
    int ExitCode;
    QByteArray Out, Err;
  };
  const TCase cases[] = {
      {"klaar", "echo gedraaid", TProcessOutcome::Finished, 0, "gedraaid\n", ""},
      {"fout", "echo half; echo 'kan bestand niet lezen' >&2; exit 3", TProcessOutcome::Finished, 3, "half\n",
       "kan bestand niet lezen\n"},
      {"crash", "echo voor; kill -KILL $$", TProcessOutcome::Crashed, -1, "voor\n", ""},
      // Much output: a full pipe must not stall the program.
      {"veel", "head -c 3000000 /dev/zero", TProcessOutcome::Finished, 0, QByteArray(3000000, '\0'), ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TProcessResult r = RunProcess(Request(Program(c.Name, c.Body)));
    EXPECT_EQ(r.Outcome, c.Outcome);
    EXPECT_EQ(r.ExitCode, c.ExitCode);
    EXPECT_EQ(r.StdOut, c.Out);
    EXPECT_EQ(r.StdErr, c.Err);
    EXPECT_EQ(r.Succeeded(), c.Outcome == TProcessOutcome::Finished && c.ExitCode == 0);
  }
}

TEST_F(ProcessRunnerTest, ArgumentsReachTheProgramLiterallyInItsFolder) {
  const QString work = QDir(Dir.path()).filePath("werk map");
  ASSERT_TRUE(QDir().mkpath(work));
  const QString program = Program("args", "pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done");
  const QStringList args{"tekening 101.pdf", "a;rm -rf x", "$HOME", "*", "\"aanhalingstekens\"", ""};
  const TProcessResult r = RunProcess(Request(program, args, 20000, work));
  ASSERT_TRUE(r.Succeeded());
  QString expected = QFileInfo(work).canonicalFilePath() + "\n";
  for (const QString& a : args) expected += "[" + a + "]\n";
  EXPECT_EQ(QString::fromUtf8(r.StdOut), expected);
}

TEST_F(ProcessRunnerTest, AProgramPastItsTimeOutIsKilled) {
  const QString pidFile = QDir(Dir.path()).filePath("pid");
  // Left alone it would say so after three seconds; the shell itself waits, in short sleeps,
  // so killing it leaves no long-lived child behind.
  const QString program = Program(
      "hangt", "echo $$ > \"$1\"; echo begonnen; i=0; while [ $i -lt 30 ]; do sleep 0.1; i=$((i+1)); done; echo niet gestopt");
  const TProcessResult r = RunProcess(Request(program, {pidFile}, 300));
  EXPECT_EQ(r.Outcome, TProcessOutcome::TimedOut);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.StdOut, "begonnen\n");
  EXPECT_FALSE(r.SystemError.isEmpty());
  QFile file(pidFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const pid_t pid = file.readAll().trimmed().toInt();
  ASSERT_GT(pid, 0);
  // Gone, and reaped: no process of that number is left.
  EXPECT_NE(::kill(pid, 0), 0);
}

TEST_F(ProcessRunnerTest, EventsRunWhileAProgramWritesSlowly) {
  const QString program = Program("traag", "for i in een twee drie; do echo $i; sleep 0.2; done");
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  ticker.start(20);
  const TProcessResult r = RunProcess(Request(program));
  ticker.stop();
  EXPECT_TRUE(r.Succeeded());
  EXPECT_EQ(r.StdOut, "een\ntwee\ndrie\n");
  // The window would have kept painting: timers fired during the run.
  EXPECT_GT(ticks, 0);
}

TEST_F(ProcessRunnerTest, AMissingOrNonExecutableProgramDoesNotStart) {
  QFile plain(QDir(Dir.path()).filePath("geen-programma"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("#!/bin/sh\necho nee\n");
  plain.close();
  for (const QString& program : {QDir(Dir.path()).filePath("bestaat-niet"), QString("vrix-bestaat-niet-op-path"),
                                 plain.fileName()}) {
    SCOPED_TRACE(program.toStdString());
    const TProcessResult r = RunProcess(Request(program));
    EXPECT_EQ(r.Outcome, TProcessOutcome::NotStarted);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_TRUE(r.StdOut.isEmpty());
    EXPECT_FALSE(r.SystemError.isEmpty());
  }
}

}  // namespace

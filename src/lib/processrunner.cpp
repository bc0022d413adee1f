#include "processrunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

TProcessResult RunProcess(const TProcessRequest& request) {
  TProcessResult result;
  QProcess process;
  process.setProgram(request.Program);
  process.setArguments(request.Arguments);
  if (!request.WorkingFolder.isEmpty()) process.setWorkingDirectory(request.WorkingFolder);
  // A program that waits for input gets none instead of waiting for ever.
  process.setStandardInputFile(QProcess::nullDevice());

  QEventLoop loop;
  bool ended = false;
  bool timedOut = false;
  const auto end = [&] {
    ended = true;
    loop.quit();
  };
  QObject::connect(&process, &QProcess::finished, &loop, end);
  // Failing to start ends the run; other errors (a crash) are followed by finished.
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) end();
  });
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    process.kill();  // finished follows
  });

  process.start();
  if (request.TimeoutMs > 0) timeout.start(request.TimeoutMs);
  // A start that fails at once may have reported before the loop runs.
  if (!ended && process.state() != QProcess::NotRunning) loop.exec();
  timeout.stop();

  result.StdOut = process.readAllStandardOutput();
  result.StdErr = process.readAllStandardError();
  if (process.error() == QProcess::FailedToStart) {
    result.Outcome = TProcessOutcome::NotStarted;
    result.SystemError = process.errorString();
  } else if (timedOut) {
    result.Outcome = TProcessOutcome::TimedOut;
    result.SystemError = QStringLiteral("killed after %1 ms").arg(request.TimeoutMs);
  } else if (process.exitStatus() == QProcess::CrashExit) {
    result.Outcome = TProcessOutcome::Crashed;
    result.SystemError = process.errorString();
  } else {
    result.Outcome = TProcessOutcome::Finished;
    result.ExitCode = process.exitCode();
  }
  return result;
}

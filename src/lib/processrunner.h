#pragma once
// Runs an outside program to its end and reports how it ended: a program and a list of
// arguments, handed to the system as they are (never through a command interpreter, never
// one command line of text), so a file name with blanks, quotes or ";" stays one argument.
//
// The call returns when the program has ended; meanwhile the event loop runs, so the windows
// keep painting and timers fire. What the user may do in that time is the caller's affair
// (a window-modal progress keeps the other windows out of reach).
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TProcessRequest {
  // A local path, or a bare name found on the PATH.
  QString Program;
  QStringList Arguments;
  // The folder the program starts in; empty: the program's own current folder.
  QString WorkingFolder;
  // After this many milliseconds the program is killed; 0 or less waits as long as it runs.
  int TimeoutMs = 60000;
};

enum class TProcessOutcome {
  Finished,    // ended by itself; see ExitCode
  NotStarted,  // missing, not executable, or the system refused to start it
  TimedOut,    // killed after the time-out
  Crashed,     // ended by a signal or a fault of its own
};

// How the program ended, without words for the user: the caller makes its own message of it.
struct TProcessResult {
  TProcessOutcome Outcome = TProcessOutcome::NotStarted;
  int ExitCode = -1;       // the program's exit code when Finished
  QByteArray StdOut;       // everything it wrote, also when it was killed
  QByteArray StdErr;
  QString SystemError;     // the system's description when it did not finish by itself (for the log)

  bool Succeeded() const { return Outcome == TProcessOutcome::Finished && ExitCode == 0; }
};

TProcessResult RunProcess(const TProcessRequest& request);

#pragma once
// The program's command line: up to three positional arguments (project, author, drawing
// number; further ones are ignored) and the options for unattended runs.
//
//   vrixversie [project [author [drawing]]] [--no-splash-hold] [--close-messages-after MS]
//              [--quit-when-ready]
//
//   --no-splash-hold          do not hold the splash window for 4 seconds after start
//   --close-messages-after MS every message box closes itself after MS milliseconds and its
//                             text is also written to standard error (tests, automation)
//   --quit-when-ready         once the main window is usable (shown, its grids filled and the
//                             waiting events run) write one line to standard output with what
//                             the grids hold and close the window (start-up measurements)
//
// Qt's own options (-platform, -style, ...) are taken out by QApplication before this; the
// rest is read by QCommandLineParser.
#include <QString>
#include <QStringList>

struct TCommandLine {
  QStringList Positional;   // at most three: project, author, drawing number
  bool NoSplashHold = false;
  int CloseMessagesAfterMs = -1;  // -1: message boxes wait for the user
  bool QuitWhenReady = false;
  QStringList Unknown;      // options that were not understood

  QString Project() const { return Positional.value(0); }
  QString Author() const { return Positional.value(1); }
  QString Drawing() const { return Positional.value(2); }
};

// `args` without the program name.
TCommandLine ParseCommandLine(const QStringList& args);

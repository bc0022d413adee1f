/*
 * Turns the arguments into a TCommandLine without ever ending the program: QCommandLineParser
 * reads the three options and the positional arguments, and whatever cannot be used (an unknown
 * option, a close-messages-after value that is not a whole number of at least zero, or that option
 * given last with no value) is listed in Unknown for the caller to report.
 */
#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

TCommandLine ParseCommandLine(const QStringList& args) {
  QCommandLineParser parser;
  // Options may follow the positional arguments, so "4001 --quit-when-ready" still sets the
  // option.
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  const QCommandLineOption noSplashHold(QStringLiteral("no-splash-hold"),
                                        QStringLiteral("Do not hold the splash window for 4 seconds."));
  const QCommandLineOption closeAfter(QStringLiteral("close-messages-after"),
                                      QStringLiteral("Every message box closes itself after MS milliseconds."),
                                      QStringLiteral("MS"));
  const QCommandLineOption quitWhenReady(QStringLiteral("quit-when-ready"),
                                         QStringLiteral("Report once the main window is usable, then close it."));
  parser.addOption(noSplashHold);
  parser.addOption(closeAfter);
  parser.addOption(quitWhenReady);
  parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("The project to open."));
  parser.addPositionalArgument(QStringLiteral("author"), QStringLiteral("The author to select."));
  parser.addPositionalArgument(QStringLiteral("drawing"), QStringLiteral("The drawing number to select."));
  // The parser wants the program name first; errors (unknown options, a missing value) are
  // collected below rather than ending the program.
  parser.parse(QStringList{QStringLiteral("vrixversie")} + args);

  TCommandLine cl;
  // Further positional arguments are dropped; a shorter list is kept as it is.
  cl.Positional = parser.positionalArguments().mid(0, 3);
  cl.NoSplashHold = parser.isSet(noSplashHold);
  cl.QuitWhenReady = parser.isSet(quitWhenReady);
  for (const QString& name : parser.unknownOptionNames()) cl.Unknown.append(QStringLiteral("--") + name);
  // Each occurrence is checked in turn, so with values 500 then 200 the result is 200, while "abc"
  // or "-1" is reported and leaves the setting unchanged.
  for (const QString& value : parser.values(closeAfter)) {
    bool ok = false;
    const int ms = value.toInt(&ok);
    if (ok && ms >= 0) cl.CloseMessagesAfterMs = ms;
    else cl.Unknown.append(QStringLiteral("--close-messages-after"));
  }
  // A value missing at the very end.
  if (args.endsWith(QStringLiteral("--close-messages-after")) && parser.values(closeAfter).isEmpty())
    cl.Unknown.append(QStringLiteral("--close-messages-after"));
  return cl;
}

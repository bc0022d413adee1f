// vrixdemo: lays out the demo project drive that scripts/demo starts VRIXversie on.
//
//   vrixdemo --drive <folder for K:> --program-dir <folder of the program> [--user <name>]
//
// Existing files are never overwritten; see demodrive.h.
#include "demodrive.h"

#include "localpath.h"
#include "talerrors.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
  // QPdfWriter needs a GUI application; no window is shown, so any platform will do.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Lays out the VRIXversie demo drive."));
  parser.addHelpOption();
  const QCommandLineOption drive(QStringLiteral("drive"), QStringLiteral("Folder for drive K:."),
                                 QStringLiteral("folder"));
  const QCommandLineOption program(QStringLiteral("program-dir"),
                                   QStringLiteral("Folder of the program."), QStringLiteral("folder"));
  const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Account name."),
                                QStringLiteral("name"));
  parser.addOption(drive);
  parser.addOption(program);
  parser.addOption(user);
  parser.process(app);
  if (!parser.isSet(drive) || !parser.isSet(program)) parser.showHelp(2);

  TDemoDriveOptions o;
  o.DriveRoot = parser.value(drive);
  o.ProgramDir = parser.value(program);
  // The account name as the program will see it (%username%).
  InitWindowsEnvironmentFromXdg();
  o.UserName = parser.isSet(user) ? parser.value(user) : qEnvironmentVariable("username");
  if (o.UserName.isEmpty()) o.UserName = QStringLiteral("user");
  try {
    const TDemoDriveResult r = MakeDemoDrive(o);
    std::printf("vrixdemo: %lld files written, %lld kept%s\n", static_cast<long long>(r.Written.size()),
                static_cast<long long>(r.Kept.size()), r.RegisterMade ? ", register made" : "");
  } catch (const EVrixError& e) {
    std::fprintf(stderr, "vrixdemo: %s\n", qUtf8Printable(e.Message()));
    return 1;
  }
  return 0;
}

/*
 * Builds and tears down the surroundings of the application tests, and runs the real start
 * sequence for main-window tests. TAppEnvironment points AppData at a temporary folder and places
 * the program file on the temporary drive. It can also lay out the demo drive. It resets the three
 * process-wide settings records at both ends, so no test sees another test's values.
 */
#include "apptestenv.h"

#include "demodrive.h"
#include "programstart.h"
#include "tformvrixversie.h"
#include "tallocations.h"
#include "tinifile.h"
#include "tvrixcompany.h"
#include "tvrixsession.h"
#include "tvrixuser.h"

#include <QApplication>
#include <QDir>

TAppEnvironment::TAppEnvironment(bool demo) {
  FAppData = std::make_unique<TScopedEnv>("AppData", Roaming.path());
  ProgramDir = Drive.MakeDir(QStringLiteral("Apps/vrixversie"));
  ProgramFile = ProgramDir + QStringLiteral("/vrixversie");
  SetProgramFilePath(ProgramFile);
  const QString user = qEnvironmentVariable("username");
  // Built from the username environment variable, the same name that is handed to the demo drive
  // below.
  UserFile = Drive.Path(QStringLiteral("Appdata/Users/") + user + QStringLiteral("/VRIX/vrixversie.ini"));
  if (demo) {
    TDemoDriveOptions o;
    o.DriveRoot = Drive.Root();
    o.ProgramDir = ProgramDir;
    o.UserName = user;
    MakeDemoDrive(o);
  }
  ThisSession().Reset();
  ThisUser() = TVrixUser();
  ThisCompany() = TVrixCompany();
}

TAppEnvironment::~TAppEnvironment() {
  SetProgramFilePath(QString());
  ThisSession().Reset();
  ThisUser() = TVrixUser();
  ThisCompany() = TVrixCompany();
}

void TAppEnvironment::SetIniValue(const QString& file, const QString& section, const QString& key,
                                  const QString& value) {
  TIniFile ini(file);
  ini.WriteString(section, key, value);
  ini.UpdateFile();
}

TCommandLine TestCommandLine(const QStringList& positional) {
  TCommandLine cl;
  cl.Positional = positional;
  cl.NoSplashHold = true;
  return cl;
}

TMainWindowTest::TMainWindowTest() : FTimers(std::make_unique<QObject>()) {}

TMainWindowTest::~TMainWindowTest() = default;

void TMainWindowTest::TearDown() {
  // Destroying the timer context first stops pending timers before the start sequence and its
  // windows are destroyed.
  FTimers.reset();  // a timer still waiting must not fire into a finished test
  Start.reset();
}

void TMainWindowTest::StartWith(const QStringList& positional) {
  Start.reset();
  Start = std::make_unique<TStartSequence>(TestCommandLine(positional), &Ui);
  Start->Start();
  Main = Start->MainWindow();
  // ASSERT_NE returns from StartWith on failure, leaving Dm unchanged.
  ASSERT_NE(Main, nullptr);
  Main->SetCloseWait(0);
  Dm = Start->DataModule();
}

void TMainWindowTest::Focus(QWidget* w) {
  Main->activateWindow();
  QApplication::processEvents();
  w->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
}

#include "programstart.h"

#include "datamodkadrfd.h"
#include "eventwait.h"
#include "localpath.h"
#include "platformservices.h"
#include "qtuserinteraction.h"
#include "singleinstance.h"
#include "startupdiagnostics.h"
#include "stopwatch.h"
#include "taboutbox.h"
#include "talerrors.h"
#include "tallocations.h"
#include "tdbgrid.h"
#include "texpertfeature.h"
#include "tformlog.h"
#include "tformvrixversie.h"
#include "tinifile.h"
#include "vrixapplication.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#ifndef VRIX_VERSION
#define VRIX_VERSION "0.0.0"
#endif

namespace {
constexpr int SplashHoldMs = 4000;

QString ProgramVersion() { return QStringLiteral(VRIX_VERSION); }
}  // namespace

TStartSequence::TStartSequence(const TCommandLine& commandLine, TUserInteraction* interaction)
    : FCommandLine(commandLine), FQt(dynamic_cast<TQtUserInteraction*>(interaction)) {}

TStartSequence::~TStartSequence() {
  if (StartupMessages::Installed()) StartupMessages::SetLogWindow(nullptr);
  delete FSplash.data();
  if (FQt) {
    FQt->SetStatusSink(nullptr);
    FQt->SetDialogParent(nullptr);
    FQt->SetLogWindow(nullptr);
  }
  delete FMain.data();  // the other windows are its children
  FDataModule.reset();
}

TFormVrixVersie* TStartSequence::MainWindow() const { return FMain; }
TFormLog* TStartSequence::FormLog() const { return FLog; }
TAboutBox* TStartSequence::Splash() const { return FSplash; }

void TStartSequence::Start() {
  // The splash, shown and painted at once; the database driver is named as the network
  // settings file names it.
  const QString driver = TIniFile(LocalPath(GetNetworkIniPath()))
                             .ReadString(QStringLiteral("Database"), QStringLiteral("Driver"), QString());
  FSplash = new TAboutBox();
  FSplash->MakeSplash(ProgramFilePath(), ProgramVersion(), driver);
  StopwatchReset();
  QCoreApplication::setApplicationName(QStringLiteral("vrixversie"));
  // The data module connects to the register.
  FDataModule = std::make_unique<TDataModKADRFD>();
  FSplash->loadinfo(ProgramFilePath(), ProgramVersion());
  FSplashLoadInfo = FSplash->BottomText();
  // The windows: the main window first (then the session start, FormCreate), then the log
  // window, hidden. Nothing logged before the log window exists is kept. Every other window
  // is made by its feature on first use.
  FMain = new TFormVrixVersie(*FDataModule);
  // The status line and the parent of boxes exist from here on: the session start reports
  // on that line.
  if (FQt) {
    QPointer<TFormVrixVersie> main = FMain;
    FQt->SetStatusSink([main](const QString& text) {
      if (main) main->SetStatusText(text);
    });
    FQt->SetDialogParent(FMain);
  }
  FMain->FormCreate(FCommandLine);
  FMain->show();
  FLog = FMain->Feature<TExpertFeature>()->FormLog();
  // Log lines are kept from here on, not those of the session start.
  if (FQt) FQt->SetLogWindow(FLog);
  // The start-up notes kept so far (no power events, no runtime folder) go to the log window.
  if (StartupMessages::Installed()) StartupMessages::SetLogWindow(FLog);
  if (!FCommandLine.NoSplashHold) HoldSplash();
}

// Holds the splash until 4 seconds after the stopwatch start, keeping every window painted;
// a stopwatch reset meanwhile lengthens the hold.
void TStartSequence::HoldSplash() { WaitUntilHeld(StopwatchStart, SplashHoldMs); }

int TStartSequence::Exec() {
  delete FSplash.data();
  if (!FMain) return 1;
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(FMain, &TFormVrixVersie::Closed, qApp, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  return QApplication::exec();
}

QString ReadyLine(TFormVrixVersie& main) {
  auto rows = [&main](TRulesGrid grid) {
    const TDBGrid* g = main.Grid(grid);
    return g && g->model() ? g->model()->rowCount() : -1;
  };
  return QStringLiteral("vrixversie: ready projects=%1 drawings=%2 revisions=%3 locations=%4 size=%5x%6")
      .arg(rows(TRulesGrid::Projects))
      .arg(rows(TRulesGrid::Drawings))
      .arg(rows(TRulesGrid::Revisions))
      .arg(main.DataModule().TableLoc.Active() ? main.DataModule().TableLoc.RecordCount() : -1)
      .arg(main.width())
      .arg(main.height());
}

int RunProgram(int argc, char** argv) {
  // Diagnostics go to the log window, not to standard error.
  StartupMessages::Install();
  // The application and its style; Qt's own texts in Dutch.
  TVrixApplication app(argc, argv);
  InstallDutchQtTranslations(app);
  QCoreApplication::setApplicationName(QStringLiteral("vrixversie"));
  QCoreApplication::setApplicationVersion(ProgramVersion());
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(style);
  InstallPlatformServices();
  InitWindowsEnvironmentFromXdg();
  const TCommandLine commandLine = ParseCommandLine(QCoreApplication::arguments().mid(1));

  TQtUserInteraction interaction;
  interaction.SetCloseMessagesAfter(commandLine.CloseMessagesAfterMs);
  TUserInteraction* previous = SetUserInteraction(&interaction);

  // One program per user.
  TSingleInstance instance;
  const TSingleInstance::TState state = instance.Acquire();
  if (state != TSingleInstance::TState::First) {
    ShowPlainMessage(state == TSingleInstance::TState::RunningShown
                         ? QStringLiteral("VRIXversie draait al...")
                         : QStringLiteral("VRIXversie draait al, maar nog niet gevonden..."));
    SetUserInteraction(previous);
    StartupMessages::Uninstall();
    return 0;
  }

  int result = 0;
  {
    TStartSequence sequence(commandLine, &interaction);
    sequence.Start();
    QPointer<TFormVrixVersie> main = sequence.MainWindow();
    // A second start brings this window forward, maximised.
    instance.SetShowHandler([main] {
      if (!main) return false;
      main->showMaximized();
      QApplication::processEvents();
      main->raise();
      main->activateWindow();
      main->showMaximized();
      QApplication::processEvents();
      return true;
    });
    if (commandLine.QuitWhenReady && main) {
      // Runs once the events waiting after the start have run; what the window system still
      // has pending (the exposure, and with it the first paint) is handled before the report.
      QTimer::singleShot(0, main, [main] {
        QCoreApplication::processEvents();
        std::fprintf(stdout, "%s\n", qPrintable(ReadyLine(*main)));
        std::fflush(stdout);
        main->close();
      });
    }
    result = sequence.Exec();
  }
  instance.Release();
  SetUserInteraction(previous);
  StartupMessages::Uninstall();
  return result;
}

#pragma once
// Program start, in order: the single-instance check, the splash, the stopwatch, the title,
// the data module, the main window and then the log window (hidden), the splash hold of at
// least 4 seconds from the stopwatch start, the event loop, and the release of the
// single-instance lock at the end. The other windows are made by their features on first use.
#include "commandline.h"

#include <QPointer>
#include <memory>

class QApplication;
class TAboutBox;
class TDataModKADRFD;
class TFormLog;
class TFormVrixVersie;
class TQtUserInteraction;
class TUserInteraction;

// The windows and the data module of one run, created by Start and freed in reverse order.
class TStartSequence {
public:
  // `interaction` is the one the caller installed. When it is the Qt one, the start sequence
  // connects it to the windows of the run (status line, parent of boxes, log window) and lets
  // go of them at the end; tests pass their scripted one.
  explicit TStartSequence(const TCommandLine& commandLine, TUserInteraction* interaction = nullptr);
  ~TStartSequence();
  TStartSequence(const TStartSequence&) = delete;
  TStartSequence& operator=(const TStartSequence&) = delete;

  // Splash, stopwatch, title, data module, windows and the splash hold (unless the command
  // line asks to skip it).
  void Start();
  // Closes the splash and runs the event loop until the main window closes.
  int Exec();

  TDataModKADRFD* DataModule() const { return FDataModule.get(); }
  TFormVrixVersie* MainWindow() const;
  TFormLog* FormLog() const;
  TAboutBox* Splash() const;
  // The splash's bottom text right after the data module was created (loadinfo).
  QString SplashTextAfterDataModule() const { return FSplashLoadInfo; }

private:
  void HoldSplash();
  TCommandLine FCommandLine;
  TQtUserInteraction* FQt = nullptr;
  std::unique_ptr<TDataModKADRFD> FDataModule;
  QPointer<TAboutBox> FSplash;
  QPointer<TFormVrixVersie> FMain;
  QPointer<TFormLog> FLog;
  QString FSplashLoadInfo;
};

// The line --quit-when-ready writes once the main window is usable: what its grids hold and
// its size, "vrixversie: ready projects=<n> drawings=<n> revisions=<n> locations=<n> size=<w>x<h>".
QString ReadyLine(TFormVrixVersie& main);

// The whole program: what main() runs.
int RunProgram(int argc, char** argv);

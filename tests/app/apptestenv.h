#pragma once
// The application tests' surroundings: a temporary project drive K:, the user's roaming
// folder (AppData) in a temporary folder, the program "installed" on the drive, and the
// process-wide settings records reset.
#include "commandline.h"
#include "scriptedinteraction.h"
#include "shellservices.h"
#include "testenv.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "qtprint.h"

class TAppEnvironment {
public:
  // `demo`: lay out the demo drive (settings files, register, archive); otherwise the drive
  // is empty and no settings file exists.
  explicit TAppEnvironment(bool demo);
  ~TAppEnvironment();

  TTempDrive Drive;
  QTemporaryDir Roaming;
  QString ProgramDir;   // K:\Apps\vrixversie
  QString ProgramFile;  // ProgramDir + /vrixversie
  QString UserFile;     // the demo user's settings file on the drive

  // Replaces `key` in `section`'s line of a settings file (a plain text edit).
  static void SetIniValue(const QString& file, const QString& section, const QString& key,
                          const QString& value);

private:
  std::unique_ptr<TScopedEnv> FAppData;
};

TCommandLine TestCommandLine(const QStringList& positional = {});

// The child of `root` of type T with object name `name`; a failure of the running test when
// there is none.
template <typename T>
T* Child(const QObject* root, const char* name) {
  T* found = root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  EXPECT_NE(found, nullptr) << "no " << name;
  return found;
}

// The desktop's shell for the length of a test: every document and folder the program asks it
// to open is recorded (clean paths), nothing is started.
class TRecordingShell : public TShellServices {
public:
  TRecordingShell() : FPrevious(SetShellServices(this)) {}
  ~TRecordingShell() override { SetShellServices(FPrevious); }
  TRecordingShell(const TRecordingShell&) = delete;
  TRecordingShell& operator=(const TRecordingShell&) = delete;

  QStringList Opened;
  QString OpenCommand(const QString&) override { return QString(); }
  bool OpenDocument(const QString& file) override {
    Opened.append(QDir::cleanPath(file));
    return true;
  }
  bool OpenFolder(const QString& folder) override {
    Opened.append(QDir::cleanPath(folder));
    return true;
  }
  int RunHidden(const QString&, const QStringList&, const QString&) override { return ShellOk; }
  QString ProgramsMenuDir() override { return QString(); }
  QString LoggedOnUserName() override { return QString(); }

private:
  TShellServices* FPrevious;
};

class TDataModKADRFD;
class TFormVrixVersie;
class TStartSequence;
class QWidget;

// A test on the real main window over the demo drive: the start sequence run with the
// scripted interaction. Timers() is the context of every timer a test starts, so none
// outlives it.
class TMainWindowTest : public ::testing::Test {
protected:
  TMainWindowTest();
  ~TMainWindowTest() override;
  void SetUp() override { StartWith({}); }
  void TearDown() override;
  // (Re)starts the program with these command-line arguments.
  void StartWith(const QStringList& positional);
  // Gives `w` the focus inside the active main window.
  void Focus(QWidget* w);
  QObject* Timers() const { return FTimers.get(); }

  std::unique_ptr<QObject> FTimers;
  TAppEnvironment Env{true};
  TScriptedInteraction Ui;
  std::unique_ptr<TStartSequence> Start;
  TFormVrixVersie* Main = nullptr;
  TDataModKADRFD* Dm = nullptr;
};

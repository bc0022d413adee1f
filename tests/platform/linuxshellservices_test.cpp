/*
 * Tests the Linux shell services: opening documents and folders, finding the program for a file
 * extension through XDG association lists and desktop entries, turning Exec lines into argument
 * lists, starting programs hidden, and reporting the programs menu folder and the user name. The
 * fixture swaps in the platform's shell services and points every XDG variable and PATH into a
 * temporary folder. Recorder scripts write their working folder and arguments to a log. The tests
 * then poll for a complete log rather than assuming the recorder has finished when the call
 * returns.
 */
#include "linuxshellservices.h"

#include "platformservices.h"
#include "shellservices.h"
#include "tallocations.h"
#include "talshell.h"
#include "testenv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "qtprint.h"

namespace {
// A private desktop: XDG folders and a PATH that holds only the tools a test puts there.
class LinuxShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The services in place before the test are kept so TearDown can put them back; the platform
    // services are installed after the slot is cleared.
    FPrevious = SetShellServices(nullptr);
    InstallPlatformServices();
    // PATH is only the bin folder, so a tool exists for a test only if the test writes it there;
    // log receives the recorders' output.
    QDir().mkpath(Dir("bin"));
    QDir().mkpath(Dir("log"));
  }
  void TearDown() override { SetShellServices(FPrevious); }

  QString Dir(const char* relative) const { return root.filePath(QString::fromLatin1(relative)); }
  // Missing parent folders are made first, so a test can write a desktop entry or list file
  // anywhere under the root.
  void WriteFile(const QString& path, const QByteArray& content, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // Recorders are started as programs, so they need the execute bits; plain data files are left
    // without them.
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
  }
  // A program that records its working folder and arguments (shell built-ins only: the PATH
  // of the test holds no other tools).
  QString MakeRecorder(const QString& path, const QString& name) {
    const QString log = Dir("log") + u'/' + name + QStringLiteral(".log");
    // Each argument is written in brackets, so empty arguments or arguments with spaces stay
    // visible: arguments "a b" and "" give the lines "[a b]" and "[]". The END line marks the log
    // as complete.
    WriteFile(path,
              "#!/bin/sh\n{ printf '%s\\n' \"$PWD\"; printf '[%s]\\n' \"$@\"; printf 'END\\n'; } > '" +
                  log.toLocal8Bit() + "'\n",
              true);
    return log;
  }
  // The lines a recorder wrote, once it has finished writing them.
  QStringList WaitForLog(const QString& log) {
    // Polls for up to ten seconds, rereading the log every 10 ms until its last line is END.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
      QFile f(log);
      if (f.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLocal8Bit(f.readAll());
        if (text.endsWith(QStringLiteral("END\n"))) {
          // Splitting on the final break leaves an empty last item after END, so two items are
          // dropped. For example, "/x\n[a]\nEND\n" gives "/x", "[a]", "END", "", and "/x", "[a]"
          // is returned: the working folder first, then one line per argument.
          QStringList lines = text.split(u'\n');
          lines.removeLast();  // after the last break
          lines.removeLast();  // END
          return lines;
        }
      }
      QThread::msleep(10);
    }
    // An empty list is returned, so a caller's value(1) yields an empty string and its own check
    // fails as well.
    ADD_FAILURE() << "no complete log " << log.toStdString();
    return {};
  }
  void DefaultApp(const char* mime, const char* desktopIds) {
    // The Added Associations entry names another program, so the tests also show that the Default
    // Applications entry is the one used.
    WriteFile(Dir("config/mimeapps.list"),
              QByteArray("[Added Associations]\n") + mime + "=other.desktop\n[Default Applications]\n" + mime +
                  "=" + desktopIds + "\n");
  }

  // The root must be declared before the environment members below, because their initializers
  // call Dir, which needs the root folder.
  QTemporaryDir root;
  TScopedEnv configHome{"XDG_CONFIG_HOME", Dir("config")};
  TScopedEnv configDirs{"XDG_CONFIG_DIRS", Dir("sysconfig")};
  TScopedEnv dataHome{"XDG_DATA_HOME", Dir("data")};
  // The system folder stays: it holds the MIME type database.
  TScopedEnv dataDirs{"XDG_DATA_DIRS", Dir("sysdata") + QStringLiteral(":/usr/share")};
  // Only the test's bin folder is searched; the user-name test calls /usr/bin/id by its full path
  // for this reason.
  TScopedEnv searchPath{"PATH", Dir("bin")};
  // Cleared, so the result does not depend on the desktop session the tests happen to run in.
  TScopedEnv desktop{"XDG_CURRENT_DESKTOP", QString()};

private:
  TShellServices* FPrevious = nullptr;
};

TEST_F(LinuxShellTest, AssociatedProgramFromTheDefaultApplicationsExecLine) {
  // The first listed entry has no file, so the lookup must move on to the next identifier in the
  // list.
  DefaultApp("application/pdf", "missing.desktop;viewer.desktop;");
  WriteFile(Dir("data/applications/viewer.desktop"),
            "[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"/opt/my viewer/view\" --page 1 %f\n");
  // OpenCommand returns the Exec value as written, with its quotes and field code.
  EXPECT_EQ(ShellServices().OpenCommand(QStringLiteral(".pdf")), QStringLiteral("\"/opt/my viewer/view\" --page 1 %f"));
  // The extension is accepted without a dot and in any case; only the program is returned, with
  // its quotes removed and its arguments dropped.
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral("PDF")), QStringLiteral("/opt/my viewer/view"));
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral("dwg")), QString());   // a known type without a program
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral("zzqq")), QString());  // an unknown extension
}

TEST_F(LinuxShellTest, SystemDefaultsAndVendorFoldersAreFound) {
  // The association comes from defaults.list in a system data folder, and the identifier
  // kde-paint.desktop is found as kde/paint.desktop in a vendor subfolder.
  WriteFile(Dir("sysdata/applications/defaults.list"), "[Default Applications]\nimage/png=kde-paint.desktop\n");
  WriteFile(Dir("sysdata/applications/kde/paint.desktop"), "[Desktop Entry]\nExec=paint\\sfast %U\n");
  // The \s escape in the Exec value is read as a space.
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral(".png")), QStringLiteral("paint fast "));
}

TEST_F(LinuxShellTest, ExecLinesBecomeArgumentLists) {
  const QString file = QStringLiteral("/k/publ/A 101.pdf");
  // %f and %U become the file as one argument, even when it has spaces; %i, %c and %k are dropped;
  // escaped quotes inside a quoted argument are kept; %% becomes %. When no file code is present,
  // the file is appended at the end. An empty Exec line gives no arguments at all, not even the
  // file.
  const struct { QString Exec; QStringList Args; } cases[] = {
      {QStringLiteral("viewer %f"), {QStringLiteral("viewer"), file}},
      {QStringLiteral("\"/opt/my viewer/view\" --page 1 %U"),
       {QStringLiteral("/opt/my viewer/view"), QStringLiteral("--page"), QStringLiteral("1"), file}},
      {QStringLiteral("viewer --icon %i %c %k"), {QStringLiteral("viewer"), QStringLiteral("--icon"), file}},
      {QStringLiteral("viewer \"say \\\"hi\\\"\" 100%%"),
       {QStringLiteral("viewer"), QStringLiteral("say \"hi\""), QStringLiteral("100%"), file}},
      {QString(), {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TLinuxShellServices::ExecArguments(c.Exec, file), c.Args) << c.Exec.toStdString();
}

TEST_F(LinuxShellTest, DocumentsAndFoldersOpenWithXdgOpen) {
  const QString log = MakeRecorder(Dir("bin/xdg-open"), QStringLiteral("xdg-open"));
  // The Windows-style paths below use another letter case than the files the drive makes; the
  // services must still resolve them to those files.
  TTempDrive drive;
  drive.MakeFile(QStringLiteral("Publ/A-101.pdf"));
  ASSERT_TRUE(OpenWithAssociatedProgram(nullptr, QStringLiteral("k:\\publ\\a-101.pdf")));
  const QStringList lines = WaitForLog(log);
  // The working folder and exactly one argument, the resolved path.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1], u'[' + drive.Path(QStringLiteral("Publ/A-101.pdf")) + u']');

  QFile::remove(log);
  ASSERT_TRUE(OpenFolder(QStringLiteral("k:\\PUBL")));
  EXPECT_EQ(WaitForLog(log).value(1), u'[' + drive.Path(QStringLiteral("Publ")) + u']');
  // A missing file is refused, and OpenFolder refuses a path that names a file.
  EXPECT_FALSE(OpenWithAssociatedProgram(nullptr, QStringLiteral("k:\\publ\\none.pdf")));
  EXPECT_FALSE(OpenFolder(QStringLiteral("k:\\publ\\A-101.pdf")));
}

TEST_F(LinuxShellTest, WithoutXdgOpenTheDefaultApplicationIsStarted) {
  // No xdg-open on PATH here, so the program from the default association is started directly; it
  // lives outside PATH and is reached through the absolute path in its Exec line.
  const QString log = MakeRecorder(Dir("apps/viewer"), QStringLiteral("viewer"));
  DefaultApp("application/pdf", "viewer.desktop");
  WriteFile(Dir("data/applications/viewer.desktop"),
            "[Desktop Entry]\nExec=" + Dir("apps/viewer").toLocal8Bit() + " --page 1 %f\n");
  TTempDrive drive;
  const QString pdf = drive.MakeFile(QStringLiteral("publ/A 101.pdf"));
  ASSERT_TRUE(OpenWithAssociatedProgram(nullptr, QStringLiteral("k:\\publ\\A 101.pdf")));
  const QStringList lines = WaitForLog(log);
  // The working folder is skipped; the Exec arguments come first, and the file, which has a space
  // in its name, arrives as one argument.
  EXPECT_EQ(lines.mid(1), (QStringList{QStringLiteral("[--page]"), QStringLiteral("[1]"), u'[' + pdf + u']'}));
  // An extension with no association gives false.
  EXPECT_FALSE(OpenWithAssociatedProgram(nullptr, drive.MakeFile(QStringLiteral("publ/x.zzqq"))));
}

TEST_F(LinuxShellTest, RunHiddenPassesArgumentsLiterallyInTheProgramsFolder) {
  TTempDrive drive;
  const QString log = MakeRecorder(drive.Path(QStringLiteral("Tools dir/map")), QStringLiteral("map"));
  const QString pwned = Dir("log/pwned");
  // The parameters hold quotes, a command substitution and a command separator. Each must arrive
  // as one literal argument, and the pwned file must never appear; both hold only if no shell
  // reads the parameters.
  const QStringList params{QStringLiteral("use"), QStringLiteral("x: \"a b\""),
                           QStringLiteral("$(: > ") + pwned + u')', QStringLiteral("; : > ") + pwned};
  // A result above 32 counts as started; failures return codes such as ShellFileNotFound.
  EXPECT_GT(RunHidden(QStringLiteral("k:\\TOOLS DIR\\map"), params), 32);
  const QStringList lines = WaitForLog(log);
  ASSERT_EQ(lines.size(), 5);
  // The program runs in its own folder; canonical paths are compared so the folder's spelling and
  // any links do not matter.
  EXPECT_EQ(QFileInfo(lines[0]).canonicalFilePath(), QFileInfo(drive.Path(QStringLiteral("Tools dir"))).canonicalFilePath());
  for (int i = 0; i < params.size(); ++i) EXPECT_EQ(lines[i + 1], u'[' + params[i] + u']');
  EXPECT_FALSE(QFile::exists(pwned));

  // A missing program on the drive and a bare name not on PATH both give ShellFileNotFound.
  EXPECT_EQ(RunHidden(QStringLiteral("k:\\tools dir\\none"), {}), ShellFileNotFound);
  EXPECT_EQ(RunHidden(QStringLiteral("no-such-program"), {}), ShellFileNotFound);
}

TEST_F(LinuxShellTest, RunHiddenFindsBareProgramNamesOnThePath) {
  const QString log = MakeRecorder(Dir("bin/mapdrive"), QStringLiteral("mapdrive"));
  // A name without a folder is looked up on PATH, which here holds only the test's bin folder.
  EXPECT_GT(RunHidden(QStringLiteral("mapdrive"), {QStringLiteral("K:")}), 32);
  EXPECT_EQ(WaitForLog(log).value(1), QStringLiteral("[K:]"));
}

TEST_F(LinuxShellTest, ProgramsMenuAndUserName) {
  // The programs menu is the applications folder under XDG_DATA_HOME.
  EXPECT_EQ(GetProgramsMenuDir(), Dir("data/applications"));
  QProcess id;
  id.start(QStringLiteral("/usr/bin/id"), {QStringLiteral("-un")});
  ASSERT_TRUE(id.waitForFinished(10000));
  EXPECT_EQ(GetWindowsUserName(), QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed());
}
}  // namespace

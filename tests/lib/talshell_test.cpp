/*
 * Checks the shell layer through a recording TShellServices: the library's calls are answered from
 * a table and logged, so tests can see which extensions were asked for and which local paths and
 * parameters reached the shell. Drive-letter paths are expected to arrive as real local paths with
 * their on-disk spelling. With no services installed, nothing starts and every call reports
 * failure.
 */
#include "talshell.h"
#include "qtprint.h"

#include "shellservices.h"
#include "testenv.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {
// Records what the library asks of the shell and answers from a table.
class TRecordingShell : public TShellServices {
public:
  // Keys include the leading dot; the Asked list shows the library adds it when the caller leaves
  // it out.
  QMap<QString, QString> Commands;  // extension -> open command
  QStringList Asked, Opened, Folders;
  struct TRun { QString File; QStringList Parameters; QString Folder; };
  QList<TRun> Runs;

  QString OpenCommand(const QString& extension) override {
    Asked.append(extension);
    return Commands.value(extension);
  }
  bool OpenDocument(const QString& localFile) override { Opened.append(localFile); return true; }
  bool OpenFolder(const QString& localFolder) override { Folders.append(localFolder); return true; }
  int RunHidden(const QString& localFile, const QStringList& parameters, const QString& workingFolder) override {
    Runs.append({localFile, parameters, workingFolder});
    // ShellOk must be above 32, the success threshold the tests compare against.
    return ShellOk;
  }
  QString ProgramsMenuDir() override { return QString(); }
  QString LoggedOnUserName() override { return QString(); }
};

class ShellTest : public ::testing::Test {
protected:
  void SetUp() override { FPrevious = SetShellServices(&shell); }
  void TearDown() override { SetShellServices(FPrevious); }
  TRecordingShell shell;

private:
  TShellServices* FPrevious = nullptr;
};

TEST_F(ShellTest, AssociatedProgramIsTheCommandUpToItsPlaceholder) {
  // Quoted program, unquoted program, a %F placeholder and a command with no placeholder, one for
  // each way the program part is cut out.
  shell.Commands[QStringLiteral(".pdf")] = QStringLiteral("\"C:\\Program Files\\Adobe\\Acrobat.exe\" \"%1\"");
  shell.Commands[QStringLiteral(".txt")] = QStringLiteral("notepad.exe %1");
  shell.Commands[QStringLiteral(".dwg")] = QStringLiteral("/usr/bin/librecad %F");
  shell.Commands[QStringLiteral(".bat")] = QStringLiteral("runner");
  // The program is the command up to the %1 or %F placeholder: a quoted program loses its quotes,
  // an unquoted one keeps the blank before the placeholder, and a command without a placeholder is
  // returned whole.
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral("pdf")), QStringLiteral("C:\\Program Files\\Adobe\\Acrobat.exe"));
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral(".txt")), QStringLiteral("notepad.exe "));  // blanks kept
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral("dwg")), QStringLiteral("/usr/bin/librecad "));
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral("bat")), QStringLiteral("runner"));
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral("xyz")), QString());
  EXPECT_EQ(shell.Asked, (QStringList{QStringLiteral(".pdf"), QStringLiteral(".txt"), QStringLiteral(".dwg"),
                                      QStringLiteral(".bat"), QStringLiteral(".xyz")}));
  // An opening quote without a closing one is dropped, and the text runs on up to the placeholder.
  EXPECT_EQ(ProgramFromOpenCommand(QStringLiteral("\"unclosed %1")), QStringLiteral("unclosed "));
}

TEST_F(ShellTest, FilesReachTheShellAsLocalPaths) {
  TTempDrive drive;
  drive.MakeFile(QStringLiteral("Tools/map.sh"));
  drive.MakeFile(QStringLiteral("publ/A-101.pdf"));
  // The drive letter and folder case don't match the files made, yet the shell receives the real
  // path in its on-disk spelling.
  EXPECT_TRUE(OpenWithAssociatedProgram(nullptr, QStringLiteral("k:\\PUBL\\a-101.pdf")));
  // The trailing separator is kept in the folder passed on.
  EXPECT_TRUE(OpenFolder(QStringLiteral("k:\\publ\\")));
  EXPECT_EQ(shell.Opened, QStringList{drive.Path(QStringLiteral("publ/A-101.pdf"))});
  EXPECT_EQ(shell.Folders, QStringList{drive.Path(QStringLiteral("publ/"))});

  // Parameters with quotes, blanks and shell syntax must reach the shell as separate list items,
  // not joined into one command line.
  const QStringList params{QStringLiteral("use"), QStringLiteral("x: \"a b\""), QStringLiteral("$(rm -rf /)")};
  EXPECT_GT(RunHidden(QStringLiteral("k:\\tools\\map.sh"), params), 32);
  // A bare name that is no file on a drive is passed as is with no working folder, while a file
  // gets its own folder as working folder.
  EXPECT_GT(RunHidden(QStringLiteral("net"), params), 32);
  ASSERT_EQ(shell.Runs.size(), 2);
  EXPECT_EQ(shell.Runs[0].File, drive.Path(QStringLiteral("Tools/map.sh")));
  EXPECT_EQ(shell.Runs[0].Parameters, params);  // passed on untouched, as a list
  EXPECT_EQ(shell.Runs[0].Folder, drive.Path(QStringLiteral("Tools")));
  EXPECT_EQ(shell.Runs[1].File, QStringLiteral("net"));
  EXPECT_EQ(shell.Runs[1].Folder, QString());
}

TEST(ShellFallback, WithoutPlatformServicesNothingStarts) {
  TShellServices* previous = SetShellServices(nullptr);
  EXPECT_EQ(GetAssociatedProgram(QStringLiteral("pdf")), QString());
  EXPECT_FALSE(OpenWithAssociatedProgram(nullptr, QStringLiteral("/tmp")));
  // A result of 32 or less means failure.
  EXPECT_LE(RunHidden(QStringLiteral("/bin/true"), {}), 32);
  SetShellServices(previous);
}
}  // namespace

/*
 * Checks how LocalPath turns drive-letter paths into local paths under a drive root. Path
 * components that exist on disk take their on-disk case, and the rest keep the case they were
 * written in. DriveRoot falls back to /mnt/<letter> unless a VRIX_DRIVE_<letter> variable gives
 * the root. InitWindowsEnvironmentFromXdg fills Windows-style variables from XDG and HOME values,
 * but only where they are unset. TTempDrive gives the temporary root that k: paths map to in these
 * cases.
 */
#include "localpath.h"
#include "qtprint.h"

#include "libtestenv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
TEST(LocalPath, MappedDriveBackslashesAndCaseOfExistingComponents) {
  TTempDrive drive;
  // The file on disk fixes the real case as Publ/SUB/a-101.pdf, so inputs in other cases must come
  // back spelled this way.
  drive.MakeFile(QStringLiteral("Publ/SUB/a-101.pdf"));
  const QString root = drive.Root();
  const struct { QString In, Out; } cases[] = {
      {QStringLiteral("k:\\publ\\sub\\A-101.PDF"), root + QStringLiteral("/Publ/SUB/a-101.pdf")},
      {QStringLiteral("K:/PUBL/Sub/"), root + QStringLiteral("/Publ/SUB/")},          // trailing separator kept
      {QStringLiteral("k:\\publ\\\\sub"), root + QStringLiteral("/Publ/SUB")},          // doubled separator
      {QStringLiteral("k:\\publ\\Nieuw\\X.pdf"), root + QStringLiteral("/Publ/Nieuw/X.pdf")},  // kept as written
      {QStringLiteral("k:\\Nieuw\\publ"), root + QStringLiteral("/Nieuw/publ")},
      {QStringLiteral("K:"), root},
      {QStringLiteral("K:\\"), root + u'/'},
      {QString(), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalPath(c.In), c.Out) << c.In.toStdString();
}

TEST(LocalPath, UnmappedDriveFallsBackToMnt) {
  // With VRIX_DRIVE_Q cleared, drive q falls back to /mnt plus the lower-case letter, whichever
  // case the letter came in.
  const TScopedEnv unset("VRIX_DRIVE_Q", QString());
  EXPECT_EQ(LocalPath(QStringLiteral("q:\\a\\b.txt")), QStringLiteral("/mnt/q/a/b.txt"));
  EXPECT_EQ(DriveRoot(u'Q'), QStringLiteral("/mnt/q"));
  // A set variable wins over /mnt, and its trailing slash is dropped: "/srv/share/" gives
  // "/srv/share".
  const TScopedEnv set("VRIX_DRIVE_Q", QStringLiteral("/srv/share/"));
  EXPECT_EQ(DriveRoot(u'q'), QStringLiteral("/srv/share"));
}

TEST(LocalPath, LocalPathsStayAsTheyAre) {
  TTempDrive drive;
  const QString file = drive.MakeFile(QStringLiteral("Map/File.txt"));
  EXPECT_EQ(LocalPath(file), file);
  // Feeding LocalPath its own output returns the same path, so a path that is already local can
  // pass through it again.
  EXPECT_EQ(LocalPath(LocalPath(QStringLiteral("k:\\map\\file.TXT"))), file);  // idempotent
  EXPECT_EQ(LocalPath(QStringLiteral("/")), QStringLiteral("/"));
}

TEST(LocalPath, WindowsVariablesGetXdgValuesOnlyWhenUnset) {
  // XDG_DATA_HOME is cleared, so LocalAppData must be built from HOME plus "/.local/share".
  // homedrive is preset to show that a set variable is not overwritten.
  const TCleanEnv env{VRIX_NO_WINDOWS_VARS,
                      {"XDG_CONFIG_HOME", QStringLiteral("/home/jan/.config")},
                      {"XDG_DATA_HOME", QString()},
                      {"HOME", QStringLiteral("/home/jan")},
                      {"homedrive", QStringLiteral("H:")}};
  InitWindowsEnvironmentFromXdg();
  EXPECT_EQ(qEnvironmentVariable("AppData"), QStringLiteral("/home/jan/.config"));
  EXPECT_EQ(qEnvironmentVariable("LocalAppData"), QStringLiteral("/home/jan/.local/share"));
  EXPECT_EQ(qEnvironmentVariable("userprofile"), QStringLiteral("/home/jan"));
  EXPECT_EQ(qEnvironmentVariable("homepath"), QStringLiteral("/home/jan"));
  EXPECT_EQ(qEnvironmentVariable("homedrive"), QStringLiteral("H:"));  // already set: left alone
  // No source is given for username and ProgramData here, so only a non-empty value is checked.
  EXPECT_FALSE(qEnvironmentVariable("username").isEmpty());
  EXPECT_FALSE(qEnvironmentVariable("ProgramData").isEmpty());
}
}  // namespace

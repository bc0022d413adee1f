// What an archive location opens, and the settings form of a picked folder.
#include "archivefixture.h"
#include "archivelocation.h"
#include "localpath.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class ArchiveLocationTest : public ArchiveDriveTest {};

// Only http or https addresses with a host count as web locations. They are trimmed, and spaces
// are percent-encoded. Drive paths resolve case-insensitively, and only to a folder or file that
// exists. Option-like text, other schemes, bare program names and empty text are refused.
TEST_F(ArchiveLocationTest, OnlyWebAddressesAndExistingPathsOpen) {
  const QString folder = Drive.MakeDir("publ/4001 School/tekeningen");
  const QString file = Drive.MakeFile("publ/4001 School/lijst.pdf");
  struct Case {
    const char* Locatie;
    TLocationKind Kind;
    QString Target;
  };
  const Case cases[] = {
      {"https://intranet.example/projecten/4001", TLocationKind::Web, "https://intranet.example/projecten/4001"},
      {" http://example.com/a b ", TLocationKind::Web, "http://example.com/a%20b"},
      {"k:\\publ\\4001 School\\tekeningen\\", TLocationKind::Folder, QDir::cleanPath(folder)},
      {"K:\\PUBL\\4001 school\\lijst.pdf", TLocationKind::File, QDir::cleanPath(file)},
      {"k:\\publ\\9999\\", TLocationKind::Refused, ""},
      {"-n calc", TLocationKind::Refused, ""},
      {"--help", TLocationKind::Refused, ""},
      {"ftp://example.com/", TLocationKind::Refused, ""},
      {"file:///etc/passwd", TLocationKind::Refused, ""},
      {"javascript:alert(1)", TLocationKind::Refused, ""},
      {"https:///geenhost", TLocationKind::Refused, ""},
      {"calc.exe", TLocationKind::Refused, ""},
      {"", TLocationKind::Refused, ""},
  };
  for (const Case& c : cases) {
    const TLocationTarget t = ResolveLocation(QString::fromUtf8(c.Locatie));
    // Kinds are compared as ints so that a failure prints a readable number.
    EXPECT_EQ(static_cast<int>(t.Kind), static_cast<int>(c.Kind)) << c.Locatie;
    if (c.Kind == TLocationKind::Web) {
      EXPECT_EQ(t.Target, c.Target) << c.Locatie;
    } else if (c.Kind != TLocationKind::Refused) {
      // Both sides are cleaned because the resolved path's separators may differ from the drive's.
      EXPECT_EQ(QDir::cleanPath(t.Target), c.Target) << c.Locatie;
    }
  }
}

TEST_F(ArchiveLocationTest, APickedFolderIsStoredInTheDriveForm) {
  const QString folder = Drive.MakeDir("publ/4001 School/tekeningen");
  // A local folder on the drive becomes its "K:\" form with a trailing backslash.
  const std::optional<QString> stored = SettingFolderOf(folder);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(*stored, "K:\\publ\\4001 School\\tekeningen\\");
  // Mapped again it is the same folder.
  EXPECT_EQ(QDir::cleanPath(LocalPath(*stored)), QDir::cleanPath(folder));
  // The drive root itself maps to "K:\".
  EXPECT_EQ(SettingFolderOf(Drive.Root()), std::optional<QString>("K:\\"));
  // A folder beside the drive folder whose name only begins like it is not on the drive.
  QTemporaryDir outside;
  EXPECT_FALSE(SettingFolderOf(outside.path()).has_value());
  // This shares the root's text as a prefix but is a different folder, so it must not be taken for
  // one below the root.
  EXPECT_FALSE(SettingFolderOf(Drive.Root() + "x").has_value());
}

}  // namespace

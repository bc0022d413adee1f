// The version commands' table: names found by name, and no key shared with the import panel's
// commands (in Qt two actions with one key make neither fire).
#include "importcommands.h"
#include "talerrors.h"
#include "versioncommands.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(VersionCommands, NamesAreFoundAndKeysAreNotShared) {
  QSet<QString> names;
  QSet<QString> keys;
  for (const TImportCommand& c : ImportCommands())
    for (const QString& k : c.Shortcuts) keys.insert(k);
  for (const TVersionCommand& c : VersionCommands()) {
    EXPECT_FALSE(names.contains(c.Name)) << c.Name.toStdString();
    names.insert(c.Name);
    EXPECT_EQ(&VersionCommand(c.Name), &c);
    EXPECT_FALSE(c.Places.isEmpty()) << c.Name.toStdString();
    for (const QString& k : c.Shortcuts) {
      EXPECT_FALSE(keys.contains(k)) << k.toStdString();
      keys.insert(k);
    }
  }
  EXPECT_EQ(VersionCommand(QStringLiteral("ActionImportFile")).ButtonCaption, QStringLiteral("+ Bestand"));
  EXPECT_THROW(VersionCommand(QStringLiteral("ActionNone")), EProgramError);
}

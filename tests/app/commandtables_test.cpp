// The command tables of all features together: each is sound without a window, no name or key
// is given twice over the whole window, every command can be reached, and the main window
// holds exactly these commands with their texts, keys and twins.
#include "appfeatures.h"
#include "apptestenv.h"
#include "tformvrixversie.h"

#include <QAbstractButton>
#include <QAction>
#include <QMap>
#include <QMenu>

namespace {

QString Join(const QStringList& names) { return names.join(QStringLiteral(", ")); }

// What CheckCommands finds wrong with `table`; empty when nothing.
std::string Fault(const TCommandTable& table) {
  try {
    CheckCommands(table);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TEST(CommandTables, EveryFeaturesTableIsSoundWithoutAWindow) {
  const QList<TCommandTable> tables = FeatureCommandTables();
  ASSERT_FALSE(tables.isEmpty());
  QMap<QString, QStringList> byName;  // a command's or twin's name -> the commands giving it
  QMap<QString, QStringList> byKey;   // a key in portable text -> the commands having it
  for (const TCommandTable& table : tables) {
    EXPECT_EQ(Fault(table), "");
    for (const TCommand& c : table) {
      SCOPED_TRACE(c.Name.toStdString());
      byName[c.Name].append(c.Name);
      for (const TCommandTwin& twin : c.Twins) byName[twin.Name].append(c.Name);
      for (const QKeySequence& key : c.Keys)
        if (!key.isEmpty()) byKey[key.toString(QKeySequence::PortableText)].append(c.Name);
      // Every command is somewhere the user finds it: a menu, an entry or button, or a key.
      EXPECT_FALSE(c.Menus.isEmpty() && c.Twins.isEmpty() && c.Keys.isEmpty());
    }
  }
  for (auto it = byName.cbegin(); it != byName.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << Join(it.value()).toStdString();
  for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
    EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << Join(it.value()).toStdString();
  // The tables together pass the same check, as the window makes them one after the other.
  TCommandTable all;
  for (const TCommandTable& table : tables) all += table;
  EXPECT_EQ(Fault(all), "");

  // Ctrl+T stays free for the PDF rotation (two actions on one key make neither fire); "+ Item"
  // has two keys, and the menus show the second.
  EXPECT_FALSE(byKey.contains(QStringLiteral("Ctrl+T")));
  EXPECT_EQ(byKey.value(QStringLiteral("Ctrl+I")), QStringList{QStringLiteral("ActionDropImportTek")});
  EXPECT_EQ(byKey.value(QStringLiteral("Ctrl+Alt+D")), QStringList{QStringLiteral("ActionDropImportTek")});
}

class CommandTablesWindowTest : public TMainWindowTest {};

// The window makes what the tables declare, and nothing else: a feature installed without its
// table in FeatureCommandTables, or a row the window does not show as declared, fails here.
TEST_F(CommandTablesWindowTest, TheWindowHoldsTheTablesCommands) {
  QStringList declared;
  for (const TCommandTable& table : FeatureCommandTables()) {
    for (const TCommand& c : table) {
      SCOPED_TRACE(c.Name.toStdString());
      declared.append(c.Name);
      const QList<QAction*> named = Main->findChildren<QAction*>(c.Name);
      ASSERT_EQ(named.size(), 1);
      QAction* a = named.constFirst();
      EXPECT_EQ(a->text(), c.Caption);
      EXPECT_EQ(a->statusTip(), c.Hint.contains(u'|') ? c.Hint.section(u'|', 1) : c.Hint);
      QList<QKeySequence> keys = c.Keys;
      keys.removeAll(QKeySequence());
      EXPECT_EQ(a->shortcuts(), keys);
      EXPECT_EQ(a->isCheckable(), c.Checkable);
      EXPECT_EQ(a->isVisible(), c.Visible);
      for (const QString& place : c.Menus) {
        const QString menu = place.startsWith(u'-') ? place.mid(1) : place;
        ASSERT_NE(Main->findChild<QMenu*>(menu), nullptr) << menu.toStdString();
        EXPECT_TRUE(Main->findChild<QMenu*>(menu)->actions().contains(a)) << menu.toStdString();
      }
      for (const TCommandTwin& twin : c.Twins) {
        SCOPED_TRACE(twin.Name.toStdString());
        if (twin.Menu.isEmpty()) {
          auto* button = Main->findChild<QAbstractButton*>(twin.Name);
          ASSERT_NE(button, nullptr);
          EXPECT_EQ(button->text(), twin.Caption);
          EXPECT_EQ(button->isEnabled(), a->isEnabled());
        } else {
          auto* menu = Main->findChild<QMenu*>(twin.Menu);
          ASSERT_NE(menu, nullptr);
          auto* entry = menu->findChild<QAction*>(twin.Name);
          ASSERT_NE(entry, nullptr);
          EXPECT_TRUE(menu->actions().contains(entry));
          EXPECT_EQ(entry->text().section(u'\t', 0, 0), twin.Caption);
          EXPECT_EQ(entry->isEnabled(), a->isEnabled());
        }
      }
    }
  }
  // Every action of the window with a window-wide key is a declared command.
  for (QAction* a : Main->actions()) EXPECT_TRUE(declared.contains(a->objectName())) << a->objectName().toStdString();
}

}  // namespace

// Actions from a table: name, texts, shortcut, check state, menus with separators and the
// handler; a menu the window does not have is a programming error.
#include "qtprint.h"
#include "scriptedinteraction.h"
#include "tactiontable.h"
#include "talerrors.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// A row holds the name, text, tip, shortcut, menu names and handler, followed by optional flags. A
// tip with a '|' is split into a tooltip (before the bar) and a status tip (after it); a plain tip
// sets both.
TEST(ActionTable, MakesTheActionsIntoTheirMenus) {
  QWidget window;
  QMenu view(&window);
  QMenu popup(&window);
  // menuOf is how MakeActions finds menus by name; a nullptr for an unknown name is what the next
  // test turns into EProgramError.
  const auto menuOf = [&](const QString& name) -> QMenu* {
    if (name == QStringLiteral("MenuBeeld")) return &view;
    if (name == QStringLiteral("Popup")) return &popup;
    return nullptr;
  };
  int ran = 0;
  // The second row is checkable and starts checked, and the '-' before MenuBeeld puts a separator
  // ahead of it in that menu. The third row's later flags leave it hidden, with a
  // widget-with-children shortcut context.
  const QList<QAction*> made = MakeActions(&window,
      {
          {"ActionFontSize", "Font grootte", "Letters groter (8 tot 13)", {}, {"MenuBeeld"}, [&ran] { ++ran; }},
          {"ActionExpert", "Expert", "kort|Expertmodus aan of uit", QKeySequence(QStringLiteral("Ctrl+Alt+E")),
           {"-MenuBeeld", "Popup"}, {}, true, true},
          {"DeleteWijziging", "Delete Wijziging", "", QKeySequence(Qt::CTRL | Qt::Key_Delete), {"Popup"}, {}, false,
           false, false, true, Qt::WidgetWithChildrenShortcut},
      },
      menuOf, &window);
  ASSERT_EQ(made.size(), 3);
  EXPECT_EQ(made[0]->objectName(), QStringLiteral("ActionFontSize"));
  EXPECT_EQ(made[0]->text(), QStringLiteral("Font grootte"));
  EXPECT_EQ(made[0]->toolTip(), QStringLiteral("Letters groter (8 tot 13)"));
  EXPECT_EQ(made[0]->statusTip(), QStringLiteral("Letters groter (8 tot 13)"));
  // Triggering the action must call the row's handler exactly once.
  made[0]->trigger();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(made[1]->toolTip(), QStringLiteral("kort"));
  EXPECT_EQ(made[1]->statusTip(), QStringLiteral("Expertmodus aan of uit"));
  EXPECT_TRUE(made[1]->isCheckable());
  EXPECT_TRUE(made[1]->isChecked());
  // The hidden action still counts among the made actions and still lands in its menu.
  EXPECT_FALSE(made[2]->isVisible());
  EXPECT_EQ(made[2]->shortcutContext(), Qt::WidgetWithChildrenShortcut);
  // The view menu: font size, a separator, expert; the window holds the window-wide keys.
  ASSERT_EQ(view.actions().size(), 3);
  EXPECT_EQ(view.actions()[0], made[0]);
  EXPECT_TRUE(view.actions()[1]->isSeparator());
  EXPECT_EQ(view.actions()[2], made[1]);
  // Popup holds the actions in row order and has no separator, because its name carries no leading
  // '-'.
  EXPECT_EQ(popup.actions(), (QList<QAction*>{made[1], made[2]}));
  EXPECT_TRUE(window.actions().contains(made[1]));
  // The Delete action's widget-with-children context keeps it off the window, while Expert's
  // window-wide key puts it there.
  EXPECT_FALSE(window.actions().contains(made[2]));
}

TEST(ActionTable, AnUnknownMenuIsAProgrammingError) {
  QWidget window;
  // The lookup returns nullptr for every name, so "MenuNergens" is never found and MakeActions
  // throws instead of skipping the menu.
  EXPECT_THROW(MakeActions(&window, {{"ActionX", "X", "", {}, {"MenuNergens"}, {}}},
                           [](const QString&) -> QMenu* { return nullptr; }),
               EProgramError);
}

}  // namespace

// A command table's row: the first key is the shortcut; an error in the work is reported and
// goes no further than the action.
TEST(ActionTable, CommandEntryTakesTheFirstKeyAndGuardsTheWork) {
  // TScriptedInteraction records every message shown, so the error reported by the wrapped handler
  // can be read from Shown.
  TScriptedInteraction ui;
  bool ran = false;
  // Two key texts are given; only "Ctrl+I" becomes the entry's Shortcut. The work sets ran and
  // then throws.
  const TActionEntry entry = CommandEntry(QStringLiteral("ActionDropImportTek"), QStringLiteral("+ Item"),
                                          QStringLiteral("Importeer"),
                                          {QStringLiteral("Ctrl+I"), QStringLiteral("Ctrl+Alt+D")}, [&ran] {
                                            ran = true;
                                            throw EVrixError(QStringLiteral("mislukt"));
                                          });
  EXPECT_EQ(entry.Name, QStringLiteral("ActionDropImportTek"));
  EXPECT_EQ(entry.Caption, QStringLiteral("+ Item"));
  EXPECT_EQ(entry.Shortcut, QKeySequence(Qt::CTRL | Qt::Key_I));
  ASSERT_TRUE(entry.Handler);
  // The handler catches the EVrixError, shows its text once and does not rethrow.
  EXPECT_NO_THROW(entry.Handler());
  EXPECT_TRUE(ran);
  ASSERT_EQ(ui.Shown.size(), 1);
  EXPECT_EQ(ui.Shown[0].Text, QStringLiteral("mislukt"));
  // With empty work the entry gets no handler at all, rather than a wrapper that does nothing.
  EXPECT_FALSE(CommandEntry(QStringLiteral("A"), QStringLiteral("B"), QString(), {}, {}).Handler);
}

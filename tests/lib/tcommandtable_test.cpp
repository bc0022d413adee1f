// Commands from a table: name, texts, keys, check state, menus with separators, twin entries
// and buttons, the guarded handler; a table with a missing handler or menu, or a name or key
// given twice, is a programming error.
#include "qtprint.h"
#include "scriptedinteraction.h"
#include "talerrors.h"
#include "tcommandtable.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

namespace {

// A window with the menus "MenuBeeld" and "Popup".
struct TWindow {
  QWidget Window;
  QMenu* View = new QMenu(&Window);
  QMenu* Popup = new QMenu(&Window);
  // Resolves menu names for MakeCommands; any other name gives null, which counts as an unknown
  // menu.
  std::function<QMenu*(const QString&)> MenuOf = [this](const QString& name) -> QMenu* {
    if (name == QStringLiteral("MenuBeeld")) return View;
    if (name == QStringLiteral("Popup")) return Popup;
    return nullptr;
  };
  // Collects what earlier Make calls produced, so a later table on the same window is checked
  // against the names and keys already there.
  TMadeCommands Made;
  TCommandActions Make(const TCommandTable& table) { return MakeCommands(&Window, table, MenuOf, Made, &Window); }
};

TEST(CommandTable, MakesTheActionsIntoTheirMenus) {
  TWindow w;
  int ran = 0;
  // A hint with a bar splits into tooltip and status tip, while a hint without one fills both; a
  // menu name starting with a minus puts a separator before the entry.
  const TCommandActions made = w.Make({
      {.Name = "ActionFontSize", .Caption = "Font grootte", .Hint = "Letters groter (8 tot 13)",
       .Menus = {"MenuBeeld"}, .Run = [&ran] { ++ran; }},
      {.Name = "ActionExpert", .Caption = "Expert", .Hint = "kort|Expertmodus aan of uit",
       .Keys = {Qt::CTRL | Qt::ALT | Qt::Key_E}, .Menus = {"-MenuBeeld", "Popup"}, .Checkable = true,
       .Checked = true, .Awaits = "a test"},
      {.Name = "DeleteWijziging", .Caption = "Delete Wijziging", .Keys = {Qt::CTRL | Qt::Key_Delete},
       .Menus = {"Popup"}, .Visible = false, .KeyContext = Qt::WidgetWithChildrenShortcut, .Run = [] {}},
  });
  ASSERT_EQ(made.All().size(), 3);
  QAction* font = made.Action(QStringLiteral("ActionFontSize"));
  QAction* expert = made.Action(QStringLiteral("ActionExpert"));
  QAction* del = made.Action(QStringLiteral("DeleteWijziging"));
  EXPECT_EQ(made.All(), (QList<QAction*>{font, expert, del}));
  EXPECT_EQ(font->text(), QStringLiteral("Font grootte"));
  EXPECT_EQ(font->toolTip(), QStringLiteral("Letters groter (8 tot 13)"));
  EXPECT_EQ(font->statusTip(), QStringLiteral("Letters groter (8 tot 13)"));
  font->trigger();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(expert->toolTip(), QStringLiteral("kort"));
  EXPECT_EQ(expert->statusTip(), QStringLiteral("Expertmodus aan of uit"));
  EXPECT_EQ(expert->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+E")));
  EXPECT_TRUE(expert->isCheckable());
  EXPECT_TRUE(expert->isChecked());
  expert->trigger();  // a command that awaits its handler only toggles
  EXPECT_FALSE(expert->isChecked());
  // Hidden, and its key is limited to the widget and its children, so the window doesn't take its
  // key.
  EXPECT_FALSE(del->isVisible());
  EXPECT_EQ(del->shortcutContext(), Qt::WidgetWithChildrenShortcut);
  // The view menu: font size, a separator, expert; the window holds the window-wide keys.
  ASSERT_EQ(w.View->actions().size(), 3);
  EXPECT_EQ(w.View->actions()[0], font);
  EXPECT_TRUE(w.View->actions()[1]->isSeparator());
  EXPECT_EQ(w.View->actions()[2], expert);
  EXPECT_EQ(w.Popup->actions(), (QList<QAction*>{expert, del}));
  // Only the expert action, with the default shortcut context, is added to the window.
  EXPECT_TRUE(w.Window.actions().contains(expert));
  EXPECT_FALSE(w.Window.actions().contains(del));
  // A name not in the table is a programming error, not a null result.
  EXPECT_THROW(made.Action(QStringLiteral("ActionNone")), EProgramError);
}

// The entries and buttons that run a command under their own caption: the entry shows the
// command's last key, both follow its enabled state and run it; the key stays the command's.
TEST(CommandTable, TwinEntriesAndButtonsRunTheirCommand) {
  TWindow w;
  int ran = 0;
  // Both keys go to the command and none to the twins; the menu twin shows the last key after a
  // tab in its caption.
  const TCommandActions made = w.Make({
      {.Name = "ActionDropImportTek", .Caption = "+ Item", .Hint = "Importeer uit Droplijst",
       .Keys = {Qt::CTRL | Qt::Key_I, Qt::CTRL | Qt::ALT | Qt::Key_D},
       .Twins = {{.Name = "ActionDropImportTekMenu", .Caption = "+ Doc", .Menu = "Popup"},
                 {.Name = "BtnDropImportTek", .Caption = "+ Item"},
                 {.Name = "Button9", .Caption = "+ Regel", .Hint = "Import Items|Regels importeren"}},
       .Enabled = false, .Run = [&ran] { ++ran; }},
  });
  QAction* action = made.Action(QStringLiteral("ActionDropImportTek"));
  EXPECT_EQ(action->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_I),
                                                     QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D)}));
  ASSERT_EQ(w.Popup->actions().size(), 1);
  QAction* entry = w.Popup->actions().constFirst();
  EXPECT_EQ(entry->objectName(), QStringLiteral("ActionDropImportTekMenu"));
  // The key is written in native text so that the comparison holds on any platform.
  EXPECT_EQ(entry->text(), QStringLiteral("+ Doc\t") + QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D).toString(QKeySequence::NativeText));
  EXPECT_TRUE(entry->shortcuts().isEmpty());
  EXPECT_EQ(entry->statusTip(), QStringLiteral("Importeer uit Droplijst"));

  QPushButton button(&w.Window);
  button.setObjectName(QStringLiteral("BtnDropImportTek"));
  // Bind finds the twin by the button's object name and gives the button its caption and hint, the
  // command's enabled state and its handler.
  made.Bind(&button);
  QPushButton own(&w.Window);
  own.setObjectName(QStringLiteral("Button9"));
  made.Bind(&own);
  EXPECT_EQ(button.text(), QStringLiteral("+ Item"));
  // A twin without its own hint takes the command's hint.
  EXPECT_EQ(button.toolTip(), QStringLiteral("Importeer uit Droplijst"));
  EXPECT_EQ(own.text(), QStringLiteral("+ Regel"));
  // The twin's own hint splits at the bar, like a command's.
  EXPECT_EQ(own.toolTip(), QStringLiteral("Import Items"));
  EXPECT_EQ(own.statusTip(), QStringLiteral("Regels importeren"));

  // Disabled with the command: a click does nothing.
  for (QWidget* control : {static_cast<QWidget*>(&button), static_cast<QWidget*>(&own)}) EXPECT_FALSE(control->isEnabled());
  EXPECT_FALSE(entry->isEnabled());
  entry->trigger();
  button.click();
  // Neither the disabled entry nor the disabled button ran the handler.
  EXPECT_EQ(ran, 0);
  action->setEnabled(true);
  EXPECT_TRUE(entry->isEnabled());
  EXPECT_TRUE(button.isEnabled());
  EXPECT_TRUE(own.isEnabled());
  entry->trigger();
  button.click();
  own.click();
  // Entry, button and own button each ran it once.
  EXPECT_EQ(ran, 3);

  QPushButton stranger(&w.Window);
  stranger.setObjectName(QStringLiteral("BtnNergens"));
  // A button that matches no twin is refused.
  EXPECT_THROW(made.Bind(&stranger), EProgramError);
}

// A handler's error is reported and goes no further than the command; the silent abort is
// not reported.
TEST(CommandTable, HandlersRunGuarded) {
  TScriptedInteraction ui;
  TWindow w;
  bool ran = false;
  const TCommandActions made = w.Make({
      {.Name = "ActionFails", .Caption = "Mislukt", .Run = [&ran] {
         ran = true;
         throw EVrixError(QStringLiteral("mislukt"));
       }},
      {.Name = "ActionAborts", .Caption = "Stil", .Run = [] { Abort(); }},
  });
  // Both triggers return normally: the guard stops the error at the command.
  EXPECT_NO_THROW(made.Action(QStringLiteral("ActionFails"))->trigger());
  EXPECT_TRUE(ran);
  EXPECT_NO_THROW(made.Action(QStringLiteral("ActionAborts"))->trigger());
  ASSERT_EQ(ui.Shown.size(), 1);
  EXPECT_EQ(ui.Shown[0].Kind, QStringLiteral("Error"));
  EXPECT_EQ(ui.Shown[0].Text, QStringLiteral("mislukt"));
}

// Each table is refused whole, before any action is made.
TEST(CommandTable, AFaultyTableIsAProgrammingError) {
  // One empty handler is shared by every case.
  const auto run = [] {};
  // `menu`: a fault only the window can see, which has the menus.
  const struct {
    const char* fault;
    TCommandTable table;
    // Set for faults that only MakeCommands can see; CheckCommands gets the names and keys in use
    // but no menus.
    bool menu = false;
  } cases[] = {
      {"no handler", {{.Name = "ActionX", .Caption = "X"}}},
      {"a handler and what it awaits",
       {{.Name = "ActionX", .Caption = "X", .Enabled = false, .Run = run, .Awaits = "later"}}},
      {"enabled while it awaits its handler", {{.Name = "ActionX", .Caption = "X", .Awaits = "later"}}},
      {"no name", {{.Name = "", .Caption = "X", .Run = run}}},
      {"no caption", {{.Name = "ActionX", .Caption = "", .Run = run}}},
      {"an unknown menu",
       {{.Name = "ActionX", .Caption = "X", .Menus = {"MenuBeeld"}, .Run = run},
        {.Name = "ActionY", .Caption = "Y", .Menus = {"Popup", "-MenuNergens"}, .Run = run}},
       true},
      {"an unknown menu of a twin entry",
       {{.Name = "ActionX", .Caption = "X", .Twins = {{.Name = "ActionXMenu", .Caption = "x", .Menu = "MenuNergens"}},
         .Run = run}},
       true},
      {"a twin without a caption", {{.Name = "ActionX", .Caption = "X", .Twins = {{.Name = "BtnX", .Caption = ""}}, .Run = run}}},
      {"a name twice",
       {{.Name = "ActionX", .Caption = "X", .Run = run}, {.Name = "ActionX", .Caption = "Y", .Run = run}}},
      {"a twin named as a command",
       {{.Name = "ActionX", .Caption = "X", .Run = run},
        {.Name = "ActionY", .Caption = "Y", .Twins = {{.Name = "ActionX", .Caption = "x", .Menu = "Popup"}}, .Run = run}}},
      {"a key twice",
       {{.Name = "ActionX", .Caption = "X", .Keys = {Qt::Key_F2}, .Run = run},
        {.Name = "ActionY", .Caption = "Y", .Keys = {Qt::CTRL | Qt::Key_I, Qt::Key_F2}, .Run = run}}},
      {"a name the window has", {{.Name = "ActionFontSize", .Caption = "X", .Run = run}}},
      {"a key the window has", {{.Name = "ActionY", .Caption = "Y", .Keys = {Qt::CTRL | Qt::ALT | Qt::Key_E}, .Run = run}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    TWindow w;
    // A first table gives the window a name and a key, so later tables can clash with them.
    w.Make({{.Name = "ActionFontSize", .Caption = "Font grootte", .Keys = {Qt::CTRL | Qt::ALT | Qt::Key_E},
             .Menus = {"MenuBeeld"}, .Run = run}});
    // Counting the QAction children before and after shows that no action, separators included, is
    // left behind by a refused table.
    const qsizetype before = w.Window.findChildren<QAction*>().size();
    EXPECT_THROW(w.Make(c.table), EProgramError);
    EXPECT_EQ(w.Window.findChildren<QAction*>().size(), before) << "nothing is made";
    if (!c.menu) {
      // CheckCommands gets the window's name and key as already in use and must find the same
      // fault without a window.
      EXPECT_THROW(CheckCommands(c.table, {QStringLiteral("ActionFontSize")}, {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E)}),
                   EProgramError);
    }
  }
}

}  // namespace

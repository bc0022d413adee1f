/*
 * Turns a declarative command table into QActions, menu entries and button records, and checks the
 * table first. MakeCommands runs CheckCommands, then resolves every menu, then records the table's
 * names and keys in the caller's TMadeCommands, and only after that creates actions, so every
 * possible fault is thrown before the window changes. Twin menu entries and bound buttons forward
 * to their command's action and follow its enabled state through QAction::changed. Faults throw
 * EProgramError with a text "Command <name>: ...".
 */
#include "tcommandtable.h"

#include "guardedcall.h"
#include "talerrors.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace {

[[noreturn]] void Fault(const QString& command, const QString& what) {
  throw EProgramError(QStringLiteral("Command %1: %2").arg(command, what));
}

// A hint "Open|Open a file" gives tool tip "Open" and status tip "Open a file"; without a bar
// StatusTipOf returns the whole hint and ToolTipOf returns it too. Everything after the first bar,
// later bars included, is the status tip.
QString ToolTipOf(const QString& hint) { return hint.section(u'|', 0, 0); }
QString StatusTipOf(const QString& hint) { return hint.contains(u'|') ? hint.section(u'|', 1) : hint; }

// The menu named `place` (without its separator mark); a name nobody knows is a fault.
QMenu* MenuOf(const std::function<QMenu*(const QString&)>& menuOf, const QString& place, const QString& command) {
  // A null lookup function counts as a menu nobody knows.
  QMenu* menu = menuOf ? menuOf(place) : nullptr;
  if (!menu) Fault(command, QStringLiteral("no menu ") + place);
  return menu;
}

// A pop-up entry that runs `target` under its own caption, with the key the menu shows.
void MakeTwinEntry(QMenu* menu, const TCommand& c, const TCommandTwin& twin, QAction* target) {
  QString text = twin.Caption;
  // Qt menus show the text after a tab as the key column; the entry only shows the key and gets no
  // shortcut of its own, so it does not compete with the command's.
  if (!c.Keys.isEmpty() && !c.Keys.last().isEmpty()) text += u'\t' + c.Keys.last().toString(QKeySequence::NativeText);
  QAction* entry = menu->addAction(text);
  entry->setObjectName(twin.Name);
  entry->setEnabled(target->isEnabled());
  if (!twin.Hint.isEmpty()) {
    entry->setToolTip(ToolTipOf(twin.Hint));
    entry->setStatusTip(StatusTipOf(twin.Hint));
  } else if (!target->statusTip().isEmpty()) {
    entry->setStatusTip(target->statusTip());
  }
  // Connected with `target` as context, so the forwarding ends when the action is destroyed.
  QObject::connect(entry, &QAction::triggered, target, [target] { target->trigger(); });
  // QAction::changed fires for any property change, so the entry copies the enabled state each
  // time.
  QObject::connect(target, &QAction::changed, entry, [target, entry] { entry->setEnabled(target->isEnabled()); });
}

}  // namespace

void CheckCommands(const TCommandTable& table, const QStringList& takenNames, const QList<QKeySequence>& takenKeys) {
  // Names from earlier tables seed the set, so a clash across tables is found too.
  QSet<QString> names(takenNames.cbegin(), takenNames.cend());
  QSet<QString> keys;
  // Keys are compared as PortableText strings: two sequences that print the same count as the same
  // key.
  for (const QKeySequence& k : takenKeys) keys.insert(k.toString(QKeySequence::PortableText));
  // Commands and twins share this one set, so a twin cannot reuse a command's name or another
  // twin's.
  const auto takeName = [&names](const QString& command, const QString& name) {
    if (name.isEmpty()) Fault(command, QStringLiteral("a name is empty"));
    if (names.contains(name)) Fault(command, QStringLiteral("the name %1 is given twice").arg(name));
    names.insert(name);
  };
  for (const TCommand& c : table) {
    takeName(c.Name, c.Name);
    if (c.Caption.isEmpty()) Fault(c.Name, QStringLiteral("no caption"));
    if (!c.Run && !c.Awaits) Fault(c.Name, QStringLiteral("no handler"));
    if (c.Run && c.Awaits) Fault(c.Name, QStringLiteral("a handler and what it awaits"));
    // Without a handler only its check state can change: a plain command would do nothing.
    if (c.Awaits && !c.Checkable && c.Enabled) Fault(c.Name, QStringLiteral("enabled without a handler"));
    for (const QKeySequence& k : c.Keys) {
      const QString key = k.toString(QKeySequence::PortableText);
      if (key.isEmpty()) continue;  // a standard key this platform has no binding for
      if (keys.contains(key)) Fault(c.Name, QStringLiteral("the key %1 is given twice").arg(key));
      keys.insert(key);
    }
    for (const TCommandTwin& twin : c.Twins) {
      takeName(c.Name, twin.Name);
      if (twin.Caption.isEmpty()) Fault(c.Name, QStringLiteral("no caption for ") + twin.Name);
    }
  }
}

// Linear search by object name over the commands' actions only; twin names are not found here and
// throw.
QAction* TCommandActions::Action(const QString& name) const {
  for (QAction* a : FActions)
    if (a->objectName() == name) return a;
  throw EProgramError(QStringLiteral("No command ") + name);
}

void TCommandActions::Bind(QAbstractButton* button) const {
  // Only twins without a menu are in FButtons, keyed by the twin's name.
  const auto it = FButtons.constFind(button->objectName());
  if (it == FButtons.cend()) throw EProgramError(QStringLiteral("No button twin ") + button->objectName());
  QAction* a = it->Action;
  button->setText(it->Caption);
  if (!it->Hint.isEmpty()) SetHint(button, it->Hint);
  button->setEnabled(a->isEnabled());
  // A click triggers the action, so a checkable command toggles and its handler runs as from the
  // menu.
  QObject::connect(button, &QAbstractButton::clicked, a, [a] { a->trigger(); });
  QObject::connect(a, &QAction::changed, button, [a, button] { button->setEnabled(a->isEnabled()); });
}

void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(ToolTipOf(hint));
  widget->setStatusTip(StatusTipOf(hint));
}

TCommandActions MakeCommands(QWidget* window, const TCommandTable& table,
                             const std::function<QMenu*(const QString&)>& menuOf, TMadeCommands& taken,
                             const QObject* context) {
  // Throws before `taken` or the window is touched.
  CheckCommands(table, taken.Names, taken.Keys);
  // Every menu is found before anything is made, so a faulty table leaves the window as it was.
  QHash<QString, QMenu*> menus;
  const auto find = [&](const QString& place, const QString& command) {
    // Each menu name is resolved once; MenuOf throws for an unknown one, still before any action
    // exists.
    if (!menus.contains(place)) menus.insert(place, MenuOf(menuOf, place, command));
  };
  for (const TCommand& c : table) {
    // "-MenuOpties" is looked up as "MenuOpties".
    for (const QString& place : c.Menus) find(place.startsWith(u'-') ? place.mid(1) : place, c.Name);
    for (const TCommandTwin& twin : c.Twins)
      if (!twin.Menu.isEmpty()) find(twin.Menu, c.Name);
  }

  // Names and keys are recorded only after every check and menu lookup passed, so a throwing table
  // adds nothing to `taken`.
  for (const TCommand& c : table) {
    taken.Names.append(c.Name);
    for (const TCommandTwin& twin : c.Twins) taken.Names.append(twin.Name);
    for (const QKeySequence& k : c.Keys)
      if (!k.isEmpty()) taken.Keys.append(k);
  }
  TCommandActions made;
  for (const TCommand& c : table) {
    auto* a = new QAction(c.Caption, window);
    a->setObjectName(c.Name);
    if (!c.Hint.isEmpty()) {
      a->setToolTip(ToolTipOf(c.Hint));
      a->setStatusTip(StatusTipOf(c.Hint));
    }
    QList<QKeySequence> keys = c.Keys;
    // Empty sequences are dropped; when none remain setShortcuts is not called and the action has
    // no keys.
    keys.removeAll(QKeySequence());
    if (!keys.isEmpty()) a->setShortcuts(keys);
    a->setShortcutContext(c.KeyContext);
    a->setCheckable(c.Checkable);
    if (c.Checkable) a->setChecked(c.Checked);
    a->setVisible(c.Visible);
    a->setEnabled(c.Enabled);
    // Only window-wide actions are added to the window itself; actions with another context get
    // their keys from the widgets that hold them.
    if (c.KeyContext == Qt::WindowShortcut) window->addAction(a);
    for (const QString& place : c.Menus) {
      const bool separator = place.startsWith(u'-');
      QMenu* menu = menus.value(separator ? place.mid(1) : place);
      // The separator goes directly before this action in that menu, not before the others.
      if (separator) menu->addSeparator();
      menu->addAction(a);
    }
    for (const TCommandTwin& twin : c.Twins) {
      // A button twin is stored with its own hint or, when that is empty, the command's; Bind
      // applies it later.
      if (twin.Menu.isEmpty()) made.FButtons.insert(twin.Name, {a, twin.Caption, twin.Hint.isEmpty() ? c.Hint : twin.Hint});
      else MakeTwinEntry(menus.value(twin.Menu), c, twin, a);
    }
    // The handler is copied into the lambda and run through GuardedCall; the receiver object ends
    // the connection when it is destroyed. Commands that only await get no connection.
    if (c.Run) QObject::connect(a, &QAction::triggered, context ? context : window, [run = c.Run] { GuardedCall(run); });
    made.FActions.append(a);
  }
  return made;
}

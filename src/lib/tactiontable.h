#pragma once
// Actions declared as data. A window feature lists its actions in a table (name, caption,
// hint, shortcut, menus, handler); the window that hosts it makes the QActions from the
// table, puts them into their menus and connects only the handler. Names and shortcuts are
// then in one place per feature and can be checked over the whole window.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QObject;
class QWidget;

struct TActionEntry {
  QString Name;       // object name: "ActionExpert"
  QString Caption;    // menu text: "Expert"
  QString Hint;       // "short|long": tool tip | status line text; a plain hint gives both
  QKeySequence Shortcut;
  // Object names of the menus that list the action, in order; a leading "-" puts a separator
  // before the action in that menu ("-MenuOpties").
  QStringList Menus;
  std::function<void()> Handler;  // runs on trigger (with the checked state applied)
  bool Checkable = false;
  bool Checked = false;
  bool Visible = true;
  bool Enabled = true;
  // Where the shortcut works: the whole window by default; a grid's own key stays with the
  // widget that holds the menu (Qt::WidgetWithChildrenShortcut).
  Qt::ShortcutContext Context = Qt::WindowShortcut;
};

// An entry from a command table's row: name, caption, hint and keys (the first one, in
// portable text, is the shortcut); `work`, when given, runs guarded on trigger.
TActionEntry CommandEntry(const QString& name, const QString& caption, const QString& hint,
                          const QStringList& shortcuts, const std::function<void()>& work);

// Puts a hint on a widget: the tool tip and the text for the status line.
void SetHint(QWidget* widget, const QString& hint);

// Makes the actions of `table` as children of `window` (their shortcuts work wherever the
// focus is in it), adds each to the menus `menuOf` finds by name, and connects its handler,
// which runs only while `context` lives (the window itself when null). A menu name that
// `menuOf` does not know is a programming error (EProgramError).
QList<QAction*> MakeActions(QWidget* window, const QList<TActionEntry>& table,
                            const std::function<QMenu*(const QString&)>& menuOf,
                            const QObject* context = nullptr);

/*
 * Builds QActions from table entries. CommandEntry wraps a command so its errors are reported.
 * MakeActions creates each action as a child of the window, sets its hint, shortcut and state,
 * lists it in its menus and connects its handler.
 */
#include "tactiontable.h"

#include "guardedcall.h"
#include "talerrors.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TActionEntry CommandEntry(const QString& name, const QString& caption, const QString& hint,
                          const QStringList& shortcuts, const std::function<void()>& work) {
  TActionEntry entry;
  entry.Name = name;
  entry.Caption = caption;
  entry.Hint = hint;
  // Only the first key becomes the shortcut; the others are not used.
  if (!shortcuts.isEmpty()) entry.Shortcut = QKeySequence(shortcuts.first(), QKeySequence::PortableText);
  // An empty work leaves the handler empty, and MakeActions then connects nothing.
  if (work) entry.Handler = [work] { GuardedCall(work); };
  return entry;
}

void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint.section(u'|', 0, 0));
  // "Open|Opens the drawing" gives the tool tip "Open" and the status text "Opens the drawing";
  // without "|" both get the whole hint.
  widget->setStatusTip(hint.contains(u'|') ? hint.section(u'|', 1) : hint);
}

QList<QAction*> MakeActions(QWidget* window, const QList<TActionEntry>& table,
                            const std::function<QMenu*(const QString&)>& menuOf, const QObject* context) {
  QList<QAction*> made;
  for (const TActionEntry& entry : table) {
    auto* a = new QAction(entry.Caption, window);
    a->setObjectName(entry.Name);
    if (!entry.Hint.isEmpty()) {
      a->setToolTip(entry.Hint.section(u'|', 0, 0));
      a->setStatusTip(entry.Hint.contains(u'|') ? entry.Hint.section(u'|', 1) : entry.Hint);
    }
    if (!entry.Shortcut.isEmpty()) a->setShortcut(entry.Shortcut);
    a->setShortcutContext(entry.Context);
    a->setCheckable(entry.Checkable);
    if (entry.Checkable) a->setChecked(entry.Checked);
    a->setVisible(entry.Visible);
    a->setEnabled(entry.Enabled);
    // Only window-context actions are added to the window, so that their shortcut works wherever
    // the focus is in it.
    if (entry.Context == Qt::WindowShortcut) window->addAction(a);
    for (const QString& place : entry.Menus) {
      const bool separator = place.startsWith(u'-');
      const QString name = separator ? place.mid(1) : place;
      QMenu* menu = menuOf ? menuOf(name) : nullptr;
      if (!menu) throw EProgramError(QStringLiteral("No menu %1 for %2").arg(name, entry.Name));
      if (separator) menu->addSeparator();
      menu->addAction(a);
    }
    if (entry.Handler)
      QObject::connect(a, &QAction::triggered, context ? context : window, [handler = entry.Handler] { handler(); });
    made.append(a);
  }
  return made;
}

#include "tactiontable.h"

#include "talerrors.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint.section(u'|', 0, 0));
  widget->setStatusTip(hint.contains(u'|') ? hint.section(u'|', 1) : hint);
}

QList<QAction*> MakeActions(QWidget* window, const QList<TActionSpec>& table,
                            const std::function<QMenu*(const QString&)>& menuOf, const QObject* context) {
  QList<QAction*> made;
  for (const TActionSpec& spec : table) {
    auto* a = new QAction(spec.Caption, window);
    a->setObjectName(spec.Name);
    if (!spec.Hint.isEmpty()) {
      a->setToolTip(spec.Hint.section(u'|', 0, 0));
      a->setStatusTip(spec.Hint.contains(u'|') ? spec.Hint.section(u'|', 1) : spec.Hint);
    }
    if (!spec.Shortcut.isEmpty()) a->setShortcut(spec.Shortcut);
    a->setShortcutContext(spec.Context);
    a->setCheckable(spec.Checkable);
    if (spec.Checkable) a->setChecked(spec.Checked);
    a->setVisible(spec.Visible);
    a->setEnabled(spec.Enabled);
    if (spec.Context == Qt::WindowShortcut) window->addAction(a);
    for (const QString& entry : spec.Menus) {
      const bool separator = entry.startsWith(u'-');
      const QString name = separator ? entry.mid(1) : entry;
      QMenu* menu = menuOf ? menuOf(name) : nullptr;
      if (!menu) throw EProgramError(QStringLiteral("No menu %1 for %2").arg(name, spec.Name));
      if (separator) menu->addSeparator();
      menu->addAction(a);
    }
    if (spec.Handler)
      QObject::connect(a, &QAction::triggered, context ? context : window, [handler = spec.Handler] { handler(); });
    made.append(a);
  }
  return made;
}

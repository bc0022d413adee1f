/*
 * Qt widget helpers: a polled Escape check that lets a long loop ask whether to cancel, a width
 * fitter for combo box drop-downs, and a list filler from a file search. The Escape check rests on
 * one lazily made event filter on the application object: key events set or clear its Down flag,
 * and AskCancelOnEscape reads that flag after it has processed pending events.
 */
#include "talwidgets.h"

#include "talfiles.h"
#include "userinteraction.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace {
// Follows whether Escape is held down anywhere in the application.
class TEscapeWatch : public QObject {
public:
  bool Down = false;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeated presses are ignored, so a key that stays held does not set Down again
        // after the question has cleared it: one question per press.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
          Down = event->type() == QEvent::KeyPress;
        break;
      }
      case QEvent::ApplicationDeactivate:
        Down = false;  // the release may go to another application
        break;
      default:
        break;
    }
    // The base result is returned, so the event is never eaten and Escape still reaches its
    // receiver.
    return QObject::eventFilter(watched, event);
  }
};

TEscapeWatch* EscapeWatch() {
  static TEscapeWatch* watch = nullptr;
  // Until an application object exists nothing is installed and nullptr is returned. Parenting to
  // the application deletes the filter with it.
  if (!watch && QCoreApplication::instance()) {
    watch = new TEscapeWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
  }
  return watch;
}
}  // namespace

void AskCancelOnEscape(bool& cancel) {
  TEscapeWatch* watch = EscapeWatch();
  if (!watch) return;
  // Key events are only dispatched to the filter here, so without this Down would not reflect a
  // press made since the last event loop pass.
  QCoreApplication::processEvents();
  if (!watch->Down) return;
  watch->Down = false;  // one question per press
  if (AskYesNo(QStringLiteral("Cancel ?")) == TAnswer::Yes) cancel = true;
}

void FitDropDownWidth(QComboBox* combo) {
  if (!combo) return;
  const QFontMetrics metrics(combo->font());
  int widest = 0;
  for (int i = 0; i < combo->count(); ++i)
    widest = std::max(widest, static_cast<int>(std::lround((metrics.horizontalAdvance(combo->itemText(i)) + 8) * 1.1)));
  int width = std::max(combo->width(), widest);
  // More items than fit show a scroll bar, so its width plus 20 px is added.
  if (combo->count() > combo->maxVisibleItems())
    width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo) + 20;
  combo->view()->setMinimumWidth(width);
}

void FillListWithFiles(const QString& folder, const QString& mask, QListWidget* list) {
  if (!list) return;
  QStringList files;
  FindFiles(folder, mask, files, true);
  list->clear();
  list->addItems(files);
}


#pragma once
// Hands the drag events (enter, move, drop) of the widget it is installed on to a handler;
// other events pass. Features use it to take drops on widgets the main window owns.
#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

class TDropFilter : public QObject {
public:
  explicit TDropFilter(std::function<bool(QEvent*)> handler) : FHandler(std::move(handler)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return FHandler(event);
      default:
        return QObject::eventFilter(watched, event);
    }
  }

private:
  std::function<bool(QEvent*)> FHandler;
};

#pragma once
// The application object. An error that no operation handled is shown in an error box with
// its message, and the program keeps running.
#include <QApplication>

class TVrixApplication : public QApplication {
public:
  TVrixApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

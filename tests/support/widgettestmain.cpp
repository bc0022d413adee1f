// The widget tests (application windows, register grids) run offscreen with a Qt application,
// the program's start date format and the Windows variables of the settings formulas set as on
// a workstation.
#include "localpath.h"
#include "taldate.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  ResetApplicationShortDateFormat();
  InitWindowsEnvironmentFromXdg();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

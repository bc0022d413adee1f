// The register widget tests run offscreen with a Qt application, the Dutch short date and the
// Windows variables of the settings formulas set as on a workstation.
#include "localpath.h"
#include "taldate.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  SetApplicationShortDateFormat(QStringLiteral("dd-MM-yyyy"), u'-');
  InitWindowsEnvironmentFromXdg();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

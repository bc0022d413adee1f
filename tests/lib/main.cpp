// The library tests need a QApplication for the window helpers; they run offscreen.
#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Also when ctest lists the tests, which it does without the test environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

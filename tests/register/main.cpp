// The register tests need a Qt application for the SQL driver plugins; no windows.
#include "taldate.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  ResetApplicationShortDateFormat();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The platform tests run with a QCoreApplication (local sockets, lock files) and the Windows
// variables of the settings formulas set as on a workstation.
#include "localpath.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  InitWindowsEnvironmentFromXdg();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

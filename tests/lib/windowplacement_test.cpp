#include "windowplacement.h"
#include "qtprint.h"

#include "tinifile.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
class PlacementTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.setObjectName(QStringLiteral("FormVrixVersie"));
    window.setGeometry(designed);
  }
  QString Ini(const QByteArray& content) {
    QFile f(ini);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return ini;
  }
  QString Section() const { return QStringLiteral("FormVrixVersie") + MonitorSignature(); }

  QTemporaryDir dir;
  QString ini = dir.filePath(QStringLiteral("user.ini"));
  const QRect designed{50, 60, 640, 480};
  QWidget window;
};

TEST(MonitorSignature, EntryFormatAndOffscreenScreen) {
  EXPECT_EQ(MonitorEntry(0, 96, true, QRect(0, 0, 1920, 1080)), QStringLiteral("0=96DPI(True,0,0,1920,1080)"));
  EXPECT_EQ(MonitorEntry(1, 144, false, QRect(-2560, 10, 2560, 1440)), QStringLiteral("1=144DPI(False,-2560,10,2560,1440)"));
  const QString signature = MonitorSignature();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^0=\\d+DPI\\(True,-?\\d+,-?\\d+,\\d+,\\d+\\)$")).match(signature).hasMatch())
      << signature.toStdString();
  const QRect g = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(signature.endsWith(QStringLiteral(",%1,%2)").arg(g.width()).arg(g.height())));
}

TEST_F(PlacementTest, MissingFileChangesNothingAndCreatesNothing) {
  RestoreWindowPlacement(&window, ini);
  EXPECT_EQ(window.geometry(), designed);
  SaveWindowPlacement(&window, ini);
  EXPECT_FALSE(QFile::exists(ini));
}

TEST_F(PlacementTest, SectionOfAnotherMonitorSetUpIsIgnored) {
  Ini("[FormVrixVersie0=96DPI(True,0,0,7680,4320)]\nTop=1\nLeft=2\nHeight=300\nWidth=400\nWindowState=3\n");
  RestoreWindowPlacement(&window, ini);
  EXPECT_EQ(window.geometry(), designed);
  EXPECT_FALSE(window.isMaximized());
}

TEST_F(PlacementTest, SaveThenRestoreRoundTripKeepsOtherSections) {
  Ini("; layout\n[FormVrixVersie0=96DPI(True,0,0,7680,4320)]\nTop=1\n");
  window.setGeometry(100, 120, 400, 300);
  SaveWindowPlacement(&window, ini);
  const TIniFile saved(ini);
  const QString section = Section();
  EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("Top"), -1), 120);
  EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("Left"), -1), 100);
  EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("Height"), -1), 300);
  EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("Width"), -1), 400);
  EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("WindowState"), -1), 1);
  EXPECT_FALSE(saved.ReadString(section, QStringLiteral("Datetime"), QString()).isEmpty());
  EXPECT_EQ(saved.ReadInteger(QStringLiteral("FormVrixVersie0=96DPI(True,0,0,7680,4320)"), QStringLiteral("Top"), -1), 1);
  EXPECT_TRUE(saved.Text().startsWith(QStringLiteral("; layout")));

  QWidget other;
  other.setObjectName(QStringLiteral("FormVrixVersie"));
  other.setGeometry(designed);
  RestoreWindowPlacement(&other, ini);
  EXPECT_EQ(other.geometry(), QRect(100, 120, 400, 300));
  EXPECT_FALSE(other.isMaximized());

  QWidget browser;  // another window has its own section
  browser.setObjectName(QStringLiteral("FormBrowser"));
  browser.setGeometry(designed);
  RestoreWindowPlacement(&browser, ini);
  EXPECT_EQ(browser.geometry(), designed);
}

TEST_F(PlacementTest, MissingKeysKeepCurrentValuesAndStateThreeMaximises) {
  Ini(QStringLiteral("[%1]\nLeft=10\nTop=20\nWindowState=3\n").arg(Section()).toUtf8());
  RestoreWindowPlacement(&window, ini);
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
  window.setWindowState(Qt::WindowNoState);
  EXPECT_EQ(window.geometry(), QRect(10, 20, designed.width(), designed.height()));
}

TEST_F(PlacementTest, OtherStatesLeaveTheWindowStateAlone) {
  Ini(QStringLiteral("[%1]\nLeft=10\nTop=20\nWidth=300\nHeight=200\nWindowState=2\n").arg(Section()).toUtf8());
  RestoreWindowPlacement(&window, ini);
  EXPECT_EQ(window.windowState(), Qt::WindowNoState);
  EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));
}

TEST_F(PlacementTest, MaximisedWindowSavesItsNormalRectangle) {
  Ini("");
  window.show();
  window.setGeometry(30, 40, 500, 400);
  window.showMaximized();
  QCoreApplication::processEvents();
  SaveWindowPlacement(&window, ini);
  const TIniFile saved(ini);
  const QString section = Section();
  EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("WindowState"), -1), 3);
  EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("Width"), -1), 500);
  EXPECT_EQ(saved.ReadInteger(section, QStringLiteral("Height"), -1), 400);
}
}  // namespace

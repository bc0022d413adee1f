/*
 * Checks that SaveWindowPlacement and RestoreWindowPlacement keep a widget's place in an INI
 * section named by its object name plus MonitorSignature, so a layout saved under another monitor
 * setup is ignored. Each PlacementTest starts with a widget at a designed rectangle and a user.ini
 * path in a fresh temporary folder. Ini writes raw bytes there, then restore or save is called,
 * and the geometry or the saved keys Left, Top, Width, Height, WindowState and Datetime are
 * checked through TIniFile. Missing keys and rectangles that cannot lie on a screen keep the
 * current values, and WindowState 3 maximises.
 */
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
  // Every test's window gets the name that selects its section and the designed rectangle that the
  // fallback comparisons expect.
  void SetUp() override {
    window.setObjectName(QStringLiteral("FormVrixVersie"));
    window.setGeometry(designed);
  }
  // Overwrites user.ini with exactly these bytes and returns its path; an empty array still makes
  // the file exist.
  QString Ini(const QByteArray& content) {
    QFile f(ini);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return ini;
  }
  // Built from the screens of the running session, so the same name is found only under the same
  // monitor layout.
  QString Section() const { return QStringLiteral("FormVrixVersie") + MonitorSignature(); }

  QTemporaryDir dir;
  // Members are initialised in declaration order, so dir exists before its path is used here.
  QString ini = dir.filePath(QStringLiteral("user.ini"));
  const QRect designed{50, 60, 640, 480};
  QWidget window;
};

// The live signature must hold exactly one entry, numbered 0 and primary, and end with the primary
// screen's width and height.
TEST(MonitorSignature, EntryFormatAndOffscreenScreen) {
  EXPECT_EQ(MonitorEntry(0, 96, true, QRect(0, 0, 1920, 1080)), QStringLiteral("0=96DPI(True,0,0,1920,1080)"));
  EXPECT_EQ(MonitorEntry(1, 144, false, QRect(-2560, 10, 2560, 1440)), QStringLiteral("1=144DPI(False,-2560,10,2560,1440)"));
  const QString signature = MonitorSignature();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^0=\\d+DPI\\(True,-?\\d+,-?\\d+,\\d+,\\d+\\)$")).match(signature).hasMatch())
      << signature.toStdString();
  const QRect g = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(signature.endsWith(QStringLiteral(",%1,%2)").arg(g.width()).arg(g.height())));
}

// Restoring from a missing file leaves the window as designed, and saving does not create the
// file.
TEST_F(PlacementTest, MissingFileChangesNothingAndCreatesNothing) {
  RestoreWindowPlacement(&window, ini);
  EXPECT_EQ(window.geometry(), designed);
  SaveWindowPlacement(&window, ini);
  EXPECT_FALSE(QFile::exists(ini));
}

// A 7680x4320 layout does not match this run's signature, so nothing is applied, not even
// WindowState 3.
TEST_F(PlacementTest, SectionOfAnotherMonitorSetUpIsIgnored) {
  Ini("[FormVrixVersie0=96DPI(True,0,0,7680,4320)]\nTop=1\nLeft=2\nHeight=300\nWidth=400\nWindowState=3\n");
  RestoreWindowPlacement(&window, ini);
  EXPECT_EQ(window.geometry(), designed);
  EXPECT_FALSE(window.isMaximized());
}

// Saving a window that is not maximised writes its rectangle, state 1 and a Datetime into the
// current signature's section. The other layout's section and the leading comment stay.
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

  // A second widget with the same object name takes the saved rectangle, while FormBrowser has no
  // section and keeps its place.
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

// Only Left and Top are stored, so width and height stay as designed. Clearing the maximised state
// shows the normal rectangle underneath.
TEST_F(PlacementTest, MissingKeysKeepCurrentValuesAndStateThreeMaximises) {
  Ini(QStringLiteral("[%1]\nLeft=10\nTop=20\nWindowState=3\n").arg(Section()).toUtf8());
  RestoreWindowPlacement(&window, ini);
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
  window.setWindowState(Qt::WindowNoState);
  EXPECT_EQ(window.geometry(), QRect(10, 20, designed.width(), designed.height()));
}

// WindowState 2 leaves the window state unchanged, but the rectangle is still applied.
TEST_F(PlacementTest, OtherStatesLeaveTheWindowStateAlone) {
  Ini(QStringLiteral("[%1]\nLeft=10\nTop=20\nWidth=300\nHeight=200\nWindowState=2\n").arg(Section()).toUtf8());
  RestoreWindowPlacement(&window, ini);
  EXPECT_EQ(window.windowState(), Qt::WindowNoState);
  EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));
}

// A stored rectangle is used only when it can be a window on a screen; otherwise the window
// keeps its place. Offsets are from the primary screen's top left; "right"/"bottom" stand for
// just past the screen's right or bottom edge.
TEST_F(PlacementTest, RectanglesThatCannotBeAWindowOnAScreenAreIgnored) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const int x = screen.x();
  const int y = screen.y();
  // Every sane rectangle is at most 300 by 200 at offset 10,20, so it fits only on a screen at
  // least this large.
  ASSERT_GE(screen.width(), 400);
  ASSERT_GE(screen.height(), 300);
  // On a screen 1920 wide, the right-edge case puts left at x+1870: 250 of its 300 pixels are off
  // screen, but it is still restored. A screen-wide rectangle is accepted and one pixel wider is
  // not. The case that ends where the screen begins spans x-300 to x-1, so it overlaps nothing.
  const struct {
    const char* name;
    QString left, top, width, height;
    bool restored;
  } cases[] = {
      {"sane", QString::number(x + 10), QString::number(y + 20), QStringLiteral("300"), QStringLiteral("200"), true},
      {"partly off the right edge", QString::number(x + screen.width() - 50), QString::number(y + 20),
       QStringLiteral("300"), QStringLiteral("200"), true},
      {"screen-sized", QString::number(x), QString::number(y), QString::number(screen.width()),
       QString::number(screen.height()), true},
      {"40000 wide", QString::number(x + 10), QString::number(y + 20), QStringLiteral("40000"), QStringLiteral("200"), false},
      {"wider than the screen by one", QString::number(x), QString::number(y), QString::number(screen.width() + 1),
       QStringLiteral("200"), false},
      {"int max wide", QString::number(x + 10), QString::number(y + 20), QStringLiteral("2147483647"),
       QStringLiteral("200"), false},
      {"int max high", QString::number(x + 10), QString::number(y + 20), QStringLiteral("300"),
       QStringLiteral("2147483647"), false},
      {"int max left", QStringLiteral("2147483647"), QString::number(y + 20), QStringLiteral("300"),
       QStringLiteral("200"), false},
      {"int min top", QString::number(x + 10), QStringLiteral("-2147483648"), QStringLiteral("300"),
       QStringLiteral("200"), false},
      {"negative width", QString::number(x + 10), QString::number(y + 20), QStringLiteral("-300"), QStringLiteral("200"), false},
      {"negative height", QString::number(x + 10), QString::number(y + 20), QStringLiteral("300"), QStringLiteral("-1"), false},
      {"zero width", QString::number(x + 10), QString::number(y + 20), QStringLiteral("0"), QStringLiteral("200"), false},
      {"zero height", QString::number(x + 10), QString::number(y + 20), QStringLiteral("300"), QStringLiteral("0"), false},
      {"right of every screen", QString::number(x + screen.width() + 100000), QString::number(y + 20),
       QStringLiteral("300"), QStringLiteral("200"), false},
      {"ends where the screen begins", QString::number(x - 300), QString::number(y + 20), QStringLiteral("300"),
       QStringLiteral("200"), false},
      {"above every screen", QString::number(x + 10), QString::number(y - 100000), QStringLiteral("300"),
       QStringLiteral("200"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget w;
    w.setObjectName(QStringLiteral("FormVrixVersie"));
    w.setGeometry(designed);
    Ini(QStringLiteral("[%1]\nLeft=%2\nTop=%3\nWidth=%4\nHeight=%5\nWindowState=1\n")
            .arg(Section(), c.left, c.top, c.width, c.height)
            .toUtf8());
    RestoreWindowPlacement(&w, ini);
    // Converting back with toInt is needed only for restored cases, and all of those are within
    // int range.
    const QRect expected = c.restored ? QRect(c.left.toInt(), c.top.toInt(), c.width.toInt(), c.height.toInt()) : designed;
    EXPECT_EQ(w.geometry(), expected);
  }
}

// The 40000-wide rectangle is rejected, yet WindowState 3 still maximises, and the normal
// rectangle stays as designed.
TEST_F(PlacementTest, AnIgnoredRectangleStillMaximises) {
  Ini(QStringLiteral("[%1]\nLeft=10\nTop=20\nWidth=40000\nHeight=200\nWindowState=3\n").arg(Section()).toUtf8());
  RestoreWindowPlacement(&window, ini);
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
  window.setWindowState(Qt::WindowNoState);
  EXPECT_EQ(window.geometry(), designed);
}

// A maximised window saves state 3 with the rectangle it had before maximising. processEvents lets
// the state change apply before the save, and Ini("") makes the file exist so that the save writes
// it.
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

#include "windowplacement.h"

#include "localpath.h"
#include "tinifile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace {
const QString Top = QStringLiteral("Top");
const QString Left = QStringLiteral("Left");
const QString Height = QStringLiteral("Height");
const QString Width = QStringLiteral("Width");
const QString State = QStringLiteral("WindowState");

// The window's normal (restored) rectangle, also while it is maximised or minimised.
QRect NormalRect(const QWidget* window) {
  const bool special = window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
  if (special && window->normalGeometry().isValid()) return window->normalGeometry();
  return window->geometry();
}

QString SectionOf(const QWidget* window) { return window->objectName() + MonitorSignature(); }

// Whether a stored rectangle can be a window's: a positive size no larger than a screen it
// meets. Worked out in 64 bit, since the values come from a file that anyone may edit.
bool FitsAScreen(qint64 left, qint64 top, qint64 width, qint64 height) {
  if (width <= 0 || height <= 0) return false;
  const qint64 right = left + width;  // exclusive
  const qint64 bottom = top + height;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    const QRect whole = screen->geometry();
    const bool meets = left < qint64(area.x()) + area.width() && right > area.x() &&
                       top < qint64(area.y()) + area.height() && bottom > area.y();
    if (meets && width <= whole.width() && height <= whole.height()) return true;
  }
  return false;
}
}  // namespace

QString MonitorEntry(int number, int dpi, bool primary, const QRect& geometry) {
  return QStringLiteral("%1=%2DPI(%3,%4,%5,%6,%7)")
      .arg(number)
      .arg(dpi)
      .arg(primary ? QStringLiteral("True") : QStringLiteral("False"))
      .arg(geometry.left())
      .arg(geometry.top())
      .arg(geometry.width())
      .arg(geometry.height());
}

QString MonitorSignature() {
  QStringList entries;
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (qsizetype i = 0; i < screens.size(); ++i)
    entries.append(MonitorEntry(static_cast<int>(i), qRound(screens[i]->logicalDotsPerInch()),
                                screens[i] == primary, screens[i]->geometry()));
  return entries.join(u':');
}

void RestoreWindowPlacement(QWidget* window, const QString& iniFile) {
  if (!window) return;
  const QString local = LocalPath(iniFile);
  if (!QFileInfo(local).isFile()) return;
  const TIniFile ini(local);
  const QString section = SectionOf(window);
  if (!ini.SectionExists(section)) return;
  const QRect current = NormalRect(window);
  const int left = ini.ReadInteger(section, Left, current.left());
  const int top = ini.ReadInteger(section, Top, current.top());
  const int width = ini.ReadInteger(section, Width, current.width());
  const int height = ini.ReadInteger(section, Height, current.height());
  // A rectangle off every screen, empty, or larger than the screen (an edited or damaged
  // file) would give an invisible or enormous window: the window keeps its place.
  if (FitsAScreen(left, top, width, height)) {
    const QRect rect(left, top, width, height);
    // Setting the normal rectangle keeps the show state: leave a special state, set, return to it.
    const Qt::WindowStates state = window->windowState();
    if (state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
      window->setWindowState(Qt::WindowNoState);
      window->setGeometry(rect);
      window->setWindowState(state);
    } else {
      window->setGeometry(rect);
    }
  }
  if (ini.ReadInteger(section, State, 1) == 3)
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

bool SaveWindowPlacement(QWidget* window, const QString& iniFile) {
  if (!window) return true;
  const QString local = LocalPath(iniFile);
  if (!QFileInfo(local).isFile()) return true;  // never creates the file
  TIniFile ini(local);
  const QString section = SectionOf(window);
  const QRect rect = NormalRect(window);
  const Qt::WindowStates state = window->windowState();
  const int show = state & Qt::WindowMinimized ? 2 : state & (Qt::WindowMaximized | Qt::WindowFullScreen) ? 3 : 1;
  ini.WriteString(section, QStringLiteral("Datetime"),
                  QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
  ini.WriteInteger(section, Top, rect.top());
  ini.WriteInteger(section, Left, rect.left());
  ini.WriteInteger(section, Height, rect.height());
  ini.WriteInteger(section, Width, rect.width());
  ini.WriteInteger(section, State, show);
  return ini.UpdateFile();
}

/*
 * Routes Qt's non-critical messages into the log window, keeping them in a list until SetLogWindow
 * names one. A mutex guards the shared handler state, and lines from other threads reach the
 * window by a queued call. Install and Uninstall swap Qt's message handler and restore the
 * previous one. Also loads Qt's Dutch qtbase translation.
 */
#include "startupdiagnostics.h"

#include "tformlog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTranslator>

QTranslator* InstallDutchQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Fails, returning nullptr, when no qtbase file for nl_NL is found in Qt's translations folder.
  if (!translator->load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"),
                        QStringLiteral("_"), folder)) {
    delete translator;
    return nullptr;
  }
  if (QCoreApplication::installTranslator(translator)) return translator;
  delete translator;
  return nullptr;
}

namespace {

QMutex Lock;
QtMessageHandler Previous = nullptr;
bool IsInstalled = false;
QStringList KeptLines;
QPointer<TFormLog> Log;
thread_local bool Handling = false;

void Deliver(const QString& line) {
  TFormLog* log = nullptr;
  {
    QMutexLocker locker(&Lock);
    log = Log.data();
    if (!log) {
      KeptLines.append(line);
      return;
    }
  }
  // AddLine runs outside the lock. Other threads post to the window's thread, and the QPointer
  // drops the line if the window is gone by then.
  if (QThread::currentThread() == log->thread()) {
    log->AddLine(line);
    return;
  }
  QPointer<TFormLog> target(log);
  QMetaObject::invokeMethod(
      log, [target, line] { if (target) target->AddLine(line); }, Qt::QueuedConnection);
}

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Critical and fatal messages, and any message raised while one is being delivered, keep
  // Qt's own way to standard error.
  if (type == QtCriticalMsg || type == QtFatalMsg || Handling) {
    if (Previous) Previous(type, context, message);
    return;
  }
  // The flag is per thread, so a message raised inside Deliver takes the Previous path instead of
  // recursing.
  Handling = true;
  Deliver(message);
  Handling = false;
}

}  // namespace

namespace StartupMessages {

void Install() {
  QMutexLocker locker(&Lock);
  if (IsInstalled) return;
  Previous = qInstallMessageHandler(Handler);
  IsInstalled = true;
}

void Uninstall() {
  QMutexLocker locker(&Lock);
  if (!IsInstalled) return;
  qInstallMessageHandler(Previous);
  Previous = nullptr;
  IsInstalled = false;
}

bool Installed() {
  QMutexLocker locker(&Lock);
  return IsInstalled;
}

void SetLogWindow(TFormLog* log) {
  QStringList kept;
  {
    QMutexLocker locker(&Lock);
    Log = log;
    // Lines are taken only when a window is set, so a null `log` leaves them kept and the loop
    // below stays empty; the lines are replayed in order outside the lock.
    if (log) kept.swap(KeptLines);
  }
  for (const QString& line : kept) log->AddLine(line);
}

QStringList Kept() {
  QMutexLocker locker(&Lock);
  return KeptLines;
}

}  // namespace StartupMessages

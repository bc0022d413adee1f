#pragma once
// One running program per user session. The first start takes a lock file named after "VRIXVERSIE"
// and the user, and listens on a local socket of the same name. A later start finds the lock
// taken, asks the first program over the socket to show its main window maximised and in
// front, and learns whether it did.
//
// The lock file stands for the named semaphore: it exists from the very start, before any
// window, and the system releases it when the process ends, also after a crash.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

class TSingleInstance : public QObject {
  Q_OBJECT
public:
  enum class TState {
    First,            // this is the only program: go on starting
    RunningShown,     // another program runs and brought its window forward
    RunningNotFound,  // another program runs but did not answer (still starting, or hung)
  };

  // `name` defaults to DefaultName(). The lock file and the socket live in the user's own
  // runtime folder (Folder()), which no other user can write to.
  explicit TSingleInstance(const QString& name = QString(), QObject* parent = nullptr);
  ~TSingleInstance() override;

  // "VRIXVERSIE-" + the user's account name.
  static QString DefaultName();
  // The session's runtime folder ($XDG_RUNTIME_DIR), else a private folder of this user and
  // this display (WAYLAND_DISPLAY, else DISPLAY) in the temporary folder, so a second session
  // of the same user on another display starts its own program.
  static QString Folder();
  // The display that names the session; empty without one.
  static QString SessionDisplay();
  // Folder() from its parts: an empty text when the private folder belongs to someone else.
  static QString SessionFolder(const QString& runtimeDir, const QString& display, const QString& tempDir);
  // The socket of `name` in that folder.
  static QString SocketPath(const QString& name);

  // Takes the lock, or asks the running program to show itself. `answerTimeoutMs` bounds the
  // wait for its answer.
  TState Acquire(int answerTimeoutMs = 3000);
  // The first program's answer to a second start: bring the main window forward. Returns
  // false while there is no main window yet.
  void SetShowHandler(std::function<bool()> handler) { FShowHandler = std::move(handler); }
  // Ends listening and frees the lock (the end of the program).
  void Release();

  // Asks a running program whether its main window exists, without showing it; true when it
  // answers "READY". `socket` is a name (in Folder()) or a full socket path.
  static bool IsReady(const QString& socket, int timeoutMs = 1000);

  QString Name() const { return FName; }

private:
  void OnNewConnection();
  QString FName;
  std::unique_ptr<QLockFile> FLock;
  QLocalServer* FServer = nullptr;
  std::function<bool()> FShowHandler;
};

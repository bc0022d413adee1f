#include "singleinstance.h"

#include "tallocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace {

uint CurrentUserId() { return static_cast<uint>(::getuid()); }

const QByteArray RequestShow = "SHOW\n";
const QByteArray RequestPing = "PING\n";

// Sends one request line and waits for one answer line.
QByteArray Request(const QString& name, const QByteArray& request, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeoutMs)) return {};
  socket.write(request);
  if (!socket.waitForBytesWritten(timeoutMs)) return {};
  QByteArray answer;
  while (!answer.contains('\n')) {
    if (!socket.waitForReadyRead(timeoutMs)) break;
    answer += socket.readAll();
  }
  socket.disconnectFromServer();
  return answer.trimmed();
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& name, QObject* parent)
    : QObject(parent), FName(name.isEmpty() ? DefaultName() : name) {}

TSingleInstance::~TSingleInstance() { Release(); }

QString TSingleInstance::DefaultName() {
  QString user = GetWindowsUserName();
  // The name becomes a file name in the temporary folder: keep it to safe characters.
  for (QChar& c : user)
    if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.') c = u'_';
  return QStringLiteral("VRIXVERSIE-") + user;
}

QString TSingleInstance::Folder() {
  return SessionFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), SessionDisplay(), QDir::tempPath());
}

QString TSingleInstance::SessionDisplay() {
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  return wayland.isEmpty() ? qEnvironmentVariable("DISPLAY") : wayland;
}

QString TSingleInstance::SessionFolder(const QString& runtimeDir, const QString& display, const QString& tempDir) {
  // The session's own runtime folder, when the session has one.
  if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir()) return runtimeDir;
  // Otherwise a private folder of this user and this display in the temporary folder: another
  // session of the same user on another display runs its own program.
  QString tag = display.isEmpty() ? QStringLiteral("console") : display;
  for (QChar& c : tag)
    if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.') c = u'_';
  const QString folder = QDir(tempDir).filePath(
      QStringLiteral("vrixversie-%1-%2").arg(QString::number(CurrentUserId()), tag));
  QDir().mkpath(folder);
  QFileInfo info(folder);
  // A folder someone else made (or opened to others) is not used for the lock: a foreign
  // lock or socket there could stand in for this user's program.
  if (!info.isDir() || info.ownerId() != CurrentUserId()) return QString();
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return folder;
}

QString TSingleInstance::SocketPath(const QString& name) {
  return QDir(Folder()).filePath(name);
}

TSingleInstance::TState TSingleInstance::Acquire(int answerTimeoutMs) {
  // Without a folder of its own the program runs unguarded rather than trust a foreign one.
  if (Folder().isEmpty()) return TState::First;
  const QString socket = SocketPath(FName);
  FLock = std::make_unique<QLockFile>(socket + QStringLiteral(".lock"));
  FLock->setStaleLockTime(0);  // only a lock of a process that ended counts as stale
  if (!FLock->tryLock(0)) {
    FLock.reset();
    const QByteArray answer = Request(socket, RequestShow, answerTimeoutMs);
    return answer == "SHOWN" ? TState::RunningShown : TState::RunningNotFound;
  }
  // We hold the lock, so a socket file left by an ended program is stale.
  QLocalServer::removeServer(socket);
  FServer = new QLocalServer(this);
  FServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
  FServer->listen(socket);
  return TState::First;
}

void TSingleInstance::OnNewConnection() {
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) return;
      const QByteArray request = socket->readLine();
      QByteArray answer;
      if (request == RequestShow)
        answer = (FShowHandler && FShowHandler()) ? "SHOWN\n" : "NOTFOUND\n";
      else if (request == RequestPing)
        answer = FShowHandler ? "READY\n" : "STARTING\n";
      else
        answer = "UNKNOWN\n";
      socket->write(answer);
      socket->flush();
    });
  }
}

void TSingleInstance::Release() {
  if (FServer) {
    FServer->close();
    delete FServer;
    FServer = nullptr;
  }
  if (FLock) {
    FLock->unlock();
    FLock.reset();
  }
}

bool TSingleInstance::IsReady(const QString& socket, int timeoutMs) {
  const QString path = QDir::isAbsolutePath(socket) ? socket : SocketPath(socket);
  return Request(path, RequestPing, timeoutMs) == "READY";
}

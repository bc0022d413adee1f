#include "singleinstance.h"

#include "tallocations.h"

#include <QDir>
#include <QStandardPaths>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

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
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString TSingleInstance::SocketPath(const QString& name) {
  return QDir(Folder()).filePath(name);
}

TSingleInstance::TState TSingleInstance::Acquire(int answerTimeoutMs) {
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

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TScopedEnv::TScopedEnv(const char* name, const QString& value)
    : FName(name), FOld(qgetenv(name)), FHadOld(qEnvironmentVariableIsSet(name)) {
  if (value.isNull()) qunsetenv(name);
  else qputenv(name, value.toUtf8());
}

TScopedEnv::~TScopedEnv() {
  if (FHadOld) qputenv(FName.constData(), FOld);
  else qunsetenv(FName.constData());
}

TTempDrive::TTempDrive(QChar letter)
    : FEnv(QByteArray("VRIX_DRIVE_" + QString(letter.toUpper()).toLatin1()).constData(), FDir.path()) {}

QString TTempDrive::Path(const QString& relative) const {
  QString r = relative;
  r.replace(u'\\', u'/');
  while (r.startsWith(u'/')) r.remove(0, 1);
  return FDir.path() + u'/' + r;
}

QString TTempDrive::MakeFile(const QString& relative, const QByteArray& content) {
  const QString path = Path(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(content);
  return path;
}

QString TTempDrive::MakeDir(const QString& relative) {
  const QString path = Path(relative);
  QDir().mkpath(path);
  return path;
}

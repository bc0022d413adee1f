/*
 * Helpers for tests that touch the file system and the environment. TScopedEnv sets or unsets a
 * variable and restores its earlier state when destroyed. TTempDrive ties a temporary folder to
 * VRIX_DRIVE_<letter> and creates files under it. FDir is declared before FEnv, so the folder
 * exists before the variable reads its path, and the variable is restored before the folder is
 * removed.
 */
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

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
  // A failed open writes nothing, yet the path is still returned.
  if (f.open(QIODevice::WriteOnly)) f.write(content);
  return path;
}

QString TTempDrive::MakeDir(const QString& relative) {
  const QString path = Path(relative);
  QDir().mkpath(path);
  return path;
}

QByteArray MinimalPdf(const QByteArray& note) {
  const QList<QByteArray> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
      "<< /Title (" + note + ") >>"};
  QByteArray pdf = "%PDF-1.4\n";
  QList<int> offsets;
  for (int i = 0; i < objects.size(); ++i) {
    // Each object's byte offset is noted before it is appended, because the xref table lists these
    // offsets.
    offsets.append(int(pdf.size()));
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
  }
  const int xref = int(pdf.size());
  // Entry 0 is the free-list head, so Size is the object count plus one: 5 here.
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (int offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

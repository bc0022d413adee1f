#pragma once
// Test helpers: a temporary project drive, scoped environment variables and real PDFs.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

// Sets an environment variable for the lifetime of the object and restores it after.
class TScopedEnv {
public:
  TScopedEnv(const char* name, const QString& value);  // a null QString unsets the variable
  ~TScopedEnv();
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

private:
  QByteArray FName;
  QByteArray FOld;
  bool FHadOld;
};

// A temporary folder that stands for the project drive K: (VRIX_DRIVE_K points at it).
class TTempDrive {
public:
  explicit TTempDrive(QChar letter = u'K');
  QString Root() const { return FDir.path(); }
  // Path of `relative` (written with / or \) under the drive root.
  QString Path(const QString& relative) const;
  // Creates a file with `content` (and its folders); returns its full path.
  QString MakeFile(const QString& relative, const QByteArray& content = "x");
  QString MakeDir(const QString& relative);

private:
  QTemporaryDir FDir;
  TScopedEnv FEnv;
};

// A real one-page PDF carrying `note` in its document information, so files differ.
QByteArray MinimalPdf(const QByteArray& note);

#pragma once
// Where a generated office goes: the register (an SQLite file or a MariaDB database, with
// the program's own schema), the project drive (history archive and publication tree), and
// the manifest that tells the benchmarks what they find where.
#include "officegen.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TDbConnection;

// Bumped whenever the generator's output changes, so a cached office of an older generator
// is never taken for the current one.
constexpr int GeneratorVersion = 2;

// Writes the rows of generated projects into the register tables of a connection. The
// tables are created by the program's schema (EnsureRegisterSchema) after dropping any that
// exist; rows go in by multi-row INSERTs with bound values, in transactions.
class TRegisterWriter {
public:
  explicit TRegisterWriter(TDbConnection& connection);
  ~TRegisterWriter();
  void Add(const TGenProject& project);
  // Writes what is left and commits.
  void Finish();

  long long Rows() const { return FRows; }

private:
  struct TTable;
  void Flush(TTable& table);
  void Append(TTable& table, const QVariantList& values);

  TDbConnection& FConnection;
  std::vector<std::unique_ptr<TTable>> FTables;
  long long FRows = 0;
  long long FRowsInTransaction = 0;
};

// Lays out the files of a project on the project drive (the folder that stands for K:):
//   publ\<project folder>\tekeningen\<author folder>\<tnr>.pdf (and some .dwg, .jpg)
//   historie\<project folder>\tekeningen\<author folder>\<bare docid>.pdf (and some .dwg)
// The largest project's publication tree is filled up to `publFiles` files with older
// versions in sub-folders ("Vervallen", "Oud\2019", ...). A few dot files stand for the
// clutter file systems leave; they are not counted.
class TDriveWriter {
public:
  TDriveWriter(const QString& driveRoot, std::uint64_t seed);
  // Returns the number of files written in the project's publication tree.
  int WriteProject(const TGenProject& project, int publFiles);
  // The project's folder in the publication root with its (empty) drawings folder, for a
  // project without a file tree: the root lists every project as an office's does.
  void WriteProjectFolder(const TGenProject& project);
  int HistoryFiles() const { return FHistoryFiles; }
  QString PublProjectDir(const TGenProject& project) const;

private:
  void WriteFile(const QString& path, const QByteArray& content);

  QString FRoot;
  std::uint64_t FSeed;
  QByteArray FJpeg;
  int FHistoryFiles = 0;
};

// A small valid one-page PDF that shows `title`.
QByteArray MakePdf(const QString& title);

// What the benchmarks need to know about a generated office (manifest.ini in its folder).
struct TOfficeManifest {
  QString Folder;        // the office folder
  QString SizeName;
  QString SizeKey;
  quint64 Seed = 0;
  int Generator = 0;
  int Projects = 0, Drawings = 0, Revisions = 0;
  QString LargestPrnr;
  int LargestDrawings = 0;
  QString SqliteFile;     // the register
  QString DriveRoot;      // the folder standing for drive K:
  QString PublProjectDir; // the largest project's folder in the publication tree
  int PublFiles = 0;
  int HistoryFiles = 0;
  QStringList TreeProjects;

  bool Read(const QString& folder);
  void Write() const;
};

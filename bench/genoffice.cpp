// genoffice: lays out a synthetic office for the benchmarks, deterministically from a size and
// a seed: the register (an SQLite file, and on request a MariaDB database) and the project
// drive: a folder for every project in the publication root, and the history archive and the
// publication tree of the largest project and a sample of others.
//
//   genoffice [--size large|xl|medium|small] [--seed N] (--cache DIR | --out DIR) [--force]
//   genoffice [--size ...] [--seed N] --mysql host:port:database:user:password
//
// --cache DIR keeps the office in DIR/office-<size>-<key>-s<seed>-g<generator> and makes it
// only when that folder does not hold a complete office yet; the folder is printed on the
// last line as "office=<folder>". --mysql loads the same register into a MariaDB database
// (its register tables are replaced). --projects, --drawings, --revisions, --largest,
// --publ-files and --tree-projects change single figures of the size.
#include "officegen.h"
#include "officestore.h"
#include "tdbconnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <exception>

namespace {

void Say(const QString& text) {
  std::fprintf(stderr, "genoffice: %s\n", qPrintable(text));
  std::fflush(stderr);
}

[[noreturn]] void Usage(const QString& why) {
  Say(why);
  std::fprintf(stderr,
               "usage: genoffice [--size large|xl|medium|small] [--seed N] (--cache DIR | --out DIR) [--force]\n"
               "       genoffice [--size ...] [--seed N] --mysql host:port:database:user:password\n"
               "       size figures: --projects N --drawings N --revisions N --largest N --publ-files N "
               "--tree-projects N\n");
  std::exit(2);
}

QStringList MySqlParams(const QString& server) {
  // The password is everything after the fourth colon: it may hold colons itself.
  const QStringList p = server.split(u':');
  if (p.size() < 5) Usage(QStringLiteral("--mysql wants host:port:database:user:password"));
  return {QStringLiteral("DriverID=MySql"), QStringLiteral("Server=") + p[0], QStringLiteral("Port=") + p[1],
          QStringLiteral("Database=") + p[2], QStringLiteral("User_Name=") + p[3],
          QStringLiteral("Password=") + p.mid(4).join(u':'), QStringLiteral("CharacterSet=utf8")};
}

// Fills the register of `connection` with the office.
void WriteRegister(TDbConnection& connection, const TOfficeSize& size, quint64 seed) {
  QElapsedTimer clock;
  clock.start();
  TOfficeGenerator generator(size, seed);
  TRegisterWriter writer(connection);
  generator.Generate([&](const TGenProject& p) {
    writer.Add(p);
    if ((p.Index + 1) % 250 == 0)
      Say(QStringLiteral("register: %1 of %2 projects, %3 rows, %4 s")
              .arg(p.Index + 1).arg(size.Projects).arg(writer.Rows()).arg(clock.elapsed() / 1000));
  });
  writer.Finish();
  Say(QStringLiteral("register: %1 rows in %2 s").arg(writer.Rows()).arg(clock.elapsed() / 1000.0, 0, 'f', 1));
}

void MakeOffice(const QString& folder, const TOfficeSize& size, quint64 seed) {
  QDir dir(folder);
  // Only what this program makes is removed: the folder may be one the user named.
  QFile::remove(dir.filePath(QStringLiteral("manifest.ini")));
  QFile::remove(dir.filePath(QStringLiteral("register.sqlite")));
  QFile::remove(dir.filePath(QStringLiteral("register.sqlite.part")));
  QDir(dir.filePath(QStringLiteral("k"))).removeRecursively();
  dir.mkpath(QStringLiteral("k"));

  TOfficeManifest m;
  m.Folder = dir.absolutePath();
  m.SizeName = size.Name;
  m.SizeKey = size.Key();
  m.Seed = seed;
  m.Generator = GeneratorVersion;
  m.Projects = size.Projects;
  m.Drawings = size.Drawings;
  m.Revisions = size.Revisions;
  m.LargestDrawings = size.LargestDrawings;
  m.SqliteFile = dir.absoluteFilePath(QStringLiteral("register.sqlite"));
  m.DriveRoot = dir.absoluteFilePath(QStringLiteral("k"));

  const QString part = dir.absoluteFilePath(QStringLiteral("register.sqlite.part"));
  {
    TDbConnection connection(QStringLiteral("genoffice"));
    connection.SetParams({QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + part});
    connection.Open();
    WriteRegister(connection, size, seed);
  }
  if (!QFile::rename(part, m.SqliteFile)) throw std::runtime_error("cannot rename the register file");

  // The files, for the projects that get a tree; the same stream of projects again.
  QElapsedTimer clock;
  clock.start();
  TOfficeGenerator generator(size, seed);
  TDriveWriter drive(m.DriveRoot, seed);
  int projectFolders = 0;
  generator.Generate([&](const TGenProject& p) {
    ++projectFolders;
    if (!generator.HasFileTree(p.Index)) {
      drive.WriteProjectFolder(p);
      return;
    }
    const bool largest = p.Index == generator.LargestIndex();
    const int files = drive.WriteProject(p, largest ? size.PublFiles : 0);
    m.TreeProjects.append(p.Prnr);
    if (largest) {
      m.LargestPrnr = p.Prnr;
      m.PublProjectDir = drive.PublProjectDir(p);
      m.PublFiles = files;
    }
  });
  m.HistoryFiles = drive.HistoryFiles();
  Say(QStringLiteral("drive: %1 project folders, %2 with files, %3 publication files in the largest project, %4 history "
                     "files, %5 s")
          .arg(projectFolders).arg(m.TreeProjects.size()).arg(m.PublFiles).arg(m.HistoryFiles)
          .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
  m.Write();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  const QStringList args = app.arguments().mid(1);
  QString sizeName = QStringLiteral("large"), cache, out, mysql;
  quint64 seed = 1;
  bool force = false;
  QList<QPair<QString, int>> figures;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    auto value = [&]() -> QString {
      if (i + 1 >= args.size()) Usage(a + QStringLiteral(" wants a value"));
      return args[++i];
    };
    if (a == u"--size") sizeName = value();
    else if (a == u"--seed") seed = value().toULongLong();
    else if (a == u"--cache") cache = value();
    else if (a == u"--out") out = value();
    else if (a == u"--mysql") mysql = value();
    else if (a == u"--force") force = true;
    else if (a == u"--projects" || a == u"--drawings" || a == u"--revisions" || a == u"--largest" ||
             a == u"--publ-files" || a == u"--tree-projects") {
      bool ok = false;
      const int n = value().toInt(&ok);
      if (!ok) Usage(a + QStringLiteral(" wants a number"));
      figures.append({a, n});
    } else Usage(QStringLiteral("unknown argument ") + a);
  }
  TOfficeSize size;
  if (!TOfficeSize::FromName(sizeName, size)) Usage(QStringLiteral("unknown size ") + sizeName);
  for (const auto& [name, n] : figures) {
    size.Name = QStringLiteral("custom");
    if (name == u"--projects") size.Projects = n;
    else if (name == u"--drawings") size.Drawings = n;
    else if (name == u"--revisions") size.Revisions = n;
    else if (name == u"--largest") size.LargestDrawings = n;
    else if (name == u"--publ-files") size.PublFiles = n;
    else size.TreeProjects = n;
  }
  QString why;
  if (!size.Valid(why)) Usage(QStringLiteral("impossible size: ") + why);
  if (cache.isEmpty() && out.isEmpty() && mysql.isEmpty()) Usage(QStringLiteral("nothing to do"));

  try {
    QString folder = out;
    if (!cache.isEmpty())
      folder = QDir(cache).absoluteFilePath(QStringLiteral("office-%1-%2-s%3-g%4")
                                                .arg(size.Name, size.Key()).arg(seed).arg(GeneratorVersion));
    if (!folder.isEmpty()) {
      QDir().mkpath(folder);
      folder = QDir(folder).absolutePath();
      TOfficeManifest cached;
      if (!force && cached.Read(folder) && cached.SizeKey == size.Key() && cached.Seed == seed &&
          cached.Generator == GeneratorVersion) {
        Say(QStringLiteral("the office is cached in ") + folder);
      } else {
        Say(QStringLiteral("making the office (%1, seed %2) in %3").arg(size.Key()).arg(seed).arg(folder));
        MakeOffice(folder, size, seed);
      }
    }
    if (!mysql.isEmpty()) {
      TDbConnection connection(QStringLiteral("genoffice"));
      connection.SetParams(MySqlParams(mysql));
      connection.Open();
      Say(QStringLiteral("loading the register into MariaDB"));
      WriteRegister(connection, size, seed);
    }
    if (!folder.isEmpty()) std::printf("office=%s\n", qPrintable(folder));
  } catch (const std::exception& e) {
    Say(QStringLiteral("failed: ") + QString::fromUtf8(e.what()));
    return 1;
  }
  return 0;
}

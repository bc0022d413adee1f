// The demo drive: settings files, an SQLite register and real PDF files where the archive
// looks for them; a second run never overwrites what the user changed.
#include "apptestenv.h"
#include "archivedirs.h"
#include "demodrive.h"
#include "docid.h"
#include "localpath.h"
#include "tdbconnection.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Each test gets its own TTempDrive, so the first Make in every test lays out the demo drive from
// nothing.
class DemoDriveTest : public ::testing::Test {
protected:
  // Lays out the drive with the program folder under Apps/vrixversie and the user "demo", whose
  // own settings file the tests expect under Appdata/Users/demo/VRIX.
  TDemoDriveResult Make() {
    TDemoDriveOptions o;
    o.DriveRoot = Drive.Root();
    o.ProgramDir = Drive.Path(QStringLiteral("Apps/vrixversie"));
    o.UserName = QStringLiteral("demo");
    return MakeDemoDrive(o);
  }
  // Opens the demo register directly through SQLite, so the tests see what the file itself holds.
  // The second test lets this connection go out of scope in a block before the drive is made
  // again.
  std::unique_ptr<TDbConnection> Register() {
    auto db = std::make_unique<TDbConnection>();
    db->SetParams({QStringLiteral("DriverID=SQLite"),
                   QStringLiteral("Database=") + Drive.Path(QStringLiteral("Appdata/vrixdemo.sqlite"))});
    db->Open();
    return db;
  }
  // Returns each row as its columns joined by "|", e.g. the values 4001, ARCH and 101 give
  // "4001|ARCH|101". A failing query gives the single row "<error>", so an expected list fails
  // rather than matching an empty result.
  static QStringList Rows(TDbConnection& db, const QString& sql) {
    QSqlQuery q(db.Database());
    QStringList out;
    if (!q.exec(sql)) return {QStringLiteral("<error>")};
    while (q.next()) {
      QStringList cols;
      for (int i = 0; q.record().count() > i; ++i) cols.append(q.value(i).toString());
      out.append(cols.join(u'|'));
    }
    return out;
  }
  // The five-byte signature check rejects a non-PDF before it is loaded; a PDF passes only if it
  // loads without error and has exactly one page.
  static bool IsPdfWithOnePage(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("%PDF-")) return false;
    QPdfDocument doc;
    return doc.load(path) == QPdfDocument::Error::None && doc.pageCount() == 1;
  }
  // A file that cannot be opened reads as an empty string.
  static QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  TTempDrive Drive;
};

TEST_F(DemoDriveTest, RegisterAndArchiveMatchTheArchiveLayout) {
  const TDemoDriveResult r = Make();
  EXPECT_TRUE(r.RegisterMade);
  // Program, all-users and demo-user settings must all exist after the first run.
  for (const char* f : {"Apps/vrixversie/vrixversie.ini", "Apps/vrixversie/language.ini",
                        "Apps/vrixversie/authors.txt", "Appdata/Users/AllUsers/vrix/vrixversie.ini",
                        "Appdata/Users/demo/VRIX/vrixversie.ini"})
    EXPECT_TRUE(QFileInfo::exists(Drive.Path(QString::fromLatin1(f)))) << f;
  // The network settings file is found where the program looks: k:\appdata\netwvrix.ini.
  EXPECT_TRUE(Read(LocalPath(QStringLiteral("k:\\appdata\\netwvrix.ini"))).contains(QStringLiteral("Driver=SQLite")));

  auto db = Register();
  EXPECT_EQ(Rows(*db, QStringLiteral("SELECT prnr FROM tekprnr ORDER BY prnr")),
            (QStringList{"4001", "4002", "5400"}));
  EXPECT_EQ(Rows(*db, QStringLiteral("SELECT DISTINCT fase FROM teknrs ORDER BY fase")),
            (QStringList{"02", "03", "04", "05", "06"}));
  // The join to the drawing supplies the phase, which together with project and author picks the
  // history folder for each revision's document.
  const QStringList revisions =
      Rows(*db, QStringLiteral("SELECT w.prnr, w.aut, w.tnr, w.docid, t.fase FROM tekwijz w JOIN teknrs t "
                               "ON t.prnr=w.prnr AND t.aut=w.aut AND t.tnr=w.tnr"));
  ASSERT_GE(revisions.size(), 15);
  for (const QString& row : revisions) {
    SCOPED_TRACE(row.toStdString());
    // Columns: prnr, aut, tnr, docid, fase.
    const QStringList c = row.split(u'|');
    EXPECT_TRUE(IsValidDocId(c[3]));
    const QString folder = FindAuthorDir(QStringLiteral("k:\\historie\\"), c[0], QStringLiteral("\\tekeningen\\"), c[4], c[1]);
    ASSERT_FALSE(folder.isEmpty());
    // The archived file is named after the document id without its braces.
    EXPECT_TRUE(IsPdfWithOnePage(LocalPath(folder) + u'/' + StripBraces(c[3]) + QStringLiteral(".pdf")));
  }
  // Every drawing with revisions carries its latest revision and is published by its number.
  const QStringList drawings = Rows(
      *db, QStringLiteral("SELECT t.prnr, t.aut, t.fase, t.tnr, t.tekwak, t.docid, "
                          "(SELECT MAX(wijz) FROM tekwijz w WHERE w.prnr=t.prnr AND w.aut=t.aut AND w.tnr=t.tnr) "
                          "FROM teknrs t"));
  int published = 0;
  for (const QString& row : drawings) {
    SCOPED_TRACE(row.toStdString());
    const QStringList c = row.split(u'|');
    // Column 4 is tekwak and column 6 the highest revision letter. A drawing without revisions has
    // both empty, because MAX over no rows is NULL and reads as an empty string.
    EXPECT_EQ(c[4], c[6]);
    const QString folder = FindAuthorDir(QStringLiteral("k:\\publ\\"), c[0], QStringLiteral("\\tekeningen\\"), c[2], c[1]);
    const QString file = LocalPath(folder) + u'/' + c[3] + QStringLiteral(".pdf");
    // A drawing without a revision letter has no file under publ; every other one is published as
    // "<tnr>.pdf" in its phase and author folder.
    if (c[4].isEmpty()) {
      EXPECT_FALSE(QFileInfo::exists(file));
    } else {
      EXPECT_TRUE(IsPdfWithOnePage(file));
      ++published;
    }
  }
  EXPECT_GE(published, 10);
}

TEST_F(DemoDriveTest, SecondRunNeverOverwritesTheUsersChanges) {
  Make();
  const QString userFile = Drive.Path(QStringLiteral("Appdata/Users/demo/VRIX/vrixversie.ini"));
  {
    QFile f(userFile);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // The appended section stands for a change the user made; the second run must leave the file
    // exactly as it was.
    f.write("[FormVrixVersie0=96DPI(True,0,0,1920,1080)]\r\nTop=10\r\n");
  }
  {
    auto db = Register();
    // The user's own register edits: a changed subject on 101 and the removed revisions of K02.
    db->ExecSQL(QStringLiteral("UPDATE teknrs SET onderw=? WHERE tnr=?"), {QStringLiteral("Eigen tekst"), QStringLiteral("101")});
    db->ExecSQL(QStringLiteral("DELETE FROM tekwijz WHERE tnr=?"), {QStringLiteral("K02")});
  }
  const QString publ101 = Drive.Path(QStringLiteral("publ/4001 Basisschool De Regenboog/tekeningen/ARCH/101.pdf"));
  // A deleted publication is a user change too, and must stay deleted.
  ASSERT_TRUE(QFile::remove(publ101));
  const QString before = Read(userFile);

  const TDemoDriveResult second = Make();
  // Written lists every file the run wrote; here it must be empty, and the register must not be
  // made again.
  EXPECT_TRUE(second.Written.isEmpty()) << second.Written.join(u',').toStdString();
  EXPECT_FALSE(second.RegisterMade);
  EXPECT_EQ(Read(userFile), before);
  EXPECT_FALSE(QFileInfo::exists(publ101));  // the user's delete stands
  auto db = Register();
  EXPECT_EQ(Rows(*db, QStringLiteral("SELECT onderw FROM teknrs WHERE tnr='101' AND fase='04'")),
            QStringList{"Eigen tekst"});
  EXPECT_TRUE(Rows(*db, QStringLiteral("SELECT wijz FROM tekwijz WHERE tnr='K02'")).isEmpty());

  // A settings file that is gone comes back; nothing else is touched.
  ASSERT_TRUE(QFile::remove(Drive.Path(QStringLiteral("Apps/vrixversie/language.ini"))));
  const TDemoDriveResult third = Make();
  // Only the missing language.ini is written again, so Written holds exactly that one path.
  EXPECT_EQ(third.Written, QStringList{Drive.Path(QStringLiteral("Apps/vrixversie/language.ini"))});
}

// With the marker gone, the layout counts as unfinished. The next run writes the missing PDF under
// its earlier path, then the marker, and does not make the register again.
TEST_F(DemoDriveTest, InterruptedLayoutResumesWithTheSameNames) {
  Make();
  const QString marker = Drive.Path(QStringLiteral("Appdata/vrixdemo.created"));
  const QString pdf = LocalPath(QStringLiteral("k:\\publ\\4002\\tekeningen\\ARCH\\010.pdf"));
  ASSERT_TRUE(QFile::remove(marker));
  ASSERT_TRUE(QFile::remove(pdf));
  const TDemoDriveResult r = Make();
  EXPECT_FALSE(r.RegisterMade);
  EXPECT_EQ(r.Written, (QStringList{pdf, marker}));
  EXPECT_TRUE(IsPdfWithOnePage(pdf));
}

}  // namespace

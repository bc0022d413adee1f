/*
 * Lays out a demo drive in one call to MakeDemoDrive, whose settings texts go through TWriter;
 * TWriter writes a file only when it is missing and records each path as written or kept in the
 * shared TDemoDriveResult. The register and the PDF archive are both built from the one list
 * DemoProjects returns, so register rows, folders and file names agree, and DocId names a revision
 * in the register and its history PDF alike. Each file is produced under a temporary name or
 * through QSaveFile and gets its real name only when complete. The marker file is written last.
 */
#include "demodrive.h"

#include "datamodkadrfd.h"
#include "registerschema.h"
#include "talerrors.h"
#include "tdataset.h"
#include "tdbconnection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QUuid>

namespace {

// ---------------------------------------------------------------------------------------
// The demo's register content.

struct TDemoRevision {
  // One tekwijz row; FillRegister writes these five fields to the columns wijz, wijzdat, wijzinit,
  // ontv and s.
  QString Wijz;
  QDate Date;
  QString Init;
  QString Ontv;
  QString S;
};

// One teknrs row. Revisions may be empty; the last entry is taken as current, both for the drawing
// row and for the published PDF.
struct TDemoDrawing {
  QString Aut;
  QString Fase;
  QString Tnr;
  QString P;
  QString Onderw;
  QString Schaal;
  QString Formaat;
  QDate Tekdat;
  QList<TDemoRevision> Revisions;
};

// Prnr keys every row of the project's drawings and revisions; Folder, not the description, names
// the project's folders in the history and publication trees and in its tekloc location.
struct TDemoProject {
  QString Prnr;
  QString Promschr;
  QString Plaats;
  QString Opdrgev;
  QString Projarch;
  QString Folder;  // the project folder on the drive: number, blank, description
  QList<TDemoDrawing> Drawings;
};

// Shorthand that keeps each drawing in the tables below to one entry.
QDate D(int y, int m, int d) { return QDate(y, m, d); }

// Three projects with 11, 3 and 2 drawings and 14, 3 and 1 revisions; four drawings have none, so
// a new drive gets 18 history PDFs but only 12 published ones.
QList<TDemoProject> DemoProjects() {
  QList<TDemoProject> projects;

  TDemoProject school{QStringLiteral("4001"), QStringLiteral("Nieuwbouw basisschool De Regenboog"),
                      QStringLiteral("Utrecht"), QStringLiteral("Gemeente Utrecht"),
                      QStringLiteral("J. de Vries"), QStringLiteral("4001 Basisschool De Regenboog"), {}};
  school.Drawings = {
      {"ARCH", "04", "101", "P", "Situatie", "1:500", "A1", D(2023, 9, 4),
       {{"A", D(2023, 9, 18), "JV", "", "C"}, {"B", D(2023, 10, 2), "JV", "", "D"}}},
      {"ARCH", "04", "102", "P", "Plattegrond begane grond", "1:100", "A1", D(2023, 9, 4),
       {{"A", D(2023, 9, 18), "JV", "", "C"}}},
      {"ARCH", "04", "103", "P", "Plattegrond verdieping", "1:100", "A1", D(2023, 9, 4), {}},
      {"ARCH", "05", "201", "P", "Plattegrond begane grond", "1:50", "A0", D(2024, 1, 15),
       {{"A", D(2024, 1, 29), "JV", "", "C"},
        {"B", D(2024, 2, 12), "MB", "12-02 per mail", "C"},
        {"C", D(2024, 3, 4), "JV", "", "D"}}},
      {"ARCH", "05", "202", "P", "Plattegrond verdieping", "1:50", "A0", D(2024, 1, 15),
       {{"A", D(2024, 1, 29), "JV", "", "C"}, {"B", D(2024, 3, 4), "JV", "", "D"}}},
      {"ARCH", "05", "210", "P", "Gevels noord en oost", "1:100", "A1", D(2024, 1, 22),
       {{"A", D(2024, 2, 5), "MB", "", "D"}}},
      {"ARCH", "05", "211", "P", "Gevels zuid en west", "1:100", "A1", D(2024, 1, 22),
       {{"A", D(2024, 2, 5), "MB", "", "D"}}},
      {"ARCH", "05", "220", "X", "Doorsneden A-A en B-B", "1:50", "A1", D(2024, 2, 1), {}},
      {"CONS", "05", "K01", "P", "Funderingsplan", "1:50", "A1", D(2024, 2, 8),
       {{"A", D(2024, 2, 22), "RK", "23-02 via portaal", "C"}, {"B", D(2024, 3, 14), "RK", "", "D"}}},
      {"CONS", "05", "K02", "P", "Vloer begane grond", "1:50", "A1", D(2024, 2, 8),
       {{"A", D(2024, 2, 22), "RK", "", "P"}}},
      {"INST", "06", "W01", "P", "Installaties begane grond", "1:50", "A1", D(2024, 4, 2),
       {{"A", D(2024, 4, 16), "EH", "", "C"}}},
  };
  projects.append(school);

  TDemoProject office{QStringLiteral("4002"), QStringLiteral("Renovatie kantoorpand Stationsplein"),
                      QStringLiteral("Amersfoort"), QStringLiteral("Vastgoed BV Centrum"),
                      QStringLiteral("M. Bakker"), QStringLiteral("4002"), {}};
  office.Drawings = {
      {"ARCH", "03", "001", "P", "Bestaande toestand", "1:100", "A1", D(2023, 11, 6),
       {{"A", D(2023, 11, 20), "MB", "", "D"}}},
      {"ARCH", "04", "010", "P", "Plattegronden nieuwe indeling", "1:100", "A0", D(2024, 1, 8),
       {{"A", D(2024, 1, 22), "MB", "", "C"}, {"B", D(2024, 2, 19), "MB", "", "R"}}},
      {"ARCH", "04", "011", "-", "Gevelrenovatie", "1:50", "A1", D(2024, 1, 8), {}},
  };
  projects.append(office);

  TDemoProject hall{QStringLiteral("5400"), QStringLiteral("Bedrijfshal Kanaalweg"),
                    QStringLiteral("Nieuwegein"), QStringLiteral("Transport Kanaalweg BV"),
                    QStringLiteral("J. de Vries"), QStringLiteral("5400 Bedrijfshal"), {}};
  hall.Drawings = {
      {"ARCH", "02", "A01", "P", "Massastudie", "1:200", "A2", D(2024, 5, 6),
       {{"A", D(2024, 5, 13), "JV", "", "P"}}},
      {"CONS", "02", "S01", "P", "Stramien en hoofddraagconstructie", "1:200", "A2", D(2024, 5, 20), {}},
  };
  projects.append(hall);
  return projects;
}

// The author folders: a code alone, or a code followed by a description.
QString AuthorFolder(const QString& aut) {
  // Only CONS has a described folder, matching its line in authors.txt; ARCH and INST drawings
  // land in folders named by the bare code.
  if (aut == u"CONS") return QStringLiteral("CONS Constructeur");
  return aut;
}

// A stable identifier per revision, so an interrupted layout resumes with the same names.
QString DocId(const QString& prnr, const QString& aut, const QString& tnr, const QString& wijz) {
  // A version-5 UUID hashes the fixed namespace with the joined text, so the same project, author,
  // drawing and revision give the same id on every run and machine; changing either one renames
  // every history file and docid.
  static const QUuid ns(QStringLiteral("{6f1a3c2e-8b7d-4e55-9a10-3c4d5e6f7a8b}"));
  const QUuid id = QUuid::createUuidV5(ns, prnr + u'/' + aut + u'/' + tnr + u'/' + wijz);
  // Braced and upper-case in the register; WriteArchive strips the braces for file names.
  return id.toString(QUuid::WithBraces).toUpper();
}

// ---------------------------------------------------------------------------------------
// Files

class TWriter {
public:
  // Keeps a reference to the caller's result, so the result must outlive the writer; MakeDemoDrive
  // holds both in one scope.
  explicit TWriter(TDemoDriveResult& result) : FResult(result) {}

  // Writes `text` to `path` unless it exists.
  void Text(const QString& path, const QString& text) {
    // An existing file is left as it is, whatever it holds, and counted as kept.
    if (QFileInfo::exists(path)) {
      FResult.Kept.append(path);
      return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed write
    // leaves no partial file under the real name.
    if (!f.open(QIODevice::WriteOnly)) throw EVrixError(QStringLiteral("Kan %1 niet schrijven").arg(path));
    QString t = text;
    // The texts are written with bare newlines; each becomes CR LF, so a two-line text grows by
    // two bytes.
    t.replace(u'\n', QStringLiteral("\r\n"));
    f.write(t.toUtf8());
    if (!f.commit()) throw EVrixError(QStringLiteral("Kan %1 niet schrijven").arg(path));
    FResult.Written.append(path);
  }

  // Lets WriteArchive, which writes its PDFs itself, record them in the same lists.
  TDemoDriveResult& Result() { return FResult; }

private:
  TDemoDriveResult& FResult;
};

// A drawing sheet as a real PDF: border, a simple plan and the title block.
void WriteDrawingPdf(const QString& path, const TDemoProject& p, const TDemoDrawing& d,
                     const QString& wijz, const QDate& date) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  const QString temp = path + QStringLiteral(".part");
  {
    QPdfWriter pdf(temp);
    pdf.setPageSize(QPageSize(QPageSize::A3));
    pdf.setPageOrientation(QPageLayout::Landscape);
    // At 72 dots per inch one unit is one PDF point, so the offsets below are in points.
    pdf.setResolution(72);
    pdf.setTitle(p.Prnr + u'-' + d.Tnr + u' ' + d.Onderw);
    pdf.setCreator(QStringLiteral("VRIXversie demo"));
    QPainter g(&pdf);
    const QRect page(0, 0, pdf.width(), pdf.height());
    g.setPen(QPen(Qt::black, 2));
    g.drawRect(page.adjusted(20, 20, -20, -20));
    // A plan: outer walls, rooms and a door swing.
    const QRect plan(70, 70, page.width() - 420, page.height() - 140);
    // The plan starts 70 in and, for a page W wide, ends at W-350, 20 left of the title block at
    // W-330; it ends 70 above the bottom.
    g.setPen(QPen(Qt::black, 6));
    g.drawRect(plan);
    g.setPen(QPen(Qt::black, 3));
    // Three inner walls at a quarter, a half and three quarters of the plan width, in its top half
    // only.
    for (int i = 1; i < 4; ++i) {
      const int x = plan.left() + plan.width() * i / 4;
      g.drawLine(x, plan.top(), x, plan.top() + plan.height() / 2);
    }
    g.drawLine(plan.left(), plan.top() + plan.height() / 2, plan.right(), plan.top() + plan.height() / 2);
    // drawArc counts in sixteenths of a degree, so 90 * 16 is a quarter circle, the door swing 80
    // across resting on the middle wall.
    g.drawArc(QRect(plan.left() + 40, plan.top() + plan.height() / 2 - 40, 80, 80), 0, 90 * 16);
    g.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    // Dashed grid lines every sixth of the plan width, above the plan from y 40 to 10 short of its
    // top at 70.
    for (int x = plan.left(); x <= plan.right(); x += plan.width() / 6) g.drawLine(x, 40, x, plan.top() - 10);
    // The title block.
    const QRect block(page.width() - 330, page.height() - 250, 290, 210);
    // The block is 290 by 210 and ends 40 from the right and bottom edges, inside the border drawn
    // 20 in.
    g.setPen(QPen(Qt::black, 2));
    g.drawRect(block);
    QFont f = g.font();
    f.setPointSize(9);
    g.setFont(f);
    const QStringList lines = {
        QStringLiteral("Architectenbureau Demo"),
        p.Prnr + u' ' + p.Promschr,
        p.Plaats,
        QString(),
        QStringLiteral("Tekening ") + d.Tnr + QStringLiteral("   fase ") + d.Fase,
        d.Onderw,
        QStringLiteral("Schaal ") + d.Schaal + QStringLiteral("   formaat ") + d.Formaat,
        QStringLiteral("Auteur ") + d.Aut,
        wijz.isEmpty() ? QStringLiteral("Eerste uitgave") : QStringLiteral("Wijziging ") + wijz,
        QStringLiteral("Datum ") + date.toString(QStringLiteral("dd-MM-yyyy")),
    };
    int y = block.top() + 18;
    for (const QString& l : lines) {
      g.drawText(block.left() + 10, y, l);
      y += 19;
    }
    g.end();
  }
  // Renamed into place, so an interrupted run never leaves a half file under the real name.
  QFile::remove(path);
  // QFile::rename does not replace an existing file, hence the removal just before it.
  if (!QFile::rename(temp, path)) throw EVrixError(QStringLiteral("Kan %1 niet schrijven").arg(path));
}

// ---------------------------------------------------------------------------------------
// Settings files

QString ProgramIni() {
  // CompanyDataPath names the file MakeDemoDrive writes under Appdata/Users/AllUsers/vrix, with k:
  // standing for DriveRoot.
  return QStringLiteral(
      "; The installation settings of VRIXversie on the demo drive.\n"
      "[Company]\n"
      "CompanyDataPath=k:\\Appdata\\Users\\AllUsers\\vrix\\vrixversie.ini\n"
      "[Install]\n"
      "MailDomain=demo-architecten.nl\n");
}

QString CompanyDataFile() {
  return QStringLiteral(
      "; Company data shared by every workstation of the office.\n"
      "[Adres]\n"
      "AdresApp=k:\\apps\\vrixcontact\\vrixcontact.exe\n"
      "[Company]\n"
      "MyCompany=Architectenbureau Demo\n"
      "Aut=ARCH\n"
      "MyRole=Architect\n"
      "[Location]\n"
      "Icons=\\Icons\\\n"
      "Publroot=k:\\publ\\\n"
      "HistoryRoot=k:\\historie\\\n"
      "PublPre=k:\\publ\\\n"
      "PublPost=\\tekeningen\\\n"
      "MailPre=k:\\tekst\\\n"
      "MailPost=\\adres\\\n"
      "Newsgroupext=@demo-architecten.nl\n"
      "TemplateLocation=k:\\Appdata\\sjablonen\n"
      "[PDFtools]\n"
      "PDFcommand=pdftk\n");
}

// arg replaces both %1 markers, so user dg gets Username=dg and ImportPath=k:\import\dg\, the
// folder MakeDemoDrive creates; MyLastProject is project 4001's number and description, and
// Myinitials matches the owner FillRegister gives every project.
QString UserSettingsFile(const QString& user) {
  return QStringLiteral(
             "; The settings of the demo user.\n"
             "[User]\n"
             "Username=%1\n"
             "Myname=Demo Gebruiker\n"
             "MyFirstname=Demo\n"
             "MyLastname=Gebruiker\n"
             "Myinitials=DG\n"
             "MyEmail=demo@demo-architecten.nl\n"
             "Author=ARCH\n"
             "Userlevel=1\n"
             "UserID=DG\n"
             "DefaultPublishOut=P\n"
             "DefaultPublishIn=X\n"
             "[Location]\n"
             "MyProjectspath=k:\\projecten\\\n"
             "ImportPath=k:\\import\\%1\\\n"
             "[Activity]\n"
             "MyLastProject=4001 Nieuwbouw basisschool De Regenboog\n"
             "[Company]\n"
             "CompanyID=DEMO\n"
             "CompanyName=Architectenbureau Demo\n"
             "CompanyDescription=Architecten en adviseurs\n"
             "CompanyWebsite=https://www.demo-architecten.nl\n"
             "CompanyRole=Architect\n"
             "CompanyCity=Utrecht\n"
             "CompanyCountry=Nederland\n"
             "CompanyEMail=info@demo-architecten.nl\n")
      .arg(user);
}

// Points at the SQLite file MakeDemoDrive fills, Appdata/vrixdemo.sqlite under DriveRoot.
QString NetworkIni() {
  return QStringLiteral(
      "; The register database of the demo office.\n"
      "[Database]\n"
      "Driver=SQLite\n"
      "[SQLite]\n"
      "Database=k:\\Appdata\\vrixdemo.sqlite\n");
}

// Captions per table; among the keys are the column names FillRegister writes to tekprnr, teknrs
// and tekwijz.
QString LanguageIni() {
  return QStringLiteral(
      "[Projecten]\n"
      "prnr=Projectnr\nown=Eigenaar\npromschr=Omschrijving\nprplaats=Plaats\n"
      "prtoel=Toelichting\nopdrgev=Opdrachtgever\nprojarch=Projectarchitect\noptions=Opties\n"
      "[Tekeningen]\n"
      "prnr=Prnr\naut=Auteur\nfase=Fase\ntnr=Tnr\np=P\ns=S\nonderw=Onderwerp\nschaal=Schaal\n"
      "formaat=Formaat\ntekdat=Datum\ntekwak=Wijz\ntekakt=Wijz.datum\ndocid=Docid\npdate=Publ.datum\n"
      "[tekwijz]\n"
      "wijz=Wijz\nwijzdat=Datum\nwijzinit=Init\nontv=Ontvangen\ns=Status\n");
}

// One author per line, code then description; the drawings use only ARCH, CONS and INST.
QString AuthorsTxt() {
  return QStringLiteral(
      "ARCH Architect\n"
      "CONS Constructeur\n"
      "INST Installatieadviseur\n"
      "BFYS Bouwfysica\n"
      "LAND Landschapsarchitect\n");
}

// ---------------------------------------------------------------------------------------
// The register

void FillRegister(const QString& file, const QList<TDemoProject>& projects) {
  // `file` is the .part name MakeDemoDrive passes, so the register appears under its real name
  // only after the rename there.
  TDbConnection db(QStringLiteral("vrixdemo"));
  db.SetParams({QStringLiteral("DriverID=SQLite"), QStringLiteral("Database=") + file});
  db.Open();
  EnsureRegisterSchema(db);

  TDataset prnr(&db, QStringLiteral("tekprnr"));
  prnr.SetTableName(QStringLiteral("tekprnr"));
  TDataset tek(&db, QStringLiteral("teknrs"));
  tek.SetTableName(QStringLiteral("teknrs"));
  TDataset wijz(&db, QStringLiteral("tekwijz"));
  wijz.SetTableName(QStringLiteral("tekwijz"));
  TDataset loc(&db, QStringLiteral("tekloc"));
  loc.SetTableName(QStringLiteral("tekloc"));
  TDataset stat(&db, QStringLiteral("projstat"));
  stat.SetTableName(QStringLiteral("projstat"));
  // All five tables are opened before the first row and closed, then the connection, after the
  // last.
  for (TDataset* t : {&prnr, &tek, &wijz, &loc, &stat}) t->Open();

  // Every field but the dates is written as text through this helper.
  const auto set = [](TDataset& t, const char* field, const QString& value) {
    t.FieldByName(QString::fromLatin1(field)).SetAsString(value);
  };
  for (const TDemoProject& p : projects) {
    // Per project one row each in tekprnr, projstat and tekloc, then its drawings.
    prnr.Append();
    set(prnr, "prnr", p.Prnr);
    set(prnr, "own", QStringLiteral("DG"));
    set(prnr, "promschr", p.Promschr);
    set(prnr, "prplaats", p.Plaats);
    set(prnr, "opdrgev", p.Opdrgev);
    set(prnr, "projarch", p.Projarch);
    prnr.Post();

    stat.Append();
    set(stat, "prnr", p.Prnr);
    set(stat, "promschr", p.Promschr);
    stat.Post();

    // The location is the folder WriteArchive publishes into, in the drive's k: form with
    // backslashes.
    loc.Append();
    set(loc, "prnr", p.Prnr);
    set(loc, "ONDERDEEL", QStringLiteral("Publicaties"));
    set(loc, "locatie", QStringLiteral("k:\\publ\\") + p.Folder + QStringLiteral("\\tekeningen\\"));
    loc.Post();

    for (const TDemoDrawing& d : p.Drawings) {
      // A drawing's revision rows are posted before its own row; each gets the DocId its history
      // PDF is named after.
      for (const TDemoRevision& r : d.Revisions) {
        wijz.Append();
        set(wijz, "prnr", p.Prnr);
        set(wijz, "aut", d.Aut);
        set(wijz, "tnr", d.Tnr);
        set(wijz, "wijz", r.Wijz);
        wijz.FieldByName(QStringLiteral("wijzdat")).SetAsDate(r.Date);
        set(wijz, "wijzinit", r.Init);
        set(wijz, "ontv", r.Ontv);
        set(wijz, "s", r.S);
        set(wijz, "docid", DocId(p.Prnr, d.Aut, d.Tnr, r.Wijz));
        wijz.Post();
      }
      tek.Append();
      set(tek, "prnr", p.Prnr);
      set(tek, "aut", d.Aut);
      set(tek, "fase", d.Fase);
      set(tek, "tnr", d.Tnr);
      set(tek, "p", d.P);
      set(tek, "onderw", d.Onderw);
      set(tek, "schaal", d.Schaal);
      set(tek, "formaat", d.Formaat);
      tek.FieldByName(QStringLiteral("tekdat")).SetAsDate(d.Tekdat);
      // A drawing without revisions, such as 103, leaves s, tekwak, tekakt and docid unset.
      if (!d.Revisions.isEmpty()) {
        // The drawing carries its latest revision.
        const TDemoRevision& last = d.Revisions.constLast();
        set(tek, "s", last.S);
        set(tek, "tekwak", last.Wijz);
        tek.FieldByName(QStringLiteral("tekakt")).SetAsDate(last.Date);
        set(tek, "docid", DocId(p.Prnr, d.Aut, d.Tnr, last.Wijz));
      }
      tek.Post();
    }
  }
  for (TDataset* t : {&prnr, &tek, &wijz, &loc, &stat}) t->Close();
  db.Close();
}

// Writes its PDFs directly but records them in the same result; an existing PDF is kept, so a
// rerun after an interruption only draws what is missing, under the same DocId names.
void WriteArchive(const QString& drive, const QList<TDemoProject>& projects, TWriter& w) {
  for (const TDemoProject& p : projects) {
    for (const TDemoDrawing& d : p.Drawings) {
      // For project 4002's drawing 010 this is 4002/tekeningen/ARCH, under both historie and publ.
      const QString tail = p.Folder + QStringLiteral("/tekeningen/") + AuthorFolder(d.Aut);
      const QString history = drive + QStringLiteral("/historie/") + tail;
      const QString publ = drive + QStringLiteral("/publ/") + tail;
      // Both folders are made before the revisions are looked at, so a drawing without any still
      // gets them.
      QDir().mkpath(history);
      QDir().mkpath(publ);
      for (const TDemoRevision& r : d.Revisions) {
        QString bare = DocId(p.Prnr, d.Aut, d.Tnr, r.Wijz);
        // File names are the bare UUID, digits and hyphens, plus .pdf.
        bare.remove(u'{').remove(u'}');
        const QString file = history + u'/' + bare + QStringLiteral(".pdf");
        if (QFileInfo::exists(file)) {
          w.Result().Kept.append(file);
          continue;
        }
        WriteDrawingPdf(file, p, d, r.Wijz, r.Date);
        w.Result().Written.append(file);
      }
      // Only drawings with revisions are published, under their number: 010.pdf from revision B,
      // the last of its two.
      if (d.Revisions.isEmpty()) continue;
      const QString file = publ + u'/' + d.Tnr + QStringLiteral(".pdf");
      if (QFileInfo::exists(file)) {
        w.Result().Kept.append(file);
        continue;
      }
      // The publication is the latest revision's history file byte for byte, as the program
      // publishes it; drawing it again would differ in the PDF's creation time.
      const TDemoRevision& last = d.Revisions.constLast();
      QString lastBare = DocId(p.Prnr, d.Aut, d.Tnr, last.Wijz);
      lastBare.remove(u'{').remove(u'}');
      const QString temp = file + QStringLiteral(".part");
      // QFile::copy does not overwrite, so a .part left by an interrupted copy would make it fail.
      QFile::remove(temp);
      // If the copy or the rename fails, the sheet is drawn afresh to the real name through
      // WriteDrawingPdf, which has its own .part step.
      if (!QFile::copy(history + u'/' + lastBare + QStringLiteral(".pdf"), temp) || !QFile::rename(temp, file)) {
        QFile::remove(temp);
        WriteDrawingPdf(file, p, d, last.Wijz, last.Date);
      }
      // Counted as written whether copied or drawn.
      w.Result().Written.append(file);
    }
  }
}

}  // namespace

TDemoDriveResult MakeDemoDrive(const TDemoDriveOptions& o) {
  TDemoDriveResult result;
  TWriter w(result);
  // cleanPath drops a trailing separator and redundant parts, so the joins with '/' below give
  // single separators.
  const QString k = QDir::cleanPath(o.DriveRoot);
  const QString prog = QDir::cleanPath(o.ProgramDir);

  // Settings files: restored when missing, never overwritten.
  w.Text(prog + u'/' + o.ProgramName + QStringLiteral(".ini"), ProgramIni());
  w.Text(prog + QStringLiteral("/language.ini"), LanguageIni());
  w.Text(prog + QStringLiteral("/authors.txt"), AuthorsTxt());
  w.Text(k + QStringLiteral("/Appdata/Users/AllUsers/vrix/") + o.ProgramName + QStringLiteral(".ini"),
         CompanyDataFile());
  w.Text(k + QStringLiteral("/Appdata/Users/") + o.UserName + QStringLiteral("/VRIX/") + o.ProgramName +
             QStringLiteral(".ini"),
         UserSettingsFile(o.UserName));
  w.Text(k + QStringLiteral("/Appdata/netwvrix.ini"), NetworkIni());
  // Folders the settings point at: the user's ImportPath, TemplateLocation and the MailPre root.
  QDir().mkpath(k + QStringLiteral("/import/") + o.UserName);
  QDir().mkpath(k + QStringLiteral("/Appdata/sjablonen"));
  QDir().mkpath(k + QStringLiteral("/tekst"));

  // The register and the archive: only while the drive is new.
  const QString marker = k + QStringLiteral("/Appdata/vrixdemo.created");
  // With the marker present the run ends here, having only restored settings files.
  if (QFileInfo::exists(marker)) return result;
  const QList<TDemoProject> projects = DemoProjects();
  const QString registerFile = k + QStringLiteral("/Appdata/vrixdemo.sqlite");
  // An existing register, for instance from a run stopped before the marker, is kept as it is and
  // only the archive is completed.
  if (!QFileInfo::exists(registerFile)) {
    // Filled under a temporary name, so a half-filled register never counts as made.
    const QString temp = registerFile + QStringLiteral(".part");
    QFile::remove(temp);
    // If FillRegister throws, the rename is never reached and the next run removes the .part file
    // first.
    FillRegister(temp, projects);
    if (!QFile::rename(temp, registerFile))
      throw EVrixError(QStringLiteral("Kan %1 niet schrijven").arg(registerFile));
    result.Written.append(registerFile);
    // Set only when this run made the register.
    result.RegisterMade = true;
  } else {
    result.Kept.append(registerFile);
  }
  WriteArchive(k, projects, w);
  // Written through TWriter, so it is listed too: a new drive ends with 38 written paths, six
  // settings files, the register, 18 history and 12 published PDFs and this marker.
  w.Text(marker, QStringLiteral("The demo drive was laid out on %1.\n")
                     .arg(QDate::currentDate().toString(Qt::ISODate)));
  return result;
}

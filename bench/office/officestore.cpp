/*
 * Builds the stored parts of a generated office: the register rows, the files on the project
 * drive, and the manifest that describes them. TRegisterWriter drops and recreates the register
 * tables. It buffers each table's rows and sends them as multi-row INSERTs with bound values
 * inside one running transaction, which it commits and reopens every 100,000 rows. Finish must be
 * called to send the remainder and commit; otherwise the destructor rolls back the open
 * transaction. TDriveWriter makes each project's folders and files, taking its random choices from
 * a stream derived from the seed and the project index. TOfficeManifest writes its completion
 * marker last and checks it first on reading.
 */
#include "officestore.h"

#include "registerschema.h"
#include "rng.h"
#include "tdbconnection.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QSqlQuery>

// ---------------------------------------------------------------------------------------------
// The register

namespace {
// Rows per INSERT statement: far below the bound-value limits of SQLite (32766) and
// MariaDB (65535) for the widest table.
constexpr int RowsPerStatement = 250;
// Rows per transaction.
constexpr long long RowsPerTransaction = 100000;

// An empty string is stored as NULL, and so is an invalid date (Day), so absent fields read back
// as NULL rather than '' or a bogus date.
QVariant Text(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant Day(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
}  // namespace

// Pending holds the values of PendingRows rows flattened in schema field order. Types runs
// parallel to Schema->Fields so that Append can convert value i with field i's type.
struct TRegisterWriter::TTable {
  const TSchemaTable* Schema = nullptr;
  std::vector<TFieldType> Types;
  QVariantList Pending;  // row after row
  int PendingRows = 0;
  // The text depends on the row count. For 3 columns and 2 rows the values part is
  // "(?,?,?),(?,?,?)", so a short last flush prepares a different statement from the full ones.
  QString Sql(const TDbConnection& c, int rows) const {
    const TSqlDialect& d = c.Dialect();
    QStringList cols;
    for (const TSchemaField& f : Schema->Fields) cols.append(d.QuoteIdent(f.Name));
    const QString one = u'(' + QStringList(QList<QString>(cols.size(), QStringLiteral("?"))).join(u',') + u')';
    QStringList all(QList<QString>(rows, one));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(d.QuoteIdent(Schema->Name), cols.join(QStringLiteral(", ")), all.join(u','));
  }
};

// Each register table already present is dropped, found by its lower-cased name in the
// connection's table list, so that EnsureRegisterSchema starts from empty tables.
TRegisterWriter::TRegisterWriter(TDbConnection& connection) : FConnection(connection) {
  const TSqlDialect& d = connection.Dialect();
  if (d.Kind() == TDialectKind::SQLite) {
    // A file made once and then only read: no journal needed while it is being filled.
    connection.ExecSQL(QStringLiteral("PRAGMA journal_mode=OFF"));
    connection.ExecSQL(QStringLiteral("PRAGMA synchronous=OFF"));
  }
  const QStringList existing = connection.Tables();
  for (const TSchemaTable& t : RegisterSchema()) {
    if (existing.contains(t.Name.toLower())) connection.ExecSQL(QStringLiteral("DROP TABLE ") + d.QuoteIdent(t.Name));
  }
  EnsureRegisterSchema(connection);
  // The order of this list fixes the FTables indices that Add relies on: 0 tekprnr, 1 teknrs, 2
  // tekwijz, 3 tekloc, 4 projstat.
  for (const char* name : {"tekprnr", "teknrs", "tekwijz", "tekloc", "projstat"}) {
    auto table = std::make_unique<TTable>();
    table->Schema = FindSchemaTable(QString::fromLatin1(name));
    for (const TSchemaField& f : table->Schema->Fields) table->Types.push_back(f.Type);
    FTables.push_back(std::move(table));
  }
  // Flush commits and reopens this transaction, and Finish commits it. Rows sent since the last
  // commit are rolled back if the writer is destroyed without Finish.
  FConnection.StartTransaction();
}

TRegisterWriter::~TRegisterWriter() {
  if (FConnection.InTransaction()) FConnection.Rollback();
}

// The values must come in the table's field order, one per field. A table is flushed as soon as it
// holds RowsPerStatement rows.
void TRegisterWriter::Append(TTable& table, const QVariantList& values) {
  const TSqlDialect& d = FConnection.Dialect();
  for (int i = 0; i < values.size(); ++i) table.Pending.append(d.ToDb(table.Types[i], values.at(i)));
  if (++table.PendingRows == RowsPerStatement) Flush(table);
}

void TRegisterWriter::Flush(TTable& table) {
  if (table.PendingRows == 0) return;
  // Values are bound by position in row-major order; for example, 250 rows of an 8-field table
  // bind 2,000 values.
  QSqlQuery& q = FConnection.Prepared(table.Sql(FConnection, table.PendingRows));
  for (int i = 0; i < table.Pending.size(); ++i) q.bindValue(i, table.Pending.at(i));
  FConnection.Exec(q);
  q.finish();
  FRows += table.PendingRows;
  FRowsInTransaction += table.PendingRows;
  table.Pending.clear();
  table.PendingRows = 0;
  // The count spans all five tables. Before Finish every flush carries exactly 250 rows, so a
  // commit falls after 400 flushes, at exactly 100,000 rows.
  if (FRowsInTransaction >= RowsPerTransaction) {
    FConnection.Commit();
    FConnection.StartTransaction();
    FRowsInTransaction = 0;
  }
}

// One project yields one tekprnr row and one projstat row, one tekloc row per location, one teknrs
// row per drawing, and one tekwijz row per revision of each drawing.
void TRegisterWriter::Add(const TGenProject& p) {
  TTable& prnr = *FTables[0];
  TTable& tek = *FTables[1];
  TTable& wijz = *FTables[2];
  TTable& loc = *FTables[3];
  TTable& stat = *FTables[4];
  Append(prnr, {p.Prnr, Text(p.Own), Text(p.Promschr), Text(p.Prplaats), Text(p.Prtoel), Text(p.Opdrgev),
                Text(p.Projarch), Text(p.Options)});
  Append(stat, {p.Prnr, Text(p.Promschr), Text(p.State)});
  for (const TGenLocation& l : p.Locations) Append(loc, {p.Prnr, Text(l.Onderdeel), Text(l.Locatie)});
  for (const TGenDrawing& dr : p.Drawings) {
    Append(tek, {p.Prnr, dr.Aut, dr.Fase, dr.Tnr, Text(dr.P), Text(dr.S), Text(dr.Onderw), Text(dr.Schaal),
                 Text(dr.Formaat), Day(dr.Tekdat), Text(dr.Tekwak), Day(dr.Tekakt), Text(dr.Docid), Day(dr.Pdate)});
    for (const TGenRevision& r : dr.Revisions)
      Append(wijz, {p.Prnr, dr.Aut, dr.Tnr, r.Wijz, Day(r.Wijzdat), Text(r.Wijzinit), Text(r.Ontv), Text(r.S),
                    Text(r.Docid), Text(r.Pdate)});
  }
}

// Each table's partial buffer is sent first, then the final commit covers them; a Flush here may
// itself commit and reopen before that.
void TRegisterWriter::Finish() {
  for (auto& t : FTables) Flush(*t);
  FConnection.Commit();
}

// ---------------------------------------------------------------------------------------------
// The project drive

namespace {

// Turns text into the body of a PDF literal string. Non-ASCII characters become '?', and
// parentheses and backslashes get a backslash, so "A(b)" becomes "A\(b\)".
QByteArray PdfText(const QString& text) {
  QByteArray out;
  for (const QChar c : text) {
    const char ch = c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?';
    if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
    out += ch;
  }
  return out;
}

// WriteProject cycles through these folders, three extra files per folder before moving on.
const char* const SubFolders[] = {"Vervallen", "Oud", "Oud/2018", "Oud/2019", "Oud/2020 revisies",
                                  "Ontvangen 2019-03-12 adviseur", "Werkversies", "Presentatie",
                                  "Bestek bijlagen", "Fase VO", "Fase DO", "Fase TO/Concept"};

// Strips the braces from a document id, so "{x1}" becomes "x1" for use as a file name.
QString Bare(const QString& docid) { return QString(docid).remove(u'{').remove(u'}'); }

}  // namespace

// The objects are numbered 1 to 5 in list order, which the "n 0 R" references depend on. Each
// object's byte offset is recorded just before it is appended, for the cross-reference table.
QByteArray MakePdf(const QString& title) {
  const QByteArray content = "BT /F1 18 Tf 60 760 Td (" + PdfText(title) + ") Tj ET\n";
  QList<QByteArray> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
  };
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  for (int i = 0; i < objects.size(); ++i) {
    offsets.append(pdf.size());
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  // The table has one entry more than the objects: entry 0 is the fixed free entry, so /Size is 6.
  // Each offset is padded to 10 digits to keep every entry the same length.
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype o : offsets) pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

// A solid 32×24 image is encoded once, and every .jpg file written gets these same bytes.
TDriveWriter::TDriveWriter(const QString& driveRoot, std::uint64_t seed) : FRoot(driveRoot), FSeed(seed) {
  QImage image(32, 24, QImage::Format_RGB32);
  image.fill(QColor(200, 180, 120));
  QBuffer buffer(&FJpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  // The JPEG save leaves FJpeg empty when no writer is available.
  if (FJpeg.isEmpty()) FJpeg = QByteArray("\xFF\xD8\xFF\xD9", 4);  // no JPEG writer: a bare marker pair
}

// A failed open or a short write throws, which stops the whole WriteProject call.
void TDriveWriter::WriteFile(const QString& path, const QByteArray& content) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

QString TDriveWriter::PublProjectDir(const TGenProject& project) const {
  return FRoot + QStringLiteral("/publ/") + project.FolderName;
}

void TDriveWriter::WriteProjectFolder(const TGenProject& project) {
  const QString dir = PublProjectDir(project) + QStringLiteral("/tekeningen");
  // mkpath also creates the missing parent folders.
  if (!QDir().mkpath(dir)) throw std::runtime_error("cannot make " + dir.toStdString());
}

int TDriveWriter::WriteProject(const TGenProject& project, int publFiles) {
  // The stream depends only on the seed and the project's index, so a project's files are the same
  // whatever other projects are written or in what order.
  TRng rng(TRng::Derive(FSeed, 9000000 + static_cast<std::uint64_t>(project.Index)));
  const QString publ = PublProjectDir(project) + QStringLiteral("/tekeningen/");
  const QString hist = FRoot + QStringLiteral("/historie/") + project.FolderName + QStringLiteral("/tekeningen/");
  // Every .dwg of the project gets this same 2,006-byte block.
  QByteArray dwg("AC1032");
  for (int i = 0; i < 2000; ++i) dwg += static_cast<char>('0' + (i * 7) % 43);
  int published = 0;
  QHash<QString, QString> folderOf;
  // Authors and AuthorFolderNames are parallel lists. A drawing whose author is missing from
  // folderOf gets an empty folder name, so its files land directly in tekeningen.
  for (int a = 0; a < project.Authors.size(); ++a) {
    folderOf.insert(project.Authors[a], project.AuthorFolderNames[a]);
    QDir().mkpath(publ + project.AuthorFolderNames[a]);
    QDir().mkpath(hist + project.AuthorFolderNames[a]);
  }
  for (const TGenDrawing& dr : project.Drawings) {
    const QString pdir = publ + folderOf.value(dr.Aut) + u'/';
    const QString hdir = hist + folderOf.value(dr.Aut) + u'/';
    const QString title = dr.Tnr + u' ' + dr.Onderw;
    // Every revision gets a history PDF, and with chance 0.2 also a .dwg. Both kinds count toward
    // FHistoryFiles but not toward the published count.
    for (const TGenRevision& r : dr.Revisions) {
      WriteFile(hdir + Bare(r.Docid) + QStringLiteral(".pdf"), MakePdf(title + QStringLiteral(" rev ") + r.Wijz));
      ++FHistoryFiles;
      if (rng.Chance(0.2)) {
        WriteFile(hdir + Bare(r.Docid) + QStringLiteral(".dwg"), dwg);
        ++FHistoryFiles;
      }
    }
    // Only drawings with a document id get files in the publication tree; their revisions are
    // archived all the same.
    if (dr.Docid.isEmpty()) continue;
    WriteFile(pdir + dr.Tnr + QStringLiteral(".pdf"), MakePdf(title));
    ++published;
    if (rng.Chance(0.25)) {
      WriteFile(pdir + dr.Tnr + QStringLiteral(".dwg"), dwg);
      ++published;
    }
    if (rng.Chance(0.05)) {
      WriteFile(pdir + dr.Tnr + QStringLiteral(".jpg"), FJpeg);
      ++published;
    }
  }
  // Clutter that every listing must pass over.
  for (int a = 0; a < project.Authors.size(); ++a) {
    // Even-indexed author folders get one of these files, and it is left out of the returned
    // count.
    if (a % 2 == 0) WriteFile(publ + project.AuthorFolderNames[a] + QStringLiteral("/.sync-state"), "x");
  }
  // Older versions in sub-folders, up to the wanted number of files.
  if (publFiles > published && !project.Drawings.empty()) {
    const int extra = publFiles - published;
    const int subCount = static_cast<int>(std::size(SubFolders));
    QSet<QString> made;
    for (int j = 0; j < extra; ++j) {
      const TGenDrawing& dr = project.Drawings[(static_cast<size_t>(j) * 7919) % project.Drawings.size()];
      const QString dir = publ + folderOf.value(dr.Aut) + u'/' + QString::fromLatin1(SubFolders[(j / 3) % subCount]) + u'/';
      if (!made.contains(dir)) {
        QDir().mkpath(dir);
        made.insert(dir);
      }
      const int kind = rng.Below(20);
      const QString stem = dr.Tnr + QStringLiteral(" v") + QString::number(j);
      if (kind < 14) WriteFile(dir + stem + QStringLiteral(".pdf"), MakePdf(dr.Tnr + u' ' + dr.Onderw));
      else if (kind < 18) WriteFile(dir + stem + QStringLiteral(".dwg"), dwg);
      else WriteFile(dir + stem + QStringLiteral(".jpg"), FJpeg);
    }
    // When filling happened, the result is exactly publFiles. Otherwise it is the count actually
    // written, which may exceed publFiles.
    published = publFiles;
  }
  return published;
}

// ---------------------------------------------------------------------------------------------
// The manifest

bool TOfficeManifest::Read(const QString& folder) {
  // A missing file or a missing "complete" marker returns false without touching any member. Paths
  // are stored relative and are resolved against the folder given.
  const QString path = folder + QStringLiteral("/manifest.ini");
  if (!QFileInfo::exists(path)) return false;
  QSettings s(path, QSettings::IniFormat);
  if (s.value(QStringLiteral("office/complete")).toString() != u"yes") return false;
  Folder = folder;
  SizeName = s.value(QStringLiteral("office/size")).toString();
  SizeKey = s.value(QStringLiteral("office/key")).toString();
  Seed = s.value(QStringLiteral("office/seed")).toULongLong();
  Generator = s.value(QStringLiteral("office/generator")).toInt();
  Projects = s.value(QStringLiteral("office/projects")).toInt();
  Drawings = s.value(QStringLiteral("office/drawings")).toInt();
  Revisions = s.value(QStringLiteral("office/revisions")).toInt();
  LargestPrnr = s.value(QStringLiteral("office/largestPrnr")).toString();
  LargestDrawings = s.value(QStringLiteral("office/largestDrawings")).toInt();
  SqliteFile = folder + u'/' + s.value(QStringLiteral("register/sqlite")).toString();
  DriveRoot = folder + u'/' + s.value(QStringLiteral("files/drive")).toString();
  PublProjectDir = folder + u'/' + s.value(QStringLiteral("files/publProjectDir")).toString();
  PublFiles = s.value(QStringLiteral("files/publFiles")).toInt();
  HistoryFiles = s.value(QStringLiteral("files/historyFiles")).toInt();
  // The project list is space-separated, and empty parts are dropped, so an absent key gives an
  // empty list.
  TreeProjects = s.value(QStringLiteral("files/treeProjects")).toString().split(u' ', Qt::SkipEmptyParts);
  return true;
}

void TOfficeManifest::Write() const {
  const QDir dir(Folder);
  QSettings s(Folder + QStringLiteral("/manifest.ini"), QSettings::IniFormat);
  s.setValue(QStringLiteral("office/size"), SizeName);
  s.setValue(QStringLiteral("office/key"), SizeKey);
  s.setValue(QStringLiteral("office/seed"), Seed);
  s.setValue(QStringLiteral("office/generator"), Generator);
  s.setValue(QStringLiteral("office/projects"), Projects);
  s.setValue(QStringLiteral("office/drawings"), Drawings);
  s.setValue(QStringLiteral("office/revisions"), Revisions);
  s.setValue(QStringLiteral("office/largestPrnr"), LargestPrnr);
  s.setValue(QStringLiteral("office/largestDrawings"), LargestDrawings);
  // Paths are written relative to Folder, which lets Read rebuild them for an office folder that
  // has been moved or copied.
  s.setValue(QStringLiteral("register/sqlite"), dir.relativeFilePath(SqliteFile));
  s.setValue(QStringLiteral("files/drive"), dir.relativeFilePath(DriveRoot));
  s.setValue(QStringLiteral("files/publProjectDir"), dir.relativeFilePath(PublProjectDir));
  s.setValue(QStringLiteral("files/publFiles"), PublFiles);
  s.setValue(QStringLiteral("files/historyFiles"), HistoryFiles);
  s.setValue(QStringLiteral("files/treeProjects"), TreeProjects.join(u' '));
  // Written last: a manifest without it belongs to an office whose making was interrupted.
  s.setValue(QStringLiteral("office/complete"), QStringLiteral("yes"));
  // sync writes everything to the file now instead of whenever the QSettings object is destroyed.
  s.sync();
}

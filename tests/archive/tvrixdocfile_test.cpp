/*
 * Tests how the document identifier of a revision or drawing row is read, replaced when invalid,
 * and turned into a file name, against a SQLite register file on the temporary drive. The fixture
 * opens the connection, creates the schema and keeps a closed dataset on tekwijz, which tests open
 * after inserting rows with AddRevision. StoredDocId reads the column straight from the database,
 * so what RecordDocId and TVrixDocFile::ThisRecordGuidStr wrote back can be checked apart from the
 * dataset. DocFileName and DrawingPlaces are checked on the same register.
 */
#include "archivefixture.h"
#include "docid.h"
#include "drawingplaces.h"
#include "registerschema.h"
#include "talerrors.h"
#include "tdataset.h"
#include "tdbconnection.h"
#include "tvrixdocfile.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <memory>

namespace {

const QString kDocId = QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}");
// The same identifier as kDocId, without the braces.
const QString kBare = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");

// A register in SQLite on the temporary drive, with the revision table open.
class DocFileTest : public ArchiveDriveTest {
protected:
  DocFileTest() : Connection(QStringLiteral("archive_docfile")) {
    Connection.AddParam(QStringLiteral("DriverID=SQLite"));
    Connection.AddParam(QStringLiteral("Database=") + Drive.Path(QStringLiteral("register.db")));
    Connection.Open();
    EnsureRegisterSchema(Connection);
    // The dataset stays closed here, so each test inserts its rows before Open and the rows are in
    // it.
    Wijz = std::make_unique<TDataset>(&Connection, QStringLiteral("TableWijz"));
    Wijz->SetTableName(QStringLiteral("tekwijz"));
  }
  ~DocFileTest() override {
    // The dataset is released before the connection it was made on is closed.
    Wijz.reset();
    Connection.Close();
  }

  void AddRevision(const QString& wijz, const QVariant& docid) {
    Connection.ExecSQL(QStringLiteral("INSERT INTO tekwijz (prnr, aut, tnr, wijz, docid) VALUES (?, ?, ?, ?, ?)"),
                       {QStringLiteral("4001"), QStringLiteral("BK"), QStringLiteral("K-101"), wijz, docid});
  }
  QString StoredDocId(const QString& wijz) {
    QSqlQuery q(Connection.Database());
    q.prepare(QStringLiteral("SELECT docid FROM tekwijz WHERE wijz = ?"));
    q.addBindValue(wijz);
    EXPECT_TRUE(q.exec());
    EXPECT_TRUE(q.next());
    return q.value(0).toString();
  }

  TDbConnection Connection;
  std::unique_ptr<TDataset> Wijz;
};

TEST_F(DocFileTest, InvalidIdentifiersAreReplacedAndStored) {
  // Uppercase hex in groups of 8-4-4-4-12, inside braces.
  const QRegularExpression braced(QStringLiteral(
      "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
  const struct {
    const char* wijz;
    QVariant stored;
    bool keep;
  } cases[] = {
      {"A", kDocId, true},
      {"B", kBare, true},  // 36 characters without braces: valid as it stands
      {"C", QStringLiteral("{}"), false},
      {"D", QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F"), false},  // 35
      {"E", QVariant(), false},                                            // NULL
      {"F", QStringLiteral("FOUT"), false},
      {"G", QStringLiteral("{FOUTFOUT-FOUT-FOUT-FOUT-FOUTFOUTFOUT}"), false},  // the length, not the form
  };
  for (const auto& c : cases) AddRevision(QString::fromUtf8(c.wijz), c.stored);
  Wijz->Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wijz);
    const QString wijz = QString::fromUtf8(c.wijz);
    ASSERT_TRUE(Wijz->Locate(QStringLiteral("wijz"), wijz));
    // Returns the identifier without braces. A missing or invalid value is replaced by a new
    // braced one, stored in the row and returned stripped. The dataset is back in browse state
    // either way.
    const QString bare = RecordDocId(*Wijz, QStringLiteral("docid"));
    EXPECT_EQ(Wijz->State(), TDataSetState::dsBrowse);
    if (c.keep) {
      EXPECT_EQ(bare, kBare);
      EXPECT_EQ(StoredDocId(wijz), c.stored.toString());
    } else {
      EXPECT_TRUE(braced.match(StoredDocId(wijz)).hasMatch()) << StoredDocId(wijz).toStdString();
      EXPECT_EQ(bare, StripBraces(StoredDocId(wijz)));
      // A second call must find the identifier just stored, not make another.
      EXPECT_EQ(TVrixDocFile::ThisRecordGuidStr(*Wijz, QStringLiteral("docid")), StoredDocId(wijz))
          << "a second call keeps the identifier just given";
    }
  }
}

TEST_F(DocFileTest, AClosedTableOrNoCurrentRowGivesEmpty) {
  // The dataset is not open yet, and that gives an empty result.
  EXPECT_EQ(TVrixDocFile::ThisRecordGuidStr(*Wijz, QStringLiteral("docid")), QString());
  Wijz->Open();
  EXPECT_EQ(RecordDocId(*Wijz, QStringLiteral("docid")), QString());
  EXPECT_EQ(Wijz->RecordCount(), 0);
}

TEST_F(DocFileTest, DatabaseErrorsReachTheCallerAndTheRowStaysAsStored) {
  AddRevision(QStringLiteral("A"), QStringLiteral("{}"));
  Wijz->Open();
  // A read-only field makes storing a replacement fail. The error reaches the caller as
  // EVrixError, the dataset stays in browse, and the stored {} is unchanged.
  Wijz->FieldByName(QStringLiteral("docid")).SetReadOnly(true);
  EXPECT_THROW(RecordDocId(*Wijz, QStringLiteral("docid")), EVrixError);
  EXPECT_EQ(Wijz->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(StoredDocId(QStringLiteral("A")), QStringLiteral("{}"));
}

// Each call works on the table it is given, whatever another call worked on before, also when
// that table is gone.
TEST_F(DocFileTest, EveryCallWorksOnTheTableItIsGiven) {
  AddRevision(QStringLiteral("A"), kDocId);
  const QString drawingId = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
  Connection.ExecSQL(QStringLiteral("INSERT INTO teknrs (prnr, aut, fase, tnr, docid) VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("4001"), QStringLiteral("BK"), QStringLiteral("04"), QStringLiteral("K-101"), drawingId});
  Wijz->Open();
  {
    TDataset tek(&Connection, QStringLiteral("TableTek"));
    tek.SetTableName(QStringLiteral("teknrs"));
    tek.Open();
    EXPECT_EQ(RecordDocId(tek, QStringLiteral("docid")), StripBraces(drawingId));
    EXPECT_EQ(TVrixDocFile::ThisRecordGuidStr(*Wijz, QStringLiteral("docid")), kDocId);
    EXPECT_EQ(TVrixDocFile::ThisRecordGuidStr(tek, QStringLiteral("docid")), drawingId);
  }
  EXPECT_EQ(RecordDocId(*Wijz, QStringLiteral("docid")), kBare);
}

TEST_F(DocFileTest, DocFileNameTakesTheFolderAndLowersTheExtension) {
  AddRevision(QStringLiteral("A"), kDocId);
  Wijz->Open();
  // The folder of the given path is kept, the base name becomes the bare identifier and the
  // extension is lowered, so Plan.PDF becomes the identifier plus .pdf. A path without a folder
  // gives just the name.
  EXPECT_EQ(DocFileName(QStringLiteral("k:\\historie\\4001\\tekeningen\\BK\\Plan.PDF"), *Wijz, QStringLiteral("docid")),
            QStringLiteral("k:\\historie\\4001\\tekeningen\\BK\\") + kBare + QStringLiteral(".pdf"));
  EXPECT_EQ(DocFileName(QStringLiteral("Plan.DWG"), *Wijz, QStringLiteral("docid")), kBare + QStringLiteral(".dwg"));
}

TEST_F(DocFileTest, AStoredIdentifierThatWouldLeaveTheFolderNeverNamesAFile) {
  // As long as an identifier but not one: the row gets a new identifier, which names the file.
  const QString hostile = QStringLiteral("..\\").repeated(11) + QStringLiteral("etc");
  ASSERT_EQ(hostile.size(), 36);
  AddRevision(QStringLiteral("A"), hostile);
  Wijz->Open();
  const QString name = DocFileName(QStringLiteral("k:\\historie\\x.pdf"), *Wijz, QStringLiteral("docid"));
  const QString stored = StoredDocId(QStringLiteral("A"));
  // The row's value is replaced by a valid identifier, so the file name stays in k:\historie.
  EXPECT_TRUE(IsValidDocId(stored)) << stored.toStdString();
  EXPECT_EQ(name, QStringLiteral("k:\\historie\\") + StripBraces(stored) + QStringLiteral(".pdf"));
}

TEST_F(DocFileTest, DrawingPlacesOfAFilteredDrawingTable) {
  Connection.ExecSQL(QStringLiteral("INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES ('4001','BK','VO','1'), "
                                    "('4001','CO','DO','2'), ('4001','BK','DO','3')"));
  TDataset tek(&Connection, QStringLiteral("TableTek"));
  tek.SetTableName(QStringLiteral("teknrs"));
  tek.SetFilter(QStringLiteral("fase='DO'"));
  tek.SetFiltered(true);
  tek.Open();
  // The filter keeps the two DO rows, which come out BK then CO. Last leaves the cursor on drawing
  // 2, where it must stay after DrawingPlaces walks the rows.
  tek.Last();
  const QVector<TDrawingPlace> places = DrawingPlaces(tek);
  ASSERT_EQ(places.size(), 2);
  EXPECT_EQ(places[0].aut, QStringLiteral("BK"));
  EXPECT_EQ(places[1].aut, QStringLiteral("CO"));
  EXPECT_EQ(places[1].fase, QStringLiteral("DO"));
  EXPECT_EQ(tek.FieldByName(QStringLiteral("tnr")).AsString(), QStringLiteral("2")) << "the cursor stays";
  // Reads only the current row.
  EXPECT_EQ(CurrentDrawingPlace(tek).prnr, QStringLiteral("4001"));
}

}  // namespace

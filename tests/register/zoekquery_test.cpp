// The search window's query: the SQL each kind of database gets, and the drawings it finds
// on a real register as the user types into the boxes.
#include "datamodkadrfd.h"
#include "registerbackend.h"
#include "registertestutil.h"
#include "tsqldialect.h"
#include "zoekquery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Each dialect turns typed text into a condition with one bound pattern. SelectFirstRows puts the
// row limit where that dialect wants it: LIMIT at the end for SQLite and MySQL, TOP after SELECT
// for MSSQL and Access.
TEST(ZoekDialect, EveryKindEscapesTheTypedTextAndLimitsTheRows) {
  using TMatch = TSqlDialect::TLikeMatch;
  const struct {
    TDialectKind Kind;
    const char* Text;
    TMatch Match;
    const char* Condition;
    QVariantList Binds;
    const char* First;
  } cases[] = {
      {TDialectKind::SQLite, "a%b_c!d\\", TMatch::Contains, "\"x\" LIKE ? ESCAPE '!'", {"%a!%b!_c!!d\\%"},
       "SELECT * FROM t LIMIT 5"},
      {TDialectKind::SQLite, "Één*?[%", TMatch::BeginsWith, "\"x\" GLOB ?", {"[éÉ][éÉ][nN][*][?][[]%*"},
       "SELECT * FROM t LIMIT 5"},
      {TDialectKind::SQLite, "ф", TMatch::Contains, "\"x\" GLOB ?", {"*[фФ]*"}, "SELECT * FROM t LIMIT 5"},
      {TDialectKind::MySQL, "a%b_c!d\\", TMatch::BeginsWith,
       "LOWER(CONVERT(`x` USING utf8mb4)) COLLATE utf8mb4_bin LIKE LOWER(CONVERT(? USING utf8mb4)) COLLATE utf8mb4_bin"
       " ESCAPE '!'",
       {"a!%b!_c!!d\\%"},
       "SELECT * FROM t LIMIT 5"},
      {TDialectKind::MSSQL, "a%[b]_!", TMatch::Contains, "LOWER([x]) LIKE LOWER(?) ESCAPE '!'", {"%a!%![b]!_!!%"},
       "SELECT TOP 5 * FROM t"},
      {TDialectKind::Access, "a%[b]_*?#!", TMatch::Contains, "LCASE([x]) LIKE LCASE(?)", {"%a[%][[]b][_][*][?][#]!%"},
       "SELECT TOP 5 * FROM t"},
  };
  // Worked example, SQLite Contains on a%b_c!d\: each %, _ and ! gets a ! before it, the backslash
  // stays as typed, and % on both sides gives %a!%b!_c!!d\%. For Één*?[% and ф SQLite gets GLOB
  // instead: each letter becomes a class of its two cases, and *, ? and [ go inside brackets. %
  // stays literal, and BeginsWith ends the pattern in a single *.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Condition);
    auto dialect = TSqlDialect::Make(c.Kind);
    QVariantList binds;
    // MySQL converts both the column and the pattern to utf8mb4, lowercases them and compares with
    // the binary collation. MSSQL also escapes [ with !. Access takes no ESCAPE clause and instead
    // puts %, [, _, *, ? and # in brackets, leaving ! as typed.
    EXPECT_EQ(dialect->LikeNoCase(dialect->QuoteIdent("x"), c.Text, c.Match, binds), c.Condition);
    EXPECT_EQ(binds, c.Binds);
    EXPECT_EQ(dialect->SelectFirstRows("* FROM t", 5), c.First);
  }
}

TEST(ZoekDialect, EmptyBoxesTakeNoConditionAndTheCountSharesTheConditions) {
  auto dialect = TSqlDialect::Make(TDialectKind::SQLite);
  // Only boxes with text add a condition: the empty number box adds none, the project box matches
  // from the start (40 becomes 40%) and the subject box matches anywhere (gevel becomes %gevel%).
  const TZoekStatement st = ZoekStatement(*dialect, {"40", "", "gevel"}, 10);
  // The count is a subquery with the same WHERE, so the total covers every match while LIMIT 10
  // cuts only the rows returned; that is why each bind appears twice.
  EXPECT_EQ(st.Sql,
            "SELECT \"prnr\", \"aut\", \"fase\", \"tnr\", \"onderw\", \"s\", \"tekwak\", (SELECT COUNT(*) FROM \"teknrs\""
            " WHERE \"prnr\" LIKE ? ESCAPE '!' AND \"onderw\" LIKE ? ESCAPE '!') FROM \"teknrs\" WHERE \"prnr\" LIKE ?"
            " ESCAPE '!' AND \"onderw\" LIKE ? ESCAPE '!' ORDER BY \"prnr\", \"aut\", \"fase\", \"tnr\" LIMIT 10");
  EXPECT_EQ(st.Binds, QVariantList({"40%", "%gevel%", "40%", "%gevel%"}));
}

// Seeds drawings whose numbers and subjects hold characters that act as wildcards or escapes in
// one dialect or another (%, _, \, !, *, ?, [ ]), as well as a null subject, Cyrillic text and
// accented capitals.
class ZoekQuery : public TSeededRegisterTest {
protected:
  void SetUp() override {
    TSeededRegisterTest::SetUp();
    if (IsSkipped()) return;
    const QString tek = "INSERT INTO teknrs (prnr, aut, fase, tnr, onderw) VALUES (?, ?, ?, ?, ?)";
    Conn->ExecSQL(tek, {"4001", "TEKN", "06", "10%", "Korting 10% gevel"});
    Conn->ExecSQL(tek, {"4001", "TEKN", "06", "1_0", "Plan_a"});
    Conn->ExecSQL(tek, {"4001", "TEKN", "06", "1\\0", "Pad C:\\tek"});
    Conn->ExecSQL(tek, {"4001", "TEKN", "06", "X!1", "Let op!"});
    Conn->ExecSQL(tek, {"4001", "TEKN", "06", "N1", QVariant()});
    Conn->ExecSQL(tek, {"4002", "XYZ2", "04", "Ф1", "Фасад ÉÉN"});
    Conn->ExecSQL(tek, {"5400", "ABC1", "04", "101", "Kantoor gevel"});
    Conn->ExecSQL(tek, {"5400", "XYZ2", "04", "Ä1", "Maß ä*b?[x]"});
  }

  // "prnr/aut/fase/tnr" of the rows found, in the order found.
  static QStringList Keys(const TZoekResult& r) {
    QStringList keys;
    for (const QStringList& row : r.Rows) keys.append(row.mid(0, 4).join('/'));
    return keys;
  }
  static QStringList Sorted(QStringList list) {
    list.sort();
    return list;
  }
};

// Every character is taken literally and case is ignored even beyond ASCII: % in the number box
// finds only 10%, c:\T finds Pad C:\tek, and ä*c finds nothing, so * is no wildcard. Accents are
// kept: één finds ÉÉN, but een and фасад e find nothing. Project 01 matches only at the start, and
// all boxes empty find nothing.
TEST_P(ZoekQuery, FindsWhatTheBoxesSayWithEveryCharacterTakenLiterally) {
  const struct {
    TZoekFilter Boxes;
    QStringList Found;  // sorted
  } cases[] = {
      {{}, {}},
      {{"40", "", ""},
       {"4001/ABC1/04/100", "4001/ABC1/04/101", "4001/ABC1/05/101", "4001/ABC1/05/150", "4001/QQQ3/04/120",
        "4001/TEKN/06/10%", "4001/TEKN/06/1\\0", "4001/TEKN/06/1_0", "4001/TEKN/06/N1", "4001/TEKN/06/X!1",
        "4001/XYZ2/04/101", "4001/XYZ2/04/199", "4001/XYZ2/04/200", "4002/ABC1/04/101", "4002/XYZ2/04/Ф1"}},
      {{"01", "", ""}, {}},
      {{"", "%", ""}, {"4001/TEKN/06/10%"}},
      {{"", "_", ""}, {"4001/TEKN/06/1_0"}},
      {{"", "\\", ""}, {"4001/TEKN/06/1\\0"}},
      {{"", "!", ""}, {"4001/TEKN/06/X!1"}},
      {{"", "", "10%"}, {"4001/TEKN/06/10%"}},
      {{"", "", "c:\\T"}, {"4001/TEKN/06/1\\0"}},
      {{"", "", "GEVEL"},
       {"4001/ABC1/04/101", "4001/ABC1/05/101", "4001/TEKN/06/10%", "4002/ABC1/04/101", "5400/ABC1/04/101"}},
      {{"", "ф", "фасад"}, {"4002/XYZ2/04/Ф1"}},
      {{"", "", "één"}, {"4002/XYZ2/04/Ф1"}},
      {{"", "", "фАСАД é"}, {"4002/XYZ2/04/Ф1"}},
      {{"", "", "фасад e"}, {}},
      {{"", "", "Ä*B?[X]"}, {"5400/XYZ2/04/Ä1"}},
      {{"", "", "ä*c"}, {}},
      {{"", "ä", ""}, {"5400/XYZ2/04/Ä1"}},
      {{"", "", "een"}, {}},
      {{"4001", "101", "noord"}, {"4001/ABC1/04/101", "4001/ABC1/05/101"}},
      {{"5400", "", "kantoor"}, {"5400/ABC1/04/101"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.Boxes.Prnr + " | " + c.Boxes.Tnr + " | " + c.Boxes.Onderw).toStdString());
    const TZoekResult r = ZoekDrawings(*Conn, c.Boxes);
    EXPECT_EQ(Sorted(Keys(r)), c.Found);
    // Total comes from the count subquery; in these cases it equals the number of rows returned.
    EXPECT_EQ(r.Total, c.Found.size());
  }
}

TEST_P(ZoekQuery, ShowsTheFirstRowsInOrderWithTheTotal) {
  // With a limit of 3, the rows are the first three drawings in key order, while the total still
  // counts all 15 drawings whose project starts with 4.
  const TZoekResult r = ZoekDrawings(*Conn, {"4", "", ""}, 3);
  EXPECT_EQ(Keys(r), QStringList({"4001/ABC1/04/100", "4001/ABC1/04/101", "4001/ABC1/05/101"}));
  EXPECT_EQ(r.Total, 15);
  // Each row carries seven texts: the four key columns, subject, s and tekwak; here s arrives as
  // empty text.
  EXPECT_EQ(r.Rows.first(), QStringList({"4001", "ABC1", "04", "100", "Plattegrond", "", "A"}));
}

TEST_P(ZoekQuery, ADrawingAddedAfterwardsIsFound) {
  EXPECT_TRUE(ZoekDrawings(*Conn, {"", "", "zolder"}).Rows.isEmpty());
  Conn->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr, onderw) VALUES (?, ?, ?, ?, ?)",
                {"5400", "ABC1", "05", "300", "Zolder"});
  const TZoekResult r = ZoekDrawings(*Conn, {"", "", "zolder"});
  EXPECT_EQ(Keys(r), QStringList({"5400/ABC1/05/300"}));
  EXPECT_EQ(r.Total, 1);
}

// Some ODBC drivers get texts as bytes (TSqlDialect::BindTextAsBytes): the case is still
// ignored for a pattern that arrives so.
TEST_P(ZoekQuery, APatternBoundAsBytesStillIgnoresCase) {
  if (GetParam() != TBackendKind::MariaDB) GTEST_SKIP() << "texts go as bytes only to servers reached through ODBC";
  auto dialect = TSqlDialect::Make(Conn->Dialect().Kind());
  const TZoekStatement st = ZoekStatement(*dialect, {"", "", "GEVEL"});
  QSqlQuery q(Conn->Database());
  ASSERT_TRUE(q.prepare(st.Sql)) << q.lastError().text().toStdString();
  // Each bind goes as UTF-8 bytes instead of text. The MySQL condition converts and lowercases the
  // bound value itself, so the five subject matches for GEVEL are still expected.
  for (int i = 0; i < st.Binds.size(); ++i) q.bindValue(i, st.Binds.at(i).toString().toUtf8());
  ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
  int rows = 0;
  while (q.next()) ++rows;
  EXPECT_EQ(rows, 5);
}

// Through ODBC, where the driver may take texts as bytes, on the same register.
TEST_P(ZoekQuery, FindsTheSameThroughOdbc) {
  // Runs only on MariaDB, and only when this variable names an ODBC driver that reaches the same
  // server.
  const QString odbcDriver = qEnvironmentVariable("VRIX_TEST_ODBC_DRIVER");
  if (GetParam() != TBackendKind::MariaDB || odbcDriver.isEmpty())
    GTEST_SKIP() << "ODBC runs on the MariaDB server with VRIX_TEST_ODBC_DRIVER set";
  const TMySqlServer& s = Backend->Server();
  // The ODBC connection uses the test server's host, port and credentials and the backend's
  // database, so it searches the register seeded above.
  TDriverSettings settings{s.Host, s.Port, Backend->DatabaseName(), s.User, s.Password, odbcDriver, QString()};
  TDbConnection odbc;
  odbc.SetParams(DriverParamLines(TDriverKind::ODBC, settings));
  odbc.Open();
  // Through ODBC the connection must still report the MySQL dialect, so the search builds the same
  // conditions as the native connection.
  ASSERT_EQ(odbc.Dialect().Kind(), TDialectKind::MySQL);
  const struct {
    TZoekFilter Boxes;
    QStringList Found;
  } cases[] = {
      {{"", "", "GEVEL"},
       {"4001/ABC1/04/101", "4001/ABC1/05/101", "4001/TEKN/06/10%", "4002/ABC1/04/101", "5400/ABC1/04/101"}},
      {{"", "%", ""}, {"4001/TEKN/06/10%"}},
      {{"40", "ф", "фАСАД é"}, {"4002/XYZ2/04/Ф1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.Boxes.Prnr + " | " + c.Boxes.Tnr + " | " + c.Boxes.Onderw).toStdString());
    const TZoekResult r = ZoekDrawings(odbc, c.Boxes);
    EXPECT_EQ(Sorted(Keys(r)), c.Found);
    EXPECT_EQ(r.Total, c.Found.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ZoekQuery, ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),
                         [](const ::testing::TestParamInfo<TBackendKind>& p) {
                           return BackendName(p.param).toStdString();
                         });

}  // namespace

// The register on a real office server: strict writes, exact comparisons of what was read and
// of the master–detail link, one order for revision letters, and refusals in Dutch. Run on
// SQLite and on MariaDB with its case- and accent-insensitive collation (utf8mb4_unicode_ci).
#include "registerbackend.h"
#include "registerschema.h"
#include "registertestutil.h"
#include "scriptedinteraction.h"
#include "tdataset.h"
#include "tdberrors.h"
#include "tdberrortext.h"
#include "tdbconnection.h"

#include <gtest/gtest.h>
#include <tuple>
#include <utility>

namespace {

class RegisterIntegrity : public TSeededRegisterTest {
protected:
  // MariaDB is the one server backend here; SQLite is a file database.
  bool OnServer() const { return GetParam() == TBackendKind::MariaDB; }

  // Opens a table on the given connection in the given order, so two connections can stand for two
  // workstations reading the same row.
  std::unique_ptr<TDataset> Table(TDbConnection* c, const QString& table, const QString& order) {
    auto ds = std::make_unique<TDataset>(c, table);
    ds->SetTableName(table);
    ds->SetIndexFieldNames(order);
    ds->Open();
    return ds;
  }

  // Drawings of a project with their revisions, linked as the data module links them.
  struct TLinked {
    // Revisions are linked to drawings by project, author and number but not by phase, so one
    // drawing number shares its revisions across phases. The link must therefore match the number
    // exactly.
    TDataset Tek, Wijz;
    explicit TLinked(TDbConnection* c) : Tek(c, "TableTek"), Wijz(c, "TableWijz") {
      Tek.SetTableName("teknrs");
      Tek.SetIndexFieldNames("prnr;aut;fase;tnr");
      Wijz.SetTableName("tekwijz");
      Wijz.SetIndexFieldNames("prnr;aut;tnr;wijz");
      Wijz.SetMasterLink(&Tek, "prnr;aut;tnr", "prnr;aut;tnr");
      Tek.Open();
      Wijz.Open();
    }
  };

  // The first value of the session's mode list, or an empty string if nothing is read.
  QString SqlMode(TDbConnection& c) { return RawColumn(c, "SELECT @@SESSION.sql_mode").value(0); }
};

// --- Strict writes ---------------------------------------------------------------------------

TEST_P(RegisterIntegrity, EveryServerConnectionAsksForStrictModeKeepingTheOtherModes) {
  if (!OnServer()) GTEST_SKIP() << "SQLite has no sql_mode";
  // A fresh connection already carries strict mode among its modes.
  EXPECT_TRUE(SqlMode(*Conn).split(',').contains("STRICT_ALL_TABLES")) << SqlMode(*Conn).toStdString();
  // A server without strict mode: the session the program prepares turns it on.
  Conn->ExecSQL("SET SESSION sql_mode = ''");
  QSqlDatabase db = Conn->Database();
  Conn->Dialect().PrepareSession(db);
  // Starting from no modes at all, preparing the session gives strict mode alone.
  EXPECT_EQ(SqlMode(*Conn), "STRICT_ALL_TABLES");
  // A server with modes of its own keeps them.
  Conn->ExecSQL("SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION,ERROR_FOR_DIVISION_BY_ZERO'");
  // Existing modes are kept and strict mode is added to them.
  Conn->Dialect().PrepareSession(db);
  const QStringList modes = SqlMode(*Conn).split(',');
  for (const char* mode : {"NO_ENGINE_SUBSTITUTION", "ERROR_FOR_DIVISION_BY_ZERO", "STRICT_ALL_TABLES"})
    EXPECT_TRUE(modes.contains(mode)) << mode;
  // Preparing a second time does not list strict mode twice.
  Conn->Dialect().PrepareSession(db);
  EXPECT_EQ(SqlMode(*Conn).split(',').count("STRICT_ALL_TABLES"), 1);
  // Strict now: the server itself refuses what it cannot hold.
  EXPECT_THROW(Conn->ExecSQL("UPDATE teknrs SET s = ? WHERE tnr = ?", {"123456789012", "100"}), EDatabaseError);
}

struct TTooLongCase {
  const char* Table;
  const char* Order;
  const char* Field;
  int Length;
  const char* Message;
};

TEST_P(RegisterIntegrity, ATextLongerThanItsFieldIsRefusedBeforeAnythingIsWritten) {
  // Stand for a server that still runs without strict mode: it would cut the text short.
  if (OnServer()) Conn->ExecSQL("SET SESSION sql_mode = ''");
  // Each case gives an entered length above the field's limit and the expected message. The
  // subject field counts bytes, where an accented letter counts two; the other fields count
  // characters.
  const TTooLongCase cases[] = {
      {"tekwijz", "prnr;aut;tnr;wijz", "wijzinit", 41,
       "De tekst in het veld 'wijzinit' is te lang: ten hoogste 30 tekens, ingevoerd 41. Er is niets opgeslagen."},
      {"teknrs", "prnr;aut;fase;tnr", "s", 12,
       "De tekst in het veld 's' is te lang: ten hoogste 10 tekens, ingevoerd 12. Er is niets opgeslagen."},
      {"teknrs", "prnr;aut;fase;tnr", "onderw", 70000,
       "De tekst in het veld 'onderw' is te lang: ten hoogste 65535 bytes (een letter met accent telt voor "
       "twee), ingevoerd 70000. Er is niets opgeslagen."},
  };
  for (const TTooLongCase& c : cases) {
    SCOPED_TRACE(c.Field);
    auto ds = Table(Conn.get(), c.Table, c.Order);
    // Locate lands on the first match in index order: phase 04 for drawings and revision A for
    // revisions. That is the same row the where clause below reads back.
    ASSERT_TRUE(ds->Locate("prnr;aut;tnr", {"4001", "ABC1", "101"}));
    const QString stored = ds->FieldByName(c.Field).AsString();
    ds->Edit();
    ds->FieldByName(c.Field).SetAsString(QString(c.Length, u'x'));
    try {
      ds->Post();
      ADD_FAILURE() << "a text too long was posted";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // The refused row stays in edit, so the user can shorten the text and post again.
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    const QString where = QString(" FROM %1 WHERE prnr = '4001' AND aut = 'ABC1' AND tnr = '101' AND %2")
                              .arg(c.Table, QString(c.Table) == "teknrs" ? "fase = '04'" : "wijz = 'A'");
    // Nothing was written: the stored text, or "<null>" for an empty field, is still there.
    for (const QString& value : RawColumn(*Conn, QString("SELECT %1").arg(c.Field) + where))
      EXPECT_EQ(value, stored.isEmpty() ? "<null>" : stored);
    // What fits is written, and the row stays editable on this workstation.
    ds->FieldByName(c.Field).SetAsString(c.Length > 1000 ? QString(65535, u'y') : QStringLiteral("kort"));
    ds->Post();
    ds->Edit();
    ds->FieldByName(c.Field).SetAsString("weer");
    ds->Post();
    EXPECT_EQ(RawColumn(*Conn, QString("SELECT %1").arg(c.Field) + where).value(0), "weer");
  }
}

// --- Exact comparison of what was read -------------------------------------------------------

struct TExactCase {
  const char* Table;
  const char* Order;
  const char* Field;
  const char* Before;
  const char* After;
};

TEST_P(RegisterIntegrity, ACorrectionOfCapitalsAccentsOrBlanksElsewhereIsNeverOverwritten) {
  // Each case changes only capitals, an accent or a trailing blank. A case- and accent-insensitive
  // collation can treat such values as equal, yet the check of what was read must still see the
  // difference.
  const TExactCase cases[] = {
      {"teknrs", "prnr;aut;fase;tnr", "onderw", "gevel noord", "Gevel Noord"},
      {"teknrs", "prnr;aut;fase;tnr", "onderw", "cafe", "café"},
      {"teknrs", "prnr;aut;fase;tnr", "onderw", "gevel", "gevel "},
      {"tekwijz", "prnr;aut;tnr;wijz", "wijzinit", "JB", "jb"},
  };
  // A second connection stands for workstation A; Conn is workstation B.
  auto other = Backend->Connect();
  for (const TExactCase& c : cases) {
    SCOPED_TRACE(QString("%1 -> %2").arg(c.Before, c.After).toStdString());
    const QString where = QString(" WHERE prnr = '4001' AND aut = 'XYZ2' AND tnr = '101'");
    // Both workstations will read the row holding this value.
    Conn->ExecSQL(QString("UPDATE %1 SET %2 = ?").arg(c.Table, c.Field) + where, {c.Before});
    // Workstations A and B read the row; A corrects it.
    auto a = Table(other.get(), c.Table, c.Order);
    auto b = Table(Conn.get(), c.Table, c.Order);
    ASSERT_TRUE(a->Locate("aut;tnr", {"XYZ2", "101"}));
    ASSERT_TRUE(b->Locate("aut;tnr", {"XYZ2", "101"}));
    a->Edit();
    a->FieldByName(c.Field).SetAsString(c.After);
    a->Post();
    // B changes something else in the row it read before: refused, A's correction stays.
    b->Edit();
    // B changes another field, s, so its post conflicts with A's only through the row it read.
    b->FieldByName("s").SetAsString("D");
    // B's read value no longer matches the row, so the post is refused with ERecordChanged.
    EXPECT_THROW(b->Post(), ERecordChanged);
    // After the refusal B shows A's correction, and the database holds A's value with s still
    // null.
    EXPECT_EQ(b->FieldByName(c.Field).AsString(), c.After);
    EXPECT_EQ(RawColumn(*Conn, QString("SELECT %1 FROM %2").arg(c.Field, c.Table) + where), QStringList{c.After});
    EXPECT_EQ(RawColumn(*Conn, QString("SELECT s FROM %1").arg(c.Table) + where), QStringList{"<null>"});
  }
}

// --- The master–detail link ------------------------------------------------------------------

TEST_P(RegisterIntegrity, DrawingNumbersDifferingInCaseOrBlanksNeverShareRevisions) {
  // Drawings "101a", "101A" and "101 " of one author in three phases, each with a revision.
  for (const auto& [fase, tnr, wijz] : {std::tuple{"04", "101a", "A"}, {"05", "101A", "B"}, {"06", "101 ", "C"}}) {
    // Three numbers differing only in case or a trailing blank, each in its own phase with its own
    // revision letter.
    Conn->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES (?, ?, ?, ?)", {"4001", "BK", fase, tnr});
    Conn->ExecSQL("INSERT INTO tekwijz (prnr, aut, tnr, wijz) VALUES (?, ?, ?, ?)", {"4001", "BK", tnr, wijz});
  }
  // A fourth number, 101 in phase 07, with no revision of its own.
  Conn->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES (?, ?, ?, ?)", {"4001", "BK", "07", "101"});
  TLinked t(Conn.get());
  const struct {
    const char* Fase;
    QStringList Letters;
  } expected[] = {{"04", {"A"}}, {"05", {"B"}}, {"06", {"C"}}, {"07", {}}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.Fase);
    ASSERT_TRUE(t.Tek.Locate("aut;fase", {"BK", e.Fase}));
    // Each phase's drawing shows only its own letter, and plain 101 shows none, so the link
    // compares numbers exactly on both backends.
    EXPECT_EQ(Column(t.Wijz, "wijz"), e.Letters);
  }
  // Deleting 101A's revision deletes nothing of 101a or "101 "; a revision posted on 101A
  // stays with it.
  ASSERT_TRUE(t.Tek.Locate("aut;fase", {"BK", "05"}));
  // Deleting on 101A removes only its B. The D posted after it is stored under 101A, leaving A, C
  // and D for this author.
  t.Wijz.Delete();
  t.Wijz.Append();
  t.Wijz.FieldByName("wijz").SetAsString("D");
  t.Wijz.Post();
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList{"D"});
  EXPECT_EQ(RawColumn(*Conn, "SELECT wijz FROM tekwijz WHERE aut = 'BK' ORDER BY wijz"), (QStringList{"A", "C", "D"}));
  ASSERT_TRUE(t.Tek.Locate("aut;fase", {"BK", "04"}));
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList{"A"});
}

// --- One order for revision letters ----------------------------------------------------------

TEST_P(RegisterIntegrity, RevisionLettersFollowTheCharacterCodeAfterZAndAfter9) {
  const struct {
    const char* Tnr;
    QString Stored;  // one letter per character
    QStringList Added;
  } cases[] = {
      {"300", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {"["}},
      {"301", "123456789", {":", ";"}},
  };
  // After Z comes "[" and after 9 come ":" and ";", the order of their ASCII codes. The stored
  // letters are inserted straight into the database; the added ones go through the linked dataset.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tnr);
    Conn->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES (?, ?, ?, ?)", {"4001", "BK", "04", c.Tnr});
    QStringList all;
    for (const QChar ch : c.Stored) {
      Conn->ExecSQL("INSERT INTO tekwijz (prnr, aut, tnr, wijz) VALUES (?, ?, ?, ?)", {"4001", "BK", c.Tnr, QString(ch)});
      all.append(QString(ch));
    }
    {
      TLinked t(Conn.get());
      ASSERT_TRUE(t.Tek.Locate("aut;tnr", {"BK", c.Tnr}));
      for (const QString& letter : c.Added) {
        // Appending from the last revision, the posted letter must take the place that the
        // database order gives it, and the cursor stays on it.
        t.Wijz.Last();
        t.Wijz.Append();
        t.Wijz.FieldByName("wijz").SetAsString(letter);
        t.Wijz.Post();
        all.append(letter);
        // Placed where the database will list it.
        EXPECT_EQ(Column(t.Wijz, "wijz"), all);
        EXPECT_EQ(t.Wijz.FieldByName("wijz").AsString(), letter);
      }
    }
    // Reopened: the same order, the latest letter last.
    TLinked t(Conn.get());
    ASSERT_TRUE(t.Tek.Locate("aut;tnr", {"BK", c.Tnr}));
    EXPECT_EQ(Column(t.Wijz, "wijz"), all);
    t.Wijz.Last();
    EXPECT_EQ(t.Wijz.FieldByName("wijz").AsString(), c.Added.last());
  }
}

// --- Refusals in Dutch -----------------------------------------------------------------------

TEST_P(RegisterIntegrity, ARefusedPostSpeaksDutchAndLogsTheServersText) {
  // In expert mode the log is expected to keep the server's own text next to the Dutch message.
  TScriptedInteraction ui;
  ui.SetExpert(true);
  const QString duplicate = QStringLiteral(
      "Tekening %1 (project 4001, auteur ABC1, fase 04) is niet opgeslagen: deze staat al in het register. "
      "Kies een ander nummer of letter, of zoek de bestaande regel op. Let op: de database kan nummers die "
      "alleen in hoofd- en kleine letters, accenten of spaties aan het eind verschillen als hetzelfde nummer zien.");
  auto tek = Table(Conn.get(), "teknrs", "prnr;aut;fase;tnr");
  // Appends an ABC1 drawing in phase 04 with the given number. It returns an empty string when
  // posted; otherwise it cancels the append and returns the message.
  const auto post = [&](const QString& tnr) -> QString {
    tek->Append();
    for (const auto& [field, value] : {std::pair{"prnr", "4001"}, {"aut", "ABC1"}, {"fase", "04"}})
      tek->FieldByName(field).SetAsString(value);
    tek->FieldByName("tnr").SetAsString(tnr);
    try {
      tek->Post();
      return QString();
    } catch (const EDatabaseError& e) {
      tek->Cancel();
      return e.Message();
    }
  };
  // Drawing 101 already exists in that phase. The log holds the server's own wording, which
  // differs per backend.
  EXPECT_EQ(post("101"), duplicate.arg("101"));
  ASSERT_FALSE(ui.Logs.isEmpty());
  EXPECT_TRUE(ui.Logs.last().contains(OnServer() ? "Duplicate entry" : "UNIQUE constraint failed")) << ui.Logs.last().toStdString();
  // The server's unique key decides about numbers differing only in case: MariaDB refuses
  // "101A" beside "101a" in one phase, and says so in the same words.
  EXPECT_EQ(post("101z"), QString());
  EXPECT_EQ(post("101Z"), OnServer() ? duplicate.arg("101Z") : QString());
  // The same for a revision.
  auto wijz = Table(Conn.get(), "tekwijz", "prnr;aut;tnr;wijz");
  // Revision B of drawing 101 already exists; only the start of the message is checked.
  wijz->Append();
  for (const auto& [field, value] : {std::pair{"prnr", "4001"}, {"aut", "ABC1"}, {"tnr", "101"}, {"wijz", "B"}})
    wijz->FieldByName(field).SetAsString(value);
  try {
    wijz->Post();
    ADD_FAILURE() << "a duplicate revision was posted";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().startsWith("Wijziging B van tekening 101 (project 4001, auteur ABC1) is niet opgeslagen: "
                                       "deze staat al in het register."))
        << e.Message().toStdString();
  }
}

TEST_P(RegisterIntegrity, ARowLockedElsewhereIsReportedInDutch) {
  if (!OnServer()) GTEST_SKIP() << "a file database waits for its lock instead";
  TScriptedInteraction ui;
  ui.SetExpert(true);
  // Another connection holds the row lock in an open transaction.
  auto other = Backend->Connect();
  auto tek = Table(Conn.get(), "teknrs", "prnr;aut;fase;tnr");
  ASSERT_TRUE(tek->Locate("aut;fase;tnr", {"XYZ2", "04", "200"}));
  other->StartTransaction();
  other->ExecSQL("UPDATE teknrs SET p = 'X' WHERE aut = 'XYZ2' AND tnr = '200'");
  // The wait is one second, so the post fails quickly with a lock timeout.
  Conn->ExecSQL("SET SESSION innodb_lock_wait_timeout = 1");
  tek->Edit();
  tek->FieldByName("onderw").SetAsString("Details bijgewerkt");
  try {
    tek->Post();
    ADD_FAILURE() << "posted through a lock";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Tekening 200 (project 4001, auteur XYZ2, fase 04) is niet opgeslagen: de gegevens worden op "
                           "dit moment op een andere werkplek gewijzigd. Probeer het over enkele ogenblikken opnieuw.");
  }
  // The log keeps the server's timeout text.
  EXPECT_TRUE(ui.Logs.last().contains("Lock wait timeout")) << ui.Logs.last().toStdString();
  // Once the lock is released, the row, still in edit, posts the same change.
  other->Rollback();
  tek->Post();
  EXPECT_EQ(RawColumn(*Conn, "SELECT onderw FROM teknrs WHERE aut = 'XYZ2' AND tnr = '200'"), QStringList{"Details bijgewerkt"});
}

INSTANTIATE_TEST_SUITE_P(Backends, RegisterIntegrity, ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),
                         [](const ::testing::TestParamInfo<TBackendKind>& p) {
                           return BackendName(p.param).toStdString();
                         });

// The kinds of refusal and their words, whatever server reported them.
TEST(DbErrorText, EveryServersWordingOfACommonRefusalGetsTheSameDutchText) {
  const struct {
    const char* Code;
    const char* Text;
    TDbErrorKind Kind;
  } cases[] = {
      {"1062", "Duplicate entry '4001-BK-04-101A' for key 'teknrs_key'", TDbErrorKind::DuplicateKey},
      {"19", "UNIQUE constraint failed: teknrs.prnr, teknrs.aut, teknrs.fase, teknrs.tnr", TDbErrorKind::DuplicateKey},
      {"2627", "Violation of UNIQUE KEY constraint 'teknrs_key'", TDbErrorKind::DuplicateKey},
      {"1406", "Data too long for column 'wijzinit' at row 1", TDbErrorKind::TooLong},
      {"8152", "String or binary data would be truncated.", TDbErrorKind::TooLong},
      {"1048", "Column 'prnr' cannot be null", TDbErrorKind::NotNull},
      {"19", "NOT NULL constraint failed: teknrs.prnr", TDbErrorKind::NotNull},
      {"1451", "Cannot delete or update a parent row: a foreign key constraint fails", TDbErrorKind::ForeignKey},
      {"19", "FOREIGN KEY constraint failed", TDbErrorKind::ForeignKey},
      {"1213", "Deadlock found when trying to get lock; try restarting transaction", TDbErrorKind::Locked},
      {"5", "database is locked", TDbErrorKind::Locked},
      {"1146", "Table 'x.bestaatniet' doesn't exist", TDbErrorKind::Other},
  };
  // Code 19 appears with three kinds, so the message text, not the code alone, decides the kind.
  // The refusal about a missing table falls under Other.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(ClassifyDbError(EDatabaseError(c.Text, "INSERT ...", c.Code)), c.Kind);
  }
  // A lost connection is recognised from the exception type.
  EXPECT_EQ(ClassifyDbError(EConnectionLost("Lost connection to server during query", "", "2013")),
            TDbErrorKind::ConnectionLost);

  const QVariant drawing[] = {"4001", "BK", "04", "101A"};
  // The row text names the drawing by number, project, author and phase, starting in lower case so
  // it can stand inside a sentence.
  const QString row = RegisterRowText("teknrs", {"prnr", "aut", "fase", "tnr"}, drawing);
  EXPECT_EQ(row, "tekening 101A (project 4001, auteur BK, fase 04)");
  // The message capitalises the row text; the flag chooses between not saved (false) and not
  // deleted (true).
  EXPECT_EQ(DbErrorText(TDbErrorKind::NotNull, row, false),
            "Tekening 101A (project 4001, auteur BK, fase 04) is niet opgeslagen: een verplicht veld is leeg. Vul het in "
            "en probeer het opnieuw.");
  EXPECT_EQ(DbErrorText(TDbErrorKind::ConnectionLost, row, true),
            "Tekening 101A (project 4001, auteur BK, fase 04) is niet verwijderd: de verbinding met de database is "
            "verbroken. Controleer het netwerk en start het programma opnieuw.");
  // A revision without a letter is named "(leeg)".
  const QVariant revision[] = {"4001", "BK", "101A", QVariant()};
  EXPECT_EQ(RegisterRowText("tekwijz", {"prnr", "aut", "tnr", "wijz"}, revision),
            "wijziging (leeg) van tekening 101A (project 4001, auteur BK)");
}

}  // namespace

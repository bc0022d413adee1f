// The project chooser's list: the filter rules of the drop-down and the office's running
// projects.
#include "officeprojects.h"
#include "projectsync.h"
#include "registertestutil.h"
#include "scriptedinteraction.h"
#include "talfilterlist.h"

namespace {

// The list holds "4001 School" twice, yet every expected visible list below has three entries in
// sorted order, so the filter list drops duplicates and sorts what it shows.
const QStringList Office = {"5400 Hal", "4002 Kantoor", "4001 School", "4001 School"};

// One typed text with the visible entries, completion flag, box text and selection start expected
// after it; SelStart is only checked when Completed is true.
struct FilterCase {
  const char* Typed;
  QStringList Visible;
  bool Completed;
  const char* Text;  // the box's text afterwards
  int SelStart;
};

// On one remaining entry the box takes that entry and SelStart lands just past the typed text's
// match, e.g. "kant" matches "4002 Kantoor" at 5..9, so SelStart is 9; "OOL" ends the entry, so
// SelStart 11 equals its length.
TEST(TalFilterList, ChangeFiltersAnywhereIgnoringCaseAndCompletesOnOneEntry) {
  const FilterCase cases[] = {
      // The text may occur anywhere: 5400 holds 40 and 400.
      {"40", {"4001 School", "4002 Kantoor", "5400 Hal"}, false, "40", 0},
      {"400", {"4001 School", "4002 Kantoor", "5400 Hal"}, false, "400", 0},
      {"4002", {"4002 Kantoor"}, true, "4002 Kantoor", 4},
      {"OOL", {"4001 School"}, true, "4001 School", 11},
      {"4001", {"4001 School"}, true, "4001 School", 4},
      {"kant", {"4002 Kantoor"}, true, "4002 Kantoor", 9},
      {"hAL", {"5400 Hal"}, true, "5400 Hal", 8},
      // Nothing matches: the whole list stays.
      {"9999", {"4001 School", "4002 Kantoor", "5400 Hal"}, false, "9999", 0},
      {"", {"4001 School", "4002 Kantoor", "5400 Hal"}, false, "", 0},
      // A star is removed and the rest filters.
      {"40*", {"4001 School", "4002 Kantoor", "5400 Hal"}, false, "40", 0},
      {"*54", {"5400 Hal"}, true, "5400 Hal", 2},
  };
  for (const FilterCase& c : cases) {
    // A fresh list per case, so no restriction or earlier text carries over between cases.
    TTalFilterList list;
    list.SetAllItems(Office);
    const TTalChange change = list.Change(QString::fromUtf8(c.Typed));
    EXPECT_EQ(list.Visible(), c.Visible) << c.Typed;
    EXPECT_EQ(change.Completed, c.Completed) << c.Typed;
    EXPECT_EQ(change.Text, QString::fromUtf8(c.Text)) << c.Typed;
    if (c.Completed) {
      EXPECT_EQ(change.SelStart, c.SelStart) << c.Typed;
      // The selection always runs from SelStart to the end of the completed text, leaving the
      // added tail selected.
      EXPECT_EQ(change.SelStart + change.SelLength, change.Text.size()) << c.Typed;
    }
  }
}

TEST(TalFilterList, FirstWordRestrictionAndStar) {
  TTalFilterList list;
  list.SetAllItems({"ABC1 Architect", "ABC1 Oud", "XYZ2 Constructeur", "QQQ3 Installateur"});
  EXPECT_EQ(list.AllItems().size(), 4);
  // The restriction keeps the entries whose first word it names...
  list.SetItemFilterSet("abc1,xyz2");
  list.Refill("", false);
  EXPECT_EQ(list.Visible(), QStringList({"ABC1 Architect", "ABC1 Oud", "XYZ2 Constructeur"}));
  // ...unless at most one would be left: then the plain filter holds.
  list.Refill("r", false);
  // "r" matches three entries and the restriction keeps two of them, so it holds; with "oud" only
  // one is left and the plain filter gives the same single entry.
  EXPECT_EQ(list.Visible(), QStringList({"ABC1 Architect", "XYZ2 Constructeur"}));
  list.Refill("oud", false);
  EXPECT_EQ(list.Visible(), QStringList({"ABC1 Oud"}));
  list.SetItemFilterSet("QQQ3");
  list.Refill("", false);
  // A restriction to QQQ3 alone would leave one entry, so all four stay visible.
  EXPECT_EQ(list.Visible().size(), 4);
  // Dropping down with everything shown adds the typed first word to the restriction.
  list.SetItemFilterSet("");
  // With no restriction and the whole list shown, dropping down takes the first word "ABC1" as the
  // restriction instead of filtering on the full text.
  list.Refill("ABC1 Architect", true);
  EXPECT_EQ(list.Visible(), QStringList({"ABC1 Architect", "ABC1 Oud"}));
  EXPECT_EQ(list.DropDownRows(), 2);
  // A star anywhere empties the restriction.
  list.SetItemFilterSet("ABC1");
  // "C*" loses its star and empties the restriction, and "C" then matches without regard to case:
  // both ABC1 entries and "Constructeur", not "QQQ3 Installateur".
  const TTalChange change = list.Change("C*");
  EXPECT_TRUE(list.ItemFilterSet().isEmpty());
  EXPECT_EQ(change.Text, "C");
  EXPECT_EQ(list.Visible(), QStringList({"ABC1 Architect", "ABC1 Oud", "XYZ2 Constructeur"}));
}

// 2000 matches still show in full, but the drop-down height is capped at 30 rows and shrinks to 1
// for a single match.
TEST(TalFilterList, DropDownRowsAreAtMostThirty) {
  QStringList many;
  for (int i = 0; i < 2000; ++i) many.append(QString::number(4000 + i) + " Project");
  TTalFilterList list;
  list.SetAllItems(many);
  list.Refill("proj", false);
  EXPECT_EQ(list.Visible().size(), 2000);
  EXPECT_EQ(list.DropDownRows(), 30);
  list.Refill("4123", false);
  EXPECT_EQ(list.Visible(), QStringList({"4123 Project"}));
  EXPECT_EQ(list.DropDownRows(), 1);
}

class OfficeProjects : public TSeededRegisterTest {};

TEST_P(OfficeProjects, RunningProjectsCountNullStateAsEmpty) {
  if (IsSkipped()) return;
  // A null QVariant of string type, so the inserts below store SQL NULL in those columns.
  const QVariant null = QVariant(QMetaType::fromType<QString>());
  // 3999 (state X) and 3998 (state Z) must be left out; 4004, with no name, shows as its number
  // alone, and a quote or percent sign in a name passes through as it is.
  const QList<QVariantList> rows = {
      {"4001", "School", null}, {"4002", "Kantoor", ""}, {"4003", "Brug", "A"},
      {"4004", null, null},     {"3999", "Oud", "X"},    {"3998", "Gesloten", "Z"},
      {"4005", "50% 'kantoor'", "W"}};
  for (const QVariantList& row : rows)
    Conn->ExecSQL("INSERT INTO projstat (prnr, promschr, s) VALUES (?, ?, ?)", row);
  TDataset query(Conn.get(), "QueryTemp");
  const std::optional<QStringList> lines = ReadOfficeProjects(query);
  ASSERT_TRUE(lines.has_value());
  QStringList sorted = *lines;
  sorted.sort();
  EXPECT_EQ(sorted, QStringList({"4001 School", "4002 Kantoor", "4003 Brug", "4004", "4005 50% 'kantoor'"}));
  // The query is closed again after the read.
  EXPECT_FALSE(query.Active());
}

TEST_P(OfficeProjects, NoOfficeListIsReportedAsNothingAndLogged) {
  if (IsSkipped()) return;
  // Without the projstat table the read fails; in expert mode the failing SQL must reach the log.
  Conn->ExecSQL("DROP TABLE projstat");
  TScriptedInteraction ui;
  ui.SetExpert(true);
  TDataset query(Conn.get(), "QueryTemp");
  EXPECT_FALSE(ReadOfficeProjects(query).has_value());
  ASSERT_FALSE(ui.Logs.isEmpty());
  EXPECT_TRUE(ui.Logs.constLast().contains("FROM projstat")) << ui.Logs.constLast().toStdString();
}

// Only 4001 gets a new name: 4002's office name is empty, "5400 " with a trailing space is not
// 5400, and 7777 is not in the register.
TEST_P(OfficeProjects, SyncTakesTheOfficeNamesOfTheChosenProjectsOnly) {
  if (IsSkipped()) return;
  const QString insert = "INSERT INTO projstat (prnr, promschr, s) VALUES (?, ?, ?)";
  Conn->ExecSQL(insert, {"4001", "Woning 50% groter", "A"});
  Conn->ExecSQL(insert, {"4002", "", "A"});         // an office entry without a name
  Conn->ExecSQL(insert, {"5400 ", "Look-alike", ""});  // not the same number
  Conn->ExecSQL(insert, {"7777", "Alleen op kantoor", ""});
  TScriptedInteraction ui;
  TDataset query(Conn.get(), "QueryTemp");
  const int updated = SyncProjectNames(*Conn, query,
                                       {{"4001", "Woning %s %d"}, {"4002", "School"}, {"5400", "Kantoor"},
                                        {"7777", "Weg"}});
  EXPECT_EQ(updated, 1);
  EXPECT_EQ(RawColumn(*Conn, "SELECT promschr FROM tekprnr ORDER BY prnr"),
            QStringList({"Woning 50% groter", "School", "Kantoor"}));
  // Register texts are joined into the status, never used as its format.
  EXPECT_EQ(ui.Statuses, QStringList({"4001 Woning %s %d verwerkt (1/4)"}));
  // A project the register no longer holds cannot take the name.
  EXPECT_EQ(ui.Texts("Plain"), QStringList({"Projectmatch (7777 Weg) niet gevonden!"}));
  EXPECT_FALSE(query.Active());
  // The sync leaves no transaction open.
  EXPECT_FALSE(Conn->InTransaction());
}

TEST_P(OfficeProjects, SyncWithoutAnOfficeListChangesNothing) {
  if (IsSkipped()) return;
  Conn->ExecSQL("DROP TABLE projstat");
  TScriptedInteraction ui;
  TDataset query(Conn.get(), "QueryTemp");
  // -1 marks that no office list could be read; the names stay as seeded and nothing is shown.
  EXPECT_EQ(SyncProjectNames(*Conn, query, {{"4001", "Woning"}}), -1);
  EXPECT_EQ(RawColumn(*Conn, "SELECT promschr FROM tekprnr ORDER BY prnr"), QStringList({"Woning", "School", "Kantoor"}));
  EXPECT_TRUE(ui.Shown.isEmpty());
}

// Each test runs once per backend, named by BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, OfficeProjects, ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),
                         [](const ::testing::TestParamInfo<TBackendKind>& p) {
                           return BackendName(p.param).toStdString();
                         });

}  // namespace

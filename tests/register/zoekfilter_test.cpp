// The search window's record filter: the rule for one row, and the filter applied to all
// drawings of a real register (SQLite and MariaDB) as the window applies it.
#include "registerbackend.h"
#include "registerschema.h"
#include "registertestutil.h"
#include "tdataset.h"
#include "zoekfilter.h"

#include <gtest/gtest.h>

namespace {

struct TRowCase {
  const char* Name;
  TZoekFilter Filter;
  QVariant Prnr, Tnr, Onderw;
  bool Passes;
};

const QVariant Null;

class ZoekFilterRow : public ::testing::TestWithParam<TRowCase> {};

TEST_P(ZoekFilterRow, DecidesAsTheBoxesSay) {
  const TRowCase& c = GetParam();
  EXPECT_EQ(ZoekFilterPasses(c.Filter, c.Prnr, c.Tnr, c.Onderw), c.Passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoekFilterRow,
    ::testing::Values(
        TRowCase{"EmptyBoxesPassEveryRow", {}, Null, Null, Null, true},
        TRowCase{"ProjectBeginsWith", {"40", "", ""}, "4001", "101", "Gevel", true},
        TRowCase{"ProjectOnlyAtTheStart", {"01", "", ""}, "4001", "101", "Gevel", false},
        TRowCase{"ProjectWholeNumber", {"4001", "", ""}, "4001", "101", "Gevel", true},
        TRowCase{"ProjectLongerThanField", {"40012", "", ""}, "4001", "101", "Gevel", false},
        TRowCase{"NumberAnywhere", {"", "01", ""}, "4001", "C-101", "Gevel", true},
        TRowCase{"NumberIgnoresCase", {"", "c-1", ""}, "4001", "C-101", "Gevel", true},
        TRowCase{"NumberMissing", {"", "102", ""}, "4001", "C-101", "Gevel", false},
        TRowCase{"SubjectIgnoresCase", {"", "", "GEVEL"}, "4001", "101", "Voorgevel noord", true},
        TRowCase{"SubjectMissing", {"", "", "dak"}, "4001", "101", "Voorgevel noord", false},
        TRowCase{"NullSubjectFailsABox", {"", "", "g"}, "4001", "101", Null, false},
        TRowCase{"NullSubjectPassesAnEmptyBox", {"40", "", ""}, "4001", "101", Null, true},
        TRowCase{"NullProjectFailsABox", {"4", "", ""}, Null, "101", "Gevel", false},
        TRowCase{"AllThreeMustHold", {"40", "101", "dak"}, "4001", "101", "Gevel", false},
        TRowCase{"AllThreeHold", {"40", "10", "EV"}, "4001", "101", "Gevel", true},
        TRowCase{"NonTextValueComparedAsText", {"", "", "20"}, "4001", "101", QVariant(2024), true}),
    [](const ::testing::TestParamInfo<TRowCase>& p) { return std::string(p.param.Name); });

// The filter on Table1 of a real register.
class ZoekFilterTable : public TSeededRegisterTest {
protected:
  void SetUp() override {
    TSeededRegisterTest::SetUp();
    if (IsSkipped()) return;
    // A drawing without a subject.
    Conn->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES (?, ?, ?, ?)", {"5400", "ABC1", "04", "1010"});
    Table1 = std::make_unique<TDataset>(Conn.get(), "Table1");
    Table1->SetTableName("teknrs");
    Table1->SetIndexFieldNames("prnr;aut;fase;tnr");
    Table1->OnFilterRecord = ZoekFilterRecord(&Filter);
    Table1->Open();
  }

  // What the window does when a box changes: filter off and on with the controls disabled.
  QStringList Type(const QString& prnr, const QString& tnr, const QString& onderw) {
    Filter = {prnr, tnr, onderw};
    TControlsDisabler disabled(*Table1);
    Table1->SetFiltered(false);
    Table1->SetFiltered(true);
    QStringList rows;
    for (int row = 0; row < Table1->RowCount(); ++row)
      rows.append(Table1->TextAt(row, Table1->FieldIndex("prnr")) + "/" + Table1->TextAt(row, Table1->FieldIndex("aut")) +
                  "/" + Table1->TextAt(row, Table1->FieldIndex("fase")) + "/" +
                  Table1->TextAt(row, Table1->FieldIndex("tnr")));
    return rows;
  }

  TZoekFilter Filter;
  std::unique_ptr<TDataset> Table1;
};

TEST_P(ZoekFilterTable, FollowsTheBoxesAsTheUserTypes) {
  EXPECT_EQ(Type("", "", "g").size(), 5);  // Plattegrond, Gevels noord (twice), Fundering, School gevel
  EXPECT_EQ(Type("", "", "gevel"), QStringList({"4001/ABC1/04/101", "4001/ABC1/05/101", "4002/ABC1/04/101"}));
  EXPECT_EQ(Type("4001", "", "gevel"), QStringList({"4001/ABC1/04/101", "4001/ABC1/05/101"}));
  EXPECT_EQ(Type("4001", "", "GEVELS NOORD"), QStringList({"4001/ABC1/04/101", "4001/ABC1/05/101"}));
  EXPECT_EQ(Type("", "99", ""), QStringList({"4001/XYZ2/04/199"}));
  EXPECT_EQ(Type("", "", "zolder"), QStringList());
  // The drawing without a subject shows only while the subject box is empty.
  EXPECT_EQ(Type("54", "", ""), QStringList({"5400/ABC1/04/1010"}));
  EXPECT_EQ(Type("54", "", "a"), QStringList());
  // Emptied boxes show every drawing again.
  EXPECT_EQ(Type("", "", "").size(), 10);
}

TEST_P(ZoekFilterTable, KeepsTheCurrentRowWhenItStillPasses) {
  Type("", "", "");
  ASSERT_TRUE(Table1->Locate("prnr;aut;fase;tnr", {"4002", "ABC1", "04", "101"}));
  Type("", "", "gevel");
  EXPECT_EQ(Table1->FieldByName("prnr").AsString(), "4002");
  EXPECT_EQ(Table1->FieldByName("onderw").AsString(), "School gevel");
  // A row that no longer passes gives way to the first that does.
  Type("4001", "", "");
  EXPECT_EQ(Table1->RecNo(), 1);
  EXPECT_EQ(Table1->FieldByName("tnr").AsString(), "100");
}

INSTANTIATE_TEST_SUITE_P(Backends, ZoekFilterTable, ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),
                         [](const ::testing::TestParamInfo<TBackendKind>& p) {
                           return BackendName(p.param).toStdString();
                         });

}  // namespace

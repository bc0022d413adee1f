// A filter on a master moves its cursor; the detail shows the rows of the new current row,
// also when that row takes the place (the position) of the one the filter removed.
#include "registerbackend.h"
#include "registerschema.h"
#include "registertestutil.h"
#include "tdataset.h"

#include <gtest/gtest.h>

namespace {

class FilterMovesDetail : public TSeededRegisterTest {
protected:
  void SetUp() override {
    TSeededRegisterTest::SetUp();
    if (IsSkipped()) return;
    Prnr = std::make_unique<TDataset>(Conn.get(), "TablePrnr");
    Tek = std::make_unique<TDataset>(Conn.get(), "TableTek");
    Wijz = std::make_unique<TDataset>(Conn.get(), "TableWijz");
    Prnr->SetTableName("tekprnr");
    Prnr->SetIndexFieldNames("prnr");
    Tek->SetTableName("teknrs");
    Tek->SetIndexFieldNames("prnr;aut;fase;tnr");
    Tek->SetMasterLink(Prnr.get(), "prnr", "prnr");
    Wijz->SetTableName("tekwijz");
    Wijz->SetIndexFieldNames("prnr;aut;tnr;wijz");
    Wijz->SetMasterLink(Tek.get(), "prnr;aut;tnr", "prnr;aut;tnr");
    Prnr->Open();
    Tek->Open();
    Wijz->Open();
  }

  // "aut/tnr/wijz" of every revision shown.
  QStringList Revisions() {
    QStringList rows;
    const QStringList aut = Column(*Wijz, "aut"), tnr = Column(*Wijz, "tnr"), wijz = Column(*Wijz, "wijz");
    for (int i = 0; i < aut.size(); ++i) rows.append(aut[i] + "/" + tnr[i] + "/" + wijz[i]);
    return rows;
  }

  std::unique_ptr<TDataset> Prnr, Tek, Wijz;
};

TEST_P(FilterMovesDetail, DetailFollowsTheRowTheFilterLeavesCurrent) {
  // Drawings of 4001 in order: ABC1/04/100, ABC1/04/101, ABC1/05/101, ABC1/05/150,
  // QQQ3/04/120, XYZ2/04/101, XYZ2/04/199, XYZ2/04/200; the cursor is on the first.
  ASSERT_EQ(Revisions(), QStringList({"ABC1/100/A"}));
  const struct {
    const char* Filter;
    const char* Current;  // "aut/fase/tnr" of the current drawing
    QStringList Shown;
  } steps[] = {
      // Each result's first row takes position 0, where the previous current row was.
      {"((Aut='XYZ2'))", "XYZ2/04/101", {"XYZ2/101/A"}},
      {"((Aut='ABC1')) AND ((fase=\"04\"))and((Tnr='101'))", "ABC1/04/101", {"ABC1/101/A", "ABC1/101/B"}},
      {"((Aut='QQQ3'))", "QQQ3/04/120", {}},
      {"((Aut='ABC1')) AND ((fase=\"04\"))", "ABC1/04/100", {"ABC1/100/A"}},
  };
  Tek->SetFiltered(true);
  for (const auto& step : steps) {
    Tek->SetFilter(step.Filter);
    EXPECT_EQ(Tek->FieldByName("aut").AsString() + "/" + Tek->FieldByName("fase").AsString() + "/" +
                  Tek->FieldByName("tnr").AsString(),
              step.Current)
        << step.Filter;
    EXPECT_EQ(Revisions(), step.Shown) << step.Filter;
  }
  // Switching the filter off keeps the current drawing and its revisions.
  Tek->SetFiltered(false);
  EXPECT_EQ(Tek->FieldByName("tnr").AsString(), "100");
  EXPECT_EQ(Revisions(), QStringList({"ABC1/100/A"}));
}

TEST_P(FilterMovesDetail, RecordFilterRefilteredFollowsToo) {
  QString wanted = "ABC1";
  Tek->OnFilterRecord = [&wanted](TDataset& ds) { return ds.FieldByName("aut").AsString() == wanted; };
  Tek->SetFiltered(true);
  EXPECT_EQ(Revisions(), QStringList({"ABC1/100/A"}));
  wanted = "XYZ2";
  Tek->RefilterRows();
  EXPECT_EQ(Tek->FieldByName("aut").AsString(), "XYZ2");
  EXPECT_EQ(Revisions(), QStringList({"XYZ2/101/A"}));
}

TEST_P(FilterMovesDetail, ANewFilterSeesWhatWasPostedSinceTheLastOne) {
  Tek->SetFilter("((Aut='XYZ2') or (Aut='QQQ3'))");
  Tek->SetFiltered(true);
  EXPECT_EQ(DrawingKeys(*Tek), QStringList({"QQQ3/04/120", "XYZ2/04/101", "XYZ2/04/199", "XYZ2/04/200"}));
  // Another author for XYZ2/04/200 and a subject for 199; the filters that follow see both.
  ASSERT_TRUE(Tek->Locate("aut;fase;tnr", QVariantList{"XYZ2", "04", "200"}));
  Tek->Edit();
  Tek->FieldByName("aut").SetAsString("QQQ3");
  Tek->Post();
  ASSERT_TRUE(Tek->Locate("aut;fase;tnr", QVariantList{"XYZ2", "04", "199"}));
  Tek->Edit();
  Tek->FieldByName("onderw").SetAsString("Fundering nieuw");
  Tek->Post();
  Tek->SetFilter("((Aut='QQQ3'))");
  EXPECT_EQ(DrawingKeys(*Tek), QStringList({"QQQ3/04/120", "QQQ3/04/200"}));
  Tek->SetFilter("(onderw='Fundering nieuw')");
  EXPECT_EQ(DrawingKeys(*Tek), QStringList({"XYZ2/04/199"}));
  Tek->SetFilter("(onderw='Fundering')");
  EXPECT_EQ(DrawingKeys(*Tek), QStringList());
  // A term of another form and an equality together; NULL never equals a text.
  Tek->SetFilter("((Aut='ABC1')) AND NOT (fase='04') AND tekwak IS NULL");
  EXPECT_EQ(DrawingKeys(*Tek), QStringList({"ABC1/05/150"}));
  Tek->SetFilter("tekwak='A' OR tekwak='B'");
  EXPECT_EQ(DrawingKeys(*Tek), QStringList({"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "XYZ2/04/101"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, FilterMovesDetail, ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),
                         [](const ::testing::TestParamInfo<TBackendKind>& p) {
                           return BackendName(p.param).toStdString();
                         });

}  // namespace

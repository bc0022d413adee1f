// A walk over the drawings with the revisions prefetched: the revisions come from one query
// for the project and the detail shows, step by step, what it shows without the prefetch.
#include "registerbackend.h"
#include "registertestutil.h"
#include "tdataset.h"
#include "tdetailprefetch.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

class DetailPrefetch : public TSeededRegisterTest {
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
    Wijz->AfterScroll = [this](TDataset&) { ++Scrolls; };
  }

  // Per drawing of the walk, "aut/tnr/wijz wijzinit" of every revision shown.
  QStringList Walk() {
    QStringList seen;
    for (Tek->First(); !Tek->Eof(); Tek->Next()) {
      const QStringList aut = Column(*Wijz, "aut"), tnr = Column(*Wijz, "tnr"), wijz = Column(*Wijz, "wijz"),
                        init = Column(*Wijz, "wijzinit");
      QStringList rows;
      for (int i = 0; i < aut.size(); ++i) rows.append(aut[i] + "/" + tnr[i] + "/" + wijz[i] + " " + init[i]);
      seen.append(DrawingKeys(*Tek).value(Tek->RecNo() - 1) + ": " + rows.join(", "));
    }
    return seen;
  }

  void AddRevision(const QString& aut, const QString& tnr, const QString& wijz) {
    Conn->ExecSQL("INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzinit) VALUES (?, ?, ?, ?, ?)",
                  {"4001", aut, tnr, wijz, "XX"});
  }

  std::unique_ptr<TDataset> Prnr, Tek, Wijz;
  int Scrolls = 0;
};

TEST_P(DetailPrefetch, AWalkSeesWhatItSeesWithoutAndReadsTheRevisionsOnce) {
  // Both walks start from the last drawing.
  Tek->Last();
  Scrolls = 0;
  const QStringList plain = Walk();
  const int plainScrolls = Scrolls;
  ASSERT_EQ(plain.size(), 8);
  EXPECT_EQ(plain.at(1), "ABC1/04/101: ABC1/101/A jb, ABC1/101/B jb");
  TDetailPrefetch prefetch(*Wijz);
  ASSERT_TRUE(prefetch.Serving());
  EXPECT_EQ(prefetch.RowsRead(), 4);  // the revisions of project 4001
  Scrolls = 0;
  EXPECT_EQ(Walk(), plain);
  EXPECT_EQ(Scrolls, plainScrolls);  // the detail re-selected at the same steps
  // A revision added by someone else during the walk is not asked for drawing by drawing.
  AddRevision("ABC1", "101", "C");
  EXPECT_EQ(Walk(), plain);
  EXPECT_TRUE(prefetch.Serving());
}

TEST_P(DetailPrefetch, RowsReadAgainAfterTheWalk) {
  {
    TDetailPrefetch prefetch(*Wijz);
    Walk();
    AddRevision("ABC1", "101", "C");
  }
  EXPECT_EQ(Walk().at(1), "ABC1/04/101: ABC1/101/A jb, ABC1/101/B jb, ABC1/101/C XX");
}

// Any change of the revisions through the detail, and a re-read on request, end the serving:
// the walk asks the database again from then on.
TEST_P(DetailPrefetch, AnEditOrARefreshOfTheRevisionsEndsIt) {
  const struct {
    const char* What;
    std::function<void(TDataset&)> Change;
  } cases[] = {
      {"edit", [](TDataset& w) { w.Edit(); w.Cancel(); }},
      {"insert", [](TDataset& w) { w.Insert(); w.Cancel(); }},
      {"refresh", [](TDataset& w) { w.Refresh(); }},
      {"close", [](TDataset& w) { w.Close(); w.Open(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Tek->First();
    Tek->Next();  // ABC1/04/101, with revisions
    TDetailPrefetch prefetch(*Wijz);
    ASSERT_TRUE(prefetch.Serving());
    c.Change(*Wijz);
    EXPECT_FALSE(prefetch.Serving());
    AddRevision("ABC1", "101", "Q");
    EXPECT_EQ(Walk().at(1).count("ABC1/101/Q XX"), 1);
    Conn->ExecSQL("DELETE FROM tekwijz WHERE wijz = ?", {"Q"});
  }
}

// Link values are compared exactly: a revision whose author differs only in case belongs to
// no drawing; another project's drawings are asked for as before.
TEST_P(DetailPrefetch, LinksAreComparedExactlyAndOtherProjectsAskTheDatabase) {
  AddRevision("abc1", "101", "Z");
  TDetailPrefetch prefetch(*Wijz);
  EXPECT_EQ(prefetch.RowsRead(), 5);
  Tek->First();
  Tek->Next();
  EXPECT_EQ(Column(*Wijz, "wijz"), QStringList({"A", "B"}));
  ASSERT_TRUE(Prnr->Locate("prnr", "4002"));
  EXPECT_EQ(Column(*Wijz, "wijz"), QStringList({"A", "B", "C"}));
  EXPECT_TRUE(prefetch.Serving());
}

INSTANTIATE_TEST_SUITE_P(Backends, DetailPrefetch, ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),
                         [](const ::testing::TestParamInfo<TBackendKind>& p) {
                           return BackendName(p.param).toStdString();
                         });

}  // namespace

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
    for (Tek->First(); !Tek->Eof(); Tek->Next()) seen.append(Shown());
    return seen;
  }

  // The current drawing and the revisions shown with it.
  QString Shown() {
    const QStringList aut = Column(*Wijz, "aut"), tnr = Column(*Wijz, "tnr"), wijz = Column(*Wijz, "wijz"),
                      init = Column(*Wijz, "wijzinit");
    QStringList rows;
    for (int i = 0; i < aut.size(); ++i) rows.append(aut[i] + "/" + tnr[i] + "/" + wijz[i] + " " + init[i]);
    return DrawingKeys(*Tek).value(Tek->RecNo() - 1) + ": " + rows.join(", ");
  }

  void AddRevision(const QString& aut, const QString& tnr, const QString& wijz) {
    Conn->ExecSQL("INSERT INTO tekwijz (prnr, aut, tnr, wijz, wijzinit) VALUES (?, ?, ?, ?, ?)",
                  {"4001", aut, tnr, wijz, "XX"});
  }

  std::unique_ptr<TDataset> Prnr, Tek, Wijz;
  int Scrolls = 0;
};

TEST_P(DetailPrefetch, AWalkSeesWhatItSeesWithoutAndReadsEachAuthorOnce) {
  // Both walks start from the last drawing.
  Tek->Last();
  Scrolls = 0;
  const QStringList plain = Walk();
  const int plainScrolls = Scrolls;
  ASSERT_EQ(plain.size(), 8);
  EXPECT_EQ(plain.at(1), "ABC1/04/101: ABC1/101/A jb, ABC1/101/B jb");
  TDetailPrefetch prefetch(*Wijz);
  ASSERT_TRUE(prefetch.Serving());
  EXPECT_TRUE(prefetch.ReadsPieces());  // the drawings are ordered by author
  Scrolls = 0;
  EXPECT_EQ(Walk(), plain);
  EXPECT_EQ(Scrolls, plainScrolls);  // the detail re-selected at the same steps
  EXPECT_EQ(prefetch.Queries(), 3);   // ABC1, QQQ3, XYZ2
  EXPECT_EQ(prefetch.RowsRead(), 4);  // the revisions of project 4001
  EXPECT_EQ(prefetch.RowsHeld(), 1);  // only XYZ2's are held at the end

  // A second walk comes back to ABC1: from then on the project's revisions are read whole,
  // once, and a revision added by someone else meanwhile is not asked for drawing by drawing.
  EXPECT_EQ(Walk(), plain);
  EXPECT_EQ(prefetch.Queries(), 4);
  EXPECT_FALSE(prefetch.ReadsPieces());
  AddRevision("ABC1", "101", "C");
  EXPECT_EQ(Walk(), plain);
  EXPECT_EQ(prefetch.Queries(), 4);
  EXPECT_TRUE(prefetch.Serving());
}

// Drawings in an order that does not keep an author's drawings together: the project's
// revisions are read in one query, and the walk sees what it sees without.
TEST_P(DetailPrefetch, DrawingsInAnotherOrderReadTheProjectOnce) {
  for (const char* order : {"prnr;tnr;aut;fase", "fase;tnr"}) {
    SCOPED_TRACE(order);
    Tek->Close();
    Tek->SetIndexFieldNames(order);
    Tek->Open();
    Wijz->Open();
    const QStringList plain = Walk();
    TDetailPrefetch prefetch(*Wijz);
    EXPECT_FALSE(prefetch.ReadsPieces());
    EXPECT_EQ(Walk(), plain);
    EXPECT_EQ(prefetch.Queries(), 1);
    EXPECT_EQ(prefetch.RowsRead(), 4);
  }
}

TEST_P(DetailPrefetch, RowsReadAgainAfterTheWalk) {
  {
    TDetailPrefetch prefetch(*Wijz);
    Walk();
    AddRevision("ABC1", "101", "C");
  }
  EXPECT_EQ(Walk().at(1), "ABC1/04/101: ABC1/101/A jb, ABC1/101/B jb, ABC1/101/C XX");
}

// A re-read on request and a close end the serving: the walk asks the database again.
TEST_P(DetailPrefetch, ARefreshOrACloseOfTheRevisionsEndsIt) {
  const struct {
    const char* What;
    std::function<void(TDataset&)> Change;
  } cases[] = {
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

// An edit, insert or delete through the detail (even one cancelled) makes the drawing's
// revisions come from the database from then on; the other drawings are still served.
TEST_P(DetailPrefetch, RevisionsChangedThroughTheDetailAreReadAgain) {
  const struct {
    const char* What;
    std::function<void(TDataset&)> Change;
  } cases[] = {
      {"edit", [](TDataset& w) { w.Edit(); w.Cancel(); }},
      {"insert", [](TDataset& w) { w.Insert(); w.Cancel(); }},
      {"post", [](TDataset& w) { w.Last(); w.Edit(); w.FieldByName("wijzinit").SetAsString("kl"); w.Post(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TDetailPrefetch prefetch(*Wijz);
    Walk();
    Tek->First();
    Tek->Next();  // ABC1/04/101: the walk comes back, the project is now held whole
    ASSERT_FALSE(prefetch.ReadsPieces());
    c.Change(*Wijz);
    EXPECT_TRUE(prefetch.Serving());
    AddRevision("ABC1", "101", "Q");
    AddRevision("ABC1", "100", "Q");
    const QStringList walk = Walk();
    EXPECT_EQ(walk.at(1).count("ABC1/101/Q XX"), 1);  // read again
    EXPECT_EQ(walk.at(2).count("ABC1/101/Q XX"), 1);  // the same drawing in phase 05
    EXPECT_EQ(walk.at(0), "ABC1/04/100: ABC1/100/A jb");  // still served
    EXPECT_EQ(prefetch.Queries(), 4);
    Conn->ExecSQL("DELETE FROM tekwijz WHERE wijz = ?", {"Q"});
    Conn->ExecSQL("UPDATE tekwijz SET wijzinit = ? WHERE wijzinit = ?", {"jb", "kl"});
  }
}

// A revision added at every drawing of a walk (as the bulk revision does) is shown at once
// and when the walk comes back; the walk reads each author's revisions once all the same.
TEST_P(DetailPrefetch, ARevisionPostedAtEveryDrawingIsShown) {
  QStringList served;
  {
    TDetailPrefetch prefetch(*Wijz);
    for (Tek->First(); !Tek->Eof(); Tek->Next()) {
      const int shown = Wijz->RecordCount();
      Wijz->Append();
      Wijz->FieldByName("wijz").SetAsString("N" + QString::number(Tek->RecNo()));
      Wijz->FieldByName("wijzinit").SetAsString("nw");
      Wijz->Post();
      EXPECT_EQ(Wijz->RecordCount(), shown + 1);
    }
    EXPECT_TRUE(prefetch.Serving());
    EXPECT_EQ(prefetch.Queries(), 3);
    served = Walk();
    EXPECT_EQ(prefetch.Queries(), 3);  // every drawing changed: each is read from the database
  }
  ASSERT_EQ(served.size(), 8);
  // ABC1 101 in phases 04 and 05 share their revisions: the second visit saw the first's.
  EXPECT_EQ(served.at(1), "ABC1/04/101: ABC1/101/A jb, ABC1/101/B jb, ABC1/101/N2 nw, ABC1/101/N3 nw");
  EXPECT_EQ(served.at(7), "XYZ2/04/200: XYZ2/200/N8 nw");
  EXPECT_EQ(Walk(), served);  // as a walk without the prefetch sees the register
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM tekwijz WHERE prnr = ? AND wijzinit = ?", {"4001", "nw"}), 8);
}

// A walk over chosen drawings (a selection, in the order chosen): their revisions in one
// query; other drawings are asked for as before.
TEST_P(DetailPrefetch, ChosenDrawingsAreReadInOneQuery) {
  const QStringList plain = Walk();
  QList<TBookmark> chosen;
  for (int row : {7, 1, 4, 1}) chosen.append(Tek->BookmarkAt(row));
  TDetailPrefetch prefetch(*Wijz, chosen);
  ASSERT_TRUE(prefetch.Serving());
  for (int row : {7, 1, 4, 2}) {
    Tek->GotoBookmark(Tek->BookmarkAt(row));
    EXPECT_EQ(Shown(), plain.at(row));
  }
  EXPECT_EQ(prefetch.Queries(), 1);
  EXPECT_EQ(prefetch.RowsRead(), 2);  // ABC1 101 (A, B); the other two have none
  EXPECT_EQ(Walk(), plain);
  EXPECT_EQ(prefetch.Queries(), 1);
}

// Link values are compared exactly: a revision whose author differs only in case belongs to
// no drawing; another project's drawings are asked for as before.
TEST_P(DetailPrefetch, LinksAreComparedExactlyAndOtherProjectsAskTheDatabase) {
  AddRevision("abc1", "101", "Z");
  TDetailPrefetch prefetch(*Wijz);
  Tek->First();
  Tek->Next();
  EXPECT_EQ(Column(*Wijz, "wijz"), QStringList({"A", "B"}));
  EXPECT_EQ(prefetch.Queries(), 1);
  ASSERT_TRUE(Prnr->Locate("prnr", "4002"));
  EXPECT_EQ(Column(*Wijz, "wijz"), QStringList({"A", "B", "C"}));
  EXPECT_EQ(prefetch.Queries(), 1);
  EXPECT_TRUE(prefetch.Serving());
}

INSTANTIATE_TEST_SUITE_P(Backends, DetailPrefetch, ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),
                         [](const ::testing::TestParamInfo<TBackendKind>& p) {
                           return BackendName(p.param).toStdString();
                         });

}  // namespace

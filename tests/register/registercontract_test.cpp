// The register contract: one suite, run on SQLite and on a real MariaDB server.
#include "datamodkadrfd.h"
#include "drawingnumbers.h"
#include "registerbackend.h"
#include "registerschema.h"
#include "registertestutil.h"
#include "tdataset.h"
#include "tdberrors.h"
#include "tdbconnection.h"
#include "tfilterexpr.h"
#include "ttransaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

class RegisterContract : public TSeededRegisterTest {
protected:
  // Projects, drawings and revisions linked as the data module links them.
  struct TTables {
    TDataset Prnr, Tek, Wijz;
    explicit TTables(TDbConnection* c) : Prnr(c, "TablePrnr"), Tek(c, "TableTek"), Wijz(c, "TableWijz") {
      Prnr.SetTableName("tekprnr");
      Prnr.SetIndexFieldNames("prnr");
      Tek.SetTableName("teknrs");
      Tek.SetIndexFieldNames("prnr;aut;fase;tnr");
      Tek.SetMasterLink(&Prnr, "prnr", "prnr");
      Wijz.SetTableName("tekwijz");
      Wijz.SetIndexFieldNames("prnr;aut;tnr;wijz");
      Wijz.SetMasterLink(&Tek, "prnr;aut;tnr", "prnr;aut;tnr");
    }
    void Open() {
      Prnr.Open();
      Tek.Open();
      Wijz.Open();
    }
  };

  // All drawings, not linked.
  std::unique_ptr<TDataset> Drawings(TDbConnection* c) {
    auto ds = std::make_unique<TDataset>(c, "Table1");
    ds->SetTableName("teknrs");
    ds->SetIndexFieldNames("prnr;aut;fase;tnr");
    ds->Open();
    return ds;
  }

  bool GoToDrawing(TTables& t, const QString& aut, const QString& fase, const QString& tnr) {
    return t.Tek.Locate("aut;fase;tnr", {aut, fase, tnr});
  }

};

const QStringList Drawings4001 = {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150",
                                  "QQQ3/04/120", "XYZ2/04/101", "XYZ2/04/199", "XYZ2/04/200"};

TEST_P(RegisterContract, NavigationWalksTheRowsInIndexOrder) {
  TTables t(Conn.get());
  t.Open();
  EXPECT_EQ(t.Prnr.FieldByName("prnr").AsString(), "4001");
  EXPECT_EQ(DrawingKeys(t.Tek), Drawings4001);
  EXPECT_EQ(t.Tek.RecordCount(), 8);
  EXPECT_EQ(t.Tek.RecNo(), 1);
  EXPECT_TRUE(t.Tek.Bof());
  EXPECT_FALSE(t.Tek.Eof());

  QStringList walked;
  for (t.Tek.First(); !t.Tek.Eof(); t.Tek.Next())
    walked.append(t.Tek.FieldByName("AUT").AsString() + "/" + t.Tek.FieldByName("fase").AsString() + "/" +
                  t.Tek.FieldByName("tnr").AsString());
  EXPECT_EQ(walked, Drawings4001);
  EXPECT_EQ(t.Tek.RecNo(), 8);  // Next at the last row stays there

  t.Tek.Prior();
  EXPECT_EQ(t.Tek.RecNo(), 7);
  EXPECT_FALSE(t.Tek.Eof());
  EXPECT_EQ(t.Tek.MoveBy(-10), -6);
  EXPECT_EQ(t.Tek.RecNo(), 1);
  EXPECT_TRUE(t.Tek.Bof());
  EXPECT_EQ(t.Tek.MoveBy(3), 3);
  EXPECT_EQ(t.Tek.FieldByName("tnr").AsString(), "150");
  t.Tek.Last();
  EXPECT_TRUE(t.Tek.Eof());
  EXPECT_EQ(t.Tek.FieldByName("tnr").AsString(), "200");
  t.Tek.SetRecNo(2);
  EXPECT_EQ(t.Tek.FieldByName("tnr").AsString(), "101");

  // Fields in table order, names matched ignoring case.
  EXPECT_EQ(t.Tek.FieldNames(),
            QStringList({"prnr", "aut", "fase", "tnr", "p", "s", "onderw", "schaal", "formaat", "tekdat",
                         "tekwak", "tekakt", "docid", "pdate"}));
  EXPECT_EQ(&t.Tek.FieldByName("ONDERW"), &t.Tek.Fields(6));
  EXPECT_THROW(t.Tek.FieldByName("bestaatniet"), EVrixError);
  EXPECT_EQ(t.Tek.FindField("bestaatniet"), nullptr);
}

TEST_P(RegisterContract, StatesAndRecordNumbers) {
  TTables t(Conn.get());
  t.Open();
  EXPECT_EQ(t.Tek.State(), TDataSetState::dsBrowse);
  t.Tek.Next();
  t.Tek.Edit();
  EXPECT_EQ(t.Tek.State(), TDataSetState::dsEdit);
  t.Tek.FieldByName("onderw").SetAsString("Gewijzigd");
  EXPECT_TRUE(t.Tek.Modified());
  EXPECT_EQ(t.Tek.FieldByName("onderw").OldValue().toString(), "Gevels noord");
  t.Tek.Cancel();
  EXPECT_EQ(t.Tek.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(t.Tek.FieldByName("onderw").AsString(), "Gevels noord");

  t.Tek.Insert();  // before the current row
  EXPECT_EQ(t.Tek.State(), TDataSetState::dsInsert);
  EXPECT_EQ(t.Tek.RecNo(), -1);  // a new row has no number
  EXPECT_EQ(t.Tek.RecordCount(), 8);
  EXPECT_EQ(t.Tek.RowCount(), 9);
  EXPECT_EQ(t.Tek.CurrentRow(), 1);
  EXPECT_TRUE(t.Tek.GetBookmark().IsNull());
  t.Tek.Cancel();
  EXPECT_EQ(t.Tek.RowCount(), 8);
  EXPECT_EQ(t.Tek.RecNo(), 2);

  t.Tek.Append();
  EXPECT_EQ(t.Tek.CurrentRow(), 8);
  t.Tek.FieldByName("aut").SetAsString("ABC1");
  t.Tek.FieldByName("fase").SetAsString("04");
  t.Tek.FieldByName("tnr").SetAsString("102");
  t.Tek.Post();
  EXPECT_EQ(t.Tek.State(), TDataSetState::dsBrowse);
  // The posted row takes its place in the order.
  EXPECT_EQ(t.Tek.RecNo(), 3);
  EXPECT_EQ(t.Tek.FieldByName("tnr").AsString(), "102");
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM teknrs WHERE prnr = ? AND tnr = ?", {"4001", "102"}), 1);

  // Navigating with an untouched new row drops it; with a changed one posts it.
  t.Tek.Append();
  t.Tek.First();
  EXPECT_EQ(t.Tek.RecordCount(), 9);
  t.Tek.Edit();
  t.Tek.FieldByName("onderw").SetAsString("Plattegrond begane grond");
  t.Tek.Next();
  EXPECT_EQ(RawColumn(*Conn, "SELECT onderw FROM teknrs WHERE prnr = ? AND aut = ? AND tnr = ?", {"4001", "ABC1", "100"}),
            QStringList({"Plattegrond begane grond"}));

  // Edit on an empty set inserts.
  ASSERT_TRUE(t.Prnr.Locate("prnr", "5400"));
  EXPECT_TRUE(t.Tek.IsEmpty());
  EXPECT_TRUE(t.Tek.Eof() && t.Tek.Bof());
  t.Tek.Edit();
  EXPECT_EQ(t.Tek.State(), TDataSetState::dsInsert);
  EXPECT_EQ(t.Tek.FieldByName("prnr").AsString(), "5400");
  t.Tek.Cancel();
  EXPECT_TRUE(t.Tek.IsEmpty());
  EXPECT_THROW(t.Tek.Delete(), EVrixError);
}

struct TEventCase {
  const char* Name;
  std::function<void(TDataset&)> Action;
  QStringList Expected;
};

TEST_P(RegisterContract, EventsFireInOrder) {
  const std::vector<TEventCase> cases = {
      {"Open", [](TDataset& ds) { ds.Open(); }, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
      {"Next", [](TDataset& ds) { ds.Next(); }, {"BeforeScroll", "AfterScroll"}},
      {"Insert",
       [](TDataset& ds) { ds.Insert(); },
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
      {"Edit", [](TDataset& ds) { ds.Edit(); }, {"BeforeEdit", "AfterEdit"}},
      {"Edit, set, Post",
       [](TDataset& ds) {
         ds.Edit();
         ds.FieldByName("onderw").SetAsString("Nieuw");
         ds.Post();
       },
       {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}},
      {"Edit, Cancel",
       [](TDataset& ds) {
         ds.Edit();
         ds.Cancel();
       },
       {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}},
      {"Edit, set, Next posts",
       [](TDataset& ds) {
         ds.Edit();
         ds.FieldByName("onderw").SetAsString("Nieuw");
         ds.Next();
       },
       {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
      {"Delete", [](TDataset& ds) { ds.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
      {"Insert, Cancel",
       [](TDataset& ds) {
         ds.Insert();
         ds.Cancel();
       },
       {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel", "AfterCancel",
        "AfterScroll"}},
      {"Close", [](TDataset& ds) { ds.Close(); }, {"BeforeClose", "AfterClose"}},
  };
  for (const TEventCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto ds = std::make_unique<TDataset>(Conn.get(), "Table1");
    ds->SetTableName("teknrs");
    ds->SetIndexFieldNames("prnr;aut;fase;tnr");
    QStringList log;
    auto rec = [&log](const char* name) { return [&log, name](TDataset&) { log.append(name); }; };
    ds->BeforeOpen = rec("BeforeOpen");
    ds->AfterOpen = rec("AfterOpen");
    ds->BeforeClose = rec("BeforeClose");
    ds->AfterClose = rec("AfterClose");
    ds->BeforeScroll = rec("BeforeScroll");
    ds->AfterScroll = rec("AfterScroll");
    ds->BeforeInsert = rec("BeforeInsert");
    ds->AfterInsert = rec("AfterInsert");
    ds->OnNewRecord = rec("OnNewRecord");
    ds->BeforeEdit = rec("BeforeEdit");
    ds->AfterEdit = rec("AfterEdit");
    ds->BeforePost = rec("BeforePost");
    ds->AfterPost = rec("AfterPost");
    ds->BeforeCancel = rec("BeforeCancel");
    ds->AfterCancel = rec("AfterCancel");
    ds->BeforeDelete = rec("BeforeDelete");
    ds->AfterDelete = rec("AfterDelete");
    if (QString(c.Name) != "Open") {
      ds->Open();
      log.clear();
    }
    c.Action(*ds);
    EXPECT_EQ(log, c.Expected);
  }
}

struct TAbortCase {
  const char* Name;
  TDataset::TEvent TDataset::*Event;
  std::function<void(TDataset&)> Action;
  TDataSetState StateAfter;
};

TEST_P(RegisterContract, AbortInACallbackLeavesTheDataSetAsItWas) {
  const auto editAndPost = [](TDataset& ds) {
    ds.Edit();
    ds.FieldByName("onderw").SetAsString("Geweigerd");
    ds.Post();
  };
  const std::vector<TAbortCase> cases = {
      {"BeforeInsert", &TDataset::BeforeInsert, [](TDataset& ds) { ds.Insert(); }, TDataSetState::dsBrowse},
      {"OnNewRecord", &TDataset::OnNewRecord, [](TDataset& ds) { ds.Append(); }, TDataSetState::dsBrowse},
      {"AfterInsert", &TDataset::AfterInsert, [](TDataset& ds) { ds.Insert(); }, TDataSetState::dsBrowse},
      {"BeforeEdit", &TDataset::BeforeEdit, [](TDataset& ds) { ds.Edit(); }, TDataSetState::dsBrowse},
      {"BeforePost", &TDataset::BeforePost, editAndPost, TDataSetState::dsEdit},
      {"BeforeDelete", &TDataset::BeforeDelete, [](TDataset& ds) { ds.Delete(); }, TDataSetState::dsBrowse},
      {"BeforeScroll", &TDataset::BeforeScroll, [](TDataset& ds) { ds.Next(); }, TDataSetState::dsBrowse},
  };
  for (const TAbortCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTables t(Conn.get());
    t.Open();
    t.Tek.SetRecNo(2);
    const int rowsBefore = RawCount(*Conn, "SELECT COUNT(*) FROM teknrs");
    t.Tek.*(c.Event) = [](TDataset&) { Abort(); };
    EXPECT_THROW(c.Action(t.Tek), EAbort);
    EXPECT_EQ(t.Tek.State(), c.StateAfter);
    EXPECT_EQ(t.Tek.CurrentRow(), 1);
    EXPECT_EQ(t.Tek.RecordCount(), 8);
    EXPECT_EQ(t.Tek.RowCount(), 8);
    EXPECT_EQ(DrawingKeys(t.Tek), Drawings4001);
    EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM teknrs"), rowsBefore);
    EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM teknrs WHERE onderw = ?", {"Geweigerd"}), 0);
    // The revisions still belong to the current drawing.
    EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList({"A", "B"}));
  }
}

TEST_P(RegisterContract, MasterDetailFollowsTheCurrentDrawing) {
  TTables t(Conn.get());
  t.Open();
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "04", "101"));
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList({"A", "B"}));
  EXPECT_EQ(Column(t.Wijz, "aut"), QStringList({"ABC1", "ABC1"}));
  // Drawing 101 of another author in the same project: that author's revisions.
  ASSERT_TRUE(GoToDrawing(t, "XYZ2", "04", "101"));
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList({"A"}));
  EXPECT_EQ(t.Wijz.FieldByName("wijzinit").AsString(), "pk");
  // Phases 04 and 05 of the same drawing share their revisions.
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "05", "101"));
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList({"A", "B"}));
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "05", "150"));
  EXPECT_TRUE(t.Wijz.IsEmpty());
  // Another project: its drawings and their revisions.
  ASSERT_TRUE(t.Prnr.Locate("prnr", "4002"));
  EXPECT_EQ(DrawingKeys(t.Tek), QStringList({"ABC1/04/101"}));
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList({"A", "B", "C"}));
  EXPECT_EQ(Column(t.Wijz, "prnr"), QStringList({"4002", "4002", "4002"}));
  ASSERT_TRUE(t.Prnr.Locate("prnr", "5400"));
  EXPECT_TRUE(t.Tek.IsEmpty());
  EXPECT_TRUE(t.Wijz.IsEmpty());
  // A new project row: no drawings.
  t.Prnr.First();
  t.Prnr.Insert();
  EXPECT_TRUE(t.Tek.IsEmpty());
  t.Prnr.Cancel();
  EXPECT_EQ(t.Prnr.FieldByName("prnr").AsString(), "4001");
  EXPECT_EQ(t.Tek.RecordCount(), 8);
}

TEST_P(RegisterContract, NewDetailRowTakesItsLinkFromTheMaster) {
  TTables t(Conn.get());
  t.Open();
  ASSERT_TRUE(GoToDrawing(t, "XYZ2", "04", "101"));
  t.Wijz.Append();
  EXPECT_EQ(t.Wijz.FieldByName("prnr").AsString(), "4001");
  EXPECT_EQ(t.Wijz.FieldByName("aut").AsString(), "XYZ2");
  EXPECT_EQ(t.Wijz.FieldByName("tnr").AsString(), "101");
  t.Wijz.FieldByName("wijz").SetAsString("B");
  t.Wijz.Post();
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList({"A", "B"}));
  EXPECT_EQ(RawColumn(*Conn, "SELECT wijz FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? ORDER BY wijz",
                      {"4001", "XYZ2", "101"}),
            QStringList({"A", "B"}));
  // A new drawing takes the project.
  t.Tek.Append();
  EXPECT_EQ(t.Tek.FieldByName("prnr").AsString(), "4001");
  EXPECT_TRUE(t.Wijz.IsEmpty());
  t.Tek.Cancel();
}

TEST_P(RegisterContract, ADetailRowWhoseLinkChangesLeavesTheList) {
  TTables t(Conn.get());
  t.Open();
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "04", "101"));
  int moved = 0;
  while (!t.Wijz.IsEmpty()) {
    t.Wijz.Edit();
    t.Wijz.FieldByName("aut").SetAsString("QQQ3");
    t.Wijz.Post();
    ASSERT_LT(++moved, 5);
  }
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM tekwijz WHERE aut = ? AND tnr = ?", {"QQQ3", "101"}), 2);
}

TEST_P(RegisterContract, WalkWithControlsDisabledSeesTheRightRevisions) {
  TTables t(Conn.get());
  t.Open();
  int afterScrolls = 0;
  t.Wijz.AfterScroll = [&afterScrolls](TDataset&) { ++afterScrolls; };
  QStringList seen;
  {
    TControlsDisabler off(t.Tek);
    for (t.Tek.First(); !t.Tek.Eof(); t.Tek.Next())
      seen.append(t.Tek.FieldByName("aut").AsString() + t.Tek.FieldByName("tnr").AsString() + ":" +
                  Column(t.Wijz, "wijz").join(""));
    // Jumping through drawings without reading revisions re-selects nothing.
    afterScrolls = 0;
    t.Tek.First();
    t.Tek.Last();
    EXPECT_EQ(afterScrolls, 0);
  }
  EXPECT_EQ(seen, QStringList({"ABC1100:A", "ABC1101:AB", "ABC1101:AB", "ABC1150:", "QQQ3120:", "XYZ2101:A",
                               "XYZ2199:", "XYZ2200:"}));
  // Enabling the controls brings the detail to the current drawing.
  EXPECT_EQ(afterScrolls, 1);
  EXPECT_TRUE(t.Wijz.IsEmpty());
}

TEST_P(RegisterContract, BookmarksFindTheirRowUntilItIsGone) {
  auto ds = Drawings(Conn.get());
  ds->SetRecNo(3);
  const TBookmark mark = ds->GetBookmark();
  const QString tnr = ds->FieldByName("tnr").AsString();
  const QString fase = ds->FieldByName("fase").AsString();
  ds->Last();
  const TBookmark last = ds->GetBookmark();
  EXPECT_TRUE(ds->BookmarkValid(mark));
  EXPECT_EQ(ds->CompareBookmarks(mark, last), -1);
  ds->GotoBookmark(mark);
  EXPECT_EQ(ds->RecNo(), 3);
  EXPECT_EQ(ds->FieldByName("tnr").AsString() + ds->FieldByName("fase").AsString(), tnr + fase);
  // A re-read keeps the bookmark by its row's key.
  Conn->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES (?, ?, ?, ?)", {"4001", "AAA0", "01", "1"});
  ds->Refresh();
  EXPECT_TRUE(ds->BookmarkValid(mark));
  ds->GotoBookmark(mark);
  EXPECT_EQ(ds->RecNo(), 4);
  EXPECT_EQ(ds->FieldByName("tnr").AsString() + ds->FieldByName("fase").AsString(), tnr + fase);
  ds->Delete();
  EXPECT_FALSE(ds->BookmarkValid(mark));
  EXPECT_THROW(ds->GotoBookmark(mark), EVrixError);
  EXPECT_FALSE(ds->BookmarkValid(TBookmark()));
}

// Posts that keep a row between its neighbours leave every row where it was; a post that
// changes the order values moves the row, and bookmarks find their rows either way.
TEST_P(RegisterContract, PostsKeepOrMoveTheRowAndBookmarksFollow) {
  auto ds = Drawings(Conn.get());
  const QStringList order = DrawingKeys(*ds);
  QList<TBookmark> marks;
  for (int row = 0; row < ds->RowCount(); ++row) marks.append(ds->BookmarkAt(row));
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const int recNo = ds->RecNo();
    ds->Edit();
    ds->FieldByName("onderw").SetAsString("nieuw " + QString::number(recNo));
    ds->Post();
    EXPECT_EQ(ds->RecNo(), recNo);
  }
  EXPECT_EQ(DrawingKeys(*ds), order);
  for (int row = 0; row < marks.size(); ++row) {
    ds->GotoBookmark(marks[row]);
    EXPECT_EQ(ds->RecNo(), row + 1);
  }
  // ABC1/04/101 renumbered to the end of ABC1's phase 04, to before everything, and back.
  const struct {
    const char* From;
    const char* To;
    int RecNo;
  } moves[] = {{"101", "109", 2}, {"109", "0", 1}, {"0", "101", 2}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.To);
    ASSERT_TRUE(ds->Locate("aut;fase;tnr", {"ABC1", "04", m.From}));
    ds->Edit();
    ds->FieldByName("tnr").SetAsString(m.To);
    ds->Post();
    EXPECT_EQ(ds->RecNo(), m.RecNo);
    EXPECT_EQ(ds->FieldByName("tnr").AsString(), m.To);
    // The rows in their order: the renumbered row at its place, the others as they were.
    QStringList expected = order;
    expected.removeAt(1);
    expected.insert(m.RecNo - 1, QString("ABC1/04/") + m.To);
    EXPECT_EQ(DrawingKeys(*ds), expected);
    ds->GotoBookmark(marks[0]);
    EXPECT_EQ(ds->FieldByName("tnr").AsString(), "100");
    EXPECT_EQ(ds->RecNo(), m.RecNo == 1 ? 2 : 1);
  }
  EXPECT_EQ(DrawingKeys(*ds), order);
}

struct TLocateCase {
  const char* Fields;
  QVariantList Values;
  TLocateOptions Options;
  bool Found;
  const char* Onderw;
};

TEST_P(RegisterContract, LocateOnSeveralFields) {
  const std::vector<TLocateCase> cases = {
      {"aut;fase;tnr", {"XYZ2", "04", "101"}, 0, true, "Constructie"},
      {"aut;fase;tnr", {"xyz2", "04", "101"}, 0, false, ""},
      {"aut;fase;tnr", {"xyz2", "04", "101"}, loCaseInsensitive, true, "Constructie"},
      {"prnr;tnr", {"4002", "101"}, 0, true, "School gevel"},
      {"onderw", {"Gev"}, loPartialKey, true, "Gevels noord"},
      {"onderw", {"gevels N"}, loPartialKey | loCaseInsensitive, true, "Gevels noord"},
      {"onderw", {"Gev"}, 0, false, ""},
      {"tekwak", {""}, 0, true, "Doorsneden"},  // empty text finds the NULL value
      {"tnr", {"999"}, 0, false, ""},
  };
  for (const TLocateCase& c : cases) {
    SCOPED_TRACE(QString("%1=%2").arg(c.Fields, c.Values.first().toString()).toStdString());
    auto ds = Drawings(Conn.get());
    // The first look-up on a set of fields searches the rows, the next ones use the index.
    for (int pass = 1; pass <= 3; ++pass) {
      SCOPED_TRACE(pass);
      ds->SetRecNo(2);
      EXPECT_EQ(ds->Locate(c.Fields, c.Values, c.Options), c.Found);
      if (c.Found) EXPECT_EQ(ds->FieldByName("onderw").AsString(), c.Onderw);
      else EXPECT_EQ(ds->RecNo(), 2);
    }
  }
}

TEST_P(RegisterContract, APostThatChangesNothingKeepsTheRowsAndTheirBookmarks) {
  auto ds = Drawings(Conn.get());
  ASSERT_GT(ds->RecordCount(), 3);
  const auto keys = [&ds] {
    QStringList out;
    const int aut = ds->FieldIndex("aut"), tnr = ds->FieldIndex("tnr");
    for (int row = 0; row < ds->RowCount(); ++row) out.append(ds->TextAt(row, aut) + u'/' + ds->TextAt(row, tnr));
    return out;
  };
  const QStringList before = keys();
  QList<TBookmark> marks;
  for (int row = 0; row < ds->RowCount(); ++row) marks.append(ds->BookmarkAt(row));
  ds->SetRecNo(3);
  const QString onderw = ds->FieldByName("onderw").AsString();
  ds->Edit();
  ds->FieldByName("onderw").SetAsString(onderw);
  ds->Post();
  EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(ds->RecNo(), 3);
  EXPECT_EQ(keys(), before);
  for (int row = 0; row < marks.size(); ++row) {
    ASSERT_TRUE(ds->BookmarkValid(marks.at(row))) << row;
    ds->GotoBookmark(marks.at(row));
    EXPECT_EQ(ds->RecNo(), row + 1);
  }
  // A change of the order field after it moves the row as before.
  ds->First();
  ds->Edit();
  ds->FieldByName("tnr").SetAsString("zzz-last");
  ds->Post();
  EXPECT_EQ(ds->FieldByName("tnr").AsString(), QStringLiteral("zzz-last"));
  EXPECT_NE(keys(), before);
}

TEST_P(RegisterContract, LocateByKeyFollowsPostsDeletesFiltersAndReselects) {
  auto ds = Drawings(Conn.get());
  auto at = [&ds](const QString& aut, const QString& fase, const QString& tnr) {
    if (!ds->Locate("aut;fase;tnr", {aut, fase, tnr})) return QString("-");
    return QString("%1 %2").arg(ds->RecNo()).arg(ds->FieldByName("onderw").AsString());
  };
  // Warm: from here on the index answers.
  EXPECT_EQ(at("ABC1", "04", "101"), at("ABC1", "04", "101"));
  const QString abc101 = at("ABC1", "04", "101");
  EXPECT_TRUE(abc101.endsWith("Gevels noord")) << abc101.toStdString();
  // A key changed by a post: found under its new value only.
  ASSERT_NE(at("QQQ3", "04", "120"), "-");
  ds->Edit();
  ds->FieldByName("tnr").SetAsString("121");
  ds->Post();
  EXPECT_EQ(at("QQQ3", "04", "120"), "-");
  EXPECT_NE(at("QQQ3", "04", "121"), "-");
  // A posted new row is found; a deleted one is not.
  ds->Append();
  ds->FieldByName("prnr").SetAsString("4001");
  ds->FieldByName("aut").SetAsString("NEW9");
  ds->FieldByName("fase").SetAsString("04");
  ds->FieldByName("tnr").SetAsString("1");
  ds->FieldByName("onderw").SetAsString("Nieuw");
  ds->Post();
  EXPECT_TRUE(at("NEW9", "04", "1").endsWith("Nieuw"));
  ASSERT_NE(at("XYZ2", "04", "199"), "-");
  ds->Delete();
  EXPECT_EQ(at("XYZ2", "04", "199"), "-");
  // Many changes since the index was made: made again, still right.
  for (int i = 0; i < 80; ++i) {
    ASSERT_NE(at("NEW9", "04", QString::number(i + 1)), "-");
    ds->Edit();
    ds->FieldByName("tnr").SetAsString(QString::number(i + 2));
    ds->Post();
  }
  EXPECT_EQ(at("NEW9", "04", "1"), "-");
  EXPECT_TRUE(at("NEW9", "04", "81").endsWith("Nieuw"));
  // The same key in two projects: the first one shown; a filter hides rows from Locate.
  const QString first = at("ABC1", "04", "101");
  ds->SetFilter("prnr<>'4001'");
  ds->SetFiltered(true);
  const QString filtered = at("ABC1", "04", "101");
  EXPECT_NE(filtered, "-");
  EXPECT_NE(filtered, first);
  EXPECT_EQ(at("QQQ3", "04", "121"), "-");
  ds->SetFiltered(false);
  EXPECT_EQ(at("ABC1", "04", "101"), first);
  // Read again: what another workstation changed is what Locate finds.
  auto other = Backend->Connect();
  other->ExecSQL("UPDATE teknrs SET tnr = ? WHERE aut = ? AND tnr = ?", {"122", "QQQ3", "121"});
  ds->Refresh();
  EXPECT_EQ(at("QQQ3", "04", "121"), "-");
  EXPECT_EQ(at("QQQ3", "04", "121"), "-");
  EXPECT_NE(at("QQQ3", "04", "122"), "-");
}

struct TFilterCase {
  const char* Filter;
  TFilterOptions Options;
  QStringList Visible;
};

TEST_P(RegisterContract, FiltersShowTheMatchingDrawings) {
  const std::vector<TFilterCase> cases = {
      {"((Aut='ABC1') or (Aut='XYZ2'))", 0,
       {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150", "XYZ2/04/101", "XYZ2/04/199", "XYZ2/04/200"}},
      {"((Aut='ABC1') or (Aut='XYZ2'))AND((fase=\"05\"))", 0, {"ABC1/05/101", "ABC1/05/150"}},
      {"((Aut='ABC1') or (Aut='XYZ2')) AND ((fase=\"05\") OR (fase=\"04\"))and((Tnr='101'))", 0,
       {"ABC1/04/101", "ABC1/05/101", "XYZ2/04/101"}},
      {"((Aut='ABC1'))and((Tnr='101'))", 0, {"ABC1/04/101", "ABC1/05/101"}},
      {"tnr>='100' AND tnr<='199'", 0,
       {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150", "QQQ3/04/120", "XYZ2/04/101", "XYZ2/04/199"}},
      {"tnr='100'", 0, {"ABC1/04/100"}},
      {"tnr >= '' AND tnr <= '101'", 0, {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "XYZ2/04/101"}},
      {"aut = 'abc1'", 0, {}},
      {"aut = 'abc1'", foCaseInsensitive, {"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150"}},
      {"onderw <> 'Gevels noord' and aut='ABC1'", 0, {"ABC1/04/100", "ABC1/05/150"}},
      {"tekwak IS NULL", 0, {"ABC1/05/150", "QQQ3/04/120", "XYZ2/04/199", "XYZ2/04/200"}},
      {"tekwak = ''", 0, {}},
      {"NOT (aut='ABC1') AND tnr<'150'", 0, {"QQQ3/04/120", "XYZ2/04/101"}},
      {"", 0, Drawings4001},
  };
  TTables t(Conn.get());
  t.Open();
  for (const TFilterCase& c : cases) {
    SCOPED_TRACE(c.Filter);
    t.Tek.SetFiltered(false);
    t.Tek.SetFilterOptions(c.Options);
    t.Tek.SetFilter(c.Filter);
    t.Tek.SetFiltered(true);
    EXPECT_EQ(DrawingKeys(t.Tek), c.Visible);
    EXPECT_EQ(t.Tek.RecordCount(), c.Visible.size());
  }
  // Off again: all drawings of the project.
  t.Tek.SetFiltered(false);
  EXPECT_EQ(DrawingKeys(t.Tek), Drawings4001);
}

TEST_P(RegisterContract, EqualityFiltersFollowPostsDeletesAndMovedRows) {
  auto ds = Drawings(Conn.get());
  ds->SetFiltered(true);
  // The rows a filter shows, checked against the same filter evaluated on every row (the
  // case-insensitive option takes no short cuts; no value here differs only in case).
  auto shown = [&ds](const QString& filter) {
    ds->SetFilterOptions(0);
    ds->SetFilter(filter);
    QStringList rows = DrawingKeys(*ds);
    for (int i = 0; i < rows.size(); ++i) rows[i].prepend(ds->TextAt(i, ds->FieldIndex("prnr")) + u' ');
    ds->SetFilterOptions(foCaseInsensitive);
    QStringList all = DrawingKeys(*ds);
    for (int i = 0; i < all.size(); ++i) all[i].prepend(ds->TextAt(i, ds->FieldIndex("prnr")) + u' ');
    EXPECT_EQ(rows, all) << filter.toStdString();
    ds->SetFilterOptions(0);
    return rows;
  };
  auto edit = [&ds](const QVariantList& key, const QString& field, const QString& value) {
    ds->SetFiltered(false);
    ASSERT_TRUE(ds->Locate("prnr;aut;fase;tnr", key));
    ds->Edit();
    ds->FieldByName(field).SetAsString(value);
    ds->Post();
    ds->SetFiltered(true);
  };
  EXPECT_EQ(shown("(aut='ABC1') AND (fase='04')"), QStringList({"4001 ABC1/04/100", "4001 ABC1/04/101", "4002 ABC1/04/101"}));
  EXPECT_EQ(shown("((aut='XYZ2') or (aut='QQQ3')) and tnr='101'"), QStringList({"4001 XYZ2/04/101"}));
  // A value changed by a post, the row staying in its place.
  EXPECT_EQ(shown("onderw='Doorsneden'"), QStringList({"4001 ABC1/05/150"}));
  edit({"4001", "ABC1", "05", "150"}, "onderw", "Gevels noord");
  EXPECT_EQ(shown("onderw='Gevels noord'"), QStringList({"4001 ABC1/04/101", "4001 ABC1/05/101", "4001 ABC1/05/150"}));
  EXPECT_EQ(shown("onderw='Doorsneden'"), QStringList());
  // A deleted row.
  ds->SetFiltered(false);
  ASSERT_TRUE(ds->Locate("prnr;aut;fase;tnr", {"4001", "XYZ2", "04", "199"}));
  ds->Delete();
  ds->SetFiltered(true);
  EXPECT_EQ(shown("aut='XYZ2'"), QStringList({"4001 XYZ2/04/101", "4001 XYZ2/04/200"}));
  // A row that moves to another place.
  edit({"4001", "QQQ3", "04", "120"}, "aut", "ABC1");
  const QStringList moved = {"4001 ABC1/04/100", "4001 ABC1/04/101", "4001 ABC1/04/120", "4002 ABC1/04/101"};
  EXPECT_EQ(shown("aut='ABC1' AND fase='04'"), moved);
  EXPECT_EQ(shown("aut='QQQ3'"), QStringList());
  ds->Refresh();
  EXPECT_EQ(shown("aut='ABC1' AND fase='04'"), moved);
}

TEST_P(RegisterContract, FilterTextsThatDoNotParseAreRejected) {
  TTables t(Conn.get());
  t.Open();
  t.Tek.SetFilter("aut='XYZ2'");
  t.Tek.SetFiltered(true);
  for (const char* bad : {"((Aut='ABC1')", "Aut='ABC1", "Aut=", "Aut 'ABC1'", "Aut='A' AND", "Aut='A' ; x",
                          "(Aut='A'))", "Aut=='A'", "[Aut='A'"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(t.Tek.SetFilter(bad), EFilterError);
    EXPECT_EQ(t.Tek.Filter(), "aut='XYZ2'");
    EXPECT_EQ(t.Tek.RecordCount(), 3);
  }
  // An unknown field: rejected when the filter is switched on.
  t.Tek.SetFiltered(false);
  t.Tek.SetFilter("kleur='rood'");
  EXPECT_THROW(t.Tek.SetFiltered(true), EFilterError);
  EXPECT_FALSE(t.Tek.Filtered());
  EXPECT_EQ(t.Tek.RecordCount(), 8);
}

// A filter changed while it is in force, mostly by its values only (the register's boxes):
// each step shows what the same text shows when it is applied afresh to another data set.
TEST_P(RegisterContract, AFilterChangedInForceShowsWhatTheSameFilterShowsAfresh) {
  const char* const steps[] = {
      "((Aut='ABC1')) AND ((fase=\"04\"))",
      "((Aut='XYZ2')) AND ((fase=\"04\"))",
      "((Aut='ABC1')) AND ((fase=\"05\"))",
      "((Aut='ABC1')) AND ((fase=\"05\"))and((Tnr='150'))",
      "((Aut='ABC1')) AND ((fase=\"05\"))and((Tnr='15'))",
      "((Aut='ABC1')) AND ((fase=\"05\"))and((Tnr='1''5'))",
      "((Aut='ABC1')) AND ((fase=\"04\"))and((Tnr=''))",
      "((AUT='ABC1')) AND ((fase=\"04\"))",
      "((Aut='ABC1') or (Aut='XYZ2'))AND((fase=\"04\"))",
      "((Aut='QQQ3') or (Aut='XYZ2'))AND((fase=\"04\"))",
      "((Aut='QQQ3') or (Aut='QQQ3'))AND((fase=\"04\"))",
      "tnr>='100' AND tnr<='150'",
      "tnr>='101' AND tnr<='199'",
      "tnr>=101 AND tnr<=199",
      "tekwak IS NULL AND aut='XYZ2'",
      "tekwak IS NOT NULL AND aut='XYZ2'",
      "tekwak IS NOT NULL AND aut='ABC1'",
      "",
      "aut='ABC1'",
  };
  auto ds = Drawings(Conn.get());
  ds->SetFiltered(true);
  auto fresh = Drawings(Conn.get());
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    ds->SetFilter(step);
    fresh->SetFiltered(false);
    fresh->SetFilter(step);
    fresh->SetFiltered(true);
    EXPECT_EQ(ds->Filter(), step);
    EXPECT_EQ(DrawingKeys(*ds), DrawingKeys(*fresh));
  }
  EXPECT_EQ(DrawingKeys(*ds), QStringList({"ABC1/04/100", "ABC1/04/101", "ABC1/05/101", "ABC1/05/150", "ABC1/04/101"}));
  // A text of the same form that does not parse is refused and leaves the filter in force.
  EXPECT_THROW(ds->SetFilter("aut='ABC1"), EFilterError);
  EXPECT_EQ(ds->Filter(), "aut='ABC1'");
  EXPECT_EQ(ds->RecordCount(), 5);
  // The current row stays current while the new values still show it, else the first row is.
  ds->SetFilter("aut='XYZ2' OR aut='QQQ3'");
  ASSERT_TRUE(ds->Locate("prnr;aut;fase;tnr", {"4001", "XYZ2", "04", "199"}));
  ds->SetFilter("aut='XYZ2' OR aut='ABC1'");
  EXPECT_EQ(ds->FieldByName("tnr").AsString(), "199");
  EXPECT_EQ(ds->RecNo(), 6);
  ds->SetFilter("aut='QQQ3' OR aut='ABC1'");
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(ds->FieldByName("aut").AsString(), "ABC1");
  // Texts too long to keep their form are parsed anew at every change.
  const QString chain = QString("aut='NIEMAND' OR ").repeated(2000);
  ds->SetFilter(chain + "aut='XYZ2'");
  EXPECT_EQ(DrawingKeys(*ds), QStringList({"XYZ2/04/101", "XYZ2/04/199", "XYZ2/04/200"}));
  ds->SetFilter(chain + "aut='QQQ3'");
  EXPECT_EQ(DrawingKeys(*ds), QStringList({"QQQ3/04/120"}));
}

// A filter of the same text and form on other fields compares as those fields' types: the
// date field pdate of the drawings by its date, the text field pdate of the revisions by its
// text.
TEST_P(RegisterContract, AFilterKeptAcrossAReopenOnOtherFieldsComparesByTheNewFields) {
  {
    auto tek = Drawings(Conn.get());
    ASSERT_TRUE(tek->Locate("prnr;aut;fase;tnr", {"4001", "ABC1", "04", "100"}));
    tek->Edit();
    tek->FieldByName("pdate").SetAsString("15-03-2024");
    tek->Post();
  }
  Conn->ExecSQL("UPDATE tekwijz SET pdate = ? WHERE prnr = ? AND aut = ? AND tnr = ? AND wijz = ?",
                {"15-03-2024", "4001", "XYZ2", "101", "A"});
  Conn->ExecSQL("UPDATE tekwijz SET pdate = ? WHERE prnr = ? AND aut = ? AND tnr = ? AND wijz = ?",
                {"2024-03-15", "4001", "ABC1", "100", "A"});
  TDataset ds(Conn.get(), "Table1");
  auto keys = [&ds] {
    QStringList result;
    const bool revisions = ds.FieldIndex("wijz") >= 0;
    for (int row = 0; row < ds.RowCount(); ++row)
      result.append(ds.TextAt(row, ds.FieldIndex("aut")) + u'/' + ds.TextAt(row, ds.FieldIndex("tnr")) +
                    (revisions ? u'/' + ds.TextAt(row, ds.FieldIndex("wijz")) : QString()));
    return result;
  };
  auto open = [&ds](const char* table, const char* index) {
    ds.Close();
    ds.SetTableName(table);
    ds.SetIndexFieldNames(index);
    ds.SetKeyFields(index);
    ds.Open();
  };
  ds.SetFilter("pdate='15-03-2024'");
  ds.SetFiltered(true);
  open("teknrs", "prnr;aut;fase;tnr");
  EXPECT_EQ(keys(), QStringList({"ABC1/100"}));
  ds.SetFilter("pdate='16-03-2024'");
  EXPECT_EQ(keys(), QStringList());
  ds.SetFilter("pdate='15-03-2024'");
  EXPECT_EQ(keys(), QStringList({"ABC1/100"}));
  open("tekwijz", "prnr;aut;tnr;wijz");
  EXPECT_EQ(keys(), QStringList({"XYZ2/101/A"}));
  ds.SetFilter("pdate='2024-03-15'");
  EXPECT_EQ(keys(), QStringList({"ABC1/100/A"}));
  open("teknrs", "prnr;aut;fase;tnr");
  ds.SetFilter("pdate='16-03-2024'");
  EXPECT_EQ(keys(), QStringList());
  ds.SetFilter("pdate='15-03-2024'");
  EXPECT_EQ(keys(), QStringList({"ABC1/100"}));
}

struct THostileFilter {
  const char* Name;
  QString Text;
  const char* Refusal;  // the start of the error text; null when the filter is taken
  int Shown;            // drawings of project 4001 shown when taken
};

QString Repeated(const QString& part, int times) { return part.repeated(times); }

TEST_P(RegisterContract, HostileFilterTextsAreRefusedOrTakenWithoutHarm) {
  const int max = TFilterExpr::MaxNesting;
  const THostileFilter cases[] = {
      {"deep parentheses", Repeated("(", 50000) + "aut='ABC1'" + Repeated(")", 50000),
       "Ongeldige filterexpressie: te diep genest (meer dan 256 niveaus) op positie 257", 0},
      {"deep parentheses never closed", Repeated("(", 50000),
       "Ongeldige filterexpressie: te diep genest (meer dan 256 niveaus) op positie 257", 0},
      {"deep NOTs", Repeated("NOT ", 50000) + "aut='ABC1'",
       "Ongeldige filterexpressie: te diep genest (meer dan 256 niveaus) op positie 1025", 0},
      {"NOTs and parentheses", Repeated("not(", 30000) + "aut='ABC1'" + Repeated(")", 30000),
       "Ongeldige filterexpressie: te diep genest", 0},
      {"just too deep", Repeated("(", max + 1) + "aut='ABC1'" + Repeated(")", max + 1),
       "Ongeldige filterexpressie: te diep genest", 0},
      {"as deep as allowed", Repeated("(", max) + "aut='ABC1'" + Repeated(")", max), nullptr, 4},
      {"NOTs as deep as allowed", Repeated("NOT ", max) + "aut='ABC1'", nullptr, 4},
      {"a long OR chain", Repeated("aut='NIEMAND' OR ", 100000) + "aut='XYZ2'", nullptr, 3},
      {"a long AND chain", Repeated("aut<>'NIEMAND' AND ", 100000) + "fase='05'", nullptr, 2},
      {"a long chain of parenthesised terms", Repeated("(aut='NIEMAND')or", 50000) + "(aut='QQQ3')", nullptr, 1},
      {"a very long text", "onderw='" + QString(1 << 20, u'x') + "'", nullptr, 0},
  };
  TTables t(Conn.get());
  t.Open();
  t.Tek.SetFiltered(true);
  for (const THostileFilter& c : cases) {
    SCOPED_TRACE(c.Name);
    t.Tek.SetFilter("aut='XYZ2'");
    if (c.Refusal) {
      try {
        t.Tek.SetFilter(c.Text);
        ADD_FAILURE() << "taken";
      } catch (const EFilterError& e) {
        EXPECT_TRUE(e.Message().startsWith(c.Refusal)) << e.Message().toStdString();
      }
      // Refused: the filter before it still holds.
      EXPECT_EQ(t.Tek.Filter(), "aut='XYZ2'");
      EXPECT_EQ(t.Tek.RecordCount(), 3);
    } else {
      t.Tek.SetFilter(c.Text);
      EXPECT_EQ(t.Tek.RecordCount(), c.Shown);
    }
  }
}

TEST_P(RegisterContract, RecordFilterAndPostedRowsLeavingTheFilter) {
  TTables t(Conn.get());
  t.Open();
  // The per-row callback sees each row through the fields.
  t.Tek.OnFilterRecord = [](TDataset& ds) { return ds.FieldByName("onderw").AsString().contains("Gevel", Qt::CaseInsensitive); };
  t.Tek.SetFiltered(true);
  EXPECT_EQ(DrawingKeys(t.Tek), QStringList({"ABC1/04/101", "ABC1/05/101"}));
  // Together with the expression.
  t.Tek.SetFilter("fase='05'");
  EXPECT_EQ(DrawingKeys(t.Tek), QStringList({"ABC1/05/101"}));
  t.Tek.SetFilter("");
  // A posted row that no longer passes goes out of view.
  t.Tek.First();
  t.Tek.Edit();
  t.Tek.FieldByName("onderw").SetAsString("Dak");
  t.Tek.Post();
  EXPECT_EQ(DrawingKeys(t.Tek), QStringList({"ABC1/05/101"}));
  EXPECT_EQ(t.Tek.FieldByName("tnr").AsString(), "101");
  t.Tek.OnFilterRecord = nullptr;
  t.Tek.RefilterRows();
  EXPECT_EQ(t.Tek.RecordCount(), 8);
}

TEST_P(RegisterContract, EmptyValuesAndDates) {
  TTables t(Conn.get());
  t.Open();
  t.Tek.Append();
  t.Tek.FieldByName("aut").SetAsString("ABC1");
  t.Tek.FieldByName("fase").SetAsString("04");
  t.Tek.FieldByName("tnr").SetAsString("300");
  t.Tek.FieldByName("tekdat").SetAsString("");
  EXPECT_TRUE(t.Tek.FieldByName("tekdat").IsNull());
  t.Tek.FieldByName("tekakt").SetAsString("31-01-2024");
  EXPECT_EQ(t.Tek.FieldByName("tekakt").AsDate(), QDate(2024, 1, 31));
  EXPECT_THROW(t.Tek.FieldByName("pdate").SetAsString("31-02-2024"), EVrixError);
  EXPECT_TRUE(t.Tek.FieldByName("pdate").IsNull());
  t.Tek.FieldByName("pdate").SetAsDate(QDate(2024, 3, 1));
  t.Tek.Post();
  const QVariantList key = {"4001", "ABC1", "04", "300"};
  const QString where = " FROM teknrs WHERE prnr = ? AND aut = ? AND fase = ? AND tnr = ?";
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*)" + where + " AND tekdat IS NULL", key), 1);
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*)" + where + " AND onderw IS NULL", key), 1);

  // Read back as stored.
  t.Tek.Close();
  t.Tek.Open();
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "04", "300"));
  EXPECT_EQ(t.Tek.FieldByName("tekakt").AsString(), "31-01-2024");
  EXPECT_EQ(t.Tek.FieldByName("pdate").AsDate(), QDate(2024, 3, 1));
  EXPECT_EQ(t.Tek.FieldByName("tekakt").AsDateTime(), QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
  EXPECT_TRUE(t.Tek.FieldByName("tekdat").IsNull());
  EXPECT_EQ(t.Tek.FieldByName("tekdat").AsString(), "");
  EXPECT_EQ(t.Tek.FieldByName("tekdat").DataType(), TFieldType::ftDate);
  // Dates take part in filters as dates.
  t.Tek.SetFilter("tekakt >= '01-01-2024' and tekakt < '01-02-2024'");
  t.Tek.SetFiltered(true);
  EXPECT_EQ(DrawingKeys(t.Tek), QStringList({"ABC1/04/300"}));
  // Clearing a date stores NULL.
  t.Tek.Edit();
  t.Tek.FieldByName("tekakt").Clear();
  t.Tek.Post();
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*)" + where + " AND tekakt IS NULL", key), 1);
}

TEST_P(RegisterContract, SchemaIsCreatedOnceWithUniqueKeys) {
  const QStringList tables = Conn->Tables();
  for (const char* name : {"tekprnr", "teknrs", "tekwijz", "tekloc", "projstat"}) EXPECT_TRUE(tables.contains(name)) << name;
  EXPECT_TRUE(EnsureRegisterSchema(*Conn).isEmpty());
  // A duplicate key is refused by the database, in Dutch naming the drawing; the row stays in insert.
  TTables t(Conn.get());
  t.Open();
  t.Tek.Append();
  t.Tek.FieldByName("aut").SetAsString("ABC1");
  t.Tek.FieldByName("fase").SetAsString("04");
  t.Tek.FieldByName("tnr").SetAsString("101");
  try {
    t.Tek.Post();
    ADD_FAILURE() << "a duplicate drawing was posted";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().startsWith("Tekening 101 (project 4001, auteur ABC1, fase 04) is niet opgeslagen: deze "
                                       "staat al in het register."))
        << e.Message().toStdString();
    const QString expected = GetParam() == TBackendKind::SQLite ? "UNIQUE" : "Duplicate entry";
    EXPECT_TRUE(e.ServerText().contains(expected, Qt::CaseInsensitive)) << e.ServerText().toStdString();
  }
  EXPECT_EQ(t.Tek.State(), TDataSetState::dsInsert);
  EXPECT_EQ(t.Tek.FieldByName("tnr").AsString(), "101");
  t.Tek.Cancel();
  EXPECT_EQ(t.Tek.RecordCount(), 8);
  // Revisions and projects are unique on their keys as well.
  EXPECT_THROW(Conn->ExecSQL("INSERT INTO tekwijz (prnr, aut, tnr, wijz) VALUES (?, ?, ?, ?)", {"4001", "ABC1", "101", "A"}),
               EDatabaseError);
  EXPECT_THROW(Conn->ExecSQL("INSERT INTO tekprnr (prnr) VALUES (?)", {"4001"}), EDatabaseError);
}

TEST_P(RegisterContract, AnExistingTableWithTheSameFieldsIsUsedAsItIs) {
  TTestBackend other(GetParam());
  auto c = other.Connect();
  // An office's own table: the same fields, other types and no keys.
  c->ExecSQL("CREATE TABLE teknrs (prnr VARCHAR(200), aut VARCHAR(200), fase VARCHAR(200), tnr VARCHAR(200), "
             "p VARCHAR(200), s VARCHAR(200), onderw VARCHAR(250), schaal VARCHAR(200), formaat VARCHAR(200), "
             "tekdat DATE, tekwak VARCHAR(200), tekakt DATE, docid VARCHAR(200), pdate DATE)");
  c->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr, onderw) VALUES (?, ?, ?, ?, ?)", {"1", "A", "01", "7", "Oud"});
  const QStringList created = EnsureRegisterSchema(*c);
  EXPECT_EQ(created, QStringList({"tekprnr", "tekwijz", "tekloc", "projstat"}));
  auto ds = Drawings(c.get());
  EXPECT_EQ(ds->FieldByName("onderw").AsString(), "Oud");
  ds->Edit();
  ds->FieldByName("onderw").SetAsString("Nieuw");
  ds->Post();
  EXPECT_EQ(RawColumn(*c, "SELECT onderw FROM teknrs"), QStringList({"Nieuw"}));
}

struct TConflictCase {
  const char* Name;
  bool OtherDeletes;  // else the other workstation changes the subject
  bool WeDelete;      // else we post an edit
};

TEST_P(RegisterContract, ARowChangedByAnotherWorkstationIsNeverOverwritten) {
  const std::vector<TConflictCase> cases = {
      {"changed, we post", false, false},
      {"deleted, we post", true, false},
      {"changed, we delete", false, true},
      {"deleted, we delete", true, true},
  };
  for (const TConflictCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto other = Backend->Connect();
    auto ours = Drawings(Conn.get());
    ASSERT_TRUE(ours->Locate("prnr;aut;fase;tnr", {"4001", "XYZ2", "04", "199"}));
    const int countBefore = ours->RecordCount();
    const QVariantList key = {"4001", "XYZ2", "04", "199"};
    const QString where = " WHERE prnr = ? AND aut = ? AND fase = ? AND tnr = ?";
    if (c.OtherDeletes) other->ExecSQL("DELETE FROM teknrs" + where, key);
    else other->ExecSQL("UPDATE teknrs SET onderw = ?" + where, QVariantList{"Door een ander"} + key);
    try {
      if (c.WeDelete) {
        ours->Delete();
      } else {
        ours->Edit();
        ours->FieldByName("onderw").SetAsString("Door ons");
        ours->Post();
      }
      ADD_FAILURE() << "the change of the other workstation was overwritten";
    } catch (const ERecordChanged& e) {
      EXPECT_EQ(e.Message(),
                "Deze regel is intussen door een andere gebruiker gewijzigd of verwijderd. Uw wijziging is niet "
                "opgeslagen; de opgeslagen gegevens worden nu getoond.");
    }
    EXPECT_EQ(ours->State(), TDataSetState::dsBrowse);
    if (c.OtherDeletes) {
      EXPECT_EQ(ours->RecordCount(), countBefore - 1);
      EXPECT_FALSE(ours->Locate("prnr;aut;fase;tnr", key));
      EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM teknrs" + where, key), 0);
    } else {
      EXPECT_EQ(ours->FieldByName("onderw").AsString(), "Door een ander");
      EXPECT_EQ(RawColumn(*Conn, "SELECT onderw FROM teknrs" + where, key), QStringList({"Door een ander"}));
      // Now that we have seen the other change, our own goes through.
      ours->Edit();
      ours->FieldByName("onderw").SetAsString("Door ons");
      ours->Post();
      EXPECT_EQ(RawColumn(*other, "SELECT onderw FROM teknrs" + where, key), QStringList({"Door ons"}));
    }
    // Restore the seed row for the next case.
    Conn->ExecSQL("DELETE FROM teknrs" + where, key);
    Conn->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr, onderw) VALUES (?, ?, ?, ?, ?)", key + QVariantList{"Fundering"});
  }
}

TEST_P(RegisterContract, TwoWorkstationsEditingDifferentRowsBothSucceed) {
  auto other = Backend->Connect();
  auto a = Drawings(Conn.get());
  auto b = Drawings(other.get());
  ASSERT_TRUE(a->Locate("aut;tnr", {"XYZ2", "200"}));
  ASSERT_TRUE(b->Locate("aut;tnr", {"QQQ3", "120"}));
  a->Edit();
  b->Edit();
  a->FieldByName("s").SetAsString("A");
  b->FieldByName("s").SetAsString("B");
  a->Post();
  b->Post();
  EXPECT_EQ(RawColumn(*Conn, "SELECT s FROM teknrs WHERE tnr IN ('200', '120') ORDER BY tnr"), QStringList({"B", "A"}));
  // Changes of others appear on refresh.
  a->Refresh();
  ASSERT_TRUE(a->Locate("aut;tnr", {"QQQ3", "120"}));
  EXPECT_EQ(a->FieldByName("s").AsString(), "B");
}

// A grid click while a new row is pending: posting the row moves it to its sorted place, and
// the row clicked must still be the one that becomes current.
TEST_P(RegisterContract, PointingAtARowWhileANewRowIsPendingReachesThatRow) {
  auto tek = Drawings(Conn.get());
  ASSERT_TRUE(tek->Locate("aut;tnr", {"ABC1", "100"}));
  tek->Insert();
  tek->FieldByName("prnr").SetAsString("4001");
  tek->FieldByName("aut").SetAsString("XYZ2");
  tek->FieldByName("fase").SetAsString("04");
  tek->FieldByName("tnr").SetAsString("777");
  const int newRow = tek->CurrentRow();
  int clicked = -1;
  for (int row = 0; row < tek->RowCount(); ++row)
    if (row != newRow && tek->TextAt(row, tek->FieldIndex("aut")) == "QQQ3") clicked = row;
  ASSERT_GE(clicked, 0);
  const QString clickedTnr = tek->TextAt(clicked, tek->FieldIndex("tnr"));
  tek->SetCurrentRow(clicked);
  EXPECT_EQ(tek->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(tek->FieldByName("aut").AsString(), "QQQ3");
  EXPECT_EQ(tek->FieldByName("tnr").AsString(), clickedTnr);
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM teknrs WHERE aut = ? AND tnr = ?", {"XYZ2", "777"}), 1);
}

// A table without a key may hold the same row twice; editing or deleting one of them must not
// touch the other.
TEST_P(RegisterContract, IdenticalRowsOfATableWithoutKeyAreNeverChangedTogether) {
  for (int i = 0; i < 2; ++i)
    Conn->ExecSQL("INSERT INTO tekloc (prnr, ONDERDEEL, locatie) VALUES (?, ?, ?)", {"P1", "Tekeningen", "kast"});
  auto loc = std::make_unique<TDataset>(Conn.get(), "TableLoc");
  loc->SetTableName("tekloc");
  loc->Open();
  const int rows = loc->RecordCount();
  ASSERT_TRUE(loc->Locate("prnr", QVariant("P1")));
  loc->Edit();
  loc->FieldByName("locatie").SetAsString("zolder");
  EXPECT_THROW(loc->Post(), EDatabaseError);
  loc->Cancel();
  EXPECT_THROW(loc->Delete(), EDatabaseError);
  EXPECT_EQ(RawColumn(*Conn, "SELECT locatie FROM tekloc WHERE prnr = ?", {"P1"}), QStringList({"kast", "kast"}));
  EXPECT_EQ(loc->RecordCount(), rows);
  EXPECT_FALSE(Conn->InTransaction());
}

// The numbers of one author, and those that differ from a number only in case, on every kind
// of connection: project and author are bound and compared exactly (an author that differs
// only in case is another author, one without a value has drawings of its own), the case of
// the number compared in the program (every letter, not only A-Z), and the drawing being
// renumbered is left out.
TEST_P(RegisterContract, CaseVariantsOfADrawingNumber) {
  for (const char* tnr : {"K01", "\xc3\x89" "1"})  // É1
    Conn->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES (?, ?, ?, ?)",
                  {"4001", "ABC1", "05", QString::fromUtf8(tnr)});
  const QVariantList project[] = {
      {"4009", "ABC1", "05", "K01"}, {"4009", "ABC1", "04", "K02"}, {"4009", "abc1", "05", "K09"}, {"4009", QVariant(), "04", "N01"}};
  for (const QVariantList& row : project) Conn->ExecSQL("INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES (?, ?, ?, ?)", row);
  const auto numbers = [](TDbConnection& c, const char* aut) {
    QStringList out;
    for (const TDrawingNumber& n : AuthorDrawingNumbers(c, "4009", QString::fromUtf8(aut))) out.append(n.Tnr + u'/' + n.Fase);
    out.sort();
    return out;
  };
  const auto check = [&numbers](TDbConnection& c, const char* kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(numbers(c, "ABC1"), (QStringList{"K01/05", "K02/04"}));
    EXPECT_EQ(numbers(c, "abc1"), QStringList{"K09/05"});
    EXPECT_EQ(numbers(c, ""), QStringList{"N01/04"});
    EXPECT_EQ(CaseVariantNumbers(c, "4009", "ABC1", "k09"), QStringList());
    EXPECT_EQ(CaseVariantNumbers(c, "4001", "ABC1", "k01"), QStringList{"K01"});
    EXPECT_EQ(CaseVariantNumbers(c, "4001", "ABC1", "K01"), QStringList());
    EXPECT_EQ(CaseVariantNumbers(c, "4001", "ABC1", QString::fromUtf8("\xc3\xa9" "1")), QStringList{QString::fromUtf8("\xc3\x89" "1")});
    EXPECT_EQ(CaseVariantNumbers(c, "4001", "XYZ2", "k01"), QStringList());
    EXPECT_EQ(CaseVariantNumbers(c, "4002", "ABC1", "k01"), QStringList());
    // Renumbering K01 itself to k01 leaves nothing in the way; K01 of another phase would be.
    EXPECT_EQ(CaseVariantNumbers(c, "4001", "ABC1", "k01", "K01", "05"), QStringList());
    EXPECT_EQ(CaseVariantNumbers(c, "4001", "ABC1", "k01", "K01", "04"), QStringList{"K01"});
  };
  check(*Conn, "connection");
  const QString odbcDriver = qEnvironmentVariable("VRIX_TEST_ODBC_DRIVER");
  if (GetParam() == TBackendKind::MariaDB && !odbcDriver.isEmpty()) {
    const TMySqlServer& server = Backend->Server();
    TDriverSettings settings{server.Host, server.Port, Backend->DatabaseName(), server.User, server.Password, odbcDriver,
                             QString()};
    TDbConnection odbc;
    odbc.SetParams(DriverParamLines(TDriverKind::ODBC, settings));
    odbc.Open();
    check(odbc, "ODBC");
  }
}

// An update or delete finds its row by the values it had. Where a unique key of the database
// names the row it runs as one statement; a key that leaves room for several rows (a field
// without a value, a partial index, a key the data set does not hold) does not count, and
// identical rows are still never changed together.
TEST_P(RegisterContract, OnlyAUniqueKeyWithAValueInEveryFieldNamesOneRow) {
  auto has = [](const std::vector<QStringList>& keys, const QStringList& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  const std::vector<QStringList> tek = Conn->UniqueKeys("teknrs");
  EXPECT_TRUE(has(tek, {"prnr", "aut", "fase", "tnr"}));
  EXPECT_FALSE(has(tek, {"tnr"}));  // an ordinary index
  EXPECT_TRUE(Conn->UniqueKeys("tekloc").empty());
  // Through ODBC the same server reports the same keys (the table name bound as the driver
  // takes texts).
  const QString odbcDriver = qEnvironmentVariable("VRIX_TEST_ODBC_DRIVER");
  if (GetParam() == TBackendKind::MariaDB && !odbcDriver.isEmpty()) {
    const TMySqlServer& server = Backend->Server();
    TDriverSettings settings{server.Host, server.Port, Backend->DatabaseName(), server.User, server.Password, odbcDriver,
                             QString()};
    TDbConnection odbc;
    odbc.SetParams(DriverParamLines(TDriverKind::ODBC, settings));
    odbc.Open();
    EXPECT_TRUE(has(odbc.UniqueKeys("teknrs"), {"prnr", "aut", "fase", "tnr"}));
  }

  Conn->ExecSQL("CREATE TABLE keytest (a VARCHAR(10), b VARCHAR(10), c VARCHAR(10))");
  Conn->ExecSQL("CREATE UNIQUE INDEX keytest_ab ON keytest (a, b)");
  if (GetParam() == TBackendKind::SQLite) {
    Conn->ExecSQL("CREATE UNIQUE INDEX keytest_c ON keytest (c) WHERE a = 'Z'");
    Conn->ExecSQL("CREATE UNIQUE INDEX keytest_expr ON keytest (b || c)");
  }
  EXPECT_EQ(Conn->UniqueKeys("keytest"), std::vector<QStringList>({{"a", "b"}}));

  for (int i = 0; i < 2; ++i) Conn->ExecSQL("INSERT INTO keytest (a, b, c) VALUES (?, NULL, ?)", {"P", "x"});
  Conn->ExecSQL("INSERT INTO keytest (a, b, c) VALUES (?, ?, ?)", {"Q", "1", "x"});
  auto ds = std::make_unique<TDataset>(Conn.get(), "KeyTest");
  ds->SetTableName("keytest");
  ds->Open();
  ASSERT_TRUE(ds->Locate("a", QVariant("P")));
  ds->Edit();
  ds->FieldByName("c").SetAsString("y");
  EXPECT_THROW(ds->Post(), EDatabaseError);
  ds->Cancel();
  EXPECT_THROW(ds->Delete(), EDatabaseError);
  EXPECT_EQ(RawColumn(*Conn, "SELECT c FROM keytest WHERE a = ?", {"P"}), QStringList({"x", "x"}));

  ASSERT_TRUE(ds->Locate("a", QVariant("Q")));
  ds->Edit();
  ds->FieldByName("c").SetAsString("y");
  ds->Post();
  EXPECT_EQ(RawColumn(*Conn, "SELECT c FROM keytest ORDER BY a, c", {}), QStringList({"x", "x", "y"}));
  // Changed elsewhere since it was read: nothing is written, the stored row is shown.
  Conn->ExecSQL("UPDATE keytest SET c = ? WHERE a = ?", {"z", "Q"});
  ds->Edit();
  ds->FieldByName("c").SetAsString("w");
  EXPECT_THROW(ds->Post(), ERecordChanged);
  EXPECT_EQ(RawColumn(*Conn, "SELECT c FROM keytest WHERE a = ?", {"Q"}), QStringList({"z"}));
  ASSERT_TRUE(ds->Locate("a", QVariant("Q")));
  ds->Delete();
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM keytest WHERE a = ?", {"Q"}), 0);
  EXPECT_FALSE(Conn->InTransaction());
}

TEST_P(RegisterContract, TransactionGuardRollsBackUnlessCommitted) {
  {
    TTransaction tr(*Conn);
    Conn->ExecSQL("INSERT INTO tekprnr (prnr) VALUES (?)", {"7001"});
  }
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM tekprnr WHERE prnr = ?", {"7001"}), 0);
  try {
    TTransaction tr(*Conn);
    auto ds = std::make_unique<TDataset>(Conn.get(), "p");
    ds->SetTableName("tekprnr");
    ds->Open();
    ds->Append();
    ds->FieldByName("prnr").SetAsString("7002");
    ds->Post();
    throw std::runtime_error("halfway");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM tekprnr WHERE prnr = ?", {"7002"}), 0);
  {
    TTransaction tr(*Conn);
    TTransaction inner(*Conn);  // inside: the outer guard decides
    Conn->ExecSQL("INSERT INTO tekprnr (prnr) VALUES (?)", {"7003"});
    inner.Commit();
    tr.Commit();
  }
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM tekprnr WHERE prnr = ?", {"7003"}), 1);
  EXPECT_FALSE(Conn->InTransaction());
}

TEST_P(RegisterContract, HostileValuesAreStoredReadAndFilteredLiterally) {
  const QStringList values = {
      "O'Brien",
      "\"dubbel\" 'enkel'",
      "a;b;c",
      "x'; DROP TABLE teknrs; --",
      "'); DELETE FROM tekwijz; --",
      "/* commentaar */ -- einde",
      "100% _a_ %",
      "back\\slash \\' \\\"",
      "Ελληνικά Кириллица 漢字 ÄÖÜß",
      "tab\there\nnew line",
      "  spaties  ",
      "') or ('1'='1",
      QString(6000, u'w') + "einde",
  };
  auto ds = Drawings(Conn.get());
  for (int i = 0; i < values.size(); ++i) {
    ds->Append();
    ds->FieldByName("prnr").SetAsString("9000");
    ds->FieldByName("aut").SetAsString("HOST");
    ds->FieldByName("fase").SetAsString("01");
    ds->FieldByName("tnr").SetAsString(values.at(i).size() <= 100 ? values.at(i) : QString("lang"));
    ds->FieldByName("onderw").SetAsString(values.at(i));
    ds->Post();
  }
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM tekwijz"), 7);
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM teknrs WHERE prnr = ?", {"9000"}), values.size());
  ds->Close();
  ds->Open();
  for (const QString& value : values) {
    SCOPED_TRACE(value.left(40).toStdString());
    EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM teknrs WHERE onderw = ?", {value}), 1);
    ASSERT_TRUE(ds->Locate("prnr;onderw", {"9000", value}));
    EXPECT_EQ(ds->FieldByName("onderw").AsString(), value);
    // A filter text with the value as a quoted literal (quotes doubled) finds exactly it.
    QString literal = value;
    literal.replace("'", "''");
    ds->SetFilter("onderw='" + literal + "'");
    ds->SetFiltered(true);
    EXPECT_EQ(Column(*ds, "onderw"), QStringList({value}));
    if (value.size() <= 100) {
      ds->SetFilter("(tnr='" + literal + "')and(prnr='9000')");
      EXPECT_EQ(Column(*ds, "tnr"), QStringList({value}));
    }
    ds->SetFiltered(false);
    // Edit and post through the row's original values.
    ASSERT_TRUE(ds->Locate("prnr;onderw", {"9000", value}));
    ds->Edit();
    ds->FieldByName("s").SetAsString("X");
    ds->Post();
  }
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM teknrs WHERE prnr = ? AND s = ?", {"9000", "X"}), values.size());
}

TEST_P(RegisterContract, ALostConnectionIsReportedAndCanBeReopened) {
  if (GetParam() != TBackendKind::MariaDB) GTEST_SKIP() << "a file database has no connection to lose";
  TTables t(Conn.get());
  t.Open();
  TDataset id(Conn.get(), "id");
  id.SetSQL("SELECT CONNECTION_ID() AS id");
  id.Open();
  const qlonglong connectionId = id.Fields(0).AsInteger();
  id.Close();
  auto other = Backend->Connect();
  int lostReports = 0;
  Conn->OnConnectionLost = [&lostReports] { ++lostReports; };
  other->ExecSQL(QString("KILL %1").arg(connectionId));

  t.Tek.Edit();
  t.Tek.FieldByName("onderw").SetAsString("Niet opgeslagen");
  try {
    t.Tek.Post();
    ADD_FAILURE() << "posted on a killed connection";
  } catch (const EConnectionLost& e) {
    EXPECT_EQ(e.Message(), "Tekening 100 (project 4001, auteur ABC1, fase 04) is niet opgeslagen: de verbinding met de "
                           "database is verbroken. Controleer het netwerk en start het programma opnieuw.");
  }
  EXPECT_TRUE(Conn->ConnectionLost());
  EXPECT_FALSE(Conn->Connected());
  EXPECT_EQ(lostReports, 1);
  // The unposted edit is still there to report, not dropped silently.
  EXPECT_EQ(t.Tek.State(), TDataSetState::dsEdit);
  EXPECT_EQ(t.Tek.FieldByName("onderw").AsString(), "Niet opgeslagen");
  EXPECT_THROW(t.Tek.Next(), EConnectionLost);
  t.Tek.Cancel();
  // Moving re-selects the revisions: reported as well; the drawings stay as they were.
  EXPECT_THROW(t.Tek.Next(), EConnectionLost);
  EXPECT_EQ(t.Tek.RecordCount(), 8);
  EXPECT_THROW(t.Prnr.Refresh(), EConnectionLost);
  EXPECT_EQ(t.Prnr.RecordCount(), 3);
  t.Tek.Edit();
  t.Tek.FieldByName("onderw").SetAsString("Niet opgeslagen");

  // Reconnecting closes the tables; the dropped edit is reported by the flag.
  Conn->Open();
  EXPECT_FALSE(t.Tek.Active());
  EXPECT_TRUE(t.Tek.PendingEditDropped());
  t.Open();
  EXPECT_EQ(DrawingKeys(t.Tek), Drawings4001);
  EXPECT_EQ(RawCount(*Conn, "SELECT COUNT(*) FROM teknrs WHERE onderw = ?", {"Niet opgeslagen"}), 0);
}

// A read of many rows closes its statement (the MariaDB client would keep the whole result
// until the statement runs again): the connection's statements move to a new generation, and
// every data set that shared the statement prepares it again and reads as before.
TEST_P(RegisterContract, ALargeReadClosesItsStatementAndTheSetsReadOn) {
  {
    TTransaction tx(*Conn);
    for (int first = 0; first < 5000; first += 250) {
      QString sql = "INSERT INTO teknrs (prnr, aut, fase, tnr) VALUES ";
      QVariantList values;
      for (int i = first; i < first + 250; ++i) {
        sql += i == first ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
        values << "7000" << "GROOT" << "04" << QString::number(10000 + i);
      }
      Conn->ExecSQL(sql, values);
    }
    tx.Commit();
  }
  const quint64 before = Conn->Generation();
  auto small = std::make_unique<TDataset>(Conn.get(), "Small");
  small->SetTableName("tekprnr");
  small->Open();
  EXPECT_EQ(Conn->Generation(), before);  // a few rows keep their statement
  auto one = Drawings(Conn.get());
  EXPECT_EQ(one->RecordCount(), 5009);
  EXPECT_GT(Conn->Generation(), before);
  // Another set with the same select, and a second read of the first: the same rows.
  auto two = Drawings(Conn.get());
  EXPECT_EQ(two->RecordCount(), 5009);
  one->Refresh();
  EXPECT_EQ(one->RecordCount(), 5009);
  ASSERT_TRUE(one->Locate("aut;fase;tnr", {"GROOT", "04", "14999"}));
  small->Refresh();
  EXPECT_EQ(small->RecordCount(), 3);
  // The linked tables still follow.
  TTables t(Conn.get());
  t.Open();
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "04", "101"));
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList({"A", "B"}));
}

TEST_P(RegisterContract, WalkingDoesNotHoldBackOtherWorkstations) {
  TTables t(Conn.get());
  t.Open();
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "04", "101"));
  ASSERT_TRUE(GoToDrawing(t, "XYZ2", "04", "101"));
  // Another workstation adds a revision while we are looking at the drawings.
  auto other = Backend->Connect();
  other->ExecSQL("INSERT INTO tekwijz (prnr, aut, tnr, wijz) VALUES (?, ?, ?, ?)", {"4001", "ABC1", "101", "C"});
  // The write did not wait for our reading; moving to the drawing shows it.
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "04", "101"));
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList({"A", "B", "C"}));
  // Our own change is written at once, whatever we read before.
  ASSERT_TRUE(GoToDrawing(t, "XYZ2", "04", "101"));
  t.Wijz.Edit();
  t.Wijz.FieldByName("wijzinit").SetAsString("zelf");
  t.Wijz.Post();
  EXPECT_EQ(RawColumn(*other, "SELECT wijzinit FROM tekwijz WHERE aut = ? AND tnr = ?", {"XYZ2", "101"}), QStringList({"zelf"}));
}

TEST_P(RegisterContract, AReadSnapshotEndedOnItsHandleLeavesWritesCommitted) {
  TTables t(Conn.get());
  t.Open();
  // Walking reads the revisions (on SQLite inside a shared read transaction) ...
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "04", "101"));
  ASSERT_TRUE(GoToDrawing(t, "XYZ2", "04", "101"));
  // ... which something else on the same handle ends before we write: ending the snapshot
  // then fails, yet nothing is open any more and the write must go through, committed.
  QSqlQuery end(Conn->Database());
  end.exec("COMMIT");
  t.Wijz.Edit();
  t.Wijz.FieldByName("wijzinit").SetAsString("na");
  t.Wijz.Post();
  EXPECT_TRUE(Conn->Connected());
  EXPECT_FALSE(Conn->InTransaction());
  auto other = Backend->Connect();
  EXPECT_EQ(RawColumn(*other, "SELECT wijzinit FROM tekwijz WHERE aut = ? AND tnr = ?", {"XYZ2", "101"}), QStringList({"na"}));
  // Reading on starts snapshots again and still sees what others write.
  other->ExecSQL("INSERT INTO tekwijz (prnr, aut, tnr, wijz) VALUES (?, ?, ?, ?)", {"4001", "ABC1", "101", "C"});
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "04", "101"));
  EXPECT_EQ(Column(t.Wijz, "wijz"), QStringList({"A", "B", "C"}));
}

TEST_P(RegisterContract, AReadSnapshotThatCannotBeEndedLeavesTheConnectionLost) {
  TTables t(Conn.get());
  t.Open();
  int lostReports = 0;
  Conn->OnConnectionLost = [&lostReports] { ++lostReports; };
  ASSERT_TRUE(GoToDrawing(t, "ABC1", "04", "101"));
  ASSERT_TRUE(GoToDrawing(t, "XYZ2", "04", "101"));
  // The handle goes away under the reads: nothing can say the snapshot (SQLite) is over when
  // it is ended, on the next turn of the event loop; the connection is lost from then on.
  Conn->Database().close();
  QCoreApplication::processEvents();
  if (GetParam() == TBackendKind::SQLite) {
    EXPECT_TRUE(Conn->ConnectionLost());
    EXPECT_EQ(lostReports, 1);
  }
  t.Wijz.Edit();
  t.Wijz.FieldByName("wijzinit").SetAsString("kwijt");
  EXPECT_THROW(t.Wijz.Post(), EDatabaseError);
  EXPECT_FALSE(Conn->Connected());
  EXPECT_LE(lostReports, 1);
  t.Wijz.Cancel();
  // A new connection starts clean; nothing was written.
  Conn->Open();
  auto other = Backend->Connect();
  EXPECT_EQ(RawCount(*other, "SELECT COUNT(*) FROM tekwijz WHERE wijzinit = ?", {"kwijt"}), 0);
  t.Open();
  EXPECT_EQ(DrawingKeys(t.Tek), Drawings4001);
}

// What a table model over the data set hears.
class TRecordingObserver : public TDatasetObserver {
public:
  QStringList Heard;
  void DataSetChanged(TDataset&) override { Heard.append("reset"); }
  void RowChanged(TDataset&, int row) override { Heard.append(QString("row %1").arg(row)); }
  void RowAboutToBeInserted(TDataset& ds, int row) override {
    Heard.append(QString("inserting %1 of %2").arg(row).arg(ds.RowCount()));
  }
  void RowAboutToBeRemoved(TDataset& ds, int row) override {
    Heard.append(QString("removing %1 of %2").arg(row).arg(ds.RowCount()));
  }
  void RowInserted(TDataset& ds, int row) override { Heard.append(QString("inserted %1 of %2").arg(row).arg(ds.RowCount())); }
  void RowRemoved(TDataset& ds, int row) override { Heard.append(QString("removed %1 of %2").arg(row).arg(ds.RowCount())); }
  void CurrentRowChanged(TDataset&, int oldRow, int newRow) override { Heard.append(QString("current %1>%2").arg(oldRow).arg(newRow)); }
  void StateChanged(TDataset& ds) override { Heard.append(QString("state %1").arg(int(ds.State()))); }
};

TEST_P(RegisterContract, ViewsHearWhatChanged) {
  TTables t(Conn.get());
  TRecordingObserver grid;
  t.Tek.AddObserver(&grid);
  t.Open();
  EXPECT_EQ(grid.Heard, QStringList({"state 1", "reset"}));
  auto heard = [&grid](const std::function<void()>& action) {
    grid.Heard.clear();
    action();
    return grid.Heard;
  };
  EXPECT_EQ(heard([&] { t.Tek.Next(); }), QStringList({"current 0>1"}));
  EXPECT_EQ(heard([&] {
              t.Tek.Edit();
              t.Tek.FieldByName("p").SetAsString("X");
            }),
            QStringList({"state 2", "row 1"}));
  EXPECT_EQ(heard([&] { t.Tek.Cancel(); }), QStringList({"state 1", "row 1"}));
  // Rows come and go with a notice before the rows change (the count as it was) and one
  // after (the new count).
  EXPECT_EQ(heard([&] { t.Tek.Insert(); }), QStringList({"inserting 1 of 8", "inserted 1 of 9", "state 3", "current 1>1"}));
  EXPECT_EQ(heard([&] { t.Tek.Cancel(); }), QStringList({"removing 1 of 9", "removed 1 of 8", "state 1"}));
  EXPECT_EQ(heard([&] { t.Tek.Append(); }), QStringList({"inserting 8 of 8", "inserted 8 of 9", "state 3", "current 1>8"}));
  EXPECT_EQ(heard([&] { t.Tek.Cancel(); }), QStringList({"removing 8 of 9", "removed 8 of 8", "state 1"}));
  t.Tek.SetRecNo(2);
  EXPECT_EQ(heard([&] { t.Tek.Delete(); }), QStringList({"removing 1 of 8", "removed 1 of 7"}));
  EXPECT_EQ(t.Tek.RowCount(), 7);
  // A new row whose OnNewRecord refuses comes and goes again.
  t.Tek.OnNewRecord = [](TDataset&) { throw EAbort(); };
  EXPECT_EQ(heard([&] { EXPECT_THROW(t.Tek.Insert(), EAbort); }),
            QStringList({"inserting 1 of 7", "inserted 1 of 8", "removing 1 of 8", "removed 1 of 7"}));
  t.Tek.OnNewRecord = nullptr;
  EXPECT_EQ(t.Tek.State(), TDataSetState::dsBrowse);
  // A new project re-selects the drawings: one reset.
  EXPECT_EQ(heard([&] { t.Prnr.Next(); }), QStringList({"reset"}));
  EXPECT_EQ(heard([&] { t.Prnr.Prior(); }), QStringList({"reset"}));
  // Nothing while the controls are disabled; one reset when they are enabled again.
  EXPECT_EQ(heard([&] {
              t.Tek.DisableControls();
              EXPECT_TRUE(t.Tek.ControlsDisabled());
              t.Tek.Last();
              t.Tek.First();
            }),
            QStringList());
  EXPECT_EQ(heard([&] { t.Tek.EnableControls(); }), QStringList({"reset"}));
  EXPECT_FALSE(t.Tek.ControlsDisabled());
  t.Tek.RemoveObserver(&grid);
  EXPECT_EQ(heard([&] { t.Tek.Next(); }), QStringList());
}

TEST_P(RegisterContract, GeneralQueriesRunWithBoundParameters) {
  Conn->ExecSQL("INSERT INTO projstat (prnr, promschr, s) VALUES (?, ?, ?)", {"4001", "Woning", "A"});
  Conn->ExecSQL("INSERT INTO projstat (prnr, promschr, s) VALUES (?, ?, ?)", {"4003", "Brug", ""});
  Conn->ExecSQL("INSERT INTO projstat (prnr, promschr, s) VALUES (?, ?, ?)", {"3999", "Oud", "Z"});
  TDataset query(Conn.get(), "QueryTemp");
  // The project chooser's texts as the program writes them.
  query.SetSQL("select * from projstat where ((s<>\"\") and (s<\"X\")) OR (s=\"\")");
  query.Open();
  QStringList prnrs = Column(query, "prnr");
  prnrs.sort();
  EXPECT_EQ(prnrs, QStringList({"4001", "4003"}));
  EXPECT_TRUE(query.ReadOnly());
  EXPECT_THROW(query.Edit(), EVrixError);
  query.Close();
  query.SetSQL("Select prnr, promschr from projstat as projlijst");
  query.Open();
  EXPECT_EQ(query.FieldNames(), QStringList({"prnr", "promschr"}));
  EXPECT_EQ(query.RecordCount(), 3);
  query.Close();
  // Parameters are bound, also when they look like SQL.
  query.SetSQL("SELECT promschr FROM projstat WHERE prnr = :prnr OR promschr = :naam ORDER BY prnr");
  query.SetParam("PRNR", "3999");
  query.SetParam("naam", "x' OR '1'='1");
  query.Open();
  EXPECT_EQ(Column(query, "promschr"), QStringList({"Oud"}));
  query.Close();
  query.SetSQL("UPDATE projstat SET s = :s WHERE prnr = :prnr");
  query.SetParam("s", "B");
  query.SetParam("prnr", "4003");
  EXPECT_EQ(query.ExecSQL(), 1);
  EXPECT_EQ(RawColumn(*Conn, "SELECT s FROM projstat WHERE prnr = ?", {"4003"}), QStringList({"B"}));
  // A statement the database refuses carries its message and text.
  query.SetSQL("SELECT * FROM bestaatniet");
  try {
    query.Open();
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_FALSE(e.Message().isEmpty());
    EXPECT_TRUE(e.Sql().contains("bestaatniet"));
  }
  EXPECT_FALSE(query.Active());
}

INSTANTIATE_TEST_SUITE_P(Backends, RegisterContract, ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),
                         [](const ::testing::TestParamInfo<TBackendKind>& p) {
                           return BackendName(p.param).toStdString();
                         });

}  // namespace

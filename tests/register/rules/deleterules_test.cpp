// Deleting: a revision together with its files (the check list), a drawing with its
// revisions last first, the drawing's summary after the delete, the refusals, and a delete the
// database refuses after the files went.
#include "docid.h"
#include "rulesfixture.h"
#include "talerrors.h"

#include <QFile>

namespace {

class DeleteRulesTest : public RulesTest {};

const QVector<bool> KeepProposal;  // an empty answer presses OK with every file checked

}  // namespace

TEST_P(DeleteRulesTest, ARevisionGoesOnlyWithAllItsListedFiles) {
  const struct {
    const char* name;
    std::optional<QVector<bool>> answer;
    bool vanish;          // the second file disappears before it can be deleted
    bool deleted;         // the revision is gone
    QVector<bool> exists; // the three files afterwards
  } cases[] = {
      {"all checked", KeepProposal, false, true, {false, false, false}},
      {"one unchecked", QVector<bool>{true, false, true}, false, false, {false, true, false}},
      {"cancelled", std::nullopt, false, false, {true, true, true}},
      {"not deletable", KeepProposal, true, false, {false, false, true}},
  };
  int number = 100;
  for ([[maybe_unused]] const auto& c : cases) {
    const QString tnr = QString::number(++number);
    const QString doc = QStringLiteral("{%1-0000-4000-8000-000000000001}").arg(number, 8, 10, QChar(u'0'));
    AddDrawing(tnr, {{"tekwak", QStringLiteral("B")}, {"docid", doc}});
    AddRevision(tnr, QStringLiteral("A"));
    AddRevision(tnr, QStringLiteral("B"), {{"docid", doc}});
  }
  OpenRegister();
  Ui.SetExpert(true);
  number = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString tnr = QString::number(++number);
    const QString doc = QStringLiteral("{%1-0000-4000-8000-000000000001}").arg(number, 8, 10, QChar(u'0'));
    // Sorted by name: the .DWG before the .pdf; history first, then publication.
    const QStringList files{HistoryFile(doc, QStringLiteral(".DWG")), HistoryFile(doc), PublicationFile(tnr)};
    GotoDrawing(tnr);
    ASSERT_EQ(Wijz().FieldByName(QStringLiteral("wijz")).AsString(), QStringLiteral("B"));
    Ui.CheckListItems.clear();
    Ui.Logs.clear();
    Ui.AnswerCheckList(c.answer);
    Ui.BeforeAnswer = [&](const QStringList&) {
      if (c.vanish) QFile::remove(files.at(1));
    };
    EXPECT_EQ(Rules->DeleteWijziging(), c.deleted);
    Ui.BeforeAnswer = nullptr;

    EXPECT_EQ(Ui.CheckListItems, QList<QStringList>{files});
    EXPECT_EQ(Ui.Texts(QStringLiteral("CheckList")).last(), QStringLiteral("Bestanden verwijderen"));
    EXPECT_EQ(Ui.CheckAllCaptions.last(), QStringLiteral("Alle Bestanden"));
    EXPECT_EQ(Ui.Proposed.last(), QVector<bool>(3, true));
    for (int i = 0; i < files.size(); ++i) EXPECT_EQ(Exists(files.at(i)), c.exists.at(i)) << i;
    EXPECT_EQ(StoredLetters(tnr), c.deleted ? QStringList{"A"} : (QStringList{"A", "B"}));
    if (c.deleted) {
      for (const QString& f : files)
        EXPECT_TRUE(Ui.Logs.contains(QStringLiteral("Deleted:") + tnr + QStringLiteral(",B:") + f)) << f.toStdString();
      // Until the next Tekupdatewijz the drawing carries no letter and no document.
      EXPECT_EQ(Tek().State(), TDataSetState::dsEdit);
      EXPECT_EQ(Tek().FieldByName(QStringLiteral("tekwak")).AsString(), QString());
      EXPECT_EQ(Tek().FieldByName(QStringLiteral("docid")).AsString(), QString());
      Tek().Post();
      EXPECT_EQ(StoredDrawing(tnr, QStringLiteral("tekwak")), QString());
      EXPECT_EQ(StoredDrawing(tnr, QStringLiteral("docid")), QString());
    } else {
      EXPECT_EQ(Tek().State(), TDataSetState::dsBrowse);
      EXPECT_EQ(StoredDrawing(tnr, QStringLiteral("tekwak")), QStringLiteral("B"));
    }
    if (c.vanish) {
      EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).contains(QStringLiteral("Bestand ") + files.at(1) +
                                                               QStringLiteral("kon niet verwijderd worden,\r\nmisschien in gebruik ?")));
    }
  }
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_P(DeleteRulesTest, ARevisionWithoutFilesGoesAtOnceAndTheNextLetterFollowsWhatIsLeft) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("C")}});
  for (const char* w : {"A", "B", "C"}) AddRevision(QStringLiteral("101"), QString::fromLatin1(w));
  OpenRegister(QStringLiteral("101"));
  EXPECT_TRUE(Rules->DeleteWijziging());
  EXPECT_TRUE(Ui.Shown.isEmpty());
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B"}));
  // The drawing's letter is empty now; a new revision still follows B.
  Wijz().Append();
  EXPECT_EQ(Wijz().FieldByName(QStringLiteral("wijz")).AsString(), QStringLiteral("C"));
  Wijz().Cancel();
}

TEST_P(DeleteRulesTest, LeavingTheRevisionsGridDuringTheQuestionDoesNotMoveTheRevision) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  const QString fileA = HistoryFile(DocA);
  const QString fileB = HistoryFile(DocB);
  OpenRegister(QStringLiteral("101"));
  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  // The check list takes the focus from the revisions grid while it is open.
  Ui.BeforeAnswer = [&](const QStringList&) { Rules->DBGridWijzExit(); };
  Ui.AnswerCheckList(KeepProposal);
  EXPECT_TRUE(Rules->DeleteWijziging());
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), QStringList{"B"});
  EXPECT_FALSE(Exists(fileA));
  EXPECT_TRUE(Exists(fileB));
  EXPECT_FALSE(Rules->Busy());
  // Afterwards leaving the grid works again.
  Rules->DBGridWijzExit();
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("B"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), DocB);
}

TEST_P(DeleteRulesTest, UnsafeDrawingNumbersFindNoFiles) {
  AddDrawing(QStringLiteral("1*"));
  AddRevision(QStringLiteral("1*"), QStringLiteral("A"));
  const QString other = PublicationFile(QStringLiteral("10"));
  OpenRegister(QStringLiteral("1*"));
  EXPECT_TRUE(Rules->DeleteWijziging());
  EXPECT_TRUE(Exists(other));
  EXPECT_TRUE(Ui.CheckListItems.isEmpty());
  ASSERT_FALSE(Ui.Texts(QStringLiteral("Warning")).isEmpty());
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).first().contains(QStringLiteral("\"1*\"")));
}

TEST_P(DeleteRulesTest, ADrawingDeletesItsRevisionsLastFirst) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("C")}, {"docid", DocC}});
  AddDrawing(QStringLiteral("102"), {{"tekwak", QStringLiteral("C")}, {"docid", DocX}});
  const QString docs[] = {DocA, DocB, DocC};
  const char* letters[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    AddRevision(QStringLiteral("101"), QString::fromLatin1(letters[i]), {{"docid", docs[i]}});
    AddRevision(QStringLiteral("102"), QString::fromLatin1(letters[i]), {{"docid", docs[i]}});
  }
  QStringList hists;
  for (const QString& d : docs) hists.append(HistoryFile(d));
  const QString publ = PublicationFile(QStringLiteral("101"));
  OpenRegister(QStringLiteral("101"));
  Ui.SetExpert(true);
  GotoDrawing(QStringLiteral("102"));
  View.Selected = {Tek().GetBookmark()};
  GotoDrawing(QStringLiteral("101"));
  View.Selected.append(Tek().GetBookmark());

  // The second question (revision B) is cancelled: C is gone, B and A and the drawing stay.
  Ui.AnswerCheckList(KeepProposal);
  Ui.AnswerCheckList(std::nullopt);
  EXPECT_THROW(Tek().Delete(), EAbort);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Timed:5500")), QStringList{QStringLiteral("Wis regels 1 voor 1 aub...")});
  ASSERT_EQ(Ui.CheckListItems.size(), 2);
  EXPECT_EQ(Ui.CheckListItems.at(0), (QStringList{hists.at(2), publ}));
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B"}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tnr")), QStringLiteral("101"));
  EXPECT_FALSE(Exists(publ));

  // Again with every answer OK: asked for B, then A; everything goes.
  Tek().Cancel();
  View.Selected.clear();
  Ui.CheckListItems.clear();
  Ui.Logs.clear();
  Ui.AnswerCheckList(KeepProposal);
  Ui.AnswerCheckList(KeepProposal);
  Tek().Delete();
  ASSERT_EQ(Ui.CheckListItems.size(), 2);
  EXPECT_EQ(Ui.CheckListItems.at(0), QStringList{hists.at(1)});
  EXPECT_EQ(Ui.CheckListItems.at(1), QStringList{hists.at(0)});
  for (const QString& h : hists) EXPECT_FALSE(Exists(h)) << h.toStdString();
  EXPECT_EQ(Ui.Logs.filter(QStringLiteral("TableTekBeforeDelete, count=")),
            (QStringList{"TableTekBeforeDelete, count=2", "TableTekBeforeDelete, count=1"}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tnr")), QStringLiteral("<no row>"));
  EXPECT_TRUE(StoredLetters(QStringLiteral("101")).isEmpty());
  // Drawing 102 shared the identifiers and keeps its revisions; their history files went with 101's.
  EXPECT_EQ(StoredLetters(QStringLiteral("102")), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Timed:5500")).size(), 1);
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_P(DeleteRulesTest, ADeleteTheDatabaseRefusesAfterTheFilesWentNamesTheFiles) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"));
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  const QString hist = HistoryFile(DocB);
  OpenRegister(QStringLiteral("101"));
  // Another workstation changes the revision after it was read.
  Exec(QStringLiteral("UPDATE tekwijz SET wijzinit = ? WHERE tnr = ? AND wijz = ?"),
       {QStringLiteral("XX"), QStringLiteral("101"), QStringLiteral("B")});

  Ui.AnswerCheckList(KeepProposal);
  EXPECT_FALSE(Rules->DeleteWijziging());
  EXPECT_FALSE(Exists(hist));
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B"}));
  const QStringList warnings = Ui.Texts(QStringLiteral("Warning"));
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("De wijziging is niet verwijderd")));
  EXPECT_TRUE(warnings.first().endsWith(QStringLiteral("Deze bestanden van de wijziging zijn wel al verwijderd:\r\n") + hist));
  // The drawing was not touched.
  EXPECT_EQ(Tek().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), DocB);
}

VRIX_RULES_BACKENDS(DeleteRulesTest);

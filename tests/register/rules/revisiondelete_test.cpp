// Deleting a revision never loses a document: a question left unfinished (an unchecked file,
// Cancel, a file that cannot go) deletes nothing, and a history file that another revision
// names, or one named by an identifier that is not valid, is never offered for deletion.
// Every case compares the content of every file of the drive before and after.
#include "drivehashes.h"
#include "rulesfixture.h"
#include "talerrors.h"

#include <QFile>

namespace {

class RevisionDeleteTest : public RulesTest {
protected:
  TDriveHashes DriveNow() { return HashDrive(Drive.Root()); }
  // The drive as it was, without `gone`.
  TDriveHashes After(const TDriveHashes& before, const QStringList& gone) {
    return WithoutFiles(before, Drive.Root(), gone);
  }
};

const QVector<bool> KeepProposal;  // an empty answer presses OK with the proposal as it stands

}  // namespace

TEST_P(RevisionDeleteTest, AnUnfinishedQuestionDeletesNothing) {
  const struct {
    const char* name;
    std::optional<QVector<bool>> answer;
    bool vanish;       // the second file disappears before it can be held
    bool deleted;      // the revision and its files are gone
    bool toldUnchecked;
  } cases[] = {
      {"all checked", KeepProposal, false, true, false},
      {"one unchecked", QVector<bool>{true, false, true}, false, false, true},
      {"last unchecked", QVector<bool>{true, true, false}, false, false, true},
      {"cancelled", std::nullopt, false, false, false},
      {"a file cannot go", KeepProposal, true, false, false},
  };
  int number = 100;
  for ([[maybe_unused]] const auto& c : cases) {
    const QString tnr = QString::number(++number);
    const QString doc = QStringLiteral("{%1-0000-4000-8000-000000000001}").arg(number, 8, 10, QChar(u'0'));
    AddDrawing(tnr, {{"tekwak", QStringLiteral("B")}, {"docid", doc}});
    AddRevision(tnr, QStringLiteral("A"), {{"docid", DocA}});
    AddRevision(tnr, QStringLiteral("B"), {{"docid", doc}});
  }
  HistoryFile(DocA);
  OpenRegister();
  Ui.SetExpert(true);  // the log lines of the deletes are kept
  number = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString tnr = QString::number(++number);
    const QString doc = QStringLiteral("{%1-0000-4000-8000-000000000001}").arg(number, 8, 10, QChar(u'0'));
    const QStringList files{HistoryFile(doc, QStringLiteral(".DWG")), HistoryFile(doc), PublicationFile(tnr)};
    GotoDrawing(tnr);
    ASSERT_EQ(Wijz().FieldByName(QStringLiteral("wijz")).AsString(), QStringLiteral("B"));
    const TDriveHashes before = DriveNow();
    Ui.Shown.clear();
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
    QStringList gone;
    if (c.deleted) gone = files;
    if (c.vanish) gone = {files.at(1)};
    EXPECT_EQ(DriveDifference(After(before, gone), DriveNow()), "");
    EXPECT_EQ(StoredLetters(tnr), c.deleted ? QStringList{"A"} : (QStringList{"A", "B"}));
    EXPECT_EQ(StoredDrawing(tnr, QStringLiteral("tekwak")), QStringLiteral("B"));
    EXPECT_EQ(StoredRevision(tnr, QStringLiteral("A"), QStringLiteral("docid")), DocA);
    if (!c.deleted) {
      EXPECT_EQ(StoredRevision(tnr, QStringLiteral("B"), QStringLiteral("docid")), doc);
      EXPECT_EQ(Tek().State(), TDataSetState::dsBrowse);
    } else {
      for (const QString& f : files)
        EXPECT_TRUE(Ui.Logs.contains(QStringLiteral("Deleted:") + tnr + QStringLiteral(",B:") + f)) << f.toStdString();
      // Until the next Tekupdatewijz the drawing carries no letter and no document.
      EXPECT_EQ(Tek().State(), TDataSetState::dsEdit);
      EXPECT_EQ(Tek().FieldByName(QStringLiteral("tekwak")).AsString(), QString());
      EXPECT_EQ(Tek().FieldByName(QStringLiteral("docid")).AsString(), QString());
      Tek().Post();
      EXPECT_EQ(StoredDrawing(tnr, QStringLiteral("tekwak")), QString());
      EXPECT_EQ(StoredDrawing(tnr, QStringLiteral("docid")), QString());
    }
    if (c.vanish) {
      EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).contains(QStringLiteral("Bestand ") + files.at(1) +
                                                               QStringLiteral("kon niet verwijderd worden,\r\nmisschien in gebruik ?")));
    }
    const QStringList told = Ui.Texts(QStringLiteral("Information"));
    if (c.toldUnchecked) {
      const QString unchecked = files.at(c.answer->indexOf(false));
      EXPECT_EQ(told, QStringList{QStringLiteral("Er is niets verwijderd: wijziging B van tekening ") + tnr +
                                  QStringLiteral(" gaat alleen weg samen met de aangeboden bestanden.\r\n"
                                                 "Niet aangevinkt:\r\n") +
                                  unchecked});
    } else {
      EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
  }
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_P(RevisionDeleteTest, AnUnfinishedQuestionInADrawingDeleteDeletesNothing) {
  // The first question (revision B) is answered in full, the second (A) leaves a file
  // unchecked: the drawing, its revisions and every file stay.
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  const QString histA = HistoryFile(DocA);
  const QString histA2 = HistoryFile(DocA, QStringLiteral(".dwg"));
  HistoryFile(DocB);
  PublicationFile(QStringLiteral("101"));
  OpenRegister(QStringLiteral("101"));
  const TDriveHashes before = DriveNow();
  Ui.AnswerCheckList(KeepProposal);
  Ui.AnswerCheckList(QVector<bool>{true, false});
  EXPECT_THROW(Tek().Delete(), EAbort);
  ASSERT_EQ(Ui.CheckListItems.size(), 2);
  EXPECT_EQ(Ui.CheckListItems.at(1), (QStringList{histA2, histA}));
  EXPECT_EQ(DriveDifference(before, DriveNow()), "");
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B"}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), DocB);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Information")).size(), 1);
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_P(RevisionDeleteTest, AHistoryFileAnotherRevisionNamesIsKept) {
  enum TForm { Braced, Lower, Bare };
  const struct {
    const char* name;
    // The other revision that names the identifier of drawing n's revision B: its project,
    // author, drawing (empty: drawing n itself), letter and the form its identifier is stored in.
    const char *prnr, *aut, *tnr, *wijz;
    TForm form;
    const char* note;  // how the list names it; "%1" stands for drawing n
    std::optional<QVector<bool>> answer;
    int copies = 1;  // drawings tnr, tnr+1, ... each with such a revision
  } cases[] = {
      {"another drawing", "4001", "BK", "201", "A", Braced, "tekening 201 wijziging A", KeepProposal},
      {"every box checked", "4001", "BK", "202", "A", Braced, "tekening 202 wijziging A", QVector<bool>{true, true}},
      {"stored in lower case", "4001", "BK", "203", "C", Lower, "tekening 203 wijziging C", KeepProposal},
      {"stored bare", "4001", "BK", "204", "A", Bare, "tekening 204 wijziging A", KeepProposal},
      {"an older revision of the drawing", "4001", "BK", "", "A", Braced, "tekening %1 wijziging A", KeepProposal},
      {"another project and author", "4002", "XY", "7", "D", Braced,
       "tekening 7 wijziging D (project 4002, auteur XY)", KeepProposal},
      {"pasted into many drawings", "4001", "BK", "301", "A", Braced,
       "tekening 301 wijziging A, tekening 302 wijziging A, tekening 303 wijziging A en 2 andere", KeepProposal, 5},
  };
  AddProject(QStringLiteral("4002"));
  const auto docOf = [](int n) { return QStringLiteral("{%1-0000-4000-8000-000000000001}").arg(n, 8, 10, QChar(u'0')); };
  int number = 100;
  for (const auto& c : cases) {
    const QString tnr = QString::number(++number);
    const QString doc = docOf(number);
    AddDrawing(tnr, {{"tekwak", QStringLiteral("B")}, {"docid", doc}});
    AddRevision(tnr, QStringLiteral("B"), {{"docid", doc}});
    const QString stored = c.form == Braced ? doc : c.form == Lower ? doc.toLower() : doc.mid(1, 36);
    for (int i = 0; i < c.copies; ++i)
      Insert(QStringLiteral("tekwijz"), {{"prnr", QString::fromLatin1(c.prnr)},
                                         {"aut", QString::fromLatin1(c.aut)},
                                         {"tnr", *c.tnr ? QString::number(QByteArray(c.tnr).toInt() + i) : tnr},
                                         {"wijz", QString::fromLatin1(c.wijz)},
                                         {"docid", stored}});
  }
  OpenRegister();
  number = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString tnr = QString::number(++number);
    const QString hist = HistoryFile(docOf(number));
    const QString publ = PublicationFile(tnr);
    GotoDrawing(tnr);
    ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("B")));
    const TDriveHashes before = DriveNow();
    Ui.CheckListItems.clear();
    Ui.Proposed.clear();
    Ui.AnswerCheckList(c.answer);
    EXPECT_TRUE(Rules->DeleteWijziging());
    Tek().Cancel();

    const QString note = QString::fromLatin1(c.note).replace(QStringLiteral("%1"), tnr);
    ASSERT_EQ(Ui.CheckListItems.size(), 1);
    EXPECT_EQ(Ui.CheckListItems.at(0), (QStringList{hist + QStringLiteral("   (blijft staan: ook van ") + note + u')', publ}));
    EXPECT_EQ(Ui.Proposed.at(0), (QVector<bool>{false, true}));
    // Only the publication went; the other revision's document is whole.
    EXPECT_EQ(DriveDifference(After(before, {publ}), DriveNow()), "");
    EXPECT_EQ(StoredRevision(tnr, QStringLiteral("B"), QStringLiteral("wijz")), QStringLiteral("<no row>"));
    EXPECT_EQ(Rules->FoundFiles(), QStringList{hist});
  }
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_P(RevisionDeleteTest, ADrawingDeleteOffersAnIdentifierItsOwnRevisionsShare) {
  // Both revisions of 101 name B's files, nobody else does: the drawing delete takes them
  // (asked about with the latest revision; the older one finds them held already); drawing
  // 102 keeps its own.
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  AddDrawing(QStringLiteral("102"), {{"tekwak", QStringLiteral("A")}, {"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocB}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  AddRevision(QStringLiteral("102"), QStringLiteral("A"), {{"docid", DocA}});
  const QString hist = HistoryFile(DocB);
  const QString publ = PublicationFile(QStringLiteral("101"));
  HistoryFile(DocA);
  PublicationFile(QStringLiteral("102"));
  OpenRegister(QStringLiteral("101"));
  const TDriveHashes before = DriveNow();
  Ui.AnswerCheckList(KeepProposal);
  Tek().Delete();
  EXPECT_EQ(Ui.CheckListItems, (QList<QStringList>{{hist, publ}}));
  EXPECT_EQ(Ui.Proposed, (QList<QVector<bool>>{{true, true}}));
  EXPECT_EQ(DriveDifference(After(before, {hist, publ}), DriveNow()), "");
  EXPECT_TRUE(StoredLetters(QStringLiteral("101")).isEmpty());
  EXPECT_EQ(StoredLetters(QStringLiteral("102")), QStringList{"A"});
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_P(RevisionDeleteTest, AnInvalidIdentifierNamesNoFileToDelete) {
  const struct {
    const char* name;
    QString docid;
    QString file;  // the history file the identifier would name; empty: none can be made
  } cases[] = {
      {"FOUT", QStringLiteral("FOUT"), QStringLiteral("FOUT")},
      {"35 characters", QStringLiteral("{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}"),
       QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F")},
      {"36 characters, not a GUID", QStringLiteral("{FOUTFOUT-FOUT-FOUT-FOUT-FOUTFOUTFOUT}"),
       QStringLiteral("FOUTFOUT-FOUT-FOUT-FOUT-FOUTFOUTFOUT")},
      {"braces only", QStringLiteral("{}"), QString()},
  };
  int number = 100;
  for (const auto& c : cases) {
    // Drawing n's latest revision carries the identifier; so does a revision of drawing n+50,
    // whose document the file may just as well be.
    const QString tnr = QString::number(++number);
    AddDrawing(tnr, {{"tekwak", QStringLiteral("A")}, {"docid", c.docid}});
    AddRevision(tnr, QStringLiteral("A"), {{"docid", c.docid}});
    AddDrawing(QString::number(number + 50), {{"tekwak", QStringLiteral("A")}, {"docid", c.docid}});
    AddRevision(QString::number(number + 50), QStringLiteral("A"), {{"docid", c.docid}});
  }
  OpenRegister();
  number = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString tnr = QString::number(++number);
    if (!c.file.isEmpty()) {
      Drive.MakeFile(QStringLiteral("historie/4001 School/tekeningen/BK/") + c.file + QStringLiteral(".pdf"),
                     MinimalPdf("history of several"));
    }
    const QString publ = PublicationFile(tnr);
    GotoDrawing(tnr);
    const TDriveHashes before = DriveNow();
    Ui.CheckListItems.clear();
    Ui.AnswerCheckList(KeepProposal);
    EXPECT_TRUE(Rules->DeleteWijziging());
    Tek().Cancel();
    // Only the drawing's own publication is offered.
    EXPECT_EQ(Ui.CheckListItems, QList<QStringList>{QStringList{publ}});
    EXPECT_EQ(DriveDifference(After(before, {publ}), DriveNow()), "");
    EXPECT_TRUE(StoredLetters(tnr).isEmpty());
    EXPECT_EQ(StoredLetters(QString::number(number + 50)), QStringList{"A"});
  }
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

VRIX_RULES_BACKENDS(RevisionDeleteTest);

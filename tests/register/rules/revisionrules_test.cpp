// Revision rows: the new revision row and its proposals, the previous publication, the first
// revision, Tekupdatewijz / CurrentWijzToTek, "Actualiseren", the bulk revision "Wijziging",
// "ActionCopyIDtoLast" and the revisions grid.
#include "docid.h"
#include "fieldtext.h"
#include "rulesfixture.h"
#include "talerrors.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

class RevisionRulesTest : public RulesTest {
protected:
  QString RevisionText(const char* field) { return Wijz().FieldByName(QString::fromLatin1(field)).AsString(); }
  QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

}  // namespace

TEST_P(RevisionRulesTest, ANewRevisionTakesTheNextLetterAndTheRememberedValues) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"));
  AddRevision(QStringLiteral("101"), QStringLiteral("B"));
  OpenRegister(QStringLiteral("101"));
  Rules->SetRememberedWijz({QStringLiteral("Q"), QStringLiteral("01-02-2024"), QStringLiteral("JB"),
                            QStringLiteral("week 5"), QStringLiteral("C")});
  Rules->SetRememberFlag(false);

  Wijz().Append();
  ASSERT_EQ(Wijz().State(), TDataSetState::dsInsert);
  EXPECT_EQ(RevisionText("wijz"), QStringLiteral("C"));  // the letter goes before the remembered one
  EXPECT_EQ(RevisionText("wijzdat"), QStringLiteral("01-02-2024"));
  EXPECT_EQ(RevisionText("wijzinit"), QStringLiteral("JB"));
  EXPECT_EQ(RevisionText("ontv"), QStringLiteral("week 5"));
  EXPECT_EQ(RevisionText("s"), QStringLiteral("C"));
  EXPECT_TRUE(Rules->RememberFlag());
  EXPECT_TRUE(View.Calls.contains(QStringLiteral("FocusWijzGrid:wijzdat")));
  EXPECT_TRUE(Ui.Shown.isEmpty());  // no question without a previous publication
  Wijz().Post();
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B", "C"}));

  // "+ Versie" keeps the accepted values once and clears the flag.
  Wijz().Edit();
  Wijz().FieldByName(QStringLiteral("wijzinit")).SetAsString(QStringLiteral("KL"));
  Wijz().Post();
  EXPECT_TRUE(Rules->RememberCurrentWijz());
  EXPECT_EQ(Rules->RememberedWijz().wijz, QStringLiteral("C"));
  EXPECT_EQ(Rules->RememberedWijz().wijzinit, QStringLiteral("KL"));
  EXPECT_FALSE(Rules->RememberFlag());
  EXPECT_FALSE(Rules->RememberCurrentWijz());
}

TEST_P(RevisionRulesTest, TheFirstRevisionIsTheDrawingAsItStands) {
  const struct {
    const char* tnr;
    QVariant tekwak, tekakt;
    const char* remembered;  // remembered letter
    const char* wijz;
    const char* wijzdat;
  } cases[] = {
      {"201", QStringLiteral("B"), QVariant(), "", "B", ""},                          // letter, no date
      {"202", QVariant(), QVariant(), "", "", "10-01-2024"},                           // tekdat
      {"203", QVariant(), QVariant(), "A", "A", "10-01-2024"},                         // remembered letter
      {"204", QStringLiteral("C"), QDate(2024, 2, 1), "", "C", "01-02-2024"},
      {"205", QVariant(), QDate(2024, 2, 1), "", "", "01-02-2024"},                    // tekakt alone
  };
  for (const auto& c : cases)
    AddDrawing(QString::fromLatin1(c.tnr), {{"tekdat", QDate(2024, 1, 10)}, {"tekwak", c.tekwak}, {"tekakt", c.tekakt}});
  OpenRegister();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tnr);
    GotoDrawing(QString::fromLatin1(c.tnr));
    Rules->SetRememberedWijz({QString::fromLatin1(c.remembered), {}, {}, {}, {}});
    Ui.Statuses.clear();
    Wijz().Append();
    ASSERT_EQ(Wijz().State(), TDataSetState::dsInsert);
    EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Eerste wijziging is de eerste tekening zonder wijzigingsletter")));
    EXPECT_EQ(RevisionText("wijz"), QString::fromLatin1(c.wijz));
    EXPECT_EQ(RevisionText("wijzdat"), QString::fromLatin1(c.wijzdat));
    EXPECT_EQ(RevisionText("docid"), QString());
    Wijz().Cancel();
  }
  EXPECT_TRUE(View.CallsStarting(QStringLiteral("RunRecordEditor")).isEmpty());
}

TEST_P(RevisionRulesTest, AFirstRevisionWithADocumentCopiesThePublicationToTheHistory) {
  AddDrawing(QStringLiteral("301"), {{"tekwak", QStringLiteral("B")}, {"tekakt", QDate(2024, 2, 1)}, {"docid", DocB}});
  AddDrawing(QStringLiteral("302"), {{"tekwak", QStringLiteral("A")}, {"docid", DocC}});
  const QString pdf = PublicationFile(QStringLiteral("301"));
  const QString dwg = PublicationFile(QStringLiteral("301"), QStringLiteral(".DWG"));
  PublicationFile(QStringLiteral("3010"));  // another drawing's file: not copied
  PublicationFile(QStringLiteral("301.v2"));  // an older copy beside it: not the document
  OpenRegister(QStringLiteral("301"));

  View.EditorAnswers = {true};
  View.EditorEdits = [](TDataset& ds) { ds.FieldByName(QStringLiteral("wijzinit")).SetAsString(QStringLiteral("JB")); };
  Wijz().Append();
  EXPECT_EQ(View.CallsStarting(QStringLiteral("RunRecordEditor")),
            QStringList{QStringLiteral("RunRecordEditor:Revisions:Nieuwe versie:abcDEFGHIjklmno")});
  EXPECT_EQ(Wijz().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(StoredRevision(QStringLiteral("301"), QStringLiteral("B"), QStringLiteral("docid")), DocB);
  EXPECT_EQ(StoredRevision(QStringLiteral("301"), QStringLiteral("B"), QStringLiteral("wijzdat")), QStringLiteral("01-02-2024"));
  EXPECT_EQ(StoredRevision(QStringLiteral("301"), QStringLiteral("B"), QStringLiteral("wijzinit")), QStringLiteral("JB"));
  const QString hist = Drive.Path(QStringLiteral("historie/4001 School/tekeningen/BK/")) + StripBraces(DocB);
  EXPECT_EQ(Content(hist + QStringLiteral(".pdf")), Content(pdf));
  EXPECT_EQ(Content(hist + QStringLiteral(".DWG")), Content(dwg));
  // Nothing else is left in the history folder (no half copies under other names).
  EXPECT_EQ(QDir(Drive.Path(QStringLiteral("historie/4001 School/tekeningen/BK"))).entryList(QDir::Files, QDir::Name),
            (QStringList{StripBraces(DocB) + QStringLiteral(".DWG"), StripBraces(DocB) + QStringLiteral(".pdf")}));
  EXPECT_TRUE(Exists(pdf));  // the publication stays

  // Cancel in the editor: no revision.
  GotoDrawing(QStringLiteral("302"));
  View.EditorAnswers = {false};
  Wijz().Append();
  EXPECT_EQ(Wijz().State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(StoredLetters(QStringLiteral("302")).isEmpty());
}

TEST_P(RevisionRulesTest, ThePreviousPublicationGoesOnlyAfterTheQuestion) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  AddDrawing(QStringLiteral("102"), {{"tekwak", QStringLiteral("A")}});
  AddRevision(QStringLiteral("102"), QStringLiteral("A"));
  const QString publ = PublicationFile(QStringLiteral("101"));
  const QString publ102 = PublicationFile(QStringLiteral("102"));
  OpenRegister(QStringLiteral("101"));

  // Cancel: nothing changes and no revision is added.
  Ui.Answer(TAnswer::Cancel);
  EXPECT_THROW(Wijz().Append(), EAbort);
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList{publ + QStringLiteral("\r\n Vervangen/Verwijderen ?")});
  EXPECT_EQ(Wijz().State(), TDataSetState::dsBrowse);
  EXPECT_TRUE(Exists(publ));
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"A", "B"}));

  // OK: the publication makes way (held until the row is posted) and the revision starts; the
  // last letter is kept. A cancelled row puts the publication back.
  Ui.Answer(TAnswer::Ok);
  Wijz().Append();
  EXPECT_FALSE(Exists(publ));
  EXPECT_EQ(RevisionText("wijz"), QStringLiteral("C"));
  EXPECT_EQ(Rules->LastWijz(), QStringLiteral("B"));
  Wijz().Cancel();
  EXPECT_TRUE(Exists(publ));

  // No published file: no question.
  ASSERT_TRUE(QFile::remove(publ));
  Wijz().Append();
  EXPECT_EQ(Wijz().State(), TDataSetState::dsInsert);
  Wijz().Cancel();

  // The latest revision has no identifier: its publication is not touched.
  GotoDrawing(QStringLiteral("102"));
  Wijz().Append();
  EXPECT_EQ(RevisionText("wijz"), QStringLiteral("B"));
  Wijz().Cancel();
  EXPECT_TRUE(Exists(publ102));
  EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")).size(), 2);
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_P(RevisionRulesTest, TheDrawingTakesOverItsLatestRevision) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("A")}, {"docid", DocA}, {"pdate", QDate(2024, 1, 5)}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"),
              {{"wijzdat", QDate(2024, 3, 1)}, {"s", QStringLiteral("D")}, {"docid", DocB}});
  AddDrawing(QStringLiteral("102"), {{"tekwak", QStringLiteral("A")}, {"docid", DocC}, {"pdate", QDate(2024, 1, 5)}});
  AddRevision(QStringLiteral("102"), QStringLiteral("A"), {{"wijzdat", QDate(2024, 3, 2)}, {"docid", DocC}});
  AddDrawing(QStringLiteral("103"), {{"s", QStringLiteral("D")}, {"tekwak", QStringLiteral("C")}, {"tekakt", QDate(2024, 1, 1)}, {"docid", DocX}});
  OpenRegister(QStringLiteral("101"));
  // Becoming current gave the latest revision the drawing's (empty) status; the user sets it
  // in the revisions grid.
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("B"), QStringLiteral("s")), QString());
  Wijz().Edit();
  Wijz().FieldByName(QStringLiteral("s")).SetAsString(QStringLiteral("D"));

  Rules->Tekupdatewijz();
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("B"), QStringLiteral("s")), QStringLiteral("D"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("B"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekakt")), QStringLiteral("01-03-2024"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("s")), QStringLiteral("D"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("docid")), DocB);
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("pdate")), QString());  // another document

  GotoDrawing(QStringLiteral("102"));
  Rules->Tekupdatewijz();
  EXPECT_EQ(StoredDrawing(QStringLiteral("102"), QStringLiteral("tekakt")), QStringLiteral("02-03-2024"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("102"), QStringLiteral("pdate")), QStringLiteral("05-01-2024"));  // same document

  // Without revisions the summary empties, but the identifier stays, with the warning.
  GotoDrawing(QStringLiteral("103"));
  Rules->Tekupdatewijz();
  for (const char* f : {"tekwak", "tekakt", "s"}) EXPECT_EQ(StoredDrawing(QStringLiteral("103"), QString::fromLatin1(f)), QString()) << f;
  EXPECT_EQ(StoredDrawing(QStringLiteral("103"), QStringLiteral("docid")), DocX);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), QStringList{QStringLiteral("Sleutel is niet bijgewerkt:<BK,103>")});
}

TEST_P(RevisionRulesTest, TekupdatewijzFinishesTheRevisionEditFirst) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("A")}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"));
  AddRevision(QStringLiteral("101"), QStringLiteral("B"));
  AddDrawing(QStringLiteral("102"));
  Insert(QStringLiteral("tekwijz"), {{"prnr", QStringLiteral("4001")}, {"aut", QStringLiteral("BK")}, {"tnr", QStringLiteral("102")}});  // no letter
  OpenRegister(QStringLiteral("101"));

  ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("A")));
  Wijz().Edit();
  Wijz().FieldByName(QStringLiteral("wijzinit")).SetAsString(QStringLiteral("ZZ"));
  Ui.SetExpert(true);
  Rules->DBGridWijzExit();
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("A"), QStringLiteral("wijzinit")), QStringLiteral("ZZ"));
  EXPECT_EQ(RevisionText("wijz"), QStringLiteral("B"));  // moved to the latest
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("B"));
  const qsizetype start = Ui.Logs.indexOf(QStringLiteral("startTekupdateWijz"));
  EXPECT_GE(start, 0);
  EXPECT_GT(Ui.Logs.indexOf(QStringLiteral("FinishedTekupdateWijz")), start);

  // An edit of a revision whose key is incomplete is dropped.
  GotoDrawing(QStringLiteral("102"));
  Wijz().Edit();
  Wijz().FieldByName(QStringLiteral("ontv")).SetAsString(QStringLiteral("gisteren"));
  Rules->Tekupdatewijz();
  EXPECT_EQ(Wijz().FieldByName(QStringLiteral("ontv")).AsString(), QString());
  EXPECT_EQ(Wijz().State(), TDataSetState::dsBrowse);

  // Entering the revisions grid counts the revisions.
  GotoDrawing(QStringLiteral("101"));
  Rules->DBGridWijzEnter();
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("2 wijzigingen"));
}

TEST_P(RevisionRulesTest, ActualiserenUpdatesEveryDrawingAndReturns) {
  for (const char* tnr : {"101", "102", "103"}) {
    AddDrawing(QString::fromLatin1(tnr));
    AddRevision(QString::fromLatin1(tnr), QStringLiteral("A"));
    AddRevision(QString::fromLatin1(tnr), QStringLiteral("B"), {{"wijzdat", QDate(2024, 4, 1)}});
  }
  AddDrawing(QStringLiteral("104"), {{"tekwak", QStringLiteral("C")}});
  OpenRegister(QStringLiteral("102"));
  Rules->ActionActualiseren();
  for (const char* tnr : {"101", "102", "103"}) {
    SCOPED_TRACE(tnr);
    EXPECT_EQ(StoredDrawing(QString::fromLatin1(tnr), QStringLiteral("tekwak")), QStringLiteral("B"));
    EXPECT_EQ(StoredDrawing(QString::fromLatin1(tnr), QStringLiteral("tekakt")), QStringLiteral("01-04-2024"));
  }
  EXPECT_EQ(StoredDrawing(QStringLiteral("104"), QStringLiteral("tekwak")), QString());
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).isEmpty());  // 104 has no identifier to keep
  EXPECT_EQ(Tek().FieldByName(QStringLiteral("tnr")).AsString(), QStringLiteral("102"));
}

// The file side of a walk: records the walk's bounds and the history searches.
class TWalkRecordingFiles : public TArchiveRevisionFiles {
public:
  QStringList Calls;
  TFound HistoryFiles(const TDataset& wijz) override {
    Calls.append(QStringLiteral("history ") + wijz.FieldByName(QStringLiteral("tnr")).AsString());
    return TArchiveRevisionFiles::HistoryFiles(wijz);
  }
  void BeginWalk() override { Calls.append(QStringLiteral("begin")); }
  void EndWalk() override { Calls.append(QStringLiteral("end")); }
};

// "Actualiseren" searches the history of every drawing within one walk of the file side (which
// may then check each folder once); a single update is no walk.
TEST_P(RevisionRulesTest, ActualiserenSearchesTheFilesWithinOneWalk) {
  for (const auto& [tnr, docid] : {std::pair{"101", DocA}, std::pair{"102", DocB}}) {
    AddDrawing(QString::fromLatin1(tnr));
    AddRevision(QString::fromLatin1(tnr), QStringLiteral("A"), {{"docid", docid}});
  }
  OpenRegister(QStringLiteral("101"));
  TWalkRecordingFiles files;
  TRegisterRules rules(*Dm, View, files);
  rules.ActionActualiseren();
  EXPECT_EQ(files.Calls, (QStringList{QStringLiteral("begin"), QStringLiteral("history 101"),
                                      QStringLiteral("history 102"), QStringLiteral("end")}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("102"), QStringLiteral("docid")), DocB);
  files.Calls.clear();
  rules.Tekupdatewijz();
  EXPECT_EQ(files.Calls, QStringList{QStringLiteral("history 101")});
}

// The letters count on by character code past "Z" and past "9", in the session and after a
// reopen, on every backend: the latest revision is the last in that order.
TEST_P(RevisionRulesTest, LettersPastZAndPast9KeepCountingAfterAReopen) {
  const struct {
    const char* Tnr;
    QString Stored;
    QStringList Next;  // proposed one after the other, with a reopen before each
  } cases[] = {{"301", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), {"[", "\\"}},
               {"302", QStringLiteral("123456789"), {":", ";"}}};
  for (const auto& c : cases) {
    AddDrawing(QString::fromLatin1(c.Tnr), {{"tekwak", QString(c.Stored.back())}});
    for (const QChar letter : c.Stored) AddRevision(QString::fromLatin1(c.Tnr), QString(letter));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tnr);
    const QString tnr = QString::fromLatin1(c.Tnr);
    for (const QString& next : c.Next) {
      Dm->DatabaseBeforeClose();
      OpenRegister(tnr);
      // "Actualiseren" keeps the drawing on its latest letter.
      Rules->ActionActualiseren();
      GotoDrawing(tnr);
      Wijz().Append();
      EXPECT_EQ(Wijz().FieldByName(QStringLiteral("wijz")).AsString(), next);
      Wijz().FieldByName(QStringLiteral("wijzinit")).SetAsString(QStringLiteral("jb"));
      Wijz().Post();
      Rules->Tekupdatewijz();
      EXPECT_EQ(StoredDrawing(tnr, QStringLiteral("tekwak")), next);
    }
    Dm->DatabaseBeforeClose();
    OpenRegister(tnr);
    Rules->ActionActualiseren();
    EXPECT_EQ(StoredDrawing(tnr, QStringLiteral("tekwak")), c.Next.last());
  }
}

TEST_P(RevisionRulesTest, WijzigingAddsOneLetterToEverySelectedDrawing) {
  const struct {
    const char* name;
    QStringList tekwaks;  // one drawing per letter; "" has no revisions
    const char* caption;
    const char* stored;   // the letter every drawing gets; empty: nothing added
  } cases[] = {
      {"same letters", {"C", "C"}, "Wijziging D", "D"},
      {"different letters", {"C", "E"}, "Wijziging !", "!"},
      {"no letter yet", {""}, "Wijziging A", "A"},
      {"nothing selected", {}, "Wijziging /", ""},
  };
  int number = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList tnrs;
    for (const QString& letter : c.tekwaks) {
      const QString tnr = QString::number(++number);
      tnrs.append(tnr);
      AddDrawing(tnr, {{"tekwak", letter.isEmpty() ? QVariant() : QVariant(letter)}});
      if (!letter.isEmpty()) AddRevision(tnr, letter);
    }
    OpenRegister();
    Tek().Refresh();
    View.Selected.clear();
    for (const QString& tnr : tnrs) {
      GotoDrawing(tnr);
      View.Selected.append(Tek().GetBookmark());
    }
    View.Calls.clear();
    View.WijzAnswers = {TWijzInput{QStringLiteral("05-03-2024"), QStringLiteral("JB")}};
    const int added = Rules->Wijziging();
    EXPECT_EQ(View.CallsStarting(QStringLiteral("ExecuteFormWijz")),
              QStringList{QStringLiteral("ExecuteFormWijz:") + QString::fromLatin1(c.caption)});
    const QString letter = QString::fromLatin1(c.stored);
    EXPECT_EQ(added, letter.isEmpty() ? 0 : tnrs.size());
    for (const QString& tnr : tnrs) {
      SCOPED_TRACE(tnr.toStdString());
      EXPECT_TRUE(StoredLetters(tnr).contains(letter));
      EXPECT_EQ(StoredRevision(tnr, letter, QStringLiteral("wijzdat")), QStringLiteral("05-03-2024"));
      EXPECT_EQ(StoredRevision(tnr, letter, QStringLiteral("wijzinit")), QStringLiteral("JB"));
      if (letter != u"!") {
        EXPECT_EQ(StoredDrawing(tnr, QStringLiteral("tekwak")), letter);
      }
    }
  }
  EXPECT_TRUE(Ui.Shown.isEmpty());

  // Cancel adds nothing.
  GotoDrawing(QStringLiteral("501"));
  View.Selected = {Tek().GetBookmark()};
  View.WijzAnswers = {std::nullopt};
  EXPECT_EQ(Rules->Wijziging(), 0);
  EXPECT_EQ(StoredLetters(QStringLiteral("501")), (QStringList{"C", "D"}));
}

// A bulk revision over drawings of two authors, chosen out of order (one number under both
// authors): the register holds what it held plus one revision per drawing, and the revisions
// grid shows each drawing's stored revisions, also when the walk comes back to one.
TEST_P(RevisionRulesTest, WijzigingAddsExactlyOneRevisionPerDrawingAndShowsThem) {
  for (const char* aut : {"BK", "ARCH"})
    for (const char* tnr : {"101", "102", "103"}) {
      AddDrawing(QString::fromLatin1(tnr), {{"aut", QString::fromLatin1(aut)}, {"tekwak", QStringLiteral("B")}});
      for (const char* wijz : {"A", "B"})
        AddRevision(QString::fromLatin1(tnr), QString::fromLatin1(wijz),
                    {{"aut", QString::fromLatin1(aut)}, {"wijzinit", QString::fromLatin1(aut)}});
    }
  const auto stored = [this] {
    TDataset q(&Dm->MyConnection1, QStringLiteral("All"));
    q.SetTableName(QStringLiteral("tekwijz"));  // typed by the schema: dates as the program shows them
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next()) {
      QStringList values;
      for (const char* f : {"prnr", "aut", "tnr", "wijz", "wijzdat", "wijzinit", "docid"})
        values.append(q.FieldByName(QString::fromLatin1(f)).AsString());
      rows.append(values.join(u'|'));
    }
    rows.sort();
    return rows;
  };
  const auto shown = [this](const char* field) {
    QStringList values;
    const int i = Wijz().FieldIndex(QString::fromLatin1(field));
    for (int row = 0; row < Wijz().RowCount(); ++row) values.append(Wijz().TextAt(row, i));
    return values;
  };
  const QStringList before = stored();
  OpenRegister();
  const QList<std::pair<const char*, const char*>> chosen = {{"ARCH", "102"}, {"BK", "101"}, {"ARCH", "101"}, {"BK", "103"}};
  View.Selected.clear();
  for (const auto& [aut, tnr] : chosen) {
    GotoDrawing(QString::fromLatin1(tnr), QString::fromLatin1(aut));
    View.Selected.append(Tek().GetBookmark());
  }
  View.WijzAnswers = {TWijzInput{QStringLiteral("05-03-2024"), QStringLiteral("JB")}};
  EXPECT_EQ(Rules->Wijziging(), 4);

  QStringList expected = before;
  for (const auto& [aut, tnr] : chosen)
    expected.append(QStringLiteral("4001|%1|%2|C|05-03-2024|JB|").arg(QString::fromLatin1(aut), QString::fromLatin1(tnr)));
  expected.sort();
  EXPECT_EQ(stored(), expected);
  for (const char* aut : {"BK", "ARCH"})
    for (const char* tnr : {"101", "102", "103"}) {
      SCOPED_TRACE(std::string(aut) + " " + tnr);
      GotoDrawing(QString::fromLatin1(tnr), QString::fromLatin1(aut));
      const bool got = std::any_of(chosen.begin(), chosen.end(), [&](const auto& c) {
        return QByteArray(c.first) == aut && QByteArray(c.second) == tnr;
      });
      EXPECT_EQ(shown("wijz"), got ? QStringList({"A", "B", "C"}) : QStringList({"A", "B"}));
      EXPECT_EQ(shown("aut"), QStringList(got ? 3 : 2, QString::fromLatin1(aut)));
      EXPECT_EQ(StoredDrawing(QString::fromLatin1(tnr), QStringLiteral("tekwak"), QString::fromLatin1(aut)),
                got ? QStringLiteral("C") : QStringLiteral("B"));
    }
}

// A selected drawing that another workstation changed after it was read: its revision is
// stored (it is the register's record of the change), the drawing's take-over of it is not
// written over the other change; the warning says so and the drawing shows what is stored.
// Nothing else is lost: the other drawings get theirs, and the next "Actualiseren" brings the
// drawing in line with its latest revision, keeping the other workstation's change.
TEST_P(RevisionRulesTest, WijzigingOnADrawingChangedElsewhereKeepsTheRevisionAndTheOtherChange) {
  for (const char* tnr : {"101", "102"}) {
    AddDrawing(QString::fromLatin1(tnr), {{"tekwak", QStringLiteral("B")}});
    AddRevision(QString::fromLatin1(tnr), QStringLiteral("B"));
  }
  OpenRegister();
  View.Selected.clear();
  for (const char* tnr : {"101", "102"}) {
    GotoDrawing(QString::fromLatin1(tnr));
    View.Selected.append(Tek().GetBookmark());
  }
  auto other = Backend->Connect();
  other->ExecSQL(QStringLiteral("UPDATE teknrs SET onderw = ? WHERE tnr = ?"), {QStringLiteral("Gevel"), QStringLiteral("101")});
  View.WijzAnswers = {TWijzInput{QStringLiteral("05-03-2024"), QStringLiteral("JB")}};
  EXPECT_EQ(Rules->Wijziging(), 2);
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), (QStringList{"B", "C"}));
  EXPECT_EQ(StoredLetters(QStringLiteral("102")), (QStringList{"B", "C"}));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("B"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("onderw")), QStringLiteral("Gevel"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("102"), QStringLiteral("tekwak")), QStringLiteral("C"));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")).size(), 1);
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).value(0).startsWith(QStringLiteral("Deze regel is intussen door een andere gebruiker")));
  EXPECT_EQ(Tek().State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Wijz().State(), TDataSetState::dsBrowse);
  GotoDrawing(QStringLiteral("101"));
  EXPECT_EQ(Tek().FieldByName(QStringLiteral("onderw")).AsString(), QStringLiteral("Gevel"));

  Rules->ActionActualiseren();
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("tekwak")), QStringLiteral("C"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("onderw")), QStringLiteral("Gevel"));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")).size(), 1);
}

// A drawing with a document but no revisions first gets its revision as it stands (confirmed
// in the editor); the bulk letter then goes on a revision of its own.
TEST_P(RevisionRulesTest, WijzigingKeepsTheConfirmedFirstRevision) {
  AddDrawing(QStringLiteral("601"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  PublicationFile(QStringLiteral("601"));
  OpenRegister(QStringLiteral("601"));
  View.Selected = {Tek().GetBookmark()};
  View.WijzAnswers = {TWijzInput{QStringLiteral("05-03-2024"), QStringLiteral("JB")}};
  View.EditorAnswers = {true};  // "Nieuwe versie": the drawing as it stands
  Ui.Answer(TAnswer::Ok);       // the previous publication may go
  EXPECT_EQ(Rules->Wijziging(), 1);
  EXPECT_EQ(StoredLetters(QStringLiteral("601")), (QStringList{"B", "C"}));
  EXPECT_EQ(StoredRevision(QStringLiteral("601"), QStringLiteral("B"), QStringLiteral("docid")), DocB);
  EXPECT_EQ(StoredRevision(QStringLiteral("601"), QStringLiteral("C"), QStringLiteral("wijzdat")), QStringLiteral("05-03-2024"));
  EXPECT_EQ(StoredDrawing(QStringLiteral("601"), QStringLiteral("tekwak")), QStringLiteral("C"));
}

TEST_P(RevisionRulesTest, WijzigingSkipsADrawingWhosePublicationIsKept) {
  for (const char* tnr : {"101", "102"}) {
    AddDrawing(QString::fromLatin1(tnr), {{"tekwak", QStringLiteral("A")}, {"docid", DocA}});
    PublicationFile(QString::fromLatin1(tnr));
  }
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("102"), QStringLiteral("A"), {{"docid", DocB}});
  OpenRegister();
  for (const char* tnr : {"101", "102"}) {
    GotoDrawing(QString::fromLatin1(tnr));
    View.Selected.append(Tek().GetBookmark());
  }
  View.WijzAnswers = {TWijzInput{QStringLiteral("05-03-2024"), QStringLiteral("JB")}};
  Ui.Answer(TAnswer::Cancel);  // keep 101's publication
  Ui.Answer(TAnswer::Ok);
  EXPECT_EQ(Rules->Wijziging(), 1);
  EXPECT_EQ(StoredLetters(QStringLiteral("101")), QStringList{"A"});
  EXPECT_EQ(StoredLetters(QStringLiteral("102")), (QStringList{"A", "B"}));
  EXPECT_TRUE(Exists(Drive.Path(QStringLiteral("publ/4001 School/tekeningen/BK/101.pdf"))));
  EXPECT_FALSE(Exists(Drive.Path(QStringLiteral("publ/4001 School/tekeningen/BK/102.pdf"))));
}

TEST_P(RevisionRulesTest, CopyIDtoLastGivesTheDrawingsRevisionItsIdentifier) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}, {"docid", DocB}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"));
  AddRevision(QStringLiteral("101"), QStringLiteral("B"));
  AddDrawing(QStringLiteral("102"), {{"tekwak", QStringLiteral("C")}, {"tekakt", QDate(2024, 3, 1)}, {"docid", DocC}});
  AddRevision(QStringLiteral("102"), QStringLiteral("A"));
  AddDrawing(QStringLiteral("103"), {{"tekwak", QStringLiteral("A")}});
  AddRevision(QStringLiteral("103"), QStringLiteral("A"));
  OpenRegister();
  Rules->ActionCopyIDtoLast();
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("B"), QStringLiteral("docid")), DocB);
  EXPECT_EQ(StoredRevision(QStringLiteral("101"), QStringLiteral("A"), QStringLiteral("docid")), QString());
  EXPECT_EQ(StoredLetters(QStringLiteral("102")), (QStringList{"A", "C"}));
  EXPECT_EQ(StoredRevision(QStringLiteral("102"), QStringLiteral("C"), QStringLiteral("docid")), DocC);
  EXPECT_EQ(StoredRevision(QStringLiteral("102"), QStringLiteral("C"), QStringLiteral("wijzdat")), QStringLiteral("01-03-2024"));
  EXPECT_EQ(StoredRevision(QStringLiteral("103"), QStringLiteral("A"), QStringLiteral("docid")), QString());
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral(",2,2"));
}

TEST_P(RevisionRulesTest, ARevisionBecomingCurrentInTheFocusedGridShowsItsFiles) {
  AddDrawing(QStringLiteral("101"), {{"tekwak", QStringLiteral("B")}});
  AddRevision(QStringLiteral("101"), QStringLiteral("A"), {{"docid", DocA}});
  AddRevision(QStringLiteral("101"), QStringLiteral("B"), {{"docid", DocB}});
  const QString fileA = HistoryFile(DocA);
  HistoryFile(DocB);
  OpenRegister(QStringLiteral("101"));
  View.Calls.clear();
  View.WijzFocused = true;
  Wijz().First();
  EXPECT_EQ(View.FoundFiles, QStringList{fileA});
  EXPECT_TRUE(View.Calls.contains(QStringLiteral("ShowFoundPdf:")));
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("1 items found:<") + StripBraces(DocA) +
                                    QStringLiteral(".*> in:k:\\historie\\4001 School\\tekeningen\\BK"));
  // Not focused: nothing is searched.
  View.WijzFocused = false;
  View.Calls.clear();
  Wijz().Last();
  EXPECT_TRUE(View.Calls.isEmpty());
}

// A change of a row that fails leaves the row as stored: a refusal silently (its rule said
// why), any other error with a warning, unless asked not to warn.
TEST_P(RevisionRulesTest, AChangeThatFailsIsCancelled) {
  AddDrawing(QStringLiteral("101"), {{"onderw", QStringLiteral("oud")}});
  OpenRegister(QStringLiteral("101"));
  enum class TEnd { Post, Refuse, Fail };
  const struct {
    const char* Name;
    TEnd End;
    bool Warn;
    bool Done;
    QStringList Warnings;
  } cases[] = {
      {"posted", TEnd::Post, true, true, {}},
      {"refused", TEnd::Refuse, true, false, {}},
      {"failed", TEnd::Fail, true, false, {QStringLiteral("Kan niet")}},
      {"failed quietly", TEnd::Fail, false, false, {}},
  };
  // Each case writes its own name; only the first posts it, the others leave it stored.
  const QString stored = QStringLiteral("posted");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Ui.Shown.clear();
    const bool done = ChangeOrCancel(
        Tek(),
        [&] {
          Tek().Edit();
          SetFieldText(Tek(), QStringLiteral("onderw"), QString::fromLatin1(c.Name));
          if (c.End == TEnd::Refuse) Abort();
          if (c.End == TEnd::Fail) throw EVrixError(QStringLiteral("Kan niet"));
          Tek().Post();
        },
        c.Warn);
    EXPECT_EQ(done, c.Done);
    EXPECT_EQ(Tek().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(FieldText(Tek(), QStringLiteral("onderw")), stored);
    EXPECT_EQ(StoredDrawing(QStringLiteral("101"), QStringLiteral("onderw")), stored);
    EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), c.Warnings);
  }
}

VRIX_RULES_BACKENDS(RevisionRulesTest);

// A new revision supersedes the drawing's publication: the history keeps the publication's
// content (beside a different document of the same name when there is one), the files are held
// while the new row waits, go when it is posted and come back when it is not; and the proposed
// letter follows the highest letter of the drawing's revisions.
#include "docid.h"
#include "drivehashes.h"
#include "rulesfixture.h"
#include "talerrors.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

const QString HistDir = QStringLiteral("historie/4001 School/tekeningen/BK");
const QString PublDir = QStringLiteral("publ/4001 School/tekeningen/BK");

class SupersedeRulesTest : public RulesTest {
protected:
  // A drawing `tnr` at revision B (identifier `docB`) after A, published as "<tnr>.pdf" and
  // "<tnr>.dwg".
  void PublishedDrawing(const QString& tnr, const QString& docB) {
    AddDrawing(tnr, {{"tekwak", QStringLiteral("B")}, {"docid", docB}});
    AddRevision(tnr, QStringLiteral("A"), {{"docid", NewGuidText()}});
    AddRevision(tnr, QStringLiteral("B"), {{"docid", docB}});
    Drive.MakeFile(PublDir + u'/' + tnr + QStringLiteral(".pdf"), MinimalPdf("publication " + tnr.toLatin1()));
    Drive.MakeFile(PublDir + u'/' + tnr + QStringLiteral(".dwg"), "drawing file of " + tnr.toLatin1());
  }
  static QString Publ(const QString& name) { return PublDir + u'/' + name; }
  static QString Hist(const QString& docid, const QString& ext) { return HistDir + u'/' + StripBraces(docid) + ext; }
};

// How a new revision row that asked about the previous publication ends.
enum class TRowEnd { CancelAtQuestion, Cancel, CloseTable, Post };

TEST_P(SupersedeRulesTest, ThePreviousPublicationIsHeldUntilTheNewRevisionIsPosted) {
  const struct {
    const char* Name;
    QString Tnr;
    TRowEnd End;
  } cases[] = {{"Cancel at the question", QStringLiteral("101"), TRowEnd::CancelAtQuestion},
               {"Cancel of the row", QStringLiteral("102"), TRowEnd::Cancel},
               {"revisions closed with the row", QStringLiteral("103"), TRowEnd::CloseTable},
               {"row posted", QStringLiteral("104"), TRowEnd::Post}};
  QMap<QString, QString> docs;
  for (const auto& c : cases) {
    docs[c.Tnr] = NewGuidText();
    PublishedDrawing(c.Tnr, docs[c.Tnr]);
  }
  OpenRegister(cases[0].Tnr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    GotoDrawing(c.Tnr);
    Wijz().Last();
    Ui.Shown.clear();
    const TDriveHashes before = HashDrive(Drive.Root());
    const QString pdf = Publ(c.Tnr + QStringLiteral(".pdf"));
    const QString dwg = Publ(c.Tnr + QStringLiteral(".dwg"));

    if (c.End == TRowEnd::CancelAtQuestion) {
      Ui.Answer(TAnswer::Cancel);
      EXPECT_THROW(Wijz().Append(), EAbort);
    } else {
      Ui.Answer(TAnswer::Ok);
      Wijz().Append();
      ASSERT_EQ(Wijz().State(), TDataSetState::dsInsert);
      // Held: no longer the drawing's publication while the new row waits.
      EXPECT_FALSE(Exists(Drive.Path(pdf)));
      EXPECT_FALSE(Exists(Drive.Path(dwg)));
      if (c.End == TRowEnd::Cancel) Wijz().Cancel();
      if (c.End == TRowEnd::Post) Wijz().Post();
      if (c.End == TRowEnd::CloseTable) {
        Wijz().Close();
        Wijz().Open();
      }
    }
    EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")),
              QStringList{Drive.Path(dwg) + QStringLiteral("\r\n") + Drive.Path(pdf) +
                          QStringLiteral("\r\n Vervangen/Verwijderen ?")});
    EXPECT_TRUE(Ui.AllAnswersUsed());

    // Every file of the drive: the history copies made before the question (the same bytes
    // as the publication) are the only change, unless the new revision was posted, which
    // takes the publication away.
    TDriveHashes expected = before;
    expected.insert(Hist(docs[c.Tnr], QStringLiteral(".pdf")), before.value(pdf));
    expected.insert(Hist(docs[c.Tnr], QStringLiteral(".dwg")), before.value(dwg));
    if (c.End == TRowEnd::Post) {
      expected.remove(pdf);
      expected.remove(dwg);
    }
    EXPECT_EQ(DriveDifference(expected, HashDrive(Drive.Root())), "");
    EXPECT_EQ(StoredLetters(c.Tnr), c.End == TRowEnd::Post ? (QStringList{"A", "B", "C"}) : (QStringList{"A", "B"}));
    EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).isEmpty()) << Ui.Texts(QStringLiteral("Warning")).join(u'\n').toStdString();
  }
}

// The history may already hold another document under the previous revision's identifier (a
// publication corrected by hand, or "+ Bestand" that kept the history file and replaced the
// publication): the publication's content is then kept beside it, and the user is told.
TEST_P(SupersedeRulesTest, APublicationTheHistoryDoesNotHoldIsKeptBesideIt) {
  const struct {
    const char* Name;
    QString Tnr;
    QByteArray History;       // "<docid>.pdf" before; empty: none
    QByteArray Aside1;        // "<docid>.publicatie-1.pdf" before; empty: none
    QString KeptAs;           // where the publication's content ends up
    bool Told;
  } cases[] = {
      {"no history file", QStringLiteral("201"), {}, {}, QStringLiteral(".pdf"), false},
      {"the same bytes", QStringLiteral("202"), MinimalPdf("publication 202"), {}, QStringLiteral(".pdf"), false},
      {"another document", QStringLiteral("203"), MinimalPdf("B as issued"), {}, QStringLiteral(".publicatie-1.pdf"), true},
      {"another document twice", QStringLiteral("204"), MinimalPdf("B as issued"), MinimalPdf("B corrected once"),
       QStringLiteral(".publicatie-2.pdf"), true},
      {"kept aside before", QStringLiteral("205"), MinimalPdf("B as issued"), MinimalPdf("publication 205"),
       QStringLiteral(".publicatie-1.pdf"), false},
  };
  QMap<QString, QString> docs;
  for (const auto& c : cases) {
    docs[c.Tnr] = NewGuidText();
    AddDrawing(c.Tnr, {{"tekwak", QStringLiteral("B")}, {"docid", docs[c.Tnr]}});
    AddRevision(c.Tnr, QStringLiteral("A"));
    AddRevision(c.Tnr, QStringLiteral("B"), {{"docid", docs[c.Tnr]}});
    Drive.MakeFile(Publ(c.Tnr + QStringLiteral(".pdf")), MinimalPdf("publication " + c.Tnr.toLatin1()));
    if (!c.History.isEmpty()) Drive.MakeFile(Hist(docs[c.Tnr], QStringLiteral(".pdf")), c.History);
    if (!c.Aside1.isEmpty()) Drive.MakeFile(Hist(docs[c.Tnr], QStringLiteral(".publicatie-1.pdf")), c.Aside1);
  }
  OpenRegister(cases[0].Tnr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    GotoDrawing(c.Tnr);
    Wijz().Last();
    Ui.Shown.clear();
    const QString pdf = Publ(c.Tnr + QStringLiteral(".pdf"));
    const TDriveHashes before = HashDrive(Drive.Root());
    Ui.Answer(TAnswer::Ok);
    Wijz().Append();
    Wijz().Post();
    EXPECT_TRUE(Ui.AllAnswersUsed());

    const QString kept = Hist(docs[c.Tnr], c.KeptAs);
    TDriveHashes expected = before;
    expected.remove(pdf);
    expected.insert(kept, before.value(pdf));
    EXPECT_EQ(DriveDifference(expected, HashDrive(Drive.Root())), "");
    const QStringList told = Ui.Texts(QStringLiteral("Information"));
    if (c.Told) {
      EXPECT_EQ(told, QStringList{QStringLiteral("De historie bevat onder deze wijziging al een ander bestand met "
                                                 "dezelfde naam.\r\nDe publicatie is daarom ernaast bewaard:\r\n") +
                                  Drive.Path(pdf) + QStringLiteral(" => k:\\historie\\4001 School\\tekeningen\\BK\\") +
                                  StripBraces(docs[c.Tnr]) + c.KeptAs});
    } else {
      EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    }
    // The history search of revision B finds it.
    ASSERT_TRUE(Wijz().Locate(QStringLiteral("wijz"), QStringLiteral("B")));
    Rules->searchWijzInArch();
    EXPECT_TRUE(Rules->FoundFiles().contains(Drive.Path(kept))) << Rules->FoundFiles().join(u'\n').toStdString();
  }
}

// Without a history folder the publication cannot be kept: nothing goes and no row starts.
TEST_P(SupersedeRulesTest, WithoutAHistoryFolderThePublicationStaysAndNoRowStarts) {
  const QString docB = NewGuidText();
  PublishedDrawing(QStringLiteral("301"), docB);
  OpenRegister(QStringLiteral("301"));
  Wijz().Last();
  QDir(Drive.Path(HistDir)).removeRecursively();
  const TDriveHashes before = HashDrive(Drive.Root());
  EXPECT_THROW(Wijz().Append(), EAbort);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")),
            QStringList{QStringLiteral("Historiemap niet gevonden voor 4001,BK:\r\nde publicatie blijft staan.")});
  EXPECT_TRUE(Ui.Texts(QStringLiteral("OkCancel")).isEmpty());
  EXPECT_EQ(DriveDifference(before, HashDrive(Drive.Root())), "");
  EXPECT_EQ(StoredLetters(QStringLiteral("301")), (QStringList{"A", "B"}));
}

// The proposed letter follows the highest letter of the drawing's revisions (by character
// code), also when the drawing took over an older one, as "Restore Versie" makes it do.
TEST_P(SupersedeRulesTest, TheNextLetterFollowsTheHighestRevision) {
  const struct {
    const char* Name;
    QString Tnr;
    QString Tekwak;
    QStringList Letters;
    QString Next;
  } cases[] = {
      {"latest shown", QStringLiteral("401"), QStringLiteral("B"), {"A", "B"}, QStringLiteral("C")},
      {"older restored", QStringLiteral("402"), QStringLiteral("A"), {"A", "B", "C"}, QStringLiteral("D")},
      {"letter emptied", QStringLiteral("403"), QString(), {"A", "B"}, QStringLiteral("C")},
      {"drawing ahead", QStringLiteral("404"), QStringLiteral("F"), {"A"}, QStringLiteral("G")},
      {"past Z", QStringLiteral("405"), QStringLiteral("Y"), {"Y", "Z"}, QStringLiteral("[")},
  };
  for (const auto& c : cases) {
    AddDrawing(c.Tnr, {{"tekwak", c.Tekwak}});
    for (const QString& letter : c.Letters) AddRevision(c.Tnr, letter);
  }
  OpenRegister(cases[0].Tnr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    GotoDrawing(c.Tnr);
    Wijz().Append();
    EXPECT_EQ(Wijz().FieldByName(QStringLiteral("wijz")).AsString(), c.Next);
    Wijz().Post();
    EXPECT_EQ(StoredLetters(c.Tnr), QStringList(c.Letters) << c.Next);
  }
}

}  // namespace

VRIX_RULES_BACKENDS(SupersedeRulesTest);

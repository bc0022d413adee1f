// "Maak Auteur" on the real main window with the demo drive: a typed author, the office list,
// Cancel in either window and a too short code.
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "shellservices.h"
#include "tdbgrid.h"
#include "tformkadrauteur.h"
#include "tformvrixversie.h"
#include "ttalcomboboxlist.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Project folder name that AuthorDir puts between the tree ("publ" or "historie") and
// "/tekeningen/".
const QString Project = QStringLiteral("4001 Basisschool De Regenboog");

class AuthorsFeatureTest : public TMainWindowTest {
protected:
  // The base setup's fatal failure stops here, before Dm is used. Project 4001 is located first,
  // so Fase is read from the drawing table's current row for that project. The recorded messages
  // and status lines are cleared so each test checks only its own.
  void SetUp() override {
    TMainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
    Fase = Dm->TableTek.FieldByName(QStringLiteral("fase")).AsString();
    Ui.Shown.clear();
    Ui.Statuses.clear();
  }

  // Answers the next "Nieuwe Auteur" window with `text`, or Cancel when empty optional.
  void AnswerNewAuthor(std::optional<QString> text) {
    // A zero-delay single shot is queued now and runs inside the dialog's modal loop once Run
    // opens the window. It records the caption and the offered items before answering.
    QTimer::singleShot(0, Timers(), [this, text] {
      // The cast gives null when no dialog of that name exists or it is another type. The ASSERT
      // then leaves only the lambda, and the test fails.
      auto* form = dynamic_cast<TFormKadrAuteur*>(Main->findChild<QDialog*>(QStringLiteral("FormKadrAuteur")));
      ASSERT_NE(form, nullptr);
      Caption = form->windowTitle();
      Offered = form->Box()->AllItems();
      if (!text) {
        form->reject();
        return;
      }
      // The text is put into the box before accept, so the window closes with that text as its
      // answer.
      form->Box()->SetTextQuietly(*text);
      form->accept();
    });
  }
  // After the action fires, processEvents lets the work queued by the dialog finish before the
  // test checks files, rows or status lines.
  void Run() {
    Main->findChild<QAction*>(QStringLiteral("ActionCreateAuthor"))->trigger();
    QApplication::processEvents();
  }
  // For tree "publ" and author "BFYS", this checks the folder "publ/4001 Basisschool De
  // Regenboog/tekeningen/BFYS" on the demo drive. It is true only when that path is a directory.
  bool AuthorDir(const char* tree, const QString& aut) {
    return QFileInfo(Env.Drive.Path(QString::fromLatin1(tree) + u'/' + Project + QStringLiteral("/tekeningen/") + aut))
        .isDir();
  }
  // Reads through its own dataset on the program's connection, so it sees stored rows, sorted by
  // letter. In the demo, ARCH 101 gives {"A", "B"}.
  QStringList Revisions(const QString& aut, const QString& tnr) {
    TDataset q(&Dm->MyConnection1, QStringLiteral("letters"));
    q.SetSQL(QStringLiteral("SELECT wijz FROM tekwijz WHERE prnr = :prnr AND aut = :aut AND tnr = :tnr ORDER BY wijz"));
    q.SetParam(QStringLiteral("prnr"), QStringLiteral("4001"));
    q.SetParam(QStringLiteral("aut"), aut);
    q.SetParam(QStringLiteral("tnr"), tnr);
    q.Open();
    QStringList out;
    for (int row = 0; row < q.RowCount(); ++row) out.append(q.TextAt(row, 0));
    return out;
  }
  // Counts the rows with tnr "-" for this author in project 4001. A created author is expected to
  // have exactly one, and making it again must keep the count at one.
  int DashRows(const QString& aut) {
    TDataset q(&Dm->MyConnection1, QStringLiteral("count"));
    q.SetSQL(QStringLiteral("SELECT fase FROM teknrs WHERE prnr = :prnr AND aut = :aut AND tnr = :tnr"));
    q.SetParam(QStringLiteral("prnr"), QStringLiteral("4001"));
    q.SetParam(QStringLiteral("aut"), aut);
    q.SetParam(QStringLiteral("tnr"), QStringLiteral("-"));
    q.Open();
    return q.RecordCount();
  }

  // Filled by the AnswerNewAuthor lambda. They keep their old values when no "Nieuwe Auteur"
  // window appears.
  QString Fase, Caption;
  QStringList Offered;
};

TEST_F(AuthorsFeatureTest, ATypedAuthorGetsItsFoldersInBothTreesAndAppearsInTheAuthorBox) {
  AnswerNewAuthor(QStringLiteral("BFYS Bouwfysica"));
  Run();
  EXPECT_EQ(Caption, "Nieuwe Auteur");
  EXPECT_EQ(Offered.size(), 5);
  EXPECT_TRUE(AuthorDir("publ", "BFYS"));
  EXPECT_TRUE(AuthorDir("historie", "BFYS"));
  EXPECT_EQ(DashRows("BFYS"), 1);
  // Expected status: project, code, the phase read in SetUp, "-", then the description in upper
  // case ("Bouwfysica" becomes "BOUWFYSICA").
  EXPECT_TRUE(Ui.Statuses.contains("4001,BFYS," + Fase + ",-,BOUWFYSICA")) << Ui.Statuses.join('|').toStdString();
  auto* box = Child<QComboBox>(Main, "CmbBoxAut");
  EXPECT_GE(box->findText("BFYS"), 0);
  EXPECT_TRUE(Ui.Texts("Plain").isEmpty()) << Ui.Texts().join('|').toStdString();
  // The row is stored at once: the status line says what was made, not how to abort it.
  EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsBrowse);
  ASSERT_FALSE(Ui.Statuses.isEmpty());
  const QString last = Ui.Statuses.constLast();
  EXPECT_TRUE(last.startsWith("Auteur BFYS gemaakt in project 4001: map ")) << last.toStdString();
  EXPECT_TRUE(last.endsWith(", regel \"-\"")) << last.toStdString();
  // The last status line must mention "map " exactly twice.
  EXPECT_EQ(last.count("map "), 2) << last.toStdString();
  EXPECT_FALSE(last.contains("Esc"));
  // Made again: nothing new, and the status line says so.
  AnswerNewAuthor(QStringLiteral("BFYS Bouwfysica"));
  Run();
  EXPECT_EQ(DashRows("BFYS"), 1);
  EXPECT_EQ(Ui.Statuses.constLast(), "Auteur BFYS bestond al in project 4001");
}

TEST_F(AuthorsFeatureTest, CancelInEitherWindowCreatesNothing) {
  // With nullopt the first window is rejected, so the office list must never be shown.
  AnswerNewAuthor(std::nullopt);
  Run();
  EXPECT_TRUE(Ui.CheckListItems.isEmpty());
  // An empty box offers the office list, with the authors whose folders exist checked.
  AnswerNewAuthor(QString());
  Ui.AnswerCheckList(std::nullopt);
  Run();
  ASSERT_EQ(Ui.CheckListItems.size(), 1);
  EXPECT_EQ(Ui.CheckListItems.constFirst().size(), 5);
  for (const char* aut : {"BFYS", "LAND"}) {
    EXPECT_FALSE(AuthorDir("publ", aut)) << aut;
    EXPECT_FALSE(AuthorDir("historie", aut)) << aut;
    EXPECT_EQ(DashRows(aut), 0) << aut;
  }
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

// The office list is read as the settings files are: UTF-8 with or without its mark, else
// Windows-1252 (older lists were written on Windows); lines in CR LF or LF.
TEST_F(AuthorsFeatureTest, TheOfficeListIsReadInUtf8OrWindows1252) {
  const QStringList expected = {QStringLiteral("CAFE Café-ontwerp"), QStringLiteral("IDEE Ideeën en advies"),
                                QStringLiteral("BFYS Bouwfysica")};
  const QByteArray cp1252 = "CAFE Caf\xe9-ontwerp\r\nIDEE Idee\xebn en advies\r\nBFYS Bouwfysica\r\n";
  // This text ends in CR LF. The LF case below joins with LF and has no final newline, which also
  // covers a missing last line ending.
  const QByteArray utf8 = expected.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8", utf8},
      {"UTF-8 with byte-order mark", QByteArray("\xEF\xBB\xBF") + utf8},
      {"UTF-8 with LF", expected.join(u'\n').toUtf8()},
      {"Windows-1252", cp1252},
  };
  // Each case writes the list beside the program. Truncate removes the bytes of the previous case,
  // which could otherwise remain after shorter content.
  const QString file = Env.ProgramDir + QStringLiteral("/authors.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(c.bytes);
    out.close();
    // Cleared per case, so the size check of one applies to this case's list alone.
    Ui.CheckListItems.clear();
    AnswerNewAuthor(QString());
    Ui.AnswerCheckList(std::nullopt);
    Run();
    // Offered is compared after a case-insensitive sort, because the box reorders it. The check
    // list keeps file order and is compared to expected as is.
    QStringList offered = Offered;  // the box sorts them
    offered.sort(Qt::CaseInsensitive);
    QStringList sorted = expected;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(offered, sorted);
    ASSERT_EQ(Ui.CheckListItems.size(), 1);
    EXPECT_EQ(Ui.CheckListItems.constFirst(), expected);
  }
}

TEST_F(AuthorsFeatureTest, TheListsPopUpCopiesTheCheckedAuthorsInLowerCase) {
  AnswerNewAuthor(QString());
  Ui.AnswerCheckList(std::nullopt);
  Run();
  ASSERT_EQ(Ui.CheckListExtras.size(), 1);
  const TCheckListExtras& extras = Ui.CheckListExtras.constFirst();
  EXPECT_EQ(extras.MaxVisibleRows, 40);
  EXPECT_EQ(extras.ExtraHeight, 122);
  ASSERT_EQ(extras.Commands.size(), 1);
  EXPECT_EQ(extras.Commands.constFirst().Caption, "Kopieer geselecteerde thema's");
  const QStringList items = Ui.CheckListItems.constFirst();
  ASSERT_EQ(items.size(), 5);
  // Items 0 and 2 are checked. Each is copied as a tab followed by its lower-case text, and the
  // two are joined by CR.
  extras.Commands.constFirst().Run({true, false, true, false, false});
  EXPECT_EQ(Ui.Clipboard, u'\t' + items.at(0).toLower() + u'\r' + u'\t' + items.at(2).toLower());
  // Confirms the first item has capitals, so the lower-casing above is really tested.
  EXPECT_NE(items.at(0), items.at(0).toLower());
  // With nothing checked, the clipboard is set to an empty string.
  extras.Commands.constFirst().Run({false, false, false, false, false});
  EXPECT_EQ(Ui.Clipboard, "");
}

TEST_F(AuthorsFeatureTest, TheCheckedAuthorsOfTheListAreCreated) {
  AnswerNewAuthor(QString());
  // ARCH CONS INST BFYS LAND: LAND is checked as well.
  Ui.AnswerCheckList(QVector<bool>{false, false, false, false, true});
  Run();
  EXPECT_TRUE(AuthorDir("publ", "LAND"));
  EXPECT_TRUE(AuthorDir("historie", "LAND"));
  EXPECT_EQ(DashRows("LAND"), 1);
  // BFYS was left unchecked, so it gets no "-" row.
  EXPECT_EQ(DashRows("BFYS"), 0);
}

TEST_F(AuthorsFeatureTest, ThePlusBesideTheAuthorBoxCreatesAnAuthor) {
  auto* button = Child<QToolButton>(Main, "ButtonCreateAuthor");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "+");
  // The button must share the author combo box's parent, which places it beside the box.
  EXPECT_EQ(button->parentWidget(), Child<QComboBox>(Main, "CmbBoxAut")->parentWidget());
  AnswerNewAuthor(QStringLiteral("LAND Landschap"));
  button->click();
  QApplication::processEvents();
  EXPECT_EQ(Caption, "Nieuwe Auteur");
  EXPECT_TRUE(AuthorDir("publ", "LAND"));
  EXPECT_EQ(DashRows("LAND"), 1);
}

TEST_F(AuthorsFeatureTest, ACodeShorterThanFourIsRefused) {
  // "ABC" has three letters. The refusal repeats the typed text and the code in the form "text:
  // lengte ID<4 (code)", and no folder or row is made.
  AnswerNewAuthor(QStringLiteral("ABC Adviseur"));
  Run();
  EXPECT_EQ(Ui.Texts("Plain"), QStringList({"ABC Adviseur: lengte ID<4 (ABC)"}));
  EXPECT_FALSE(AuthorDir("publ", "ABC"));
  EXPECT_EQ(DashRows("ABC"), 0);
}

TEST_F(AuthorsFeatureTest, WijzigTnrRenumbersTheDrawingWithItsRevisionsAndPublicationFile) {
  auto* sub = Child<QMenu>(Main, "PopupMenuTekWijzig");
  ASSERT_NE(sub, nullptr);
  QStringList captions;
  for (QAction* a : sub->actions()) captions.append(a->text());
  EXPECT_EQ(captions, QStringList({"Wijzig Auteur", "Wijzig Tnr"}));
  TDataset& tek = Dm->TableTek;
  ASSERT_TRUE(tek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("ARCH"), QStringLiteral("101")}));
  EXPECT_EQ(Revisions("ARCH", "101"), QStringList({"A", "B"}));
  const QString publ = Env.Drive.Path(QStringLiteral("publ/") + Project + QStringLiteral("/tekeningen/ARCH/"));
  ASSERT_TRUE(QFileInfo::exists(publ + QStringLiteral("101.pdf")));
  // Cancel first: nothing changes.
  Ui.AnswerInput(std::nullopt);
  Main->findChild<QAction*>(QStringLiteral("ActionWijzigTnr"))->trigger();
  EXPECT_EQ(tek.FieldByName(QStringLiteral("tnr")).AsString(), "101");
  Ui.AnswerInput(QStringLiteral("193"));
  Main->findChild<QAction*>(QStringLiteral("ActionWijzigTnr"))->trigger();
  // Lets queued work from the renumbering finish before the fields and files are checked.
  QApplication::processEvents();
  EXPECT_EQ(tek.FieldByName(QStringLiteral("tnr")).AsString(), "193");
  EXPECT_EQ(tek.FieldByName(QStringLiteral("aut")).AsString(), "ARCH");
  // The revisions move with the drawing: none remain under 101, and both letters appear under 193.
  EXPECT_EQ(Revisions("ARCH", "101"), QStringList());
  EXPECT_EQ(Revisions("ARCH", "193"), QStringList({"A", "B"}));
  // The publication file is renamed along with the drawing, not copied.
  EXPECT_FALSE(QFileInfo::exists(publ + QStringLiteral("101.pdf")));
  EXPECT_TRUE(QFileInfo::exists(publ + QStringLiteral("193.pdf")));
  EXPECT_FALSE(tek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("ARCH"), QStringLiteral("101")}));
  EXPECT_TRUE(Ui.Texts("Plain").isEmpty()) << Ui.Texts().join('|').toStdString();
}

TEST_F(AuthorsFeatureTest, WijzigAuteurMovesTheDrawingAndListsTheFilesLeftBehind) {
  TDataset& tek = Dm->TableTek;
  ASSERT_TRUE(tek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("ARCH"), QStringLiteral("102")}));
  // The drawing is moved to author BFYS with the same number, 102.
  Ui.AnswerInput(QStringLiteral("BFYS"));
  Main->findChild<QAction*>(QStringLiteral("ActionChangeAut"))->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(tek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("BFYS"), QStringLiteral("102")}));
  EXPECT_EQ(Revisions("BFYS", "102"), QStringList({"A"}));
  EXPECT_EQ(Revisions("ARCH", "102"), QStringList());
  const QStringList plain = Ui.Texts("Plain");
  // Exactly one plain message is expected. It lists the files that stay under the old author.
  ASSERT_EQ(plain.size(), 1) << Ui.Texts().join('|').toStdString();
  EXPECT_TRUE(plain.constFirst().contains("102.pdf"));
  // The revision's history file stays behind as well.
  EXPECT_TRUE(plain.constFirst().contains("/historie/")) << plain.constFirst().toStdString();
}

}  // namespace

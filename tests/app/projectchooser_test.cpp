// The project chooser on the real main window with the demo drive: the office's running
// projects, keyboard choice through the filtering list, and projects added from the office
// list (also when another workstation added the same project first).
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "tformvrixversie.h"
#include "trecordeditorrunner.h"
#include "ttalcomboboxlist.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture on the main window test base that finds the project chooser by name; each test drives it
// by typing and reads the result from the project register Dm->TablePrnr and from the recorded
// statuses and messages in Ui.
class ProjectChooserTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    // A fatal failure inside the base SetUp only returns from that call, so the chooser lookup is
    // skipped explicitly rather than run on a window that failed to set up.
    if (HasFatalFailure()) return;
    Chooser = Child<TTalComboboxList>(Main, "ComboBoxListPrnr");
    ASSERT_NE(Chooser, nullptr);
  }

  // Activates the window and focuses the chooser, then flushes events so the focus takes effect;
  // selecting all first makes the typed text replace what the edit showed instead of being
  // appended, and the final flush lets the completer and chooser handlers react before the test
  // checks.
  void Type(const QString& text) {
    Main->activateWindow();
    Chooser->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    Chooser->lineEdit()->selectAll();
    QTest::keyClicks(Chooser->lineEdit(), text);
    QApplication::processEvents();
  }
  // The number of the register's current record, which is what a choice in the chooser makes
  // current.
  QString CurrentPrnr() { return Dm->TablePrnr.FieldByName(QStringLiteral("prnr")).AsString(); }
  // Counts matching tekprnr rows through its own query, so a project stored twice by an add shows
  // up as a count of 2.
  int StoredProjects(const QString& prnr) {
    TDataset q(&Dm->MyConnection1, QStringLiteral("count"));
    q.SetSQL(QStringLiteral("SELECT prnr FROM tekprnr WHERE prnr = :prnr"));
    q.SetParam(QStringLiteral("prnr"), prnr);
    q.Open();
    return q.RecordCount();
  }

  TTalComboboxList* Chooser = nullptr;
};

TEST_F(ProjectChooserTest, OffersTheOfficeProjectsWhoseStateIsEmptyAfterStart) {
  // The demo's office list stores no state for its projects (NULL): all three run.
  EXPECT_EQ(Chooser->AllItems(), QStringList({"4001 Nieuwbouw basisschool De Regenboog",
                                              "4002 Renovatie kantoorpand Stationsplein",
                                              "5400 Bedrijfshal Kanaalweg"}));
  // The status names the number of listed projects in parentheses; on failure all statuses are
  // printed joined by bars.
  EXPECT_TRUE(Ui.Statuses.contains("Kies uit alle VRIXprojecten (3)")) << Ui.Statuses.join('|').toStdString();
}

TEST_F(ProjectChooserTest, WithoutAnOfficeListTheChooserKeepsTheRegistersProjects) {
  Dm->MyConnection1.ExecSQL(QStringLiteral("INSERT INTO tekprnr (prnr, promschr) VALUES (?, ?)"),
                            {QStringLiteral("6000"), QStringLiteral("Alleen in het register")});
  // An emptied office table and a dropped one must both fall back to the register's own projects,
  // including 6000, which only the register holds.
  for (const bool dropped : {false, true}) {
    if (dropped) Dm->MyConnection1.ExecSQL(QStringLiteral("DROP TABLE projstat"));
    else Dm->MyConnection1.ExecSQL(QStringLiteral("DELETE FROM projstat"));
    // Statuses are cleared before the register is reopened, so the check below sees only messages
    // caused by this reopening, which rebuilds the chooser list.
    Ui.Statuses.clear();
    Dm->TablePrnr.Close();
    Dm->TablePrnr.Open();
    EXPECT_EQ(Chooser->AllItems(), QStringList({"4001 Nieuwbouw basisschool De Regenboog",
                                                "4002 Renovatie kantoorpand Stationsplein",
                                                "5400 Bedrijfshal Kanaalweg", "6000 Alleen in het register"}))
        << dropped;
    EXPECT_FALSE(Ui.Statuses.join('|').contains("Kies uit alle VRIXprojecten")) << dropped;
  }
}

TEST_F(ProjectChooserTest, TypingNarrowsTheListAndTheKeyboardPicksAProject) {
  // Starting from 5400 makes the later choice of 4001 a visible change of the current project.
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("5400")));
  Type("400");
  // 5400 holds "400" as well.
  EXPECT_EQ(Chooser->VisibleItems(), QStringList({"4001 Nieuwbouw basisschool De Regenboog",
                                                  "4002 Renovatie kantoorpand Stationsplein",
                                                  "5400 Bedrijfshal Kanaalweg"}));
  // With three matches nothing is completed, so the edit still holds just the typed text.
  EXPECT_EQ(Chooser->currentText(), "400");
  EXPECT_TRUE(Chooser->lineEdit()->hasFocus() || QApplication::focusWidget() == Chooser);
  QAbstractItemView* popup = Chooser->completer()->popup();
  ASSERT_TRUE(popup->isVisible());
  // Down moves into the popup's first row; Return then picks it, making 4001 the register's
  // current record and putting its full line in the chooser.
  QTest::keyClick(popup, Qt::Key_Down);
  EXPECT_EQ(popup->currentIndex().data().toString(), "4001 Nieuwbouw basisschool De Regenboog");
  QTest::keyClick(popup, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(CurrentPrnr(), "4001");
  EXPECT_EQ(Chooser->currentText(), "4001 Nieuwbouw basisschool De Regenboog");
}

TEST_F(ProjectChooserTest, TypingAFullNumberCompletesAndMakesItCurrent) {
  Type("5400");
  EXPECT_EQ(CurrentPrnr(), "5400");
  EXPECT_EQ(Chooser->currentText(), "5400 Bedrijfshal Kanaalweg");
  // The completed part after the typed text is selected, so typing on replaces it.
  EXPECT_EQ(Chooser->lineEdit()->selectedText(), " Bedrijfshal Kanaalweg");
  // The list closes on completion.
  QApplication::processEvents();
  EXPECT_FALSE(Chooser->completer()->popup()->isVisible());
}

// Return on a number: a project of the register becomes current; an unknown one is named on the
// status line and the chooser names the project whose drawings are shown again.
TEST_F(ProjectChooserTest, ReturnOnANumberGoesToItsProjectOrSaysItIsUnknown) {
  // Starting at 4001 shows that an unknown number leaves the current project where it was.
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
  // The cases run in order, each starting from the project the previous one left current: "40" is
  // only a prefix and is not found, "4002 " with a trailing space is found, and "77 34" is
  // reported by its first word only.
  const struct {
    const char* typed;
    const char* status;  // the last status line; empty: not looked at
    const char* prnr;
    const char* chooser;
  } cases[] = {
      {"9999", "Project 9999 niet gevonden", "4001", "4001 Nieuwbouw basisschool De Regenboog"},
      {"40", "Project 40 niet gevonden", "4001", "4001 Nieuwbouw basisschool De Regenboog"},
      {"4002 ", "", "4002", "4002 Renovatie kantoorpand Stationsplein"},
      {"77 34", "Project 77 niet gevonden", "4002", "4002 Renovatie kantoorpand Stationsplein"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(QString::fromLatin1(c.typed));
    Ui.Statuses.clear();
    QWidget* popup = Chooser->completer()->popup();
    // Return goes to the popup while it is open, since it then takes the keys, and otherwise to
    // the line edit.
    QTest::keyClick(popup->isVisible() ? popup : static_cast<QWidget*>(Chooser->lineEdit()), Qt::Key_Return);
    QApplication::processEvents();
    // An empty expected status means the status line is not checked for that case.
    if (*c.status) {
      ASSERT_FALSE(Ui.Statuses.isEmpty());
      EXPECT_EQ(Ui.Statuses.constLast(), QString::fromLatin1(c.status));
    }
    EXPECT_EQ(CurrentPrnr(), QString::fromLatin1(c.prnr));
    EXPECT_EQ(Chooser->currentText(), QString::fromLatin1(c.chooser));
  }
}

TEST_F(ProjectChooserTest, AnOfficeProjectNotInTheRegisterIsAddedOnce) {
  // An office project with state A that the register lacks; after the add button the chooser lists
  // four office projects.
  Dm->MyConnection1.ExecSQL(QStringLiteral("INSERT INTO projstat (prnr, promschr, s) VALUES (?, ?, ?)"),
                            {QStringLiteral("4010"), QStringLiteral("Sporthal 50% groter"), QStringLiteral("A")});
  Child<QToolButton>(Main, "ButtonProjectAdd")->click();
  QApplication::processEvents();
  EXPECT_EQ(Chooser->AllItems().size(), 4);
  EXPECT_TRUE(Ui.Statuses.contains("Kies uit alle VRIXprojecten (4)"));
  // Typing the full number completes it and, as the register lacks it, stores it there with the
  // office name, exactly once.
  Type("4010");
  EXPECT_EQ(CurrentPrnr(), "4010");
  EXPECT_EQ(Dm->TablePrnr.FieldByName(QStringLiteral("promschr")).AsString(), "Sporthal 50% groter");
  EXPECT_EQ(StoredProjects("4010"), 1);
  // The record editor holds the new project, its name open to change, without being shown.
  TFormDBEdit* editor = Main->RecordEditor()->DBEditForm();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(editor->Currentdataset(), &Dm->TablePrnr);
  EXPECT_EQ(editor->Options(), "AB");
  EXPECT_EQ(editor->StringGridDB()->item(0, 1)->text(), "4010");
  // Collects the value column of the editor grid, so the name is found whatever row it lands on.
  QStringList values;
  for (int row = 0; row < editor->StringGridDB()->rowCount(); ++row)
    if (QTableWidgetItem* item = editor->StringGridDB()->item(row, 1)) values.append(item->text());
  EXPECT_TRUE(values.contains("Sporthal 50% groter")) << values.join('|').toStdString();
  // The chooser now lists the register's projects, the new one among them.
  EXPECT_TRUE(Chooser->AllItems().contains("4010 Sporthal 50% groter"));
  // Setting the text by program (the project became current) does not add it again.
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
  ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4010")));
  EXPECT_EQ(StoredProjects("4010"), 1);
  // No plain message was shown anywhere during the add; all texts are printed on failure.
  EXPECT_TRUE(Ui.Texts("Plain").isEmpty()) << Ui.Texts().join('|').toStdString();
}

TEST_F(ProjectChooserTest, AProjectAnotherWorkstationAddedFirstIsShownWithTheDatabaseMessage) {
  // The office lists 4011 without a state, so the add button puts it in the chooser.
  Dm->MyConnection1.ExecSQL(QStringLiteral("INSERT INTO projstat (prnr, promschr) VALUES (?, ?)"),
                            {QStringLiteral("4011"), QStringLiteral("Brug")});
  Child<QToolButton>(Main, "ButtonProjectAdd")->click();
  QApplication::processEvents();
  // Another workstation adds it while this one still shows the old project list.
  Dm->MyConnection1.ExecSQL(QStringLiteral("INSERT INTO tekprnr (prnr, promschr) VALUES (?, ?)"),
                            {QStringLiteral("4011"), QStringLiteral("Brug (elders)")});
  // Typing 4011 now tries to store a project that the register already holds; the test expects one
  // plain message without the raw UNIQUE error, the table back in browse state, and the other
  // workstation's row, with its name, made current.
  Type("4011");
  const QStringList plain = Ui.Texts("Plain");
  ASSERT_EQ(plain.size(), 1) << Ui.Texts().join('|').toStdString();
  EXPECT_FALSE(plain.constFirst().contains("UNIQUE", Qt::CaseInsensitive)) << plain.constFirst().toStdString();
  EXPECT_EQ(Dm->TablePrnr.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(CurrentPrnr(), "4011");
  EXPECT_EQ(Dm->TablePrnr.FieldByName(QStringLiteral("promschr")).AsString(), "Brug (elders)");
  EXPECT_EQ(StoredProjects("4011"), 1);
}

TEST_F(ProjectChooserTest, SyncGivesTheSelectedProjectsTheOfficeNames) {
  Dm->MyConnection1.ExecSQL(QStringLiteral("UPDATE projstat SET promschr = ? WHERE prnr = ?"),
                            {QStringLiteral("Basisschool De Regenboog 2"), QStringLiteral("4001")});
  Dm->MyConnection1.ExecSQL(QStringLiteral("UPDATE projstat SET promschr = ? WHERE prnr = ?"),
                            {QStringLiteral("Kantoor (nieuw)"), QStringLiteral("4002")});
  // An empty office name for 5400 must leave its register name unchanged.
  Dm->MyConnection1.ExecSQL(QStringLiteral("UPDATE projstat SET promschr = ? WHERE prnr = ?"),
                            {QStringLiteral(""), QStringLiteral("5400")});
  auto* grid = Child<TDBGrid>(Main, "DBGridPrnr");
  const int prnr = Dm->TablePrnr.FieldIndex(QStringLiteral("prnr"));
  // Selects every grid row except 4002, reading each row's number from the table column.
  for (int row = 0; row < Dm->TablePrnr.RowCount(); ++row)
    if (Dm->TablePrnr.TextAt(row, prnr) != QStringLiteral("4002")) grid->SetRowSelected(row, true);
  Ui.Statuses.clear();
  // The sync action copies office names into the selected register rows.
  Main->findChild<QAction*>(QStringLiteral("SyncProjectnaam1"))->trigger();
  // Locates a project and returns its register name; a failed locate is reported but the name of
  // whatever record is current is still returned.
  const auto name = [this](const char* nr) {
    EXPECT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QString::fromLatin1(nr)));
    return Dm->TablePrnr.FieldByName(QStringLiteral("promschr")).AsString();
  };
  EXPECT_EQ(name("4001"), "Basisschool De Regenboog 2");
  EXPECT_EQ(name("4002"), "Renovatie kantoorpand Stationsplein");  // not selected
  EXPECT_EQ(name("5400"), "Bedrijfshal Kanaalweg");                // no office name: kept
  // One status per renamed project, with its old name, numbered against the two selected rows;
  // 5400 was selected but kept its name, so only 1 of 2 is reported.
  EXPECT_EQ(Ui.Statuses, QStringList({"4001 Nieuwbouw basisschool De Regenboog verwerkt (1/2)"}));
  // The chooser list is rebuilt and shows the new office name.
  EXPECT_TRUE(Chooser->AllItems().contains("4001 Basisschool De Regenboog 2"));
  EXPECT_TRUE(Ui.Texts("Plain").isEmpty());
}

}  // namespace

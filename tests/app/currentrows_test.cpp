// What the real main window says of the register on the demo drive: the caption and the
// record panel name the current project, drawing and revision after every change, wherever
// the focus is; a new drawing row proposes a number its author does not have yet.
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "tdbgrid.h"
#include "tformvrixversie.h"
#include "trecordpanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

class CurrentRowsTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
    // The focus is on neither grid: what the window says must not depend on it.
    Focus(Child<QLineEdit>(Main, "EditSearchOnderw"));
  }

  TDBGrid* TekGrid() { return Child<TDBGrid>(Main, "DBGridTek"); }
  void GotoDrawing(const QString& aut, const QString& tnr) {
    ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("aut;tnr"), {aut, tnr})) << tnr.toStdString();
  }
  QString Tek(const char* field) { return Dm->TableTek.FieldByName(QString::fromLatin1(field)).AsString(); }
  // The values the record panel shows, by field name.
  QString Panel(const char* field) {
    QApplication::processEvents();  // the panel follows once the events ran
    auto* panel = Child<TRecordPanel>(Main, "StringGridDB");
    const int row = Dm->TableTek.FieldIndex(QString::fromLatin1(field));
    const QTableWidgetItem* item = panel && row >= 0 ? panel->item(row, 1) : nullptr;
    return item ? item->text() : QStringLiteral("<none>");
  }
  void SetTnrBox(const QString& text) { Child<QLineEdit>(Main, "EditTnr")->setText(text); }
};

// After each step the caption names what is current now, never what was current before.
TEST_F(CurrentRowsTest, TheCaptionFollowsEveryChange) {
  const struct {
    const char* name;
    std::function<void()> step;
    const char* caption;  // the whole caption
  } steps[] = {
      {"another project", [&] { ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4002"))); },
       "VRIXversie: 4002 Renovatie kantoorpand Stationsplein, BLAD :001 Bestaande toestand ,WIJZIGING :A "
       "dd:20-11-2023"},
      {"back, and a drawing", [&] {
         ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
         GotoDrawing(QStringLiteral("ARCH"), QStringLiteral("101"));
       },
       "VRIXversie: 4001 Nieuwbouw basisschool De Regenboog, BLAD :101 Situatie ,WIJZIGING :B dd:02-10-2023"},
      {"a new revision", [&] {
         Ui.Answer(TAnswer::Ok);  // the previous publication goes
         Dm->TableWijz.Append();
         Dm->TableWijz.FieldByName(QStringLiteral("wijzdat")).SetAsString(QStringLiteral("01-03-2024"));
       },
       "VRIXversie: 4001 Nieuwbouw basisschool De Regenboog, BLAD :101 Situatie ,WIJZIGING :C dd:01-03-2024"},
      {"the new revision cancelled", [&] { Dm->TableWijz.Cancel(); },
       "VRIXversie: 4001 Nieuwbouw basisschool De Regenboog, BLAD :101 Situatie ,WIJZIGING :B dd:02-10-2023"},
      {"the subject edited", [&] {
         Dm->TableTek.Edit();
         Dm->TableTek.FieldByName(QStringLiteral("onderw")).SetAsString(QStringLiteral("Situatie en omgeving"));
         Dm->TableTek.Post();
       },
       "VRIXversie: 4001 Nieuwbouw basisschool De Regenboog, BLAD :101 Situatie en omgeving ,WIJZIGING :B "
       "dd:02-10-2023"},
      {"a drawing without revisions deleted", [&] {
         GotoDrawing(QStringLiteral("ARCH"), QStringLiteral("220"));
         Dm->TableTek.Delete();
       },
       nullptr},
      {"a filter that leaves nothing", [&] { SetTnrBox(QStringLiteral("999")); },
       "VRIXversie: 4001 Nieuwbouw basisschool De Regenboog"},
      {"the filter emptied", [&] { SetTnrBox(QString()); }, nullptr},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.step();
    QApplication::processEvents();  // the caption follows once the events ran
    const QString caption = Main->windowTitle();
    if (s.caption) {
      EXPECT_EQ(caption, QString::fromUtf8(s.caption));
    } else {
      // The drawing current now, whichever the table moved to.
      EXPECT_TRUE(caption.contains(QStringLiteral(", BLAD :") + Tek("tnr") + u' ' + Tek("onderw") + u' '))
          << caption.toStdString();
      EXPECT_FALSE(caption.contains(QStringLiteral("BLAD :220"))) << caption.toStdString();
    }
  }
}

// The record panel shows the current drawing, a new row as it is being entered, or nothing
// when the list is empty.
TEST_F(CurrentRowsTest, TheRecordPanelShowsTheCurrentRowOrNothing) {
  GotoDrawing(QStringLiteral("ARCH"), QStringLiteral("103"));
  const struct {
    const char* name;
    std::function<void()> step;
    const char* tnr;
    const char* onderw;
  } steps[] = {
      {"a drawing", [] {}, "103", "Plattegrond verdieping"},
      {"a new row", [&] { Dm->TableTek.Insert(); }, "104", "Plattegrond verdieping"},
      {"the new row's subject typed",
       [&] { Dm->TableTek.FieldByName(QStringLiteral("onderw")).SetAsString(QStringLiteral("Dak")); }, "104", "Dak"},
      {"the new row cancelled", [&] { Dm->TableTek.Cancel(); }, "103", "Plattegrond verdieping"},
      {"a filter that leaves nothing", [&] { SetTnrBox(QStringLiteral("999")); }, "", ""},
      {"a filter on one drawing", [&] { SetTnrBox(QStringLiteral("K02")); }, "K02", "Vloer begane grond"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.step();
    EXPECT_EQ(Panel("tnr"), QString::fromLatin1(s.tnr));
    EXPECT_EQ(Panel("onderw"), QString::fromLatin1(s.onderw));
  }
}

// A new drawing row takes the current drawing as its template and proposes the next number
// that no drawing of the project and author has, also one the filter hides.
TEST_F(CurrentRowsTest, ANewDrawingProposesANumberItsAuthorDoesNotHave) {
  const struct {
    const char* prnr;
    const char* aut;
    const char* tnr;
    const char* filter;  // the number box
    const char* proposal;
  } cases[] = {
      {"4001", "CONS", "K01", "", "K03"},  // K02 exists
      {"4001", "CONS", "K01", "K01", "K03"},  // K02 exists, hidden by the filter
      {"4001", "ARCH", "101", "", "104"},  // 102 and 103 exist
      {"4001", "ARCH", "211", "", "212"},
      {"4001", "INST", "W01", "", "W02"},  // ARCH's numbers do not count for INST
      {"4002", "ARCH", "010", "", "012"},  // 011 exists
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prnr) + "/" + c.tnr + " filter " + c.filter);
    ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QString::fromLatin1(c.prnr)));
    SetTnrBox(QString::fromLatin1(c.filter));
    GotoDrawing(QString::fromLatin1(c.aut), QString::fromLatin1(c.tnr));
    Focus(TekGrid());
    QTest::keyClick(TekGrid(), Qt::Key_Insert);
    ASSERT_EQ(Dm->TableTek.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Tek("tnr"), QString::fromLatin1(c.proposal));
    EXPECT_EQ(Tek("aut"), QString::fromLatin1(c.aut));
    QTest::keyClick(TekGrid(), Qt::Key_Escape);
    ASSERT_EQ(Dm->TableTek.State(), TDataSetState::dsBrowse);
  }
  SetTnrBox(QString());
}

}  // namespace

// The search window: typing into its boxes shows the drawings found after a pause, the grid
// is read-only, and a double click hands the drawing over for the jump.
#include "registeruifixture.h"
#include "tformzoek.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// Fixture building a fresh search form per test on the fixture's connection. Each drawing handed
// over is recorded in Jumps as "prnr/aut/fase/tnr".
class FormZoekTest : public TRegisterUiFixture {
protected:
  void SetUp() override {
    TRegisterUiFixture::SetUp();
    Form = std::make_unique<TFormZoek>(Dm->MyConnection1);
    Form->OnZoekSleutel = [this](const TZoekKey& key) {
      Jumps.append(key.Prnr + "/" + key.Aut + "/" + key.Fase + "/" + key.Tnr);
    };
    Form->show();
    Grid = Form->findChild<QTableWidget*>("DBGridZoek");
    ASSERT_NE(Grid, nullptr);
  }
  void TearDown() override {
    // The form is destroyed before the base TearDown runs, because it was built on Dm's
    // connection.
    Form.reset();
    TRegisterUiFixture::TearDown();
  }

  QLineEdit* Box(const char* name) { return Form->findChild<QLineEdit*>(name); }
  // Types `text` into a box and waits until the query after the pause ran.
  void TypeAndWait(const char* box, const QString& text) {
    // Waiting on the query counter, rather than on the grid, confirms that a query ran after the
    // pause. The wait gives up after 5000 ms.
    const int before = Form->QueryCount();
    QTest::keyClicks(Box(box), text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form->QueryCount() > before; }, 5000));
  }
  // Each grid row is rendered as "prnr/aut/fase/tnr subject", for example "4001/ABC1/04/101 Gevels
  // noord".
  QStringList Shown() const {
    QStringList rows;
    for (int r = 0; r < Grid->rowCount(); ++r)
      rows.append(Grid->item(r, 0)->text() + "/" + Grid->item(r, 1)->text() + "/" + Grid->item(r, 2)->text() + "/" +
                  Grid->item(r, 3)->text() + " " + Grid->item(r, 4)->text());
    return rows;
  }

  std::unique_ptr<TFormZoek> Form;
  QTableWidget* Grid = nullptr;
  QStringList Jumps;
};

TEST_F(FormZoekTest, TypingAWordRunsOneQueryAfterThePause) {
  EXPECT_EQ(Form->windowTitle(), "Zoekformulier");
  EXPECT_EQ(Box("EditPrnr")->toolTip(), "Projectnummer (geen wildcard nodig)");
  EXPECT_EQ(Box("EditOndw")->toolTip(), "Onderwerp (geen wildcard nodig)");
  EXPECT_EQ(Grid->rowCount(), 0);
  QTest::keyClicks(Box("EditOndw"), "GEVEL");
  // Nothing is read while the user is still typing.
  EXPECT_EQ(Form->QueryCount(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->QueryCount() > 0; }, 5000));
  // Five key clicks within the pause lead to exactly one query.
  EXPECT_EQ(Form->QueryCount(), 1);
  EXPECT_EQ(Shown(), QStringList({"4001/ABC1/04/101 Gevels noord"}));
  EXPECT_EQ(Form->findChild<QLabel*>("LabelAantal")->text(), "1 tekeningen");

  TypeAndWait("EditPrnr", "40");
  EXPECT_EQ(Shown(), QStringList({"4001/ABC1/04/101 Gevels noord"}));
  Box("EditOndw")->clear();
  // The queries so far are "GEVEL", then "40" with it. Clearing the subject box runs the third
  // query.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form->QueryCount() == 3; }, 5000));
  EXPECT_EQ(Shown(), QStringList({"4001/ABC1/04/101 Gevels noord", "4001/ABC1/04/102 Plattegrond"}));
  TypeAndWait("EditTnr", "%");
  // A literal "%" in the drawing number matches nothing, and the count label is then empty.
  EXPECT_TRUE(Shown().isEmpty());
  EXPECT_EQ(Form->findChild<QLabel*>("LabelAantal")->text(), "");
}

TEST_F(FormZoekTest, EmptyBoxesShowNothingAndTheGridIsReadOnly) {
  TypeAndWait("EditTnr", "10");
  ASSERT_EQ(Grid->rowCount(), 2);
  EXPECT_EQ(Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  const int queries = Form->QueryCount();
  Box("EditTnr")->clear();
  // Waiting longer than the pause proves that emptied boxes start no query and simply empty the
  // grid.
  QTest::qWait(TFormZoek::TypingPauseMs + 200);
  EXPECT_EQ(Grid->rowCount(), 0);
  EXPECT_EQ(Form->QueryCount(), queries);
}

TEST_F(FormZoekTest, ADoubleClickSetsTheCaptionClosesAndHandsOverTheDrawing) {
  TypeAndWait("EditPrnr", "4001");
  ASSERT_EQ(Grid->rowCount(), 2);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  const QRect cell = Grid->visualRect(Grid->model()->index(1, 3));
  // The single click selects row 1 (drawing 102) before the double click hands it over.
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, cell.center());
  // The caption becomes "prnr,tnr" of the clicked drawing.
  EXPECT_EQ(Form->windowTitle(), "4001,102");
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Jumps, QStringList({"4001/ABC1/04/102"}));
}

}  // namespace

namespace {

TEST_F(FormZoekTest, ClosingOtherwiseHandsOverTheCurrentRowOrNothing) {
  // Closing with an empty grid hands nothing over.
  Form->reject();
  EXPECT_TRUE(Jumps.isEmpty());
  Form->show();
  TypeAndWait("EditTnr", "102");
  ASSERT_EQ(Grid->rowCount(), 1);
  // Escape closes the form and hands over the one row found, as a double click does.
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Jumps, QStringList({"4001/ABC1/04/102"}));
}

}  // namespace

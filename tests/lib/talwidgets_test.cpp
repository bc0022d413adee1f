/*
 * Tests three widget helpers: the Escape check that asks before cancelling, fitting a combo box
 * drop-down to its widest item, and filling a list from a recursive file search. Escape presses
 * and releases are posted to the event queue, and the scripted interaction supplies the yes or no
 * answer and records the question asked.
 */
#include "talwidgets.h"
#include "qtprint.h"

#include "scriptedinteraction.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>

#include <cmath>

#include <gtest/gtest.h>

namespace {
// Posted rather than sent, so the key is delivered only when pending events are processed.
void PostKey(QWidget* target, QEvent::Type type) {
  QCoreApplication::postEvent(target, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
}

class EscapeTest : public ::testing::Test {
protected:
  QWidget target;
  TScriptedInteraction ui;
};

TEST_F(EscapeTest, NoEscapeNoQuestion) {
  bool cancel = false;
  AskCancelOnEscape(cancel);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(ui.Shown.isEmpty());
}

TEST_F(EscapeTest, HeldEscapeAsksAndYesCancels) {
  bool cancel = false;
  AskCancelOnEscape(cancel);  // installs the watch
  PostKey(&target, QEvent::KeyPress);
  ui.Answer(TAnswer::Yes);
  AskCancelOnEscape(cancel);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(ui.Texts("YesNo"), QStringList{QStringLiteral("Cancel ?")});
}

TEST_F(EscapeTest, NoAnswerKeepsGoingAndReleasedKeyIsNotDown) {
  bool cancel = false;
  PostKey(&target, QEvent::KeyPress);
  ui.Answer(TAnswer::No);
  AskCancelOnEscape(cancel);
  EXPECT_FALSE(cancel);
  PostKey(&target, QEvent::KeyPress);
  PostKey(&target, QEvent::KeyRelease);
  AskCancelOnEscape(cancel);  // pressed and released before the check: no question
  EXPECT_FALSE(cancel);
  EXPECT_EQ(ui.Texts("YesNo").size(), 1);
  // A final release leaves the key up after two presses.
  PostKey(&target, QEvent::KeyRelease);
}

TEST(FitDropDownWidth, WidestItemOrControlWidth) {
  QComboBox combo;
  combo.resize(60, 24);
  const QString longItem = QStringLiteral("Een heel erg lange omschrijving van een auteur");
  combo.addItems({QStringLiteral("kort"), longItem});
  FitDropDownWidth(&combo);
  const QFontMetrics fm(combo.font());
  // Expected width: the widest item's advance plus 8, times 1.1, rounded to the nearest pixel.
  const int expected = static_cast<int>(std::lround((fm.horizontalAdvance(longItem) + 8) * 1.1));
  EXPECT_EQ(combo.view()->minimumWidth(), expected);

  QComboBox wide;
  wide.resize(900, 24);
  wide.addItems({QStringLiteral("kort")});
  FitDropDownWidth(&wide);
  // A control wider than its items keeps its own width.
  EXPECT_EQ(wide.view()->minimumWidth(), 900);

  wide.setMaxVisibleItems(3);
  wide.addItems({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
  FitDropDownWidth(&wide);
  // With more items than visible rows the list scrolls, so the scrollbar width plus 20 is added to
  // the control width.
  EXPECT_EQ(wide.view()->minimumWidth(), 900 + wide.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &wide) + 20);
}

TEST(FillListWithFiles, ShowsTheRecursiveSearchInItsOrder) {
  TTempDrive drive;
  TScriptedInteraction ui;
  drive.MakeFile(QStringLiteral("p/b.pdf"));
  drive.MakeFile(QStringLiteral("p/s/a.pdf"));
  QListWidget list;
  list.addItem(QStringLiteral("old"));
  // The folder is given with a drive letter and backslash; the old item is replaced, and the hit
  // in the subfolder comes before the folder's own file.
  FillListWithFiles(QStringLiteral("k:\\p"), QStringLiteral("*.pdf"), &list);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(0)->text(), drive.Path(QStringLiteral("p/s/a.pdf")));
  EXPECT_EQ(list.item(1)->text(), drive.Path(QStringLiteral("p/b.pdf")));
}
}  // namespace

// The Qt user interaction: timed boxes close themselves (and only themselves), stay in expert
// mode, the log keeps only lines written in expert mode, and the check list answers.
#include "apptestenv.h"
#include "qtuserinteraction.h"
#include "tfindreplacedialog.h"
#include "tformdlglistbox.h"
#include "tformlog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include <memory>

namespace {

class QtUserInteractionTest : public ::testing::Test {
protected:
  void SetUp() override { FPrevious = SetUserInteraction(&Ui); }
  void TearDown() override {
    FTimers.reset();  // a timer still waiting must not fire into a finished test
    SetUserInteraction(FPrevious);
  }
  // The context of every timer of a test: the fixture owns it, so no timer outlives the test.
  QObject* Timers() const { return FTimers.get(); }

  // The modal box now open, if any.
  static QMessageBox* OpenBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }
  // Closes whatever modal window is open after `ms` and says whether one was; keeps a test
  // from hanging when a box does not close itself.
  void Watchdog(int ms, bool* found, QString* text = nullptr) {
    QTimer::singleShot(ms, Timers(), [found, text] {
      QWidget* w = QApplication::activeModalWidget();
      *found = w != nullptr;
      if (auto* box = qobject_cast<QMessageBox*>(w); box && text) *text = box->text();
      if (w) w->close();
    });
  }

  TQtUserInteraction Ui;

private:
  TUserInteraction* FPrevious = nullptr;
  std::unique_ptr<QObject> FTimers = std::make_unique<QObject>();
};

TEST_F(QtUserInteractionTest, TimedBoxClosesItselfUnlessExpert) {
  Ui.SetTimedDurationOverride(50);
  bool leftOpen = false;
  Watchdog(3000, &leftOpen);
  ShowTimedMessage(QStringLiteral("Wis regels 1 voor 1 aub..."));
  EXPECT_FALSE(leftOpen);  // it closed itself long before the watchdog

  Ui.SetExpert(true);
  bool stillOpen = false;
  QString text;
  Watchdog(600, &stillOpen, &text);
  ShowTimedMessage(QStringLiteral("Blijft staan"));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(text, QStringLiteral("Blijft staan"));
  Ui.SetExpert(false);
}

TEST_F(QtUserInteractionTest, TimerOfAClosedBoxLeavesTheNextBoxAlone) {
  Ui.SetTimedDurationOverride(300);
  // The user closes the timed box at once...
  QTimer::singleShot(20, Timers(), [] {
    if (QMessageBox* b = OpenBox()) b->close();
  });
  ShowTimedNotice(QStringLiteral("Map aangemaakt"));
  // ...and the next box, a plain one, must not be closed by the first box's timer.
  bool secondStillOpen = false;
  QString text;
  Watchdog(800, &secondStillOpen, &text);
  ShowPlainMessage(QStringLiteral("Tweede melding"));
  EXPECT_TRUE(secondStillOpen);
  EXPECT_EQ(text, QStringLiteral("Tweede melding"));
}

TEST_F(QtUserInteractionTest, TimerClosesItsOwnBoxNotTheWindowOnTop) {
  Ui.SetTimedDurationOverride(200);
  // While the timed box is open another box opens on top of it (an event of the program).
  bool topStillOpen = false;
  QString topText;
  bool timedClosedMeanwhile = false;
  QTimer::singleShot(20, Timers(), [&] {
    QWidget* timed = QApplication::activeModalWidget();
    QTimer::singleShot(700, Timers(), [&, timed] {
      QWidget* w = QApplication::activeModalWidget();
      topStillOpen = w && w != timed;
      if (auto* box = qobject_cast<QMessageBox*>(w)) topText = box->text();
      timedClosedMeanwhile = timed && !timed->isVisible();
      if (w) w->close();
    });
    ShowPlainMessage(QStringLiteral("Bovenop"));
  });
  bool leftOpen = false;
  Watchdog(3000, &leftOpen);
  ShowTimedMessage(QStringLiteral("Onder"));
  EXPECT_TRUE(topStillOpen);
  EXPECT_EQ(topText, QStringLiteral("Bovenop"));
  EXPECT_TRUE(timedClosedMeanwhile);
  EXPECT_FALSE(leftOpen);
}

TEST_F(QtUserInteractionTest, AutomationClosesEveryBoxAndQuestionsAnswerCancel) {
  Ui.SetCloseMessagesAfter(30);
  bool leftOpen = false;
  Watchdog(3000, &leftOpen);
  ShowPlainMessage(QStringLiteral("Bericht"));
  EXPECT_EQ(AskYesNoCancel(QStringLiteral("Doorgaan?")), TAnswer::Cancel);
  EXPECT_EQ(AskYesNo(QStringLiteral("Doorgaan?")), TAnswer::No);
  EXPECT_FALSE(leftOpen);
}

TEST_F(QtUserInteractionTest, QuestionsReturnTheButtonPressed) {
  QTimer::singleShot(20, Timers(), [] {
    if (QMessageBox* b = OpenBox()) b->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(AskYesNo(QStringLiteral("Verwijderen?")), TAnswer::Yes);
  QTimer::singleShot(20, Timers(), [] {
    if (QMessageBox* b = OpenBox()) b->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(AskOkCancel(QStringLiteral("Delete record?")), TAnswer::Ok);
}

TEST_F(QtUserInteractionTest, LogKeepsOnlyLinesWrittenInExpertMode) {
  TFormLog log;
  Ui.SetLogWindow(&log);
  LogLine(QStringLiteral("verloren"));
  Ui.SetExpert(true);
  LogLine(QStringLiteral("bewaard"));
  Ui.SetExpert(false);
  LogLine(QStringLiteral("ook verloren"));
  EXPECT_EQ(log.Lines(), (QStringList{"MemoLog", "bewaard"}));
  // "Clear Memo" empties the memo.
  QAction* clear = log.findChild<QAction*>(QStringLiteral("ClearMemo"));
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->text(), QStringLiteral("Clear Memo"));
  clear->trigger();
  EXPECT_TRUE(log.Lines().isEmpty());
  // Without a log window lines are dropped.
  Ui.SetLogWindow(nullptr);
  Ui.SetExpert(true);
  LogLine(QStringLiteral("nergens"));
  Ui.SetExpert(false);
  EXPECT_TRUE(log.Lines().isEmpty());
}

TEST_F(QtUserInteractionTest, StatusGoesToTheSinkOnceThereIsOne) {
  QStringList seen;
  ShowStatus(QStringLiteral("te vroeg"));
  Ui.SetStatusSink([&seen](const QString& t) { seen.append(t); });
  ShowStatus(QStringLiteral("Fontsize: 10"));
  EXPECT_EQ(seen, QStringList{"Fontsize: 10"});
}

TEST_F(QtUserInteractionTest, CheckListCheckAllAndCancel) {
  TFormDlgListbox& dlg = *Ui.CheckListDialog();
  QTimer::singleShot(20, Timers(), [&dlg] {
    EXPECT_TRUE(dlg.CheckAll()->isVisible());
    EXPECT_EQ(dlg.CheckAll()->text(), QStringLiteral("Alle Bestanden"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Bestanden verwijderen"));
    dlg.CheckAll()->click();  // checks every item
    dlg.accept();
  });
  auto states = Ui.CheckList(QStringLiteral("Bestanden verwijderen"), QStringLiteral("Alle Bestanden"),
                             {"a.pdf", "b.pdf", "c.pdf"}, {false, true, false});
  ASSERT_TRUE(states.has_value());
  EXPECT_EQ(*states, (QVector<bool>{true, true, true}));

  QTimer::singleShot(20, Timers(), [&dlg] {
    EXPECT_FALSE(dlg.CheckAll()->isVisible());
    dlg.CheckListBox()->item(0)->setCheckState(Qt::Checked);
    dlg.reject();
  });
  EXPECT_FALSE(Ui.CheckList(QStringLiteral("Kies"), QString(), {"x"}, {false}).has_value());
}

// The user judges each file by its name: the dialog is as wide as the longest path (at least
// 500), at most as wide as the screen; a path wider than that is cut in the middle, and every
// entry shows its whole path as tooltip.
TEST_F(QtUserInteractionTest, CheckListShowsTheFileNamesWhole) {
  TFormDlgListbox& dlg = *Ui.CheckListDialog();
  const int screenWidth = dlg.screen()->availableGeometry().width();
  const QFontMetrics fm(dlg.CheckListBox()->font());
  QString huge = QStringLiteral("/k/historie/4001 Basisschool De Regenboog/tekeningen/ARCH/");
  while (fm.horizontalAdvance(huge) < 2 * screenWidth) huge += QStringLiteral("submap/");
  huge += QStringLiteral("101 Situatie.pdf");
  const QString longer =
      QStringLiteral("/k/publ/4001 Basisschool De Regenboog/tekeningen/ARCH Architect/Vervallen/oud/"
                     "101 Situatie rev B definitief.pdf");
  const struct {
    const char* name;
    QStringList items;
  } cases[] = {
      {"short names", {"a.pdf", "b.pdf"}},
      {"a long path", {"a.pdf", longer}},
      {"a path wider than the screen", {longer, huge}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int width = 0;
    QStringList shown, tips;
    QTimer::singleShot(20, Timers(), [&] {
      width = dlg.width();
      for (int i = 0; i < dlg.CheckListBox()->count(); ++i) {
        shown.append(dlg.CheckListBox()->item(i)->text());
        tips.append(dlg.CheckListBox()->item(i)->toolTip());
      }
      dlg.accept();
    });
    const auto states = Ui.CheckList(QStringLiteral("Bestanden verwijderen"), QStringLiteral("Alle Bestanden"),
                                     c.items, QVector<bool>(c.items.size(), true));
    ASSERT_TRUE(states.has_value());
    EXPECT_EQ(states->size(), c.items.size());
    EXPECT_EQ(tips, c.items);
    int widest = 0;
    for (const QString& item : c.items) widest = std::max(widest, fm.horizontalAdvance(item));
    EXPECT_GE(width, 500);
    EXPECT_LE(width, screenWidth);
    if (widest + 80 < screenWidth) {
      EXPECT_GT(width, widest);  // the longest fits whole
    } else {
      EXPECT_EQ(width, screenWidth);
    }
    ASSERT_EQ(shown.size(), c.items.size());
    for (qsizetype i = 0; i < c.items.size(); ++i) {
      const QString& item = c.items.at(i);
      // Only a dialog as wide as the screen cuts a name, and the path wider than the screen
      // is cut: its beginning and its file name stay.
      if (shown.at(i) == item) {
        EXPECT_NE(item, huge);
        continue;
      }
      EXPECT_EQ(width, screenWidth);
      EXPECT_TRUE(shown.at(i).contains(QChar(0x2026))) << shown.at(i).toStdString();
      EXPECT_TRUE(shown.at(i).startsWith(item.left(3))) << shown.at(i).toStdString();
      EXPECT_TRUE(shown.at(i).endsWith(item.section(u'/', -1))) << shown.at(i).toStdString();
    }
  }
}

TEST_F(QtUserInteractionTest, CheckListPopUpRunsOnTheCheckedStatesAndTheHeightFollowsTheItems) {
  TFormDlgListbox& dlg = *Ui.CheckListDialog();
  QVector<bool> seen;
  TCheckListExtras extras;
  extras.MaxVisibleRows = 2;
  extras.ExtraHeight = 122;
  extras.Commands.append({QStringLiteral("Kopieer"), [&seen](const QVector<bool>& checked) { seen = checked; }});
  int rowHeight = 0, height = 0;
  QStringList captions;
  QTimer::singleShot(20, Timers(), [&] {
    rowHeight = dlg.CheckListBox()->sizeHintForRow(0);
    height = dlg.height();
    EXPECT_EQ(dlg.CheckListBox()->contextMenuPolicy(), Qt::ActionsContextMenu);
    for (QAction* a : dlg.CheckListBox()->actions()) captions.append(a->text());
    dlg.CheckListBox()->item(2)->setCheckState(Qt::Checked);
    if (!dlg.CheckListBox()->actions().isEmpty()) dlg.CheckListBox()->actions().constFirst()->trigger();
    dlg.reject();
  });
  EXPECT_FALSE(Ui.CheckListWithMenu(QStringLiteral("Kies"), QString(), {"a", "b", "c"}, {true, false, false}, extras)
                   .has_value());
  EXPECT_EQ(captions, QStringList({"Kopieer"}));
  EXPECT_EQ(seen, (QVector<bool>{true, false, true}));
  ASSERT_GT(rowHeight, 0);
  EXPECT_EQ(height, 2 * rowHeight + 122);  // three items, at most two rows counted

  // The plain check list of the same dialog has no pop-up left over.
  QTimer::singleShot(20, Timers(), [&dlg, &captions] {
    captions.clear();
    for (QAction* a : dlg.CheckListBox()->actions()) captions.append(a->text());
    dlg.reject();
  });
  Ui.CheckList(QStringLiteral("Kies"), QString(), {"x"}, {false});
  EXPECT_TRUE(captions.isEmpty());
}

TEST_F(QtUserInteractionTest, TheClipboardTakesTheText) {
  Ui.SetClipboardText(QStringLiteral("\tarch architect\r\tcons constructeur"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "\tarch architect\r\tcons constructeur");
}

TEST_F(QtUserInteractionTest, FindReplaceReturnsTheTypedTextsOnOkOnly) {
  QString title, startFind;
  QTimer::singleShot(20, Timers(), [&] {
    auto* dlg = qobject_cast<TFindReplaceDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    title = dlg->windowTitle();
    startFind = dlg->FindEdit()->text();
    dlg->FindEdit()->setText(QStringLiteral("rev"));
    dlg->ReplaceEdit()->setText(QStringLiteral("versie"));
    dlg->Buttons()->button(QDialogButtonBox::Ok)->click();
  });
  const auto texts = AskFindReplace(QStringLiteral("Vervang"), {QStringLiteral("oud"), QString()});
  ASSERT_TRUE(texts.has_value());
  EXPECT_EQ(title, QStringLiteral("Vervang"));
  EXPECT_EQ(startFind, QStringLiteral("oud"));
  EXPECT_EQ(texts->Find, QStringLiteral("rev"));
  EXPECT_EQ(texts->Replace, QStringLiteral("versie"));

  QTimer::singleShot(20, Timers(), [] {
    auto* dlg = qobject_cast<TFindReplaceDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    dlg->FindEdit()->setText(QStringLiteral("rev"));
    dlg->Buttons()->button(QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(AskFindReplace(QStringLiteral("Vervang")).has_value());

  // Unattended runs close it as cancelled.
  Ui.SetCloseMessagesAfter(30);
  bool leftOpen = false;
  Watchdog(3000, &leftOpen);
  EXPECT_FALSE(AskFindReplace(QStringLiteral("Vervang")).has_value());
  EXPECT_FALSE(leftOpen);
}

TEST_F(QtUserInteractionTest, ABoxOpensOverTheDialogThatIsOpen) {
  QDialog dialog;
  QWidget* parentSeen = nullptr;
  QTimer::singleShot(20, Timers(), [&] {
    QTimer::singleShot(20, Timers(), [&parentSeen] {
      if (QMessageBox* b = OpenBox()) {
        parentSeen = b->parentWidget();
        b->close();
      }
    });
    ShowPlainMessage(QStringLiteral("Over de dialoog"));
    dialog.reject();
  });
  dialog.exec();
  EXPECT_EQ(parentSeen, &dialog);
}

}  // namespace

// The revision dialog of the bulk revision: caption, today's date when the date is empty,
// the previous input kept, OK refused without a valid date, Cancel.
#include "qtprint.h"

#include <gtest/gtest.h>
#include "scriptedinteraction.h"
#include "taldate.h"
#include "tformwijz.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

struct TSeen {
  QString Caption;
  QString Date;
  QString Initials;
  bool StayedOpenAfterOk = false;
};

// Runs the dialog; `act` runs inside its modal loop and must close it.
std::optional<TWijzInput> RunDialog(TFormWijz& dlg, const QString& caption,
                              const std::function<void(TFormWijz&)>& act) {
  QTimer::singleShot(0, &dlg, [&dlg, act] { act(dlg); });
  return dlg.Execute(caption);
}

TEST(FormWijzTest, OpensWithTodayKeepsTheInputAndAcceptsOnlyAValidDate) {
  TFormWijz dlg;
  EXPECT_EQ(dlg.objectName(), QStringLiteral("FormWijz"));
  EXPECT_EQ(dlg.EditDatum()->objectName(), QStringLiteral("EditDatum"));
  EXPECT_EQ(dlg.EditInit()->objectName(), QStringLiteral("EditInit"));

  TSeen first;
  const auto accepted = RunDialog(dlg, QStringLiteral("Wijziging C"), [&first](TFormWijz& d) {
    first.Caption = d.windowTitle();
    first.Date = d.EditDatum()->text();
    // An impossible date and a text are refused: OK leaves the dialog open.
    for (const char* bad : {"31-02-2024", "morgen", "  "}) {
      d.EditDatum()->setText(QString::fromLatin1(bad));
      d.ButtonOk()->click();
      if (!d.isVisible()) return;
    }
    first.StayedOpenAfterOk = true;
    d.EditDatum()->setText(QStringLiteral("15-03-2024"));
    d.EditInit()->setText(QStringLiteral("JV"));
    d.ButtonOk()->click();
  });
  EXPECT_EQ(first.Caption, QStringLiteral("Wijziging C"));
  EXPECT_EQ(first.Date, FormatShortDate(QDate::currentDate()));
  EXPECT_TRUE(first.StayedOpenAfterOk);
  ASSERT_TRUE(accepted.has_value());
  EXPECT_EQ(accepted->Date, QStringLiteral("15-03-2024"));
  EXPECT_EQ(accepted->Initials, QStringLiteral("JV"));

  // The next run shows the previous input; Cancel returns nothing.
  TSeen second;
  const auto cancelled = RunDialog(dlg, QStringLiteral("Wijziging !"), [&second](TFormWijz& d) {
    second.Caption = d.windowTitle();
    second.Date = d.EditDatum()->text();
    second.Initials = d.EditInit()->text();
    d.EditDatum()->clear();
    d.ButtonCancel()->click();
  });
  EXPECT_FALSE(cancelled.has_value());
  EXPECT_EQ(second.Caption, QStringLiteral("Wijziging !"));
  EXPECT_EQ(second.Date, QStringLiteral("15-03-2024"));
  EXPECT_EQ(second.Initials, QStringLiteral("JV"));

  // A date field left empty opens with today's date again.
  QString third;
  RunDialog(dlg, QStringLiteral("Wijziging A"), [&third](TFormWijz& d) {
    third = d.EditDatum()->text();
    d.reject();
  });
  EXPECT_EQ(third, FormatShortDate(QDate::currentDate()));
}

TEST(FormWijzTest, TypedImpossibleDateIsRefusedWithAMessageAndTheTypedDateKept) {
  TScriptedInteraction ui;
  TFormWijz dlg;
  bool stayedOpen = false;
  QStringList messagesAtRefusal;
  const auto accepted = RunDialog(dlg, QStringLiteral("Wijziging B"), [&](TFormWijz& d) {
    d.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    // The date field has the focus with today's date selected: typing replaces it.
    ASSERT_EQ(QApplication::focusWidget(), d.EditDatum());
    QTest::keyClicks(d.EditDatum(), QStringLiteral("31-02-2024"));
    QTest::keyClick(d.EditDatum(), Qt::Key_Return);
    stayedOpen = d.isVisible();
    messagesAtRefusal = ui.Texts(QStringLiteral("Error"));
    // Refused: the date field has the focus again with its text selected.
    EXPECT_EQ(QApplication::focusWidget(), d.EditDatum());
    QTest::keyClicks(d.EditDatum(), QStringLiteral("29-02-2024"));
    QTest::keyClick(d.EditDatum(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PH"));
    d.ButtonOk()->click();
    if (d.isVisible()) d.reject();
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(messagesAtRefusal, QStringList{QStringLiteral("'31-02-2024' is geen geldige datum")});
  ASSERT_TRUE(accepted.has_value());
  EXPECT_EQ(accepted->Date, QStringLiteral("29-02-2024"));
  EXPECT_EQ(accepted->Initials, QStringLiteral("PH"));
  EXPECT_EQ(ui.Shown.size(), 1);
}

}  // namespace

// Around Qt at start: Qt's standard texts in Dutch while the program's own texts stay as they
// are, and Qt's diagnostics kept for the log window instead of standard error.
#include "apptestenv.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "startupdiagnostics.h"
#include "tformdbedit.h"
#include "tformlog.h"
#include "tformvrixversie.h"
#include "tformwijz.h"
#include "trecordeditorrunner.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

namespace {

// Installing the Dutch translator on the application changes the text of every standard Qt button
// made while it is installed, so a Cancel button reads "Annuleren". The program's own strings are
// expected to stay as written, whether English ("Edit Record") or Dutch ("Wijziging").
TEST(StartupDiagnostics, QtSpeaksDutchAndTheProgramsOwnTextsStayAsTheyAre) {
  QTranslator* dutch = InstallDutchQtTranslations(*qApp);
  ASSERT_NE(dutch, nullptr) << "Qt's Dutch translations (qt6-translations-l10n) are not installed";
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));
  {
    TAppEnvironment env(true);
    TScriptedInteraction ui;
    TStartSequence start(TestCommandLine(), &ui);
    start.Start();
    TFormVrixVersie* main = start.MainWindow();
    ASSERT_NE(main, nullptr);
    // The close wait is set to zero before the scope ends and destroys the start sequence and its
    // main window.
    main->SetCloseWait(0);
    EXPECT_EQ(Child<QAction>(main, "ActionDBEditTek")->text(), QStringLiteral("Edit Record"));
    EXPECT_EQ(Child<QAction>(main, "ActionWijziging")->text(), QStringLiteral("Wijziging"));
    // The revision dialog's Cancel comes from a standard QDialogButtonBox, so it is translated.
    // The record editor's own buttons below show the same Dutch word and keep "OK".
    EXPECT_EQ(start.MainWindow()->RecordEditor()->FormWijz()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("Annuleren"));
    EXPECT_EQ(Child<QPushButton>(start.MainWindow()->RecordEditor()->DBEditForm(), "BitBtnCancel")->text(), QStringLiteral("Annuleren"));
    EXPECT_EQ(Child<QPushButton>(start.MainWindow()->RecordEditor()->DBEditForm(), "BitBtnOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(start.MainWindow()->RecordEditor()->DBEditForm()->windowTitle(), QStringLiteral("Edit Record"));
  }
  // The translator is removed before it is deleted. A button made earlier keeps the text it was
  // given when it was created, but a button box made afterwards falls back to the English
  // "Cancel".
  QCoreApplication::removeTranslator(dutch);
  delete dutch;
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));  // made before
  QDialogButtonBox after(QDialogButtonBox::Cancel);
  EXPECT_EQ(after.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// Install catches Qt messages before any log window exists and holds them in Kept. Start hands the
// held lines to the run's log window and empties Kept. After that, new messages such as qWarning
// go straight to that window. Uninstall at the end makes Installed report false, so later tests
// are not affected.
TEST(StartupDiagnostics, MessagesAreKeptUntilTheLogWindowExistsAndThenGoThere) {
  StartupMessages::Install();
  ASSERT_TRUE(StartupMessages::Installed());
  qInfo("Power events: no system bus");
  EXPECT_TRUE(StartupMessages::Kept().contains(QStringLiteral("Power events: no system bus")));
  {
    TAppEnvironment env(true);
    TScriptedInteraction ui;
    TStartSequence start(TestCommandLine(), &ui);
    start.Start();
    ASSERT_NE(start.MainWindow(), nullptr);
    start.MainWindow()->SetCloseWait(0);
    const QStringList lines = start.FormLog()->Lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Power events: no system bus"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(StartupMessages::Kept().isEmpty());
    qWarning("a later note");
    EXPECT_TRUE(start.FormLog()->Lines().contains(QStringLiteral("a later note")));
  }
  StartupMessages::Uninstall();
  EXPECT_FALSE(StartupMessages::Installed());
}

}  // namespace

// Program start: the splash, the messages of missing settings files in order, the command
// line, the user's last project and the windows of the run.
#include "apptestenv.h"
#include "trecordpanel.h"
#include "tpreviewpane.h"
#include "tfoundfilespane.h"
#include "datamodkadrfd.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "taboutbox.h"
#include "tallocations.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "tformdlglistbox.h"
#include "tformlog.h"
#include "tformvrixversie.h"
#include "tvrixuser.h"

#include <QComboBox>
#include <QLabel>
#include <QAction>
#include <QToolButton>
#include <QTabWidget>
#include <QMenuBar>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Prnr(TDataModKADRFD& dm) {
  return dm.TablePrnr.Active() ? dm.TablePrnr.FieldByName(QStringLiteral("prnr")).AsString() : QString();
}

TEST(StartSequence, MissingSettingsFilesAreReportedInOrderAndStartGoesOn) {
  TAppEnvironment env(false);
  TScriptedInteraction ui;
  TStartSequence start(TestCommandLine(), &ui);
  start.Start();
  const QString programIni = GetTalThisAppIni();
  const QString roamingVrix = ThisUser().RoamingIniVrix;
  QStringList expected = {
      QStringLiteral("Information|Ini:") + programIni,
      QStringLiteral("Plain|Initialisatie van [Company]CompanyDataPath (") + programIni + QStringLiteral(")=<>"),
      QStringLiteral("Information|Bedrijfsgegevens niet gevonden:<>"),
      QStringLiteral("Plain|VRIXuser bestaat niet!:\n(") + roamingVrix + u')',
      QStringLiteral("Plain|VrixCompany.IniRead: ") + roamingVrix + QStringLiteral(" (") + roamingVrix +
          QStringLiteral(") bestaat niet!"),
      QStringLiteral("Timed:5500|TryOpenDatabase failed"),
  };
  QStringList shown;
  for (const TShown& s : ui.Shown) shown.append(s.Kind + u'|' + s.Text);
  EXPECT_EQ(shown, expected);
  // The program runs on: the main window exists, without a register and without a session file.
  ASSERT_NE(start.MainWindow(), nullptr);
  EXPECT_TRUE(start.MainWindow()->SessionFile().isEmpty());
  EXPECT_FALSE(start.DataModule()->TablePrnr.Active());
  EXPECT_EQ(ui.Statuses.constLast(), QStringLiteral("0/0 projecten in VRIXversie"));
  EXPECT_EQ(start.MainWindow()->windowTitle(), QStringLiteral("VRIXversie >"));
}

TEST(StartSequence, DemoDriveStartsSilentlyOnTheLastProject) {
  TAppEnvironment env(true);
  TAppEnvironment::SetIniValue(env.UserFile, QStringLiteral("Activity"), QStringLiteral("MyLastProject"),
                               QStringLiteral("4002 Renovatie kantoorpand Stationsplein"));
  TScriptedInteraction ui;
  TStartSequence start(TestCommandLine(), &ui);
  start.Start();
  EXPECT_TRUE(ui.Shown.isEmpty()) << ui.Texts().join(u'|').toStdString();
  TFormVrixVersie* main = start.MainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(Prnr(*start.DataModule()), QStringLiteral("4002"));
  EXPECT_EQ(main->windowTitle(), QStringLiteral("VRIXversie >4002 Renovatie kantoorpand Stationsplein"));
  EXPECT_EQ(ui.Statuses.constLast(), QStringLiteral("3/3 projecten in VRIXversie"));
  EXPECT_EQ(main->SessionFile(), ThisUser().ServerIniVrix);
  // Master over detail: the drawings of 4002 and the revisions of its first drawing.
  EXPECT_EQ(Child<TDBGrid>(main, "DBGridTek")->model()->rowCount(), 3);
  EXPECT_EQ(Child<TDBGrid>(main, "DBGridWijz")->model()->rowCount(), 1);
  EXPECT_EQ(Child<TDBGrid>(main, "DBGridPrnr")->model()->rowCount(), 3);
  // Titles from language.ini, pick lists of "p" and "s" added at start.
  EXPECT_EQ(Child<TDBGrid>(main, "DBGridTek")->ColumnTitle(6), QStringLiteral("Onderwerp"));
  EXPECT_EQ(Child<TDBGrid>(main, "DBGridWijz")->ColumnTitle(4), QStringLiteral("Datum"));
  EXPECT_EQ(Child<TDBGrid>(main, "DBGridTek")->GridColumn(4)->PickList, (QStringList{"", "P", "X", "-"}));
  EXPECT_EQ(Child<TDBGrid>(main, "DBGridTek")->GridColumn(5)->PickList.size(), 7);
  EXPECT_EQ(Child<QComboBox>(main, "CmbBoxFase")->count(), 11);
  EXPECT_TRUE(main->SessionStart().isValid());
  // The windows of the run, all but the main window hidden.
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(start.FormLog()->isVisible());
  EXPECT_FALSE(start.FormDlgListbox()->isVisible());
  EXPECT_FALSE(start.FormDBEdit()->isVisible());
  EXPECT_EQ(main->findChild<TFormDBEdit*>(), start.FormDBEdit());
}

TEST(StartSequence, CommandLineSetsProjectAuthorAndDrawing) {
  TAppEnvironment env(true);
  TScriptedInteraction ui;
  TStartSequence start(TestCommandLine({"5400", "ARCH", "A01"}), &ui);
  start.Start();
  TFormVrixVersie* main = start.MainWindow();
  EXPECT_EQ(Prnr(*start.DataModule()), QStringLiteral("5400"));
  EXPECT_TRUE(Child<QComboBox>(main, "ComboBoxListPrnr")->currentText().startsWith(QStringLiteral("5400")));
  EXPECT_EQ(Child<QComboBox>(main, "CmbBoxAut")->currentText(), QStringLiteral("ARCH"));
  EXPECT_EQ(Child<QLineEdit>(main, "EditTnr")->text(), QStringLiteral("A01"));
  // The command line wins over the user's last project (4001).
  EXPECT_EQ(ThisUser().MyLastProject, QStringLiteral("4001 Nieuwbouw basisschool De Regenboog"));
}

TEST(StartSequence, SplashShowsProgramVersionAndDriver) {
  TAppEnvironment env(true);
  TScriptedInteraction ui;
  TStartSequence start(TestCommandLine(), &ui);
  start.Start();
  ASSERT_NE(start.Splash(), nullptr);
  EXPECT_FALSE(start.Splash()->OKButton()->isVisible());
  EXPECT_EQ(start.SplashTextAfterDataModule(),
            env.ProgramFile + QStringLiteral(" - (") + QStringLiteral(VRIX_VERSION) + QStringLiteral(") -  "));
  TAboutBox box;
  box.MakeSplash(QStringLiteral("/k/vrixversie"), QStringLiteral("1.2"), QStringLiteral("SQLite"));
  EXPECT_EQ(box.BottomText(), QStringLiteral("/k/vrixversie (ver.1.2-SQLite)"));
  EXPECT_EQ(box.height(), 28 + 240 + 24);
  box.close();
}

}  // namespace

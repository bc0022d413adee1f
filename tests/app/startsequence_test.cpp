// Program start: the splash, the messages of missing settings files in order, the command
// line, the user's last project and the windows of the run.
#include "apptestenv.h"
#include "trecordeditorrunner.h"
#include "trecordpanel.h"
#include "tpreviewpane.h"
#include "tfoundfilespane.h"
#include "datamodkadrfd.h"
#include "programstart.h"
#include "qtuserinteraction.h"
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
#include <QSqlRecord>
#include <QStatusBar>
#include <QLinearGradient>
#include <algorithm>
#include <map>
#include <QDir>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

QString Prnr(TDataModKADRFD& dm) {
  return dm.TablePrnr.Active() ? dm.TablePrnr.FieldByName(QStringLiteral("prnr")).AsString() : QString();
}

// Runs `sql` with `values` on the demo register file through a connection of its own (what is
// stored, not the program's buffer); returns the first row, empty when there is none.
QVariantList StoredRow(const TAppEnvironment& env, const QString& sql, const QVariantList& values = {}) {
  QVariantList row;
  const QString name = QStringLiteral("startcheck");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(QDir(env.Drive.Root()).filePath(QStringLiteral("Appdata/vrixdemo.sqlite")));
    EXPECT_TRUE(db.open());
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(sql)) << sql.toStdString();
    for (const QVariant& v : values) q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    if (q.next())
      for (int c = 0; c < q.record().count(); ++c) row.append(q.value(c));
  }
  QSqlDatabase::removeDatabase(name);
  return row;
}

// The first drawing of a project in the drawing table's order and its latest revision.
struct TFirstDrawing {
  QString Aut, Tnr, S, Wijz;
};
TFirstDrawing FirstDrawing(const TAppEnvironment& env, const QString& prnr) {
  const QVariantList tek = StoredRow(
      env, QStringLiteral("SELECT aut, tnr, s FROM teknrs WHERE prnr = ? ORDER BY aut, fase, tnr LIMIT 1"), {prnr});
  if (tek.size() != 3) return {};
  const QVariantList wijz =
      StoredRow(env, QStringLiteral("SELECT wijz FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? ORDER BY wijz DESC LIMIT 1"),
                {prnr, tek[0], tek[1]});
  return {tek[0].toString(), tek[1].toString(), tek[2].toString(), wijz.value(0).toString()};
}
QString StoredRevisionStatus(const TAppEnvironment& env, const QString& prnr, const TFirstDrawing& d) {
  return StoredRow(env, QStringLiteral("SELECT s FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? AND wijz = ?"),
                   {prnr, d.Aut, d.Tnr, d.Wijz})
      .value(0)
      .toString();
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
  // The windows of the run: the main window, and the log window hidden. The others are made
  // by their features on first use, as children of the main window, and kept.
  EXPECT_TRUE(main->isVisible());
  EXPECT_FALSE(start.FormLog()->isVisible());
  EXPECT_EQ(main->findChild<TFormDBEdit*>(), nullptr);
  EXPECT_EQ(main->findChild<TFormDlgListbox*>(), nullptr);
  TFormDBEdit* editor = main->RecordEditor()->DBEditForm();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(main->findChild<TFormDBEdit*>(), editor);
  EXPECT_EQ(main->RecordEditor()->DBEditForm(), editor);
}

// The register opens on the user's last project: the drawing rules run on that project's
// first drawing (its latest revision takes the drawing's status), and the first project of
// the register, which the start never shows, is left as it is stored.
TEST(StartSequence, TheRulesAtStartRunOnTheLastProjectOnly) {
  TAppEnvironment env(true);
  TAppEnvironment::SetIniValue(env.UserFile, QStringLiteral("Activity"), QStringLiteral("MyLastProject"),
                               QStringLiteral("4002 Renovatie kantoorpand Stationsplein"));
  // The latest revision of each project's first drawing gets a status other than its drawing's.
  std::map<QString, TFirstDrawing> first;
  for (const QString& prnr : {QStringLiteral("4001"), QStringLiteral("4002")}) {
    const TFirstDrawing d = FirstDrawing(env, prnr);
    ASSERT_FALSE(d.Tnr.isEmpty()) << prnr.toStdString();
    ASSERT_EQ(StoredRow(env, QStringLiteral("SELECT COUNT(*) FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ?"),
                        {prnr, d.Aut, d.Tnr})
                  .value(0)
                  .toInt() > 0,
              true)
        << prnr.toStdString() << ": the first drawing has revisions";
    const QString other = d.S == u"X" ? QStringLiteral("P") : QStringLiteral("X");
    StoredRow(env, QStringLiteral("UPDATE tekwijz SET s = ? WHERE prnr = ? AND aut = ? AND tnr = ? AND wijz = ?"),
              {other, prnr, d.Aut, d.Tnr, d.Wijz});
    ASSERT_EQ(StoredRevisionStatus(env, prnr, d), other);
    first[prnr] = d;
  }
  TScriptedInteraction ui;
  TStartSequence start(TestCommandLine(), &ui);
  start.Start();
  EXPECT_TRUE(ui.Shown.isEmpty()) << ui.Texts().join(u'|').toStdString();
  ASSERT_EQ(Prnr(*start.DataModule()), QStringLiteral("4002"));
  EXPECT_EQ(StoredRevisionStatus(env, QStringLiteral("4002"), first["4002"]), first["4002"].S);
  EXPECT_NE(StoredRevisionStatus(env, QStringLiteral("4001"), first["4001"]), first["4001"].S);
}

// The drawing grid's columns are fitted once, when the window is first shown, at the grid's
// real width: fitting again ("Passend maken") changes nothing.
TEST(StartSequence, TheDrawingGridIsFittedAtItsShownWidth) {
  TAppEnvironment env(true);
  TScriptedInteraction ui;
  TStartSequence start(TestCommandLine(), &ui);
  start.Start();
  TFormVrixVersie* main = start.MainWindow();
  ASSERT_TRUE(main->isVisible());
  TDBGrid* grid = Child<TDBGrid>(main, "DBGridTek");
  ASSERT_GT(grid->model()->rowCount(), 0);
  QList<int> atStart;
  for (int c = 0; c < grid->ColumnCount(); ++c) atStart.append(grid->columnWidth(c));
  // Not the grid's default widths: the titles are shown whole.
  QFont bold = grid->font();
  bold.setBold(true);
  const int onderw = grid->ColumnIndexByFieldName(QStringLiteral("onderw"));
  EXPECT_GE(atStart.at(onderw), QFontMetrics(bold).horizontalAdvance(grid->ColumnTitle(onderw)) + 10);
  Child<QAction>(main, "ActionTekFit")->trigger();
  QList<int> refitted;
  for (int c = 0; c < grid->ColumnCount(); ++c) refitted.append(grid->columnWidth(c));
  EXPECT_EQ(atStart, refitted);
}

// The splash picture's background is the painter's diagonal gradient under antialiased
// 1-pixel grid lines, to within one step of a colour channel.
TEST(StartSequence, SplashBackgroundLooksAsThePaintersDrawing) {
  const int w = 480, h = 240;
  QImage painted(w, h, QImage::Format_RGB32);
  {
    QPainter p(&painted);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(22, 52, 92));
    g.setColorAt(1, QColor(40, 96, 150));
    p.fillRect(painted.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int x = 0; x < w; x += 16) p.drawLine(x, 0, x, h);
    for (int y = 0; y < h; y += 16) p.drawLine(0, y, w, y);
  }
  const QImage computed = SplashBackground(w, h);
  ASSERT_EQ(computed.size(), painted.size());
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb a = painted.pixel(x, y), b = computed.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 1);
  // The grid lines are there: a line pixel is lighter than the pixel beside the line.
  EXPECT_GT(qRed(computed.pixel(16, 5)), qRed(computed.pixel(8, 5)) + 5);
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

TEST(StartSequence, TheQtInteractionReportsToTheWindowsOfTheRunAndLetsGoOfThemAfter) {
  TAppEnvironment env(true);
  TQtUserInteraction qt;
  qt.SetCloseMessagesAfter(0);  // a box, should one come, does not hold the test
  TUserInteraction* previous = SetUserInteraction(&qt);
  {
    TStartSequence start(TestCommandLine(), &qt);
    start.Start();
    TFormVrixVersie* main = start.MainWindow();
    ASSERT_NE(main, nullptr);
    // The session start reported on the main window's status line, and so does the run.
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("3/3 projecten in VRIXversie"));
    ShowStatus(QStringLiteral("Fontsize: 10"));
    EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("Fontsize: 10"));
    // Lines are kept in the log window of the run (in expert mode), not those of the start.
    EXPECT_EQ(qt.LogWindow(), start.FormLog());
    qt.SetExpert(true);
    LogLine(QStringLiteral("bewaard"));
    qt.SetExpert(false);
    EXPECT_EQ(start.FormLog()->Lines(), QStringList({"MemoLog", "bewaard"}));
  }
  // The windows are gone: nothing of the interaction points at them.
  EXPECT_EQ(qt.LogWindow(), nullptr);
  ShowStatus(QStringLiteral("na afloop"));
  SetUserInteraction(previous);
}

}  // namespace

// The main window as the features' host: one checked set of menus, the selection with its
// notification, the moments of the window it passes on, and menus that do not depend on the
// order the features were installed in.
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "programstart.h"
#include "talerrors.h"
#include "tallocations.h"
#include "tarchivefolderfeature.h"
#include "tarchivelocationsfeature.h"
#include "tauthorsfeature.h"
#include "texpertfeature.h"
#include "tfiltersearchfeature.h"
#include "tformvrixversie.h"
#include "timportfeature.h"
#include "tprojectsfeature.h"
#include "tregisterfeature.h"
#include "tversionsfeature.h"
#include "tviewfeature.h"
#include "twindowselection.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMap>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <algorithm>

namespace {

template <typename T>
T& Add(TFormVrixVersie& window, std::unique_ptr<T> feature) {
  T& added = *feature;
  window.AddFeature(std::move(feature));
  return added;
}

// The features of the window, installed in the order of appfeatures.cpp and in another order
// (each made as late as what it is handed allows). Both lists are the test's own, so a window
// added later does not change what is compared.
void InstallInTheUsualOrder(TFormVrixVersie& w) {
  TExpertFeature& expert = Add(w, std::make_unique<TExpertFeature>(w));
  Add(w, std::make_unique<TViewFeature>(w, expert));
  TProjectsFeature& projects = Add(w, std::make_unique<TProjectsFeature>(w));
  TRegisterFeature& reg = Add(w, std::make_unique<TRegisterFeature>(w, w.RevisionFiles()));
  TFilterSearchFeature& filters = Add(w, std::make_unique<TFilterSearchFeature>(w, projects));
  Add(w, std::make_unique<TArchiveFolderFeature>(w));
  TImportFeature& import = Add(w, std::make_unique<TImportFeature>(w, reg.Editor()));
  TAuthorsFeature& authors = Add(w, std::make_unique<TAuthorsFeature>(w, filters.AuthorBox()));
  filters.AddBesideAuthorBox(authors.CreateAuthorButton());
  Add(w, std::make_unique<TArchiveLocationsFeature>(w));
  Add(w, std::make_unique<TVersionsFeature>(w, w.Rules(), w.RevisionFiles(), import.Actions().List(), reg.Editor()));
}

void InstallInAnotherOrder(TFormVrixVersie& w) {
  TRegisterFeature& reg = Add(w, std::make_unique<TRegisterFeature>(w, w.RevisionFiles()));
  Add(w, std::make_unique<TArchiveLocationsFeature>(w));
  TImportFeature& import = Add(w, std::make_unique<TImportFeature>(w, reg.Editor()));
  Add(w, std::make_unique<TVersionsFeature>(w, w.Rules(), w.RevisionFiles(), import.Actions().List(), reg.Editor()));
  Add(w, std::make_unique<TArchiveFolderFeature>(w));
  TProjectsFeature& projects = Add(w, std::make_unique<TProjectsFeature>(w));
  TFilterSearchFeature& filters = Add(w, std::make_unique<TFilterSearchFeature>(w, projects));
  TAuthorsFeature& authors = Add(w, std::make_unique<TAuthorsFeature>(w, filters.AuthorBox()));
  filters.AddBesideAuthorBox(authors.CreateAuthorButton());
  TExpertFeature& expert = Add(w, std::make_unique<TExpertFeature>(w));
  Add(w, std::make_unique<TViewFeature>(w, expert));
}

QString ActionText(const QAction* a) {
  if (a->isSeparator()) return QString();
  const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
  return QStringLiteral("%1 \"%2\" %3%4%5").arg(name, a->text(), a->shortcut().toString(),
                                               a->isEnabled() ? QString() : QStringLiteral(" disabled"),
                                               a->isVisible() ? QString() : QStringLiteral(" hidden"));
}

// Every menu and pop-up of the window with its entries (name, caption, key, state), and every
// action of the window; entries sorted, since the order within a shared menu is the install
// order by design.
QMap<QString, QStringList> MenusOf(TFormVrixVersie& w) {
  QMap<QString, QStringList> menus;
  for (QMenu* menu : w.findChildren<QMenu*>()) {
    QStringList entries;
    for (const QAction* a : menu->actions())
      if (!a->isSeparator()) entries.append(ActionText(a));
    entries.sort();
    menus.insert(menu->objectName(), entries);
  }
  QStringList actions;
  for (const QAction* a : w.findChildren<QAction*>(Qt::FindDirectChildrenOnly))
    if (!a->objectName().isEmpty()) actions.append(ActionText(a));
  actions.sort();
  menus.insert(QStringLiteral("<window>"), actions);
  return menus;
}

// The widgets of the row above the revisions and of the selection band, by name, in order.
QStringList RowOf(QWidget* inRow) {
  QStringList names;
  for (QHBoxLayout* row : inRow->parentWidget()->findChildren<QHBoxLayout*>()) {
    if (row->indexOf(inRow) < 0) continue;
    for (int i = 0; i < row->count(); ++i)
      if (QWidget* w = row->itemAt(i)->widget()) names.append(w->objectName());
  }
  return names;
}

class WindowHostTest : public ::testing::Test {
protected:
  TAppEnvironment Env{true};
  TScriptedInteraction Ui;
};

TEST_F(WindowHostTest, AnotherInstallOrderGivesTheSameMenusPopUpsAndRows) {
  TDataModKADRFD dm;
  QMap<QString, QStringList> usual, other;
  QStringList usualRows, otherRows;
  {
    TFormVrixVersie w(dm, InstallInTheUsualOrder);
    usual = MenusOf(w);
    usualRows = RowOf(Child<QWidget>(&w, "DBNavigatorWijz")) + RowOf(Child<QComboBox>(&w, "CmbBoxAut"));
  }
  {
    TFormVrixVersie w(dm, InstallInAnotherOrder);
    other = MenusOf(w);
    otherRows = RowOf(Child<QWidget>(&w, "DBNavigatorWijz")) + RowOf(Child<QComboBox>(&w, "CmbBoxAut"));
  }
  // The pop-ups of other features are there: the import list's with "+ Bestand" and "+ Versie",
  // the drawings' sub-menu "wijzig", the found files' expert entries.
  ASSERT_TRUE(usual.contains(QStringLiteral("PopupMenuListViewDrop")));
  const QStringList importMenu = usual.value(QStringLiteral("PopupMenuListViewDrop"));
  EXPECT_EQ(importMenu.filter(QStringLiteral("ActionImportFileMenu \"+ Bestand")).size(), 1);
  EXPECT_EQ(importMenu.filter(QStringLiteral("ActionAddVersionAndImportNextMenu \"+ Versie")).size(), 1);
  EXPECT_EQ(usual.value(QStringLiteral("PopupMenuTekWijzig")).size(), 2);
  EXPECT_FALSE(usual.value(QStringLiteral("PopupMenuListBoxOpenExpert")).isEmpty());
  EXPECT_EQ(usual.keys(), other.keys());
  for (auto it = usual.cbegin(); it != usual.cend(); ++it)
    EXPECT_EQ(it.value(), other.value(it.key())) << it.key().toStdString();
  EXPECT_EQ(usualRows, (QStringList{"DBNavigatorWijz", "PanelVersionButtons", "CmbBoxAut", "ButtonCreateAuthor",
                                    "CmbBoxFase", "EditTnr", "EditSearchOnderw"}));
  EXPECT_EQ(otherRows, usualRows);
}

TEST_F(WindowHostTest, TheMenuSetIsCheckedByName) {
  TDataModKADRFD dm;
  TFormVrixVersie w(dm);
  TMainWindowHost& host = w;
  EXPECT_EQ(host.Menu(QStringLiteral("PopupMenuPrnr"))->objectName(), QStringLiteral("PopupMenuPrnr"));
  EXPECT_THROW(host.Menu(QStringLiteral("PopupMenuNergens")), EProgramError);
  // A second menu under a taken name, or one without a name, is refused.
  auto* twin = new QMenu(&w);
  twin->setObjectName(QStringLiteral("PopupMenuTek"));
  EXPECT_THROW(host.AddMenu(twin), EProgramError);
  EXPECT_THROW(host.AddMenu(new QMenu(&w)), EProgramError);
  // So is an action for a menu the set does not hold.
  EXPECT_THROW(host.AddCommands({{.Name = "ActionNergens", .Caption = "Nergens", .Menus = {"MenuNergens"}, .Run = [] {}}}, nullptr),
               EProgramError);
}

// What a feature with windows of its own hears of the window.
class TProbeFeature : public TWindowFeature {
public:
  QStringList Heard;
  void Deactivated() override { Heard.append(QStringLiteral("deactivated")); }
  void SaveWindowPlacements(const QString& iniFile) override { Heard.append(QStringLiteral("save ") + iniFile); }
  bool CloseQuery() override {
    Heard.append(QStringLiteral("close query"));
    return true;
  }
};

class WindowHostRunTest : public TMainWindowTest {};

TEST_F(WindowHostRunTest, TheWindowPassesOnLeavingAndClosing) {
  auto probe = std::make_unique<TProbeFeature>();
  TProbeFeature& heard = *probe;
  Main->AddFeature(std::move(probe));
  Main->AppDeactivate();
  EXPECT_EQ(heard.Heard, (QStringList{"save " + GetTalUserAppIni(), "deactivated"}));
  heard.Heard.clear();
  ASSERT_FALSE(Main->SessionFile().isEmpty());
  EXPECT_TRUE(Main->FormCloseQuery());
  EXPECT_EQ(heard.Heard, (QStringList{"save " + Main->SessionFile(), "close query"}));
}

TEST_F(WindowHostRunTest, TheSelectionReadsTheBoxesAndTellsOfEveryChange) {
  TWindowSelection& selection = Main->Selection();
  EXPECT_EQ(selection.ProjectText(), Main->Feature<TProjectsFeature>()->ChooserText());
  QSignalSpy changed(&selection, &TWindowSelection::Changed);
  Child<QComboBox>(Main, "CmbBoxAut")->setEditText(QStringLiteral("ARCH"));
  Child<QComboBox>(Main, "CmbBoxFase")->setEditText(QStringLiteral("04"));
  // The project chooser takes the project's text quietly; the selection hears it all the same.
  Main->Feature<TProjectsFeature>()->SetChooserText(QStringLiteral("4002 Kantoor"));
  ASSERT_EQ(changed.size(), 3);
  EXPECT_EQ(changed.at(0).at(0).value<TWindowSelection::TBox>(), TWindowSelection::TBox::Author);
  EXPECT_EQ(changed.at(1).at(0).value<TWindowSelection::TBox>(), TWindowSelection::TBox::Phase);
  EXPECT_EQ(changed.at(2).at(0).value<TWindowSelection::TBox>(), TWindowSelection::TBox::Project);
  EXPECT_EQ(selection.AuthorText(), QStringLiteral("ARCH"));
  EXPECT_EQ(selection.PhaseText(), QStringLiteral("04"));
  EXPECT_EQ(selection.ProjectText(), QStringLiteral("4002 Kantoor"));
}

}  // namespace

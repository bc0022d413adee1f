/*
 * Ties the main window's project chooser, its "+" button and the project commands to the
 * register's project table. The constructor builds the chooser row and hooks completion, Return
 * and the projects grid's pop-up menu. Once AssignCallbacks has run, each opening of the project
 * table rebuilds the chooser's list: first from the register's projects, then from the office list
 * when that can be read. Each scroll puts the current project's number and name in the chooser.
 * Completing on a number the table lacks appends it as a new project, and Return either moves to a
 * known number or completes to a matching list entry.
 */
#include "tprojectsfeature.h"

#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "officeprojects.h"
#include "projectsync.h"
#include "recordoptions.h"
#include "talerrors.h"
#include "taltext.h"
#include "tdbgrid.h"
#include "trecordeditorrunner.h"
#include "tdberrors.h"
#include "ttalcomboboxlist.h"
#include "twindowselection.h"
#include "userinteraction.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QToolButton>

namespace {

const QString PrnrField = QStringLiteral("prnr");
const QString NameField = QStringLiteral("promschr");

// Joins the key's values with the character 0x1f, so a key of several fields becomes one string
// for a QSet; {"123", "A"} gives "123", 0x1f, "A".
QString KeyText(const QVariantList& key) {
  QStringList parts;
  for (const QVariant& v : key) parts.append(v.toString());
  return parts.join(QChar(0x1f));
}

}  // namespace

TProjectsFeature::TProjectsFeature(TMainWindowHost& host) : FHost(host) {
  auto* row = new QWidget();
  row->setObjectName(QStringLiteral("PanelProject"));
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(new QLabel(QStringLiteral("Project:"), row));
  FChooser = new TTalComboboxList(row);
  FChooser->setObjectName(QStringLiteral("ComboBoxListPrnr"));
  FChooser->setMinimumWidth(320);
  SetHint(FChooser, QStringLiteral("Kies hier het project|Kies Project"));
  box->addWidget(FChooser);
  FButtonAdd = new QToolButton(row);
  FButtonAdd->setObjectName(QStringLiteral("ButtonProjectAdd"));
  FButtonAdd->setText(QStringLiteral("+"));
  box->addWidget(FButtonAdd);
  box->addStretch();
  FHost.PlaceWidget(TLayoutPlace::ProjectChooser, row);
  FHost.Selection().Attach(TWindowSelection::TBox::Project, FChooser);

  // Both handlers run inside GuardedCall, so what the table throws is caught there rather than
  // passing into Qt's event handling.
  FChooser->OnComplete = [this] { GuardedCall([this] { ChooserComplete(); }); };
  QObject::connect(FChooser->lineEdit(), &QLineEdit::returnPressed, Context(),
                   [this] { GuardedCall([this] { ChooserReturn(); }); });
  // Entering the chooser shows the register's projects beside it.
  FChooser->OnEnter = [this] { ShowProjectsPage(); };

  // The projects grid's own pop-up menu.
  if (TDBGrid* grid = FHost.Grid(TRulesGrid::Projects)) {
    // The menu's object name PopupMenuPrnr is the menu that the twin SyncProjectnaam1 in Commands
    // names, so the sync command shows up in this pop-up.
    auto* menu = new QMenu(FHost.HostWindow());
    menu->setObjectName(QStringLiteral("PopupMenuPrnr"));
    FHost.AddMenu(menu);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, hence the mapping
    // through the viewport.
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint& pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
  }
  // The "+" button's object name above equals the twin name ButtonProjectAdd in the command table.
  FHost.AddCommands(Commands(this), Context()).Bind(FButtonAdd);
}

// Twins are further controls for the same command: the "+" button for adding, and an entry in the
// projects grid's pop-up for syncing.
TCommandTable TProjectsFeature::Commands(TProjectsFeature* self) {
  return {
      {.Name = "ActionProjectAdd", .Caption = "Project toevoegen",
       .Hint = "Project toevoegen|Kies een project uit de projectenlijst van het kantoor",
       .Twins = {{.Name = "ButtonProjectAdd", .Caption = "+"}}, .Run = [self] { self->ActionProjectAddExecute(); }},
      {.Name = "ActionSyncProjectnamen", .Caption = "Sync Projectnamen",
       .Hint = "Projectnamen van de gekozen projecten uit de projectenlijst van het kantoor halen",
       .Menus = {"MenuOnderhoud"},
       .Twins = {{.Name = "SyncProjectnaam1", .Caption = "Sync Projectnaam", .Menu = "PopupMenuPrnr"}},
       .Run = [self] { self->SyncProjectnamen(); }},
  };
}

QString TProjectsFeature::ChooserText() const { return FChooser->currentText(); }

void TProjectsFeature::SetChooserText(const QString& text) { FChooser->SetTextQuietly(text); }

// Only the first positional argument is used, and only as the chooser's text; no completion or
// table lookup runs here.
void TProjectsFeature::ApplyCommandLine(const QStringList& positional) {
  if (!positional.isEmpty()) SetChooserText(positional.constFirst());
}

void TProjectsFeature::AssignCallbacks() {
  TDataModKADRFD& dm = FHost.Register();
  // The order matters: the register's projects go in first, and the office list then replaces them
  // only when it can be read and has entries.
  dm.FTablePrnrAfterOpenCallBack.Subscribe(Context(), [this](TDataset&) {
    PrnrRefill();
    ProjectsMore();
  });
  dm.FTablePrnrAfterScrollCallBack.Subscribe(Context(), [this](TDataset& ds) { TablePrnrAfterScroll(ds); });
}

void TProjectsFeature::ShowProjectsPage() {
  FHost.ShowNavigationPage(TNavigationPage::Projects);
}

// The typed text is saved before the list is replaced and put back after. A row with number "2301"
// and name "School" gives "2301 School". Rows with an empty number are skipped. A closed table, or
// one without the number field, gives an empty list. FMyProjectList holds the same entries for
// MyProjectList().
void TProjectsFeature::PrnrRefill() {
  TDataset& t = FHost.Register().TablePrnr;
  const QString text = FChooser->currentText();
  FMyProjectList.clear();
  // The rows are read from the buffer: the project table's cursor, filter and display stay.
  const int prnr = t.FieldIndex(PrnrField);
  const int name = t.FieldIndex(NameField);
  const int rows = t.Active() ? t.RowCount() : 0;
  FMyProjectList.reserve(rows);
  for (int row = 0; prnr >= 0 && row < rows; ++row) {
    const QString nr = t.TextAt(row, prnr);
    const QString descr = name >= 0 ? t.TextAt(row, name) : QString();
    if (!nr.isEmpty()) FMyProjectList.append(nr + u' ' + descr);
  }
  FChooser->ClearVisible();
  FChooser->SetAllItems(FMyProjectList);
  FChooser->SetTextQuietly(text);
}

// FMyProjectList is left as it is, so MyProjectList() still gives the register's projects after
// the chooser switched to the office list.
void TProjectsFeature::ProjectsMore() {
  const std::optional<QStringList> lines = ReadOfficeProjects(FHost.Register().QueryTemp);
  // Without an office list the chooser keeps the register's projects.
  if (!lines || lines->isEmpty()) return;
  FChooser->ClearVisible();
  FChooser->SetTextQuietly(QString());
  FChooser->SetAllItems(*lines);
  // With 250 office lines the status line ends in "(250)".
  ShowStatus(QStringLiteral("Kies uit alle VRIXprojecten (") + QString::number(lines->size()) + u')');
}

// When the office list cannot be read, the chooser still empties and offers the register's
// projects.
void TProjectsFeature::ActionProjectAddExecute() {
  ShowProjectsPage();
  ProjectsMore();
  FChooser->SetTextQuietly(QString());
  FChooser->setFocus();
  FChooser->Change();
}

void TProjectsFeature::SyncProjectnamen() {
  TDataModKADRFD& dm = FHost.Register();
  TDataset& t = dm.TablePrnr;
  if (!t.Active()) return;
  t.CheckBrowseMode();
  // The chosen projects in the grid's order, read from the buffer without moving the table;
  // without a multi-selection, the current project.
  QSet<QString> chosen;
  // Selected rows are gathered as key texts first; the table is then walked below so the projects
  // come in table order.
  if (TDBGrid* grid = FHost.Grid(TRulesGrid::Projects))
    for (const TBookmark& bm : grid->SelectedRows()) chosen.insert(KeyText(bm.Key));
  const int prnr = t.FieldIndex(PrnrField);
  const int name = t.FieldIndex(NameField);
  QList<TProjectName> projects;
  // Without a selection, only the current row is taken; an empty table has no current row (-1) and
  // gives nothing.
  if (chosen.isEmpty()) {
    if (t.CurrentRow() >= 0) projects.append({t.TextAt(t.CurrentRow(), prnr), t.TextAt(t.CurrentRow(), name)});
  } else {
    for (int row = 0; row < t.RowCount(); ++row)
      if (chosen.contains(KeyText(t.BookmarkAt(row).Key))) projects.append({t.TextAt(row, prnr), t.TextAt(row, name)});
  }
  if (projects.isEmpty()) return;
  // Only when at least one name changed is the table re-read and the chooser list rebuilt, so the
  // new names show in both.
  const int updated = SyncProjectNames(dm.MyConnection1, dm.QueryTemp, projects);
  if (updated > 0) {
    t.Refresh();
    PrnrRefill();
  }
}

void TProjectsFeature::ChooserComplete() {
  TDataset& t = FHost.Register().TablePrnr;
  if (!t.Active()) return;
  QString rest = FChooser->currentText();
  // The number is taken off the text, and rest keeps the remainder as the name: "2301 School
  // Noord" gives nr "2301" and the name "School Noord".
  const QString nr = SplitFirstWord(rest).trimmed();
  if (nr.isEmpty()) return;
  t.First();
  // Locate starts from the first row; a number already in the table just becomes current and
  // nothing is added.
  if (!t.Locate(PrnrField, nr)) {
    try {
      t.Append();
      t.FieldByName(PrnrField).SetAsString(nr);
      t.FieldByName(NameField).SetAsString(rest.trimmed());
      t.Post();
    } catch (const EDatabaseError& e) {
      // Another workstation may have added the project first: show what the register holds.
      if (t.Editing()) t.Cancel();
      GuardedCall([&] {
        t.Refresh();
        t.Locate(PrnrField, nr);
      });
      ShowPlainMessage(ErrorText(e));
      PrnrRefill();
      return;
    }
    // After Post the new project is looked up again so that it is the current row.
    t.Locate(PrnrField, nr);
    if (TDBGrid* grid = FHost.Grid(TRulesGrid::Projects)) grid->setFocus();
    // The new project stands in the record editor (not shown), its name open to change.
    if (TRecordEditorRunner* editor = FHost.RecordEditor())
      editor->ShowInRecordEditor(TRulesGrid::Projects, QStringLiteral("Edit Record"), ProjectFreeOptions, 0);
    PrnrRefill();
  }
  // With a single project in the table, the focus goes on to the author chooser and its list
  // opens.
  if (t.RecordCount() == 1) {
    if (QComboBox* aut = FHost.Selection().Box(TWindowSelection::TBox::Author)) {
      aut->setFocus();
      aut->showPopup();
    }
  }
}

// nr is the first word of the trimmed text, and current is the current row's number, or empty when
// there is none.
void TProjectsFeature::ChooserReturn() {
  TDataset& t = FHost.Register().TablePrnr;
  if (!t.Active()) return;
  const QString nr = FirstWord(FChooser->currentText().trimmed());
  const QString current = t.CurrentRow() >= 0 ? t.FieldByName(PrnrField).AsString() : QString();
  if (!nr.isEmpty() && nr != current) {
    // A number of the register, or an entry of the lists that begins with it, as if typing
    // had completed to it.
    if (t.Locate(PrnrField, nr)) return;
    // The first entry whose first word equals nr is completed to. That may add it to the register
    // as a new project.
    for (const QString& entry : FChooser->AllItems()) {
      if (FirstWord(entry) != nr) continue;
      FChooser->SetTextQuietly(entry);
      ChooserComplete();
      return;
    }
    ShowStatus(QStringLiteral("Project %1 niet gevonden").arg(nr));
  }
  // The chooser names the project whose drawings are shown.
  FChooser->hidePopup();
  if (QAbstractItemView* popup = FChooser->completer() ? FChooser->completer()->popup() : nullptr) popup->hide();
  // Also after an unknown number, the chooser goes back to the current project's "number name", or
  // to empty without a current row.
  FChooser->SetTextQuietly(current.isEmpty() ? QString()
                                             : current + u' ' + t.FieldByName(NameField).AsString());
}

void TProjectsFeature::TablePrnrAfterScroll(TDataset& ds) {
  // Every scroll of the project table clears the drawings grid's multi-selection, also when no row
  // is current.
  FHost.Grid(TRulesGrid::Drawings)->ClearSelectedRows();
  if (ds.CurrentRow() < 0) return;
  FChooser->SetTextQuietly(ds.FieldByName(PrnrField).AsString() + u' ' + ds.FieldByName(NameField).AsString());
}

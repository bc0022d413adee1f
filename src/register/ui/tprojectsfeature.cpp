#include "tprojectsfeature.h"

#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "officeprojects.h"
#include "talerrors.h"
#include "taltext.h"
#include "tdbgrid.h"
#include "tdberrors.h"
#include "ttalcomboboxlist.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

const QString PrnrField = QStringLiteral("prnr");
const QString NameField = QStringLiteral("promschr");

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
  FHost.PlaceWidget(QStringLiteral("ProjectChooser"), row);

  FChooser->OnComplete = [this] { GuardedCall([this] { ChooserComplete(); }); };
  // Entering the chooser shows the register's projects beside it.
  FChooser->OnEnter = [this] { ShowProjectsPage(); };

  const QList<QAction*> actions = FHost.AddActions(
      {{QStringLiteral("ActionProjectAdd"), QStringLiteral("Project toevoegen"),
        QStringLiteral("Project toevoegen|Kies een project uit de projectenlijst van het kantoor"), {}, {},
        [this] { ActionProjectAddExecute(); }}},
      Context());
  FButtonAdd->setDefaultAction(actions.constFirst());
  FButtonAdd->setText(QStringLiteral("+"));
}

QString TProjectsFeature::ChooserText() const { return FChooser->currentText(); }

void TProjectsFeature::SetChooserText(const QString& text) { FChooser->SetTextQuietly(text); }

void TProjectsFeature::ApplyCommandLine(const QStringList& positional) {
  if (!positional.isEmpty()) SetChooserText(positional.constFirst());
}

void TProjectsFeature::AssignCallbacks() {
  TDataModKADRFD& dm = FHost.Register();
  dm.FTablePrnrAfterOpenCallBack = [this](TDataset&) {
    PrnrRefill();
    ProjectsMore();
  };
  dm.FTablePrnrAfterScrollCallBack = [this](TDataset& ds) { TablePrnrAfterScroll(ds); };
}

void TProjectsFeature::ShowProjectsPage() {
  auto* nav = FHost.HostWindow()->findChild<QTabWidget*>(QStringLiteral("PageControlNav"));
  auto* page = FHost.HostWindow()->findChild<QWidget*>(QStringLiteral("TabSheetProjecten"));
  if (nav && page) nav->setCurrentWidget(page);
}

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

void TProjectsFeature::ProjectsMore() {
  const std::optional<QStringList> lines = ReadOfficeProjects(FHost.Register().QueryTemp);
  // Without an office list the chooser keeps the register's projects.
  if (!lines || lines->isEmpty()) return;
  FChooser->ClearVisible();
  FChooser->SetTextQuietly(QString());
  FChooser->SetAllItems(*lines);
  ShowStatus(QStringLiteral("Kies uit alle VRIXprojecten (") + QString::number(lines->size()) + u')');
}

void TProjectsFeature::ActionProjectAddExecute() {
  ShowProjectsPage();
  ProjectsMore();
  FChooser->SetTextQuietly(QString());
  FChooser->setFocus();
  FChooser->Change();
}

void TProjectsFeature::ChooserComplete() {
  TDataset& t = FHost.Register().TablePrnr;
  if (!t.Active()) return;
  QString rest = FChooser->currentText();
  const QString nr = SplitFirstWord(rest).trimmed();
  if (nr.isEmpty()) return;
  t.First();
  if (!t.Locate(PrnrField, nr)) {
    try {
      t.Append();
      t.FieldByName(PrnrField).SetAsString(nr);
      t.FieldByName(NameField).SetAsString(rest.trimmed());
      t.Post();
    } catch (const EDatabaseError& e) {
      // Another workstation may have added the project first: show what the register holds.
      if (t.State() == TDataSetState::dsInsert || t.State() == TDataSetState::dsEdit) t.Cancel();
      GuardedCall([&] {
        t.Refresh();
        t.Locate(PrnrField, nr);
      });
      ShowPlainMessage(ErrorText(e));
      PrnrRefill();
      return;
    }
    t.Locate(PrnrField, nr);
    if (TDBGrid* grid = FHost.Grid(TRulesGrid::Projects)) grid->setFocus();
    PrnrRefill();
  }
  if (t.RecordCount() == 1) {
    if (auto* aut = FHost.HostWindow()->findChild<QComboBox*>(QStringLiteral("CmbBoxAut"))) {
      aut->setFocus();
      aut->showPopup();
    }
  }
}

void TProjectsFeature::TablePrnrAfterScroll(TDataset& ds) {
  FHost.Grid(TRulesGrid::Drawings)->ClearSelectedRows();
  if (ds.CurrentRow() < 0) return;
  FChooser->SetTextQuietly(ds.FieldByName(PrnrField).AsString() + u' ' + ds.FieldByName(NameField).AsString());
}

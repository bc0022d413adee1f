#include "tprojectsfeature.h"

#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "taltext.h"
#include "tdbgrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TProjectsFeature::TProjectsFeature(TMainWindowHost& host) : FHost(host) {
  auto* row = new QWidget();
  row->setObjectName(QStringLiteral("PanelProject"));
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(new QLabel(QStringLiteral("Project:"), row));
  FChooser = new QComboBox(row);
  FChooser->setObjectName(QStringLiteral("ComboBoxListPrnr"));
  FChooser->setEditable(true);
  FChooser->setInsertPolicy(QComboBox::NoInsert);
  FChooser->setMaxVisibleItems(30);
  FChooser->setMinimumWidth(320);
  SetHint(FChooser, QStringLiteral("Kies hier het project|Kies Project"));
  box->addWidget(FChooser);
  box->addStretch();
  FHost.PlaceWidget(QStringLiteral("ProjectChooser"), row);

  // Picking a project in the chooser makes it current: its first word is the project number.
  TDataset& prnr = FHost.Register().TablePrnr;
  QObject::connect(FChooser, &QComboBox::activated, Context(), [this, &prnr](int index) {
    const QString nr = FirstWord(FChooser->itemText(index));
    if (prnr.Active()) GuardedCall([&] { prnr.Locate(QStringLiteral("prnr"), nr); });
  });
}

QString TProjectsFeature::ChooserText() const { return FChooser->currentText(); }

void TProjectsFeature::SetChooserText(const QString& text) { FChooser->setEditText(text); }

void TProjectsFeature::ApplyCommandLine(const QStringList& positional) {
  if (!positional.isEmpty()) SetChooserText(positional.constFirst());
}

void TProjectsFeature::AssignCallbacks() {
  TDataModKADRFD& dm = FHost.Register();
  dm.FTablePrnrAfterOpenCallBack = [this](TDataset&) { PrnrRefill(); };
  dm.FTablePrnrAfterScrollCallBack = [this](TDataset& ds) { TablePrnrAfterScroll(ds); };
}

void TProjectsFeature::PrnrRefill() {
  TDataset& t = FHost.Register().TablePrnr;
  const QString text = FChooser->currentText();
  FMyProjectList.clear();
  const int prnr = t.FieldIndex(QStringLiteral("prnr"));
  const int name = t.FieldIndex(QStringLiteral("promschr"));
  for (int row = 0; prnr >= 0 && row < t.RowCount(); ++row) {
    const QString nr = t.TextAt(row, prnr);
    const QString descr = name >= 0 ? t.TextAt(row, name) : QString();
    if (!nr.isEmpty()) FMyProjectList.append(descr.isEmpty() ? nr : nr + u' ' + descr);
  }
  QSignalBlocker block(FChooser);
  FChooser->clear();
  FChooser->addItems(FMyProjectList);
  FChooser->setCurrentIndex(-1);
  FChooser->setEditText(text);
}

void TProjectsFeature::TablePrnrAfterScroll(TDataset& ds) {
  FHost.Grid(TRulesGrid::Drawings)->ClearSelectedRows();
  if (ds.CurrentRow() < 0) return;
  QSignalBlocker block(FChooser);
  FChooser->setEditText(ds.FieldByName(QStringLiteral("prnr")).AsString() + u' ' +
                        ds.FieldByName(QStringLiteral("promschr")).AsString());
}

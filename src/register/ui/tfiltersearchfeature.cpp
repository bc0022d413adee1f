#include "tfiltersearchfeature.h"

#include "datamodkadrfd.h"
#include "tdbgrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QComboBox* MakeCombo(QWidget* parent, const char* name, const QString& hint, const QString& textHint) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(30);
  if (!hint.isEmpty()) SetHint(c, hint);
  c->lineEdit()->setPlaceholderText(textHint);
  return c;
}

}  // namespace

TFilterSearchFeature::TFilterSearchFeature(TMainWindowHost& host) : FHost(host) {
  auto* panel = new QWidget();
  panel->setObjectName(QStringLiteral("PanelSelectie"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* band = new QHBoxLayout();
  band->setSpacing(3);
  FCmbBoxAut = MakeCombo(panel, "CmbBoxAut",
                         QStringLiteral("Kies Auteur of dubbelclick om een nieuwe auteur aan te maken"),
                         QStringLiteral("<Aut>"));
  FCmbBoxAut->setMinimumWidth(120);
  FCmbBoxFase = MakeCombo(panel, "CmbBoxFase", QString(), QStringLiteral("<Fase>"));
  FCmbBoxFase->setMinimumWidth(200);
  FEditTnr = new QLineEdit(panel);
  FEditTnr->setObjectName(QStringLiteral("EditTnr"));
  SetHint(FEditTnr, QStringLiteral("zoek TNR"));
  FEditTnr->setPlaceholderText(QStringLiteral("<TNR>"));
  FEditTnr->setMaximumWidth(110);
  auto* editOnderw = new QLineEdit(panel);
  editOnderw->setObjectName(QStringLiteral("EditSearchOnderw"));
  SetHint(editOnderw, QStringLiteral("Zoek onderwerp"));
  editOnderw->setPlaceholderText(QStringLiteral("<Onderwerp>"));
  band->addWidget(FCmbBoxAut);
  band->addWidget(FCmbBoxFase);
  band->addWidget(FEditTnr);
  band->addWidget(editOnderw, 1);
  column->addLayout(band);

  auto* filter = new QWidget(panel);
  filter->setObjectName(QStringLiteral("PanelFilter"));
  auto* fbox = new QVBoxLayout(filter);
  fbox->setContentsMargins(0, 0, 0, 0);
  FStringGridFilter1 = new QTableWidget(3, 1, filter);
  FStringGridFilter1->setObjectName(QStringLiteral("StringGridFilter1"));
  SetHint(FStringGridFilter1, QStringLiteral("Vul hier de waarden of grenzen in waar de selectie aan moet voldoen"));
  FStringGridFilter1->setMaximumHeight(90);
  fbox->addWidget(FStringGridFilter1);
  filter->hide();
  column->addWidget(filter);
  FHost.PlaceWidget(QStringLiteral("DrawingsBand"), panel);
}

void TFilterSearchFeature::ApplyCommandLine(const QStringList& positional) {
  if (positional.size() > 1) FCmbBoxAut->setEditText(positional.at(1));
  if (positional.size() > 2) FEditTnr->setText(positional.at(2));
  // One filter column per field of the drawing table; the table is not open yet, so it has a
  // single empty column until the filter functions build it.
  FStringGridFilter1->setColumnCount(qMax(1, FHost.Register().TableTek.FieldCount()));
}

void TFilterSearchFeature::SessionStarted(const QDateTime&) {
  // The phase box lists the phase column's pick list (its first entry is the empty one).
  FCmbBoxFase->clear();
  const TGridColumn* fase = FHost.Grid(TRulesGrid::Drawings)->GridColumn(2);
  QStringList phases = fase ? fase->PickList : QStringList();
  if (phases.isEmpty() || !phases.constFirst().isEmpty()) phases.prepend(QString());
  FCmbBoxFase->addItems(phases);
  FCmbBoxFase->setCurrentIndex(-1);
  FCmbBoxFase->setEditText(QString());
}

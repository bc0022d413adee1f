#include "tfiltersearchfeature.h"

#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "tdbgrid.h"
#include "tformzoek.h"
#include "tprojectsfeature.h"
#include "twindowselection.h"
#include "userinteraction.h"
#include "windowcaption.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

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

// Runs `work` on a double click of the watched widget (a line edit has no signal for it).
class TDoubleClickFilter : public QObject {
public:
  TDoubleClickFilter(QObject* parent, std::function<void()> work) : QObject(parent), FWork(std::move(work)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      FWork();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> FWork;
};

// Rows of the filter grid.
constexpr int RowName = 0;
constexpr int RowValue = 1;
constexpr int RowUpper = 2;

// The filter grid shows its three rows whole, with the horizontal scroll bar under them.
void FitFilterGridHeight(QTableWidget* grid) {
  grid->resizeRowsToContents();
  int height = 2 * grid->frameWidth() + grid->horizontalScrollBar()->sizeHint().height();
  for (int row = 0; row < grid->rowCount(); ++row) height += grid->rowHeight(row);
  grid->setFixedHeight(height);
}

QString CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace

TFilterSearchFeature::TFilterSearchFeature(TMainWindowHost& host, TProjectsFeature& projects)
    : FHost(host), FProjects(projects), FFilters(host.Register().TablePrnr, host.Register().TableTek, *this) {
  BuildBand();
  MakeCommands();
}

TFormZoek* TFilterSearchFeature::FormZoek() {
  if (!FFormZoek) {
    FFormZoek = new TFormZoek(FHost.Register().MyConnection1, FHost.HostWindow());
    FFormZoek->OnZoekSleutel = [this](const TZoekKey& key) { Jump(key); };
  }
  return FFormZoek;
}

void TFilterSearchFeature::AddBesideAuthorBox(QWidget* widget) {
  widget->setParent(FCmbBoxAut->parentWidget());
  FBand->insertWidget(FBand->indexOf(FCmbBoxAut) + 1, widget);
}

void TFilterSearchFeature::BuildBand() {
  auto* panel = new QWidget();
  panel->setObjectName(QStringLiteral("PanelSelectie"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* band = FBand = new QHBoxLayout();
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
  FEditSearchOnderw = new QLineEdit(panel);
  FEditSearchOnderw->setObjectName(QStringLiteral("EditSearchOnderw"));
  SetHint(FEditSearchOnderw, QStringLiteral("Zoek onderwerp"));
  FEditSearchOnderw->setPlaceholderText(QStringLiteral("<Onderwerp>"));
  band->addWidget(FCmbBoxAut);
  band->addWidget(FCmbBoxFase);
  band->addWidget(FEditTnr);
  band->addWidget(FEditSearchOnderw, 1);
  column->addLayout(band);

  // The filter panel: the grid of values and bounds, with the switch beside it.
  FPanelFilter = new QWidget(panel);
  FPanelFilter->setObjectName(QStringLiteral("PanelFilter"));
  auto* fbox = new QHBoxLayout(FPanelFilter);
  fbox->setContentsMargins(0, 0, 0, 0);
  FStringGridFilter1 = new QTableWidget(3, 1, FPanelFilter);
  FStringGridFilter1->setObjectName(QStringLiteral("StringGridFilter1"));
  SetHint(FStringGridFilter1, QStringLiteral("Vul hier de waarden of grenzen in waar de selectie aan moet voldoen"));
  FStringGridFilter1->horizontalHeader()->hide();
  FStringGridFilter1->verticalHeader()->hide();
  FStringGridFilter1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FStringGridFilter1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FitFilterGridHeight(FStringGridFilter1);
  fbox->addWidget(FStringGridFilter1, 1);
  FCheckBoxFilter1 = new QCheckBox(QStringLiteral("Filter"), FPanelFilter);
  FCheckBoxFilter1->setObjectName(QStringLiteral("CheckBoxFilter1"));
  FCheckBoxFilter1->hide();
  fbox->addWidget(FCheckBoxFilter1);
  FPanelFilter->hide();
  column->addWidget(FPanelFilter);
  FHost.PlaceWidget(TLayoutPlace::DrawingsBand, panel);
  FHost.Selection().Attach(TWindowSelection::TBox::Author, FCmbBoxAut);
  FHost.Selection().Attach(TWindowSelection::TBox::Phase, FCmbBoxFase);

  // Every change of the author, phase and number boxes applies their filter, also when the
  // program puts a text there (the command line, the phase list).
  QObject::connect(FCmbBoxAut, &QComboBox::editTextChanged, Context(), [this] { BoxChanged(); });
  QObject::connect(FCmbBoxFase, &QComboBox::editTextChanged, Context(), [this] { BoxChanged(); });
  QObject::connect(FEditTnr, &QLineEdit::textChanged, Context(), [this] { BoxChanged(); });
  QObject::connect(FEditSearchOnderw, &QLineEdit::textChanged, Context(), [this](const QString& text) {
    GuardedCall([&] { FFilters.EditSearchOnderwChange(text); });
  });
  FEditSearchOnderw->installEventFilter(new TDoubleClickFilter(FEditSearchOnderw, [this] {
    GuardedCall([this] { FFilters.EditSearchOnderwDblClick(FEditSearchOnderw->text()); });
  }));
  QObject::connect(FCheckBoxFilter1, &QCheckBox::toggled, Context(), [this](bool checked) {
    GuardedCall([&] { FFilters.CheckBoxFilter1Click(checked); });
  });
  // While the grid's filter is on, every edited value or bound applies at once, as the boxes
  // do: the list never shows the result of other bounds than the grid.
  QObject::connect(FStringGridFilter1, &QTableWidget::itemChanged, Context(), [this](QTableWidgetItem* item) {
    if (!item || item->row() == RowName || !FCheckBoxFilter1->isChecked()) return;
    GuardedCall([this] { FFilters.CheckBoxFilter1Click(true); });
  });
}

void TFilterSearchFeature::MakeCommands() {
  const TCommandActions made = FHost.AddCommands(Commands(this), Context());
  FActionFilterShow = made.Action(QStringLiteral("ActionFilterShow"));
  FActionFilterSwitch = made.Action(QStringLiteral("ActionFilterSwitch"));
  FActionFilterAuthorFase = made.Action(QStringLiteral("ActionFilterAuthorFase"));
  // The switch also sits on the filter panel, with the action's changing caption.
  auto* button = new QToolButton(FPanelFilter);
  button->setObjectName(QStringLiteral("BtnFilterSwitch"));
  button->setDefaultAction(FActionFilterSwitch);
  FPanelFilter->layout()->addWidget(button);
}

TCommandTable TFilterSearchFeature::Commands(TFilterSearchFeature* self) {
  // The filters of the drawing pop-up put the filter they leave on the status line, also when
  // it was refused.
  const auto showingFilter = [self](const std::function<void()>& work) {
    GuardedCall(work);
    ShowStatus(self->FHost.Register().TableTek.Filter());
  };
  return {
      {.Name = "ActionFilterShow", .Caption = "Filter dialoog", .Hint = "Filter op waarden of grenzen per veld",
       .Menus = {"-MenuBeeld"}, .Checkable = true,
       .Run = [self] { self->FFilters.ActionFilterShow(self->FActionFilterShow->isChecked()); }},
      {.Name = "ActionFilterSwitch", .Caption = TRegisterFilters::FilterSwitchCaption(false),
       .Hint = "Filter van het filterraster aan of uit", .Menus = {"MenuBeeld"}, .Checkable = true, .Visible = false,
       .Run = [self] { self->FFilters.ActionFilterSwitch(self->FActionFilterSwitch->isChecked()); }},
      {.Name = "ActionFilterAuthorFase", .Caption = "Filter Auteur en Fase",
       .Hint = "Toon alleen de tekeningen van deze auteur en fase", .Menus = {"-PopupMenuTek"}, .Checkable = true,
       .Run = [self, showingFilter] {
         showingFilter([self] { self->FFilters.ActionFilterAuthorFase(self->FActionFilterAuthorFase->isChecked()); });
       }},
      {.Name = "ActionFilterTeklijst", .Caption = "Filter Tekeningenlijst",
       .Hint = "Toon de tekeningen van alle auteurs en fasen", .Menus = {"PopupMenuTek"},
       .Run = [self, showingFilter] {
         self->FActionFilterAuthorFase->setChecked(false);
         showingFilter([self] { self->FFilters.ActionFilterTeklijst(); });
       }},
      {.Name = "ActionSelectAllTek", .Caption = "Selecteer Alle getoonde tekeningen", .Menus = {"PopupMenuTek"},
       .Run = [self] { self->FFilters.SelectAllRows(true); }},
      {.Name = "ActionSearch", .Caption = "Zoeken", .Hint = "Zoek een tekening in alle projecten",
       .Menus = {"-MenuOpties"}, .Run = [self] { self->ActionSearchExecute(); }},
  };
}

void TFilterSearchFeature::ApplyCommandLine(const QStringList& positional) {
  if (positional.size() > 1) FCmbBoxAut->setEditText(positional.at(1));
  if (positional.size() > 2) FEditTnr->setText(positional.at(2));
  // One filter column per field of the drawing table; the table is not open yet, so it has a
  // single empty column until the drawing table opens and the grid is built.
  SetFilterGrid(::BuildFilterGrid(FHost.Register().TableTek));
}

void TFilterSearchFeature::AssignCallbacks() {
  // One filter column per field of the drawing table, once it is open.
  FHost.Register().FTableTekAfterOpenCallBack.Subscribe(Context(), [this](TDataset&) { FFilters.BuildFilterGrid(); });
}

void TFilterSearchFeature::SessionStarted(const QDateTime&) {
  // The phase box lists the phase column's pick list (its first entry is the empty one).
  // Filling it leaves its text as it was, so no filter changes.
  const QSignalBlocker block(FCmbBoxFase);
  const QString text = FCmbBoxFase->currentText();
  FCmbBoxFase->clear();
  const TGridColumn* fase = FHost.Grid(TRulesGrid::Drawings)->GridColumn(2);
  QStringList phases = fase ? fase->PickList : QStringList();
  if (phases.isEmpty() || !phases.constFirst().isEmpty()) phases.prepend(QString());
  FCmbBoxFase->addItems(phases);
  FCmbBoxFase->setCurrentIndex(-1);
  FCmbBoxFase->setEditText(text);
}

void TFilterSearchFeature::WindowDestroying() {
  if (FFormZoek) FFormZoek->OnZoekSleutel = nullptr;
}

void TFilterSearchFeature::BoxChanged() {
  GuardedCall([this] { FFilters.setfilter(); });
  ShowStatus(FHost.Register().TableTek.Filter());
}

void TFilterSearchFeature::ActionSearchExecute() {
  TFormZoek* zoek = FormZoek();
  zoek->show();
  zoek->raise();
  zoek->activateWindow();
}

void TFilterSearchFeature::Jump(const TZoekKey& key) {
  TDataModKADRFD& dm = FHost.Register();
  const QString before = dm.TableTek.Filter();
  GuardedCall([&] { FFilters.ZoekSleutel(key); });
  // The boxes were emptied when the filter hid the drawing.
  if (dm.TableTek.Filter() != before) ShowStatus(dm.TableTek.Filter());
  TDataset& prnr = dm.TablePrnr;
  if (prnr.Active() && prnr.CurrentRow() >= 0)
    FProjects.SetChooserText(prnr.FieldByName(QStringLiteral("prnr")).AsString() + u' ' +
                             prnr.FieldByName(QStringLiteral("promschr")).AsString());
  // The drawings grid takes the focus, and the caption names the drawing as it does for a
  // drawing made current in the focused grid.
  QWidget* window = FHost.HostWindow();
  window->raise();
  window->activateWindow();
  FHost.Grid(TRulesGrid::Drawings)->setFocus(Qt::OtherFocusReason);
  window->setWindowTitle(RegisterCaption(dm.TablePrnr, dm.TableTek, dm.TableWijz));
}

// ---------------------------------------------------------------------------------------
// The window side of the filters

QString TFilterSearchFeature::AuthorText() const { return FCmbBoxAut->currentText(); }

QString TFilterSearchFeature::PhaseText() const { return FCmbBoxFase->currentText(); }

QString TFilterSearchFeature::TnrText() const { return FEditTnr->text(); }

void TFilterSearchFeature::SetFilterBoxes(const QString& author, const QString& phase, const QString& tnr) {
  const QSignalBlocker a(FCmbBoxAut), f(FCmbBoxFase), t(FEditTnr);
  FCmbBoxAut->setEditText(author);
  FCmbBoxFase->setEditText(phase);
  FEditTnr->setText(tnr);
}

TFilterGrid TFilterSearchFeature::FilterGrid() const {
  TFilterGrid grid;
  for (int c = 0; c < FStringGridFilter1->columnCount(); ++c) {
    grid.Names.append(CellText(FStringGridFilter1, RowName, c));
    grid.Values.append(CellText(FStringGridFilter1, RowValue, c));
    grid.Upper.append(CellText(FStringGridFilter1, RowUpper, c));
  }
  return grid;
}

void TFilterSearchFeature::SetFilterGrid(const TFilterGrid& grid) {
  QTableWidget* g = FStringGridFilter1;
  const TDBGrid* tek = FHost.Grid(TRulesGrid::Drawings);
  const QSignalBlocker quiet(g);  // a new grid is not an edit of the bounds
  g->clearContents();
  g->setRowCount(3);
  g->setColumnCount(qMax(1, grid.ColumnCount()));
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    // The field names are what the expression is built from: they cannot be edited.
    auto* name = new QTableWidgetItem(grid.Names.at(c));
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    name->setBackground(g->palette().button());
    g->setItem(RowName, c, name);
    g->setItem(RowValue, c, new QTableWidgetItem(c < grid.Values.size() ? grid.Values.at(c) : QString()));
    g->setItem(RowUpper, c, new QTableWidgetItem(c < grid.Upper.size() ? grid.Upper.at(c) : QString()));
    if (tek && c < tek->ColumnCount() && tek->ColumnWidth(c) > 0) g->setColumnWidth(c, tek->ColumnWidth(c));
  }
}

void TFilterSearchFeature::ShowFilterPanel(bool on) {
  FStringGridFilter1->setFont(FHost.Grid(TRulesGrid::Drawings)->font());
  FitFilterGridHeight(FStringGridFilter1);
  FPanelFilter->setVisible(on);
  FActionFilterSwitch->setVisible(on);
}

void TFilterSearchFeature::SetFilterSwitch(bool checked, const QString& caption) {
  FActionFilterSwitch->setChecked(checked);
  FActionFilterSwitch->setText(caption);
  const QSignalBlocker block(FCheckBoxFilter1);
  FCheckBoxFilter1->setChecked(checked);
}

void TFilterSearchFeature::SetTekSelection(const QList<TBookmark>& rows) {
  FHost.Grid(TRulesGrid::Drawings)->SetSelectedRows(rows);
}

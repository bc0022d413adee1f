/*
 * Builds the non-modal search window and runs its queries. Each text change in the three boxes
 * restarts the single-shot timer FPause, and only its timeout calls Search. Search reads the boxes
 * into a TZoekFilter, queries through ZoekDrawings on the shared connection and hands the result
 * to ShowResult, which rebuilds the grid. The grid's current row is what CurrentDrawing reads,
 * both when a double-click closes the window and in Closed, which the finished signal runs on
 * every close.
 */
#include "tformzoek.h"

#include "talerrors.h"
#include "userinteraction.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Makes a named line edit; an empty hint leaves it without a tooltip.
QLineEdit* MakeBox(QWidget* parent, const QString& name, const QString& hint) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  if (!hint.isEmpty()) box->setToolTip(hint);
  return box;
}

}  // namespace

TFormZoek::TFormZoek(TDbConnection& connection, QWidget* parent) : QDialog(parent), FConnection(connection) {
  setObjectName(QStringLiteral("FormZoek"));
  setWindowTitle(QStringLiteral("Zoekformulier"));
  setModal(false);
  resize(720, 480);

  FEditPrnr = MakeBox(this, QStringLiteral("EditPrnr"), QStringLiteral("Projectnummer (geen wildcard nodig)"));
  FEditTnr = MakeBox(this, QStringLiteral("EditTnr"), QString());
  FEditOndw = MakeBox(this, QStringLiteral("EditOndw"), QStringLiteral("Onderwerp (geen wildcard nodig)"));
  auto* boxes = new QFormLayout;
  boxes->addRow(QStringLiteral("Prnr"), FEditPrnr);
  boxes->addRow(QStringLiteral("Tnr"), FEditTnr);
  boxes->addRow(QStringLiteral("Onderwerp"), FEditOndw);

  // One column per name in ZoekFields, and CurrentDrawing reads the first four of them as the
  // drawing's key.
  FGrid = new QTableWidget(0, static_cast<int>(ZoekFields().size()), this);
  FGrid->setObjectName(QStringLiteral("DBGridZoek"));
  FGrid->setHorizontalHeaderLabels(ZoekFields());
  // Read-only: renaming a drawing here would bypass the register's rules.
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->verticalHeader()->hide();
  FGrid->horizontalHeader()->setStretchLastSection(true);

  FLabelAantal = new QLabel(this);
  FLabelAantal->setObjectName(QStringLiteral("LabelAantal"));
  FLabelAantal->setTextFormat(Qt::PlainText);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boxes);
  layout->addWidget(FGrid, 1);
  layout->addWidget(FLabelAantal);

  FPause = new QTimer(this);
  FPause->setSingleShot(true);
  FPause->setInterval(TypingPauseMs);
  connect(FPause, &QTimer::timeout, this, &TFormZoek::Search);
  for (QLineEdit* box : {FEditPrnr, FEditTnr, FEditOndw})
    connect(box, &QLineEdit::textChanged, this, &TFormZoek::BoxChanged);
  connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { RowDoubleClicked(row); });
  connect(this, &QDialog::finished, this, &TFormZoek::Closed);
}

// Restarting a running single-shot timer resets it. Typing "abc" quickly starts it three times,
// but Search runs once, TypingPauseMs after the last letter.
void TFormZoek::BoxChanged() { FPause->start(); }

void TFormZoek::Search() {
  // Stopped so that a direct call does not run the query a second time when a pending pause ends.
  FPause->stop();
  const TZoekFilter filter{FEditPrnr->text(), FEditTnr->text(), FEditOndw->text()};
  // When the filter reports empty, the grid and the count line are cleared without a query and
  // FQueryCount stays unchanged.
  if (filter.IsEmpty()) {
    ShowResult({});
    return;
  }
  // Counted before the query, so a query that throws is counted too.
  ++FQueryCount;
  try {
    ShowResult(ZoekDrawings(FConnection, filter));
  } catch (const EVrixError& e) {
    ShowResult({});
    ShowStatus(e.Message());
  }
}

void TFormZoek::ShowResult(const TZoekResult& result) {
  // Setting the row count to 0 first discards every old item, so no cell of a longer previous
  // result survives.
  FGrid->setRowCount(0);
  FGrid->setRowCount(static_cast<int>(result.Rows.size()));
  for (int r = 0; r < result.Rows.size(); ++r) {
    const QStringList& row = result.Rows.at(r);
    for (int c = 0; c < row.size(); ++c) FGrid->setItem(r, c, new QTableWidgetItem(row.at(c)));
  }
  // Row 0 becomes current, so closing the window right after a search hands that drawing to
  // OnZoekSleutel.
  if (!result.Rows.isEmpty()) FGrid->setCurrentCell(0, 0);
  // For example, 50 rows of a total of 120 give "50 van 120 tekeningen", and 7 of 7 give "7
  // tekeningen". No rows with a total of 0 clear the line.
  if (result.Rows.isEmpty() && result.Total == 0)
    FLabelAantal->clear();
  else if (result.Total > result.Rows.size())
    FLabelAantal->setText(QStringLiteral("%1 van %2 tekeningen").arg(result.Rows.size()).arg(result.Total));
  else
    FLabelAantal->setText(QStringLiteral("%1 tekeningen").arg(result.Total));
}

std::optional<TZoekKey> TFormZoek::CurrentDrawing() const {
  const int row = FGrid->currentRow();
  // No current row, as after an empty result, gives nullopt.
  if (row < 0 || row >= FGrid->rowCount()) return std::nullopt;
  auto text = [this, row](int column) {
    const QTableWidgetItem* item = FGrid->item(row, column);
    return item ? item->text() : QString();
  };
  return TZoekKey{text(0), text(1), text(2), text(3)};
}

void TFormZoek::RowDoubleClicked(int row) {
  FGrid->setCurrentCell(row, 0);
  // The caption is built from the first two columns, the key's Prnr and Tnr, joined by a comma.
  if (const auto key = CurrentDrawing()) setWindowTitle(key->Prnr + u',' + key->Tnr);
  // accept finishes the dialog, which runs Closed and hands this same row to OnZoekSleutel.
  accept();
}

void TFormZoek::Closed() {
  const auto key = CurrentDrawing();
  // Runs alike on OK, Cancel or closing the window. Nothing is sent without a current row or
  // without a handler.
  if (key && OnZoekSleutel) OnZoekSleutel(*key);
}

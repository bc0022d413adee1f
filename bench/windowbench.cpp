// The walk over the largest project's drawings with the main window's register grids attached
// (drawings, revisions and the record panel, in a shown window on the offscreen platform),
// against the same walk of the data layer alone: what the grids cost per step.
#include "benchsuite.h"
#include "registerfixture.h"
#include "tdatasetfollower.h"
#include "tdbgrid.h"
#include "trecordpanel.h"
#include "windowcaption.h"

#include <QApplication>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <stdexcept>

namespace {

// The register part of the main window: the drawings grid, the revisions grid beside the
// record panel, wired as the main window wires them (the caption follows every change of the
// current rows and the record panel every scroll and every change of the drawings, both once the
// events ran; each grid's marks follow the other's current row).
class TRegisterWindow {
public:
  explicit TRegisterWindow(TDataModKADRFD& dm) : FDm(dm) {
    FWindow.resize(1400, 900);
    auto* layout = new QVBoxLayout(&FWindow);
    auto* below = new QSplitter(&FWindow);
    FTek = new TDBGrid(&FWindow);
    FWijz = new TDBGrid(below);
    FPanel = new TRecordPanel(below);
    layout->addWidget(FTek, 3);
    layout->addWidget(below, 2);
    FTek->SetDataSet(&dm.TableTek);
    FWijz->SetDataSet(&dm.TableWijz);
    QObject::connect(FTek, &TDBGrid::CurrentRowMoved, FWijz->viewport(), qOverload<>(&QWidget::update));
    QObject::connect(FWijz, &TDBGrid::CurrentRowMoved, FTek->viewport(), qOverload<>(&QWidget::update));
    QObject::connect(FWijz->Model(), &QAbstractItemModel::dataChanged, FTek->viewport(),
                     qOverload<>(&QWidget::update));
    // The caption and the record panel follow every change of the current rows.
    FFollower = std::make_unique<TDatasetFollower>([this](const TDataset& ds) {
      if (&ds == &FDm.TableTek) FPanel->ShowrecordLater(FDm.TableTek);
      if (FCaptionPending) return;
      FCaptionPending = true;
      QTimer::singleShot(0, &FWindow, [this] {
        FCaptionPending = false;
        FWindow.setWindowTitle(RegisterCaption(FDm.TablePrnr, FDm.TableTek, FDm.TableWijz));
      });
    });
    for (TDataset* ds : {&dm.TablePrnr, &dm.TableTek, &dm.TableWijz}) FFollower->Follow(*ds);
    FOldAfterScroll = dm.TableTek.AfterScroll;
    dm.TableTek.AfterScroll = [this](TDataset& ds) {
      if (FOldAfterScroll) FOldAfterScroll(ds);
      if (ds.RecNo() > 0) FPanel->ShowrecordLater(ds);
    };
    FWindow.show();
    QApplication::processEvents();
  }
  ~TRegisterWindow() {
    FFollower.reset();
    FDm.TableTek.AfterScroll = FOldAfterScroll;
    FTek->SetDataSet(nullptr);
    FWijz->SetDataSet(nullptr);
  }

  // After the events: the record panel shows the current drawing, the revisions grid its
  // revisions, both grids' current rows are the tables'.
  void CheckShowsWhereTheWalkEnded() const {
    TDataset& tek = FDm.TableTek;
    TDataset& wijz = FDm.TableWijz;
    if (tek.RecNo() <= 0) throw std::runtime_error("the walk ended on no drawing");
    for (int i = 0; i < tek.FieldCount(); ++i) {
      const QTableWidgetItem* cell = FPanel->item(i, 1);
      if (!cell || cell->text() != tek.Fields(i).FormatValue(tek.Fields(i).Value()))
        throw std::runtime_error("the record panel does not show the last drawing");
    }
    if (FWijz->model()->rowCount() != wijz.RowCount() || FTek->model()->rowCount() != tek.RowCount())
      throw std::runtime_error("a grid does not show its table's rows");
    for (int row = 0; row < wijz.RowCount(); ++row)
      for (int column = 0; column < FWijz->model()->columnCount(); ++column)
        if (FWijz->model()->index(row, column).data().toString() != wijz.TextAt(row, column))
          throw std::runtime_error("the revisions grid does not show the last drawing's revisions");
    if (FTek->currentIndex().row() != tek.CurrentRow() ||
        (wijz.RowCount() > 0 && FWijz->currentIndex().row() != wijz.CurrentRow()))
      throw std::runtime_error("a grid's current row is not its table's");
  }

private:
  TDataModKADRFD& FDm;
  QWidget FWindow;
  TDBGrid* FTek = nullptr;
  TDBGrid* FWijz = nullptr;
  TRecordPanel* FPanel = nullptr;
  TDataset::TEvent FOldAfterScroll;
  std::unique_ptr<TDatasetFollower> FFollower;
  bool FCaptionPending = false;
};

long WalkRevisions(TDataModKADRFD& dm) {
  long revisions = 0;
  for (dm.TableTek.First(); !dm.TableTek.Eof(); dm.TableTek.Next()) revisions += dm.TableWijz.RecordCount();
  return revisions;
}

void WindowWalk(const TBenchOptions& options, const TBenchBackend& b) {
  RegisterPair(
      QStringLiteral("walk with the window attached"), b.Name,
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          TRegisterWindow window(dm);
          long revisions = 0;
          for (auto _ : state) {
            revisions = WalkRevisions(dm);
            // The window shows where the walk ended.
            QApplication::processEvents();
          }
          if (revisions != f.ProjectRevisions()) throw std::runtime_error("the walk did not see every revision");
          window.CheckShowsWhereTheWalkEnded();
          state.counters["revisions"] = static_cast<double>(revisions);
        });
      },
      // The same walk of the data layer alone, no view attached.
      [&options, &b](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& f = TRegisterFixture::Of(options, b);
          TDataModKADRFD& dm = f.Dm();
          f.OpenLargestProject();
          long revisions = 0;
          for (auto _ : state) revisions = WalkRevisions(dm);
          if (revisions != f.ProjectRevisions()) throw std::runtime_error("the walk did not see every revision");
          state.counters["revisions"] = static_cast<double>(revisions);
        });
      },
      benchmark::kMillisecond);
}

}  // namespace

void RegisterWindowBenchmarks(const TBenchOptions& options) {
  for (const TBenchBackend& b : options.Backends) WindowWalk(options, b);
}

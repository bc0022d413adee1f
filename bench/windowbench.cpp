// The walk over the largest project's drawings with the main window's register grids attached
// (drawings, revisions and the record panel, in a shown window on the offscreen platform),
// against the same walk of the data layer alone: what the grids cost per step.
#include "benchsuite.h"
#include "registerfixture.h"
#include "tdbgrid.h"
#include "trecordpanel.h"

#include <QApplication>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <stdexcept>

namespace {

// The register part of the main window: the drawings grid, the revisions grid beside the
// record panel, wired as the main window wires them (the record panel follows every scroll,
// each grid's marks follow the other's current row).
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
    FOldAfterScroll = dm.TableTek.AfterScroll;
    dm.TableTek.AfterScroll = [this](TDataset& ds) {
      if (FOldAfterScroll) FOldAfterScroll(ds);
      FPanel->Showrecord(ds);
    };
    FWindow.show();
    QApplication::processEvents();
  }
  ~TRegisterWindow() {
    FDm.TableTek.AfterScroll = FOldAfterScroll;
    FTek->SetDataSet(nullptr);
    FWijz->SetDataSet(nullptr);
  }

private:
  TDataModKADRFD& FDm;
  QWidget FWindow;
  TDBGrid* FTek = nullptr;
  TDBGrid* FWijz = nullptr;
  TRecordPanel* FPanel = nullptr;
  TDataset::TEvent FOldAfterScroll;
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

#pragma once
// Hears every change of the data sets it follows once the change is done (a move, a new or
// removed row, an edit, a state change, a re-read or a filter) and calls back with the data
// set. What shows the current rows (the window caption, the record panel) follows them this
// way, whoever changed them.
#include "tdataset.h"

#include <functional>
#include <vector>

class TDatasetFollower : private TDatasetObserver {
public:
  explicit TDatasetFollower(std::function<void(const TDataset&)> changed);
  ~TDatasetFollower() override;
  TDatasetFollower(const TDatasetFollower&) = delete;
  TDatasetFollower& operator=(const TDatasetFollower&) = delete;

  void Follow(TDataset& ds);
  // Lets go of every data set (they may outlive the follower's owner).
  void Stop();

private:
  void DataSetChanged(TDataset& ds) override { FChanged(ds); }
  void RowChanged(TDataset& ds, int) override { FChanged(ds); }
  void RowInserted(TDataset& ds, int) override { FChanged(ds); }
  void RowRemoved(TDataset& ds, int) override { FChanged(ds); }
  void CurrentRowChanged(TDataset& ds, int, int) override { FChanged(ds); }
  void StateChanged(TDataset& ds) override { FChanged(ds); }
  void DataSetDestroyed(TDataset& ds) override;

  std::function<void(const TDataset&)> FChanged;
  std::vector<TDataset*> FTables;
};

/*
 * Adds the follower as an observer to each data set at most once, and removes itself from every
 * followed set on Stop or destruction.
 */
#include "tdatasetfollower.h"

#include <algorithm>
#include <utility>

TDatasetFollower::TDatasetFollower(std::function<void(const TDataset&)> changed) : FChanged(std::move(changed)) {}

TDatasetFollower::~TDatasetFollower() { Stop(); }

void TDatasetFollower::Follow(TDataset& ds) {
  if (std::find(FTables.begin(), FTables.end(), &ds) != FTables.end()) return;
  ds.AddObserver(this);
  FTables.push_back(&ds);
}

void TDatasetFollower::Stop() {
  for (TDataset* ds : FTables) ds->RemoveObserver(this);
  FTables.clear();
}

// Only erases the pointer, so a later Stop never calls RemoveObserver on the destroyed set.
void TDatasetFollower::DataSetDestroyed(TDataset& ds) { std::erase(FTables, &ds); }

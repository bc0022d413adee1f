#pragma once
// One query where a walk would ask thousands. While a TDetailPrefetch lives, the re-selects of
// a detail data set (its rows for the master's current link values, as the master moves) are
// served from the rows of one query: every row of the detail's table whose first link field
// equals the master's current value of it (the project's revisions, for a walk over its
// drawings), grouped in memory by the exact (binary) link values. The detail re-selects when
// and as it always does, with the same notifications and events; only where its rows come
// from changes. The rows are those of the moment the prefetch was made: it is meant for a walk
// of the program's own (a drawing's revisions are not changed by another workstation while
// one drawing of the walk is handled). It stops serving, for good, at the detail's first
// edit, insert, post or delete, when the detail closes or reads its rows again on request,
// and for link values of another leading value; every re-select then asks the database as
// before.
#include "tdataset.h"

#include <QHash>
#include <QString>
#include <vector>

class TRowStore;

class TDetailPrefetch : private TDatasetObserver {
public:
  // Reads the rows for `detail` now, when it is an open detail of an open master on a table
  // whose link fields are all text fields; otherwise the prefetch serves nothing.
  explicit TDetailPrefetch(TDataset& detail);
  ~TDetailPrefetch() override;
  TDetailPrefetch(const TDetailPrefetch&) = delete;
  TDetailPrefetch& operator=(const TDetailPrefetch&) = delete;

  // Whether re-selects are still served.
  bool Serving() const { return FDetail != nullptr && FServing; }
  // Rows read by the one query.
  int RowsRead() const { return FColumns ? static_cast<int>(FValues.size() / FColumns) : 0; }

private:
  friend class TDataset;
  // Fills `rows` with the rows for `link` (the master's link values, none NULL); false when
  // the prefetch does not serve them (the caller reads them from the database).
  bool Serve(const QVariantList& link, TRowStore& rows);
  void Stop();
  QString GroupKey(const QVariant* row) const;
  static QString LinkKey(const QVariantList& link);

  // TDatasetObserver: any change of the detail's rows or state ends the serving.
  void DataSetChanged(TDataset& dataSet) override;
  void RowChanged(TDataset& dataSet, int row) override;
  void RowAboutToBeInserted(TDataset& dataSet, int row) override;
  void RowAboutToBeRemoved(TDataset& dataSet, int row) override;
  void StateChanged(TDataset& dataSet) override;
  void DataSetDestroyed(TDataset& dataSet) override;

  TDataset* FDetail = nullptr;
  bool FServing = false;
  int FColumns = 0;
  QString FLeading;                     // the first link value the rows were read for
  std::vector<int> FLinkIdx;            // the detail's link fields, by field index
  std::vector<QVariant> FValues;        // every row read, FColumns values a row
  QHash<QString, std::vector<int>> FGroups;  // link key -> rows, in query order
};

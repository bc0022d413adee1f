#pragma once
// One query where a walk would ask thousands. While a TDetailPrefetch lives, the re-selects of
// a detail data set (its rows for the master's current link values, as the master moves) are
// served from rows read in bulk, grouped in memory by the exact (binary) link values: the
// project's revisions for a walk over its drawings. The detail re-selects when and as it
// always does, with the same notifications and events; only where its rows come from changes.
//
// The rows are read in pieces to keep the memory of a large project small: when the master's
// rows are ordered by the second link field (after the leading one), as the drawings are by
// author, the walk meets one author's drawings together, so one author's revisions are held
// at a time (one query per author). A walk that comes back to an author it already left (the
// master in another order, or a second walk) reads every row for the leading value once
// instead and serves the rest of the walk from them. Without such an order the rows for the
// leading value are read at once, in one query.
//
// A walk over chosen master rows (a selection) names them when the prefetch is made: their
// rows are read by one query for up to BatchRows of them at a time, in the order given.
//
// The rows of a piece are those of the moment the walk reached it: it is meant for a walk of
// the program's own (a drawing's revisions are not changed by another workstation while one
// drawing of the walk is handled). Rows changed through the detail itself (an edit, an
// insert, a delete, a post) are not served again: their link values are then read from the
// database at every later re-select, so a walk that adds a revision at every drawing still
// reads the others in bulk. A re-read on request (refresh) or a close of the detail ends the
// serving for good; link values of another leading value are always read from the database.
#include "tdataset.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class QSqlQuery;
class TRowStore;

class TDetailPrefetch : private TDatasetObserver {
public:
  // Serves `detail` when it is an open detail of an open master on a table whose link fields
  // are all text fields; otherwise the prefetch serves nothing. Rows are read on the first
  // re-select that needs them.
  explicit TDetailPrefetch(TDataset& detail);
  // Serves the master rows `masterRows` (in the order the walk visits them); every other
  // re-select asks the database.
  TDetailPrefetch(TDataset& detail, const QList<TBookmark>& masterRows);
  ~TDetailPrefetch() override;
  TDetailPrefetch(const TDetailPrefetch&) = delete;
  TDetailPrefetch& operator=(const TDetailPrefetch&) = delete;

  // Whether re-selects are still served.
  bool Serving() const { return FDetail != nullptr && FServing; }
  // Rows read by its queries so far, and the number of those queries.
  int RowsRead() const { return FRowsRead; }
  int Queries() const { return FQueries; }
  // Rows held in memory now.
  int RowsHeld() const { return FRows; }
  // Whether it reads one piece (author) at a time.
  bool ReadsPieces() const { return FPieces; }

  // Master rows whose detail rows one query reads, for a walk over chosen rows.
  static constexpr int BatchRows = 300;

private:
  friend class TDataset;
  // Whether `detail` can be served; sets the link fields and the width.
  bool Accepts(TDataset& detail);
  void Start(TDataset& detail);
  // Fills `rows` with the rows for `link` (the master's link values, none NULL); false when
  // the prefetch does not serve them (the caller reads them from the database).
  bool Serve(const QVariantList& link, TRowStore& rows);
  void Stop();
  // Reads the rows for the leading value, or for the leading value and `piece`.
  bool Read(const QString* piece);
  // Reads the rows of batch `batch` of the chosen master rows.
  bool ReadBatch(int batch);
  // Runs one select with its bound values and takes its rows; false (nothing held) on a failure.
  bool Run(const QString& sql, const QVariantList& binds);
  bool Take(QSqlQuery& query);
  // Fills `rows` with the held rows of link key `key`.
  void ServeGroup(const QString& key, TRowStore& rows);
  // Drops the rows held.
  void Drop();
  const QVariant* HeldRow(int r) const {
    return FBlocks[static_cast<size_t>(r / BlockRows)].get() + static_cast<size_t>(r % BlockRows) * FColumns;
  }
  // A new held row, NULL values.
  QVariant* NewRow();
  QString GroupKey(const QVariant* row) const;
  static QString LinkKey(const QVariantList& link);
  // The link values the detail's rows were selected for, and those of its stored rows, are
  // read from the database from now on.
  void MarkShownChanged(bool storedRowsToo);

  // TDatasetObserver: a change of the detail's rows marks them; a close ends the serving.
  void DataSetChanged(TDataset& dataSet) override;
  void RowChanged(TDataset& dataSet, int row) override;
  void RowAboutToBeInserted(TDataset& dataSet, int row) override;
  void RowAboutToBeRemoved(TDataset& dataSet, int row) override;
  void StateChanged(TDataset& dataSet) override;
  void DataSetDestroyed(TDataset& dataSet) override;

  TDataset* FDetail = nullptr;
  bool FServing = false;
  int FColumns = 0;
  QString FLeading;                     // the first link value the rows are read for
  QVariant FLeadingDb;                  // the same as bound in the query
  std::vector<int> FLinkIdx;            // the detail's link fields, by field index
  bool FPieces = false;                 // reading one value of the second link field at a time
  bool FHolding = false;                // rows are held (of FPiece when reading pieces)
  QString FPiece;                       // the second link value of the rows held
  QSet<QString> FPiecesRead;            // every piece read so far
  bool FEditing = false;                // the detail is in edit or insert
  QSet<QString> FChanged;               // link keys changed through the detail
  bool FChosen = false;                 // serving chosen master rows
  std::vector<QVariantList> FChosenLinks;   // their link values, each once, in walk order
  QHash<QString, int> FChosenIndex;     // link key -> index in FChosenLinks
  int FHeldBatch = -1;
  int FRowsRead = 0;
  int FQueries = 0;
  // The rows held: FColumns values a row, in blocks of BlockRows rows (no buffer copied as it
  // grows). Equal texts of a column share one string: a revision's project, author, number,
  // letter, initials and status repeat from row to row.
  static constexpr int BlockRows = 256;
  std::vector<std::unique_ptr<QVariant[]>> FBlocks;
  int FRows = 0;
  // Per link key the chain of its rows in query order: first and last row; FNext links a row
  // to the next of its group (-1 at the end).
  struct TChain {
    int First = -1;
    int Last = -1;
  };
  QHash<QString, TChain> FGroups;
  std::vector<int> FNext;
  std::vector<const QVariant*> FServed;  // the rows of one re-select
};

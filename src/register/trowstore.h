#pragma once
// TRowStore: the rows a data set holds in memory, in the form its loops want them.
//
// Every row read (or entered) is kept once in a flat buffer of values; rows never move in it,
// so a row number stays valid until the next read. Beside it: a serial per row (what
// bookmarks hold), the posted rows in index order (Order), and the rows a view shows
// (View: Order filtered, plus a new row while one is being entered). Views are rebuilt from
// Order by a filter expression and a per-row test; a filter change first narrows the rows
// down on hashes of the texts the expression asks for.
#include "tfield.h"
#include "tfilterexpr.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <unordered_map>
#include <vector>

class QSqlQuery;
class TSqlDialect;

class TRowStore {
public:
  // Fields per row; set before rows are added (Clear keeps it).
  int Width() const { return FN; }
  void SetWidth(int n) { FN = n; }
  int StoredCount() const { return static_cast<int>(FSerials.size()); }

  const QVariant* Row(int r) const { return FStore.data() + static_cast<size_t>(r) * FN; }
  QVariant* Row(int r) { return FStore.data() + static_cast<size_t>(r) * FN; }
  quint64 Serial(int r) const { return FSerials[r]; }

  // A new stored row with NULL values, in neither Order nor View.
  int NewRow();
  // No rows.
  void Clear();
  // No rows, and the memory of the rows given back: the buffers are freed and, when they
  // held much, the allocator is told to return its free memory to the system (a closed table
  // of all drawings otherwise leaves the process at its peak).
  void Release();
  // Replaces the rows by those of an executed query, fields in `types` order; Order takes
  // them as they came (the SELECT's ORDER BY). View is left empty.
  void Fill(QSqlQuery& query, const TSqlDialect& dialect, const std::vector<TFieldType>& types);
  // Replaces the rows by copies of rows `rows` of `values` (Width() values a row, already in
  // the data set's field types), in that order, as Fill does.
  void FillFrom(const std::vector<QVariant>& values, const std::vector<int>& rows);
  // The same from rows given by their first value (Width() values each).
  void FillFromRows(const std::vector<const QVariant*>& rows);
  // Values of stored rows were changed in place: of every row, or of row `row`.
  void ValuesChanged();
  void ValuesChanged(int row);

  // Key look-up: the stored rows whose text fields `fields` may hold `texts` exactly (a NULL
  // counts as an empty text), from a hash index over every stored row. The index for a set
  // of fields is made on its second look-up since the rows were read (one look-up is
  // cheaper as a plain loop), kept when rows are changed or added (they are checked apart
  // until there are many), and dropped when the rows are read again. False when no index
  // serves yet: the caller searches itself. The candidates still need an exact check.
  bool KeyCandidates(const std::vector<int>& fields, const QStringList& texts, std::vector<int>& candidates);

  // The posted rows in index order, and the rows shown.
  std::vector<int> Order;
  std::vector<int> View;
  int ViewCount() const { return static_cast<int>(View.size()); }
  // View (or the serials) changed: the position look-up is made again when next needed.
  void ViewChanged() { FSerialPosDirty = true; }
  // The position in View of the row with this serial; -1 when none.
  int PositionOfSerial(quint64 serial);

  // Rebuilds View from Order: every row when `filtered` is false, else the rows that pass
  // `expr` (bound; may be empty) and `passes` (may be empty). `narrow`: worth narrowing down
  // first (a filter change; only for a case-sensitive expression) — by the index of one
  // text field the expression requires equal to given texts, or by hashes of those fields.
  void BuildView(bool filtered, const TFilterExpr& expr, bool caseInsensitive, bool narrow,
                 const std::function<bool(int)>& passes);

  // Takes `row` out of View (at `oldPos` when it is there) and, unless it is new, out of
  // Order; then puts it back in Order, and in View when `visible`, at its place by the
  // fields `orderIdx` (compared as `types` with `cs`); without an order it goes where it was.
  // Returns its position in View, or -1 when it is not visible.
  int Place(int row, bool inserting, int oldPos, bool visible, const std::vector<int>& orderIdx,
            const std::vector<TFieldType>& types, Qt::CaseSensitivity cs);
  // Takes `row` out of Order and View.
  void Forget(int row);

private:
  const std::vector<uint>& HashesOf(int field);
  // A text field and the hashes of the texts it must equal, for passing rows over.
  struct TNarrow {
    const std::vector<uint>* Hashes;
    const std::vector<size_t>* Wanted;  // qHash of the texts (compared as uint)
  };
  TNarrow NarrowOf(const TFilterExpr::TEquality& equality);
  static bool Passes(const std::vector<TNarrow>& narrows, int row);

  // A hash index over the stored rows on some text fields: a chain of rows per hash.
  struct TKeyIndex {
    std::vector<int> Fields;
    int LookUps = 0;
    bool Built = false;
    struct TChain {
      int First;  // the first row of the chain
      int Count;  // rows in the chain
    };
    std::unordered_map<size_t, TChain> Head;  // by hash
    std::vector<int> Next;                 // row -> next row of the same chain, -1 at the end
    std::vector<int> Changed;              // rows changed or added since it was built
  };
  size_t KeyHash(int row, const std::vector<int>& fields) const;
  void Build(TKeyIndex& index);
  // The rows of `index` whose key hashes to `hash`; and about how many there are.
  void AppendCandidates(const TKeyIndex& index, size_t hash, std::vector<int>& candidates) const;
  static size_t CandidateCount(const TKeyIndex& index, size_t hash);
  // The index on one field, made now when it is not there.
  TKeyIndex& IndexOn(int field);
  // Keeps FOrderByRow after a row entered Order at `pos`.
  void NoteOrderAt(int pos);
  std::vector<TKeyIndex> FKeyIndexes;
  std::vector<int> FCandidates;  // a filter change's candidate rows, kept for its capacity

  int FN = 0;
  std::vector<QVariant> FStore;   // row r holds FStore[r*FN .. r*FN+FN-1]
  std::vector<quint64> FSerials;  // per stored row, for bookmarks
  QHash<quint64, int> FSerialPos;
  // Order lists the rows by ascending number (true after a read; rows taken out keep it, a
  // row placed elsewhere may end it): a filter's rows found by an index are in order sorted.
  bool FOrderByRow = true;
  bool FSerialPosDirty = true;
  // Hashes of the values of single text fields, per stored row, by field index; made when a
  // filter needs them, dropped whenever a buffered value changes.
  std::vector<std::vector<uint>> FTextHashes;
};

#include "trowstore.h"

#include "tfilterexpr.h"
#include "tsqldialect.h"
#include "variantaccess.h"

#include <QSqlQuery>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <algorithm>
#include <numeric>

namespace {

// Serials are unique over every data set of the run: a bookmark never finds another row.
quint64 NextSerial = 1;

// The hash a text field's value is narrowed down by: that of its text, as the filter
// compares it; NULL gets a value of its own (a collision only lets a row through to the
// full evaluation).
constexpr uint NullTextHash = 0x9e3779b9u;
uint TextHash(const QVariant& v) {
  if (const QString* text = TextIn(v)) return static_cast<uint>(qHash(*text));
  if (IsNullVariant(v)) return NullTextHash;
  return static_cast<uint>(qHash(v.toString()));
}

// The hash of a text as Locate compares it: NULL and a non-text value by their text form.
size_t LocateHash(const QVariant& v) {
  if (const QString* text = TextIn(v)) return qHash(*text);
  if (IsNullVariant(v)) return qHash(QString());
  return qHash(v.toString());
}

size_t Combine(size_t seed, size_t h) { return seed ^ (h + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2)); }

// Past this many rows changed since an index was made, it is made again.
constexpr size_t MaxChangedRows = 64;

}  // namespace

int TRowStore::NewRow() {
  FStore.resize(FStore.size() + FN);
  FSerials.push_back(NextSerial++);
  const int row = static_cast<int>(FSerials.size()) - 1;
  ValuesChanged(row);
  return row;
}

void TRowStore::ValuesChanged() {
  FTextHashes.clear();
  FKeyIndexes.clear();
}

void TRowStore::ValuesChanged(int row) {
  FTextHashes.clear();
  for (TKeyIndex& index : FKeyIndexes) {
    if (!index.Built) continue;
    if (index.Changed.size() >= MaxChangedRows) {
      index.Built = false;  // made again on its next look-up
      index.Changed.clear();
    } else if (std::find(index.Changed.begin(), index.Changed.end(), row) == index.Changed.end()) {
      index.Changed.push_back(row);
    }
  }
}

size_t TRowStore::KeyHash(int row, const std::vector<int>& fields) const {
  size_t h = 0;
  const QVariant* values = Row(row);
  for (int f : fields) h = Combine(h, LocateHash(values[f]));
  return h;
}

void TRowStore::Build(TKeyIndex& index) {
  const int rows = StoredCount();
  index.Head.clear();
  index.Head.reserve(static_cast<size_t>(rows));
  index.Next.assign(static_cast<size_t>(rows), -1);
  index.Changed.clear();
  // Rows are chained from the last to the first, so a chain lists its rows in stored order.
  for (int r = rows - 1; r >= 0; --r) {
    auto [it, fresh] = index.Head.try_emplace(KeyHash(r, index.Fields), TKeyIndex::TChain{r, 1});
    if (!fresh) {
      index.Next[r] = it->second.First;
      it->second.First = r;
      ++it->second.Count;
    }
  }
  index.Built = true;
}

bool TRowStore::KeyCandidates(const std::vector<int>& fields, const QStringList& texts, std::vector<int>& candidates) {
  TKeyIndex* index = nullptr;
  for (TKeyIndex& i : FKeyIndexes)
    if (i.Fields == fields) index = &i;
  if (!index) {
    FKeyIndexes.push_back(TKeyIndex{fields, 0, false, {}, {}, {}});
    index = &FKeyIndexes.back();
  }
  if (!index->Built) {
    if (++index->LookUps < 2) return false;
    Build(*index);
  }
  size_t h = 0;
  for (const QString& t : texts) h = Combine(h, qHash(t));
  candidates.clear();
  AppendCandidates(*index, h, candidates);
  return true;
}

void TRowStore::AppendCandidates(const TKeyIndex& index, size_t hash, std::vector<int>& candidates) const {
  const auto it = index.Head.find(hash);
  // Rows changed since the index was made may be chained under their old values: they are
  // left out of the chains' answer and checked apart.
  auto changed = [&index](int r) { return std::find(index.Changed.begin(), index.Changed.end(), r) != index.Changed.end(); };
  if (it != index.Head.end())
    for (int r = it->second.First; r >= 0; r = index.Next[r])
      if (!changed(r)) candidates.push_back(r);
  for (int r : index.Changed)
    if (KeyHash(r, index.Fields) == hash) candidates.push_back(r);
}

size_t TRowStore::CandidateCount(const TKeyIndex& index, size_t hash) {
  const auto it = index.Head.find(hash);
  return (it == index.Head.end() ? 0 : static_cast<size_t>(it->second.Count)) + index.Changed.size();
}

TRowStore::TKeyIndex& TRowStore::IndexOn(int field) {
  const std::vector<int> fields{field};
  for (TKeyIndex& i : FKeyIndexes)
    if (i.Fields == fields) {
      if (!i.Built) Build(i);
      return i;
    }
  FKeyIndexes.push_back(TKeyIndex{fields, 0, false, {}, {}, {}});
  Build(FKeyIndexes.back());
  return FKeyIndexes.back();
}

void TRowStore::Clear() {
  ValuesChanged();
  FStore.clear();
  FSerials.clear();
  Order.clear();
  View.clear();
  FOrderByRow = true;
  FSerialPosDirty = true;
}

void TRowStore::Release() {
  // Values and their texts, rows counted as the memory they hold.
  const size_t held = FStore.capacity() * sizeof(QVariant) * 2;
  Clear();
  std::vector<QVariant>().swap(FStore);
  std::vector<quint64>().swap(FSerials);
  std::vector<int>().swap(Order);
  std::vector<int>().swap(View);
  FSerialPos = QHash<quint64, int>();
  FTextHashes = {};
  FKeyIndexes = {};
  std::vector<int>().swap(FCandidates);
#if defined(__GLIBC__)
  // Freed blocks below the top of the heap stay with the process until trimmed; trimming
  // costs a walk over the heap, worth it only after a large buffer.
  constexpr size_t TrimAbove = 8u << 20;
  if (held >= TrimAbove) malloc_trim(0);
#else
  (void)held;
#endif
}

void TRowStore::Fill(QSqlQuery& q, const TSqlDialect& d, const std::vector<TFieldType>& types) {
  Clear();
  const int n = FN;
  const int expected = q.size();
  if (expected > 0) {
    FStore.reserve(static_cast<size_t>(expected) * n);
    FSerials.reserve(expected);
  }
  const TFieldType* t = types.data();
  while (q.next()) {
    for (int i = 0; i < n; ++i) FStore.push_back(d.TakeFromDb(t[i], q.value(i)));
    FSerials.push_back(NextSerial++);
  }
  Order.resize(FSerials.size());
  std::iota(Order.begin(), Order.end(), 0);
  FOrderByRow = true;
}

void TRowStore::FillFrom(const std::vector<QVariant>& values, const std::vector<int>& rows) {
  Clear();
  const size_t n = static_cast<size_t>(FN);
  FStore.reserve(rows.size() * n);
  FSerials.reserve(rows.size());
  for (int r : rows) {
    const auto first = values.begin() + static_cast<std::ptrdiff_t>(r * n);
    FStore.insert(FStore.end(), first, first + static_cast<std::ptrdiff_t>(n));
    FSerials.push_back(NextSerial++);
  }
  Order.resize(FSerials.size());
  std::iota(Order.begin(), Order.end(), 0);
  FOrderByRow = true;
}

void TRowStore::FillFromRows(const std::vector<const QVariant*>& rows) {
  Clear();
  const size_t n = static_cast<size_t>(FN);
  FStore.reserve(rows.size() * n);
  FSerials.reserve(rows.size());
  for (const QVariant* row : rows) {
    FStore.insert(FStore.end(), row, row + n);
    FSerials.push_back(NextSerial++);
  }
  Order.resize(FSerials.size());
  std::iota(Order.begin(), Order.end(), 0);
  FOrderByRow = true;
}

int TRowStore::PositionOfSerial(quint64 serial) {
  if (FSerialPosDirty) {
    FSerialPos.clear();
    FSerialPos.reserve(ViewCount());
    for (int i = 0; i < ViewCount(); ++i) FSerialPos.insert(FSerials[View[i]], i);
    FSerialPosDirty = false;
  }
  const auto it = FSerialPos.constFind(serial);
  return it == FSerialPos.constEnd() ? -1 : *it;
}

const std::vector<uint>& TRowStore::HashesOf(int field) {
  if (FTextHashes.size() < static_cast<size_t>(FN)) FTextHashes.resize(FN);
  std::vector<uint>& hashes = FTextHashes[field];
  const size_t rows = FSerials.size();
  if (hashes.size() != rows) {
    hashes.resize(rows);
    for (size_t r = 0; r < rows; ++r) hashes[r] = TextHash(Row(static_cast<int>(r))[field]);
  }
  return hashes;
}

TRowStore::TNarrow TRowStore::NarrowOf(const TFilterExpr::TEquality& e) {
  return TNarrow{&HashesOf(e.Field->Index()), &e.Hashes};
}

bool TRowStore::Passes(const std::vector<TNarrow>& narrows, int row) {
  for (const TNarrow& n : narrows) {
    const uint h = (*n.Hashes)[row];
    if (std::none_of(n.Wanted->begin(), n.Wanted->end(), [h](size_t w) { return static_cast<uint>(w) == h; }))
      return false;
  }
  return true;
}

void TRowStore::BuildView(bool filtered, const TFilterExpr& expr, bool caseInsensitive, bool narrow,
                          const std::function<bool(int)>& passes) {
  FSerialPosDirty = true;
  if (!filtered) {
    View = Order;
    return;
  }
  View.clear();
  View.reserve(Order.size());
  // The equalities the expression requires, of fields this store holds (bound by the caller).
  const std::vector<TFilterExpr::TEquality>& required = expr.RequiredEqualities();
  bool useEqualities = narrow && !caseInsensitive && !expr.IsEmpty() && !required.empty();
  for (const TFilterExpr::TEquality& e : required)
    if (e.Field->Index() < 0 || e.Field->Index() >= FN) useEqualities = false;
  auto take = [&](int r) {
    if (expr.Evaluate(Row(r), caseInsensitive) && (!passes || passes(r))) View.push_back(r);
  };
  if (useEqualities && FOrderByRow) {
    // Order lists the rows by their number: the rows with the texts of one equality come
    // straight from its index, and in order once sorted. The equality with the fewest rows
    // is taken; the expression decides on each.
    size_t chosen = 0, fewest = 0;
    for (size_t k = 0; k < required.size(); ++k) {
      const TKeyIndex& index = IndexOn(required[k].Field->Index());
      size_t count = 0;
      for (size_t h : required[k].Hashes) count += CandidateCount(index, Combine(0, h));
      if (k == 0 || count < fewest) {
        chosen = k;
        fewest = count;
      }
    }
    std::vector<int>& best = FCandidates;
    best.clear();
    best.reserve(fewest);
    const TKeyIndex& index = IndexOn(required[chosen].Field->Index());
    for (size_t h : required[chosen].Hashes) AppendCandidates(index, Combine(0, h), best);
    // One text's chain lists its rows in ascending order already.
    if (!std::is_sorted(best.begin(), best.end())) {
      std::sort(best.begin(), best.end());
      best.erase(std::unique(best.begin(), best.end()), best.end());
    }
    // The other equalities pass over most of the rows left on their hashes: a look-up in a
    // column of hashes costs far less than evaluating the expression.
    std::vector<TNarrow> others;
    if (required.size() > 1) {
      others.reserve(required.size() - 1);
      for (size_t k = 0; k < required.size(); ++k)
        if (k != chosen) others.push_back(NarrowOf(required[k]));
    }
    // When Order holds every stored row (no row taken out, none being entered), every
    // candidate is in it.
    const bool allInOrder = Order.size() == FSerials.size();
    for (int r : best)
      if (Passes(others, r) && (allInOrder || std::binary_search(Order.begin(), Order.end(), r))) take(r);
    return;
  }
  if (useEqualities) {
    // Rows whose fields cannot equal the texts the filter asks for are passed over on their
    // hashes; the others are evaluated in full.
    std::vector<TNarrow> narrows;
    for (const TFilterExpr::TEquality& e : required) narrows.push_back(NarrowOf(e));
    for (int r : Order)
      if (Passes(narrows, r)) take(r);
    return;
  }
  if (!passes) {
    // The expression alone: no per-row call besides its evaluation.
    if (expr.IsEmpty()) {
      View = Order;
      return;
    }
    for (int r : Order)
      if (expr.Evaluate(Row(r), caseInsensitive)) View.push_back(r);
    return;
  }
  for (int r : Order)
    if ((expr.IsEmpty() || expr.Evaluate(Row(r), caseInsensitive)) && passes(r)) View.push_back(r);
}

int TRowStore::Place(int row, bool inserting, int oldPos, bool visible, const std::vector<int>& orderIdx,
                     const std::vector<TFieldType>& types, Qt::CaseSensitivity cs) {
  auto less = [&](int a, int b) {
    for (int i : orderIdx) {
      const int c = CompareFieldValues(types[i], Row(a)[i], Row(b)[i], cs);
      if (c != 0) return c < 0;
    }
    return false;
  };
  // A posted row whose order values keep it between its neighbours stays where it is (what
  // taking it out and putting it back would give): View is unchanged, so positions of
  // bookmarks need not be looked up afresh (a walk that posts at every row would otherwise
  // rebuild that look-up at every step).
  if (!inserting && visible && !orderIdx.empty() && oldPos >= 0 && oldPos < ViewCount() && View[oldPos] == row) {
    const auto inPlace = [&](const std::vector<int>& rows, size_t at) {
      return (at == 0 || !less(row, rows[at - 1])) && (at + 1 >= rows.size() || less(row, rows[at + 1]));
    };
    const auto k = std::find(Order.begin(), Order.end(), row);
    if (k != Order.end() && inPlace(View, static_cast<size_t>(oldPos)) && inPlace(Order, static_cast<size_t>(k - Order.begin()))) {
      NoteOrderAt(static_cast<int>(k - Order.begin()));
      return oldPos;
    }
  }
  // Out of the old places.
  if (oldPos >= 0 && oldPos < ViewCount() && View[oldPos] == row)
    View.erase(View.begin() + oldPos);
  else
    View.erase(std::remove(View.begin(), View.end(), row), View.end());
  if (!inserting) Order.erase(std::remove(Order.begin(), Order.end(), row), Order.end());
  FSerialPosDirty = true;
  if (orderIdx.empty()) {
    // No order: the row stays where it was entered.
    Order.push_back(row);
    NoteOrderAt(static_cast<int>(Order.size()) - 1);
    if (!visible) return -1;
    const int pos = std::clamp(oldPos, 0, ViewCount());
    View.insert(View.begin() + pos, row);
    return pos;
  }
  const auto at = Order.insert(std::upper_bound(Order.begin(), Order.end(), row, less), row);
  NoteOrderAt(static_cast<int>(at - Order.begin()));
  if (!visible) return -1;
  const auto it = std::upper_bound(View.begin(), View.end(), row, less);
  const int pos = static_cast<int>(it - View.begin());
  View.insert(it, row);
  return pos;
}

void TRowStore::NoteOrderAt(int pos) {
  if (!FOrderByRow) return;
  const int row = Order[pos];
  if ((pos > 0 && Order[pos - 1] > row) || (pos + 1 < static_cast<int>(Order.size()) && Order[pos + 1] < row))
    FOrderByRow = false;
}

void TRowStore::Forget(int row) {
  Order.erase(std::remove(Order.begin(), Order.end(), row), Order.end());
  View.erase(std::remove(View.begin(), View.end(), row), View.end());
  FSerialPosDirty = true;
}

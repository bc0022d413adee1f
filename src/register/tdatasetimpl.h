#pragma once
// The inside of TDataset, shared by its source files (tdataset.cpp: opening, fields,
// navigation, bookmarks, filters; tdatasetedit.cpp: editing; tdatasetlink.cpp:
// master–detail). Not for use outside the data set.
#include "tdataset.h"
#include "tfilterexpr.h"
#include "trowstore.h"
#include "trowwriter.h"
#include "variantaccess.h"

#include <QHash>
#include <QStringList>
#include <vector>

struct TSchemaTable;
class TSqlDialect;

class TDetailPrefetch;

struct TDataset::TImpl {
  TRowStore Rows;                    // the rows read, their order and the visible ones
  TRowWriter Writer;                 // writes edits back
  int Cur = -1;                      // position in Rows.View
  bool EofFlag = true;
  bool BofFlag = true;
  std::vector<QVariant> EditBuf;     // the values being edited or inserted
  int EditRow = -1;                  // stored row being edited or inserted
  bool DeleteOneCopy = false;        // the next Delete removes one of identical copies
  const QVariant* FilterRow = nullptr;  // the row OnFilterRecord looks at

  const TSchemaTable* Schema = nullptr;
  std::vector<TFieldType> Types;
  std::vector<int> OrderIdx, KeyIdx, CompareIdx, DetailIdx;

  QString SelectSql;
  QSqlQuery* Select = nullptr;
  quint64 SelectGen = 0;
  QStringList ParamNames;
  QString ParsedSql;
  QHash<QString, QVariant> Params;  // by lower-case name

  // Master–detail: re-selects served from one query while a walk lasts (or null).
  TDetailPrefetch* Prefetch = nullptr;
  // Master–detail: the master's link values the rows were selected for.
  QVariantList LinkValues;
  std::vector<int> LinkBinds;  // how often each link value is bound in the select
  bool LinkValid = false;
  bool Stale = false;
  std::vector<TDataset*> Details;

  std::vector<TDatasetObserver*> Observers;
  bool PendingReset = false;
  // Between a row's "about to" and its "done" notice: a view that moves its own current row
  // meanwhile (Qt views do, when the current row is removed) does not move the cursor; it
  // follows the cursor once the rows have changed.
  int Announcing = 0;
  struct TAnnouncing {
    int& Count;
    explicit TAnnouncing(int& count) : Count(count) { ++Count; }
    ~TAnnouncing() { --Count; }
    TAnnouncing(const TAnnouncing&) = delete;
    TAnnouncing& operator=(const TAnnouncing&) = delete;
  };

  TFilterExpr Expr;
  bool ExprBound = false;

  const QVariant* Row(int r) const { return Rows.Row(r); }
  QVariant* Row(int r) { return Rows.Row(r); }
  int ViewCount() const { return Rows.ViewCount(); }
  void ClearRows() {
    Rows.Clear();
    Cur = -1;
    EofFlag = BofFlag = true;
  }
};

namespace vrix_dataset {

QStringList SplitFields(const QString& fields);
// " ORDER BY …" over the index fields (else the key fields) of a table, texts by character
// code on every backend; empty when the table names neither.
QString OrderByClause(const TSqlDialect& dialect, const TSchemaTable* schema, const QString& indexFields,
                      const QString& keyFields);
// Equal values, NULL equal only to NULL.
inline bool SameValue(const QVariant& a, const QVariant& b) {
  const bool an = IsNullValue(a), bn = IsNullValue(b);
  if (an || bn) return an == bn;
  return a == b;
}

template <typename F> void ForObservers(const std::vector<TDatasetObserver*>& list, F f) {
  const auto copy = list;
  for (TDatasetObserver* o : copy) f(o);
}

}  // namespace vrix_dataset

// Tells the observers, or remembers to reset them while the controls are disabled.
#define VRIX_NOTIFY(call)                                                                \
  do {                                                                                   \
    if (FDisableCount > 0) {                                                             \
      FImpl->PendingReset = true;                                                        \
    } else {                                                                             \
      vrix_dataset::ForObservers(FImpl->Observers, [&](TDatasetObserver* o) { call; }); \
    }                                                                                    \
  } while (false)

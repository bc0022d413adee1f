// TDataset: moving the cursor, bookmarks, Locate, the rows a view reads, refresh and filters.
#include "tdataset.h"

#include "tdatasetimpl.h"
#include "tdberrors.h"
#include "tdbconnection.h"

#include <algorithm>

using vrix_dataset::SameValue;
using vrix_dataset::SplitFields;

// ---------------------------------------------------------------------------------------------
// Navigation

void TDataset::CheckActive() const {
  if (!Active()) throw EVrixError(QStringLiteral("%1 is gesloten").arg(FName));
}

void TDataset::ScrollTo(int target, int direction) {
  CheckActive();
  Sync();
  CheckBrowseMode();
  RunEvent(BeforeScroll);
  TImpl& m = *FImpl;
  const int count = m.ViewCount();
  const int old = m.Cur;
  if (count == 0) {
    m.Cur = -1;
    m.EofFlag = m.BofFlag = true;
  } else {
    const int clamped = std::clamp(target, 0, count - 1);
    m.Cur = clamped;
    // direction: 0 = jump, 1 = Last, -1 = First, 2 = forward step, -2 = backward step
    m.EofFlag = (direction == 1) || (direction == 2 && target > count - 1);
    m.BofFlag = (direction == -1) || (direction == -2 && target < 0);
  }
  if (old != m.Cur) {
    VRIX_NOTIFY(o->CurrentRowChanged(*this, old, m.Cur));
    NotifyDetails(false);
  }
  RunEvent(AfterScroll);
}

void TDataset::First() { ScrollTo(0, -1); }
void TDataset::Last() { CheckActive(); Sync(); CheckBrowseMode(); ScrollTo(FImpl->ViewCount() - 1, 1); }
void TDataset::Next() { CheckActive(); Sync(); CheckBrowseMode(); ScrollTo(FImpl->Cur + 1, 2); }
void TDataset::Prior() { CheckActive(); Sync(); CheckBrowseMode(); ScrollTo(FImpl->Cur - 1, -2); }

int TDataset::MoveBy(int distance) {
  CheckActive();
  Sync();
  CheckBrowseMode();
  const int before = FImpl->Cur;
  if (distance == 0) return 0;
  ScrollTo(before + distance, distance > 0 ? 2 : -2);
  return FImpl->Cur - before;
}

bool TDataset::Eof() const {
  if (!Active()) return true;
  Sync();
  return FImpl->Rows.View.empty() || (FImpl->EofFlag && FState != TDataSetState::dsInsert);
}

bool TDataset::Bof() const {
  if (!Active()) return true;
  Sync();
  return FImpl->Rows.View.empty() || (FImpl->BofFlag && FState != TDataSetState::dsInsert);
}

bool TDataset::IsEmpty() const {
  if (!Active()) return true;
  Sync();
  return FImpl->Rows.View.empty();
}

int TDataset::RecordCount() const {
  if (!Active()) return 0;
  Sync();
  return FImpl->ViewCount() - (FState == TDataSetState::dsInsert ? 1 : 0);
}

int TDataset::RecNo() const {
  if (!Active()) return -1;
  Sync();
  if (FImpl->Cur < 0 || FState == TDataSetState::dsInsert) return -1;
  int recNo = FImpl->Cur + 1;
  return recNo;
}

void TDataset::SetRecNo(int recNo) {
  CheckActive();
  Sync();
  CheckBrowseMode();
  if (recNo < 1 || recNo > FImpl->ViewCount()) return;
  ScrollTo(recNo - 1, 0);
}

// ---------------------------------------------------------------------------------------------
// Views

int TDataset::RowCount() const {
  if (!Active()) return 0;
  Sync();
  return FImpl->ViewCount();
}

int TDataset::CurrentRow() const {
  if (!Active()) return -1;
  Sync();
  return FImpl->Cur;
}

void TDataset::SetCurrentRow(int row) {
  CheckActive();
  if (FImpl->Announcing > 0) return;  // rows are changing: the view follows afterwards
  Sync();
  if (row == FImpl->Cur) return;
  if (row < 0 || row >= FImpl->ViewCount()) return;
  // Posting a pending row moves it to its sorted place (or drops an untouched new row), which
  // shifts the rows: the row the user pointed at is found again by its bookmark.
  const TBookmark target = BookmarkAt(row);
  CheckBrowseMode();
  const int pos = target.IsNull() ? row : FindBookmark(target);
  if (pos < 0 || pos >= FImpl->ViewCount()) return;
  ScrollTo(pos, 0);
}

QVariant TDataset::ValueAt(int row, int field) const {
  if (!Active()) return QVariant();
  Sync();
  const TImpl& m = *FImpl;
  if (row < 0 || row >= m.ViewCount() || field < 0 || field >= m.Rows.Width()) return QVariant();
  if (row == m.Cur && Editing()) return m.EditBuf[field];
  return m.Row(m.Rows.View[row])[field];
}

QString TDataset::TextAt(int row, int field) const {
  if (field < 0 || field >= FieldCount()) return QString();
  return FActiveFields[field]->FormatValue(ValueAt(row, field));
}

// ---------------------------------------------------------------------------------------------
// Bookmarks and Locate

QVariantList TDataset::KeyOf(int row) const {
  const TImpl& m = *FImpl;
  QVariantList key;
  const std::vector<int>& idx = m.KeyIdx.empty() ? m.CompareIdx : m.KeyIdx;
  for (int i : idx) key.append(m.Row(row)[i]);
  return key;
}

TBookmark TDataset::BookmarkAt(int row) const {
  if (!Active()) return {};
  Sync();
  const TImpl& m = *FImpl;
  if (row < 0 || row >= m.ViewCount()) return {};
  const int r = m.Rows.View[row];
  if (FState == TDataSetState::dsInsert && r == m.EditRow) return {};
  return {m.Rows.Serial(r), KeyOf(r)};
}

TBookmark TDataset::GetBookmark() const {
  if (!Active()) return {};
  Sync();
  return BookmarkAt(FImpl->Cur);
}

int TDataset::FindBookmark(const TBookmark& bookmark) const {
  if (!Active() || bookmark.IsNull()) return -1;
  Sync();
  TImpl& m = *FImpl;
  const int known = m.Rows.PositionOfSerial(bookmark.Serial);
  if (known >= 0) return known;
  // Read again since the bookmark was taken: the same row by its key.
  if (bookmark.Key.isEmpty()) return -1;
  for (int i = 0; i < m.ViewCount(); ++i) {
    const int r = m.Rows.View[i];
    if (FState == TDataSetState::dsInsert && r == m.EditRow) continue;
    const QVariantList key = KeyOf(r);
    bool same = key.size() == bookmark.Key.size();
    for (int k = 0; same && k < key.size(); ++k) same = SameValue(key.at(k), bookmark.Key.at(k));
    if (same) return i;
  }
  return -1;
}

bool TDataset::BookmarkValid(const TBookmark& bookmark) const { return FindBookmark(bookmark) >= 0; }

void TDataset::GotoBookmark(const TBookmark& bookmark) {
  CheckActive();
  CheckBrowseMode();
  const int pos = FindBookmark(bookmark);
  if (pos < 0) throw EVrixError(QStringLiteral("%1: de gemarkeerde regel bestaat niet meer").arg(FName));
  ScrollTo(pos, 0);
}

int TDataset::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  const int pa = FindBookmark(a), pb = FindBookmark(b);
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

bool TDataset::Locate(const QString& fields, const QVariantList& values, TLocateOptions options) {
  CheckActive();
  Sync();
  CheckBrowseMode();
  const QStringList names = SplitFields(fields);
  if (names.size() != values.size())
    throw EProgramError(QStringLiteral("%1: Locate met %2 velden en %3 waarden").arg(FName).arg(names.size()).arg(values.size()));
  const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
  const bool partial = (options & loPartialKey) != 0;
  struct TTarget {
    int Index;
    TFieldType Type;
    QVariant Value;
    QString Text;
  };
  std::vector<TTarget> targets;
  for (int k = 0; k < names.size(); ++k) {
    TField& f = FieldByName(names.at(k));
    QVariant v;
    try {
      v = f.Convert(values.at(k));
    } catch (const EVrixError&) {
      return false;  // not a value of the field's type: no row has it
    }
    targets.push_back({f.FIndex, f.DataType(), v, f.DataType() == TFieldType::ftString ? v.toString() : QString()});
  }
  auto matches = [&](const QVariant* row) {
    for (const TTarget& t : targets) {
      const QVariant& v = row[t.Index];
      bool match;
      if (t.Type == TFieldType::ftString) {
        // Empty texts are stored as NULL: the two are the same to a search.
        const QString* s = TextIn(v);
        QString converted;
        if (!s) {
          if (!IsNullValue(v)) converted = v.toString();
          s = &converted;
        }
        if (partial) match = s->startsWith(t.Text, cs);
        else if (cs == Qt::CaseSensitive) match = *s == t.Text;
        else match = s->compare(t.Text, cs) == 0;
      } else if (IsNullValue(t.Value) || IsNullValue(v)) {
        match = IsNullValue(t.Value) && IsNullValue(v);
      } else {
        match = CompareFieldValues(t.Type, v, t.Value, cs) == 0;
      }
      if (!match) return false;
    }
    return true;
  };
  TImpl& m = *FImpl;
  // Whole texts compared exactly: the key index names the few rows worth checking; the
  // first of them in view order is the answer.
  const bool keyed = !partial && cs == Qt::CaseSensitive &&
                     std::all_of(targets.begin(), targets.end(), [](const TTarget& t) { return t.Type == TFieldType::ftString; });
  if (keyed) {
    std::vector<int> fieldIdx;
    QStringList texts;
    for (const TTarget& t : targets) {
      fieldIdx.push_back(t.Index);
      texts.append(t.Text);
    }
    std::vector<int> candidates;
    if (m.Rows.KeyCandidates(fieldIdx, texts, candidates)) {
      int best = -1;
      for (int r : candidates) {
        if (!matches(m.Row(r))) continue;
        const int pos = m.Rows.PositionOfSerial(m.Rows.Serial(r));
        if (pos >= 0 && (best < 0 || pos < best)) best = pos;
      }
      if (best < 0) return false;
      ScrollTo(best, 0);
      return true;
    }
  }
  for (int pos = 0; pos < m.ViewCount(); ++pos) {
    if (matches(m.Row(m.Rows.View[pos]))) {
      ScrollTo(pos, 0);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Refresh and filters

void TDataset::Refetch() {
  TImpl& m = *FImpl;
  const TBookmark mark = GetBookmark();
  const int oldPos = m.Cur;
  FetchRows(FMaster ? m.LinkValues : QVariantList(), false);
  ApplyView();
  int pos = -1;
  if (!mark.IsNull()) pos = FindBookmark(mark);
  if (pos < 0 && !m.Rows.View.empty()) pos = std::clamp(oldPos, 0, m.ViewCount() - 1);
  m.Cur = pos;
  m.EofFlag = m.BofFlag = m.Rows.View.empty();
}

void TDataset::Refresh() {
  CheckActive();
  Sync();
  CheckBrowseMode();
  RunEvent(BeforeRefresh);
  Refetch();
  VRIX_NOTIFY(o->DataSetChanged(*this));
  NotifyDetails(true);
  RunEvent(AfterRefresh);
}

void TDataset::SetFilter(const QString& text) {
  TImpl& m = *FImpl;
  // A filter mostly changes by its values only (the next letter of a number, another
  // author): the expression bound to this set's fields then takes the new values in place.
  if (Active() && FFiltered && m.ExprBound && m.Expr.Retext(text)) {
    FFilterText = text;
    FilterChanged();
    return;
  }
  TFilterExpr expr = TFilterExpr::Parse(text);
  if (Active() && FFiltered) expr.Bind([this](const QString& name) { return FindField(name); });
  FFilterText = text;
  m.Expr = std::move(expr);
  m.ExprBound = Active() && FFiltered;
  if (Active() && FFiltered) FilterChanged();
}

void TDataset::SetFiltered(bool on) {
  if (on == FFiltered) return;
  if (on && Active()) BindFilter();
  FFiltered = on;
  if (Active()) FilterChanged();
}

void TDataset::SetFilterOptions(TFilterOptions options) {
  if (options == FFilterOptions) return;
  FFilterOptions = options;
  if (Active() && FFiltered) FilterChanged();
}

void TDataset::RefilterRows() {
  if (Active() && FFiltered) FilterChanged();
}

void TDataset::FilterChanged() {
  Sync();
  CheckBrowseMode();
  TImpl& m = *FImpl;
  // The rows are not read again: the current row stays current when the new view shows it
  // (browse mode, so it is a stored row), else the first row is.
  const int current = m.Cur >= 0 && m.Cur < m.ViewCount() ? m.Rows.View[m.Cur] : -1;
  ApplyView(true);
  int pos = -1;
  if (current >= 0) {
    const auto it = std::find(m.Rows.View.begin(), m.Rows.View.end(), current);
    if (it != m.Rows.View.end()) pos = static_cast<int>(it - m.Rows.View.begin());
  }
  if (pos < 0) pos = m.Rows.View.empty() ? -1 : 0;
  m.Cur = pos;
  m.BofFlag = pos <= 0;
  m.EofFlag = m.Rows.View.empty();
  VRIX_NOTIFY(o->DataSetChanged(*this));
  // The current row may be another one at the same position: the details compare their link
  // values themselves and re-select only when these changed.
  NotifyDetails(false);
  RunEvent(AfterScroll);
}

#include "fieldvalues.h"

#include "tdberrors.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace {

// Shows the rows of `table` with its filter flag as asked for a scope. Switching the filter
// keeps the current row (it is shown either way when the flag goes off, and found again when
// it comes back), so the scroll events the switch would fire are held back: no rule runs for
// a row that did not change. Details compare their link values and stay as they are.
class TFilterFlagScope {
public:
  TFilterFlagScope(TDataset& table, bool filtered) : FTable(table), FWas(table.Filtered()) {
    FTable.DisableControls();
    try {
      if (filtered != FWas) Switch(filtered);
    } catch (...) {
      // A filter that cannot be switched on (a field the table lacks) changes nothing.
      FTable.EnableControls();
      throw;
    }
  }
  ~TFilterFlagScope() {
    if (FTable.Filtered() != FWas) {
      try {
        Switch(FWas);
      } catch (...) {
        // Switching back to a filter that was in force before cannot fail to parse or bind.
      }
    }
    FTable.EnableControls();
  }
  TFilterFlagScope(const TFilterFlagScope&) = delete;
  TFilterFlagScope& operator=(const TFilterFlagScope&) = delete;

private:
  void Switch(bool on) {
    const TBookmark mark = FTable.GetBookmark();
    TDataset::TEvent before = std::exchange(FTable.BeforeScroll, nullptr);
    TDataset::TEvent after = std::exchange(FTable.AfterScroll, nullptr);
    struct TRestore {
      TDataset& Table;
      TDataset::TEvent& Before;
      TDataset::TEvent& After;
      ~TRestore() {
        Table.BeforeScroll = std::move(Before);
        Table.AfterScroll = std::move(After);
      }
    } restore{FTable, before, after};
    FTable.SetFiltered(on);
    // Back on the row that was current, when the filter shows it.
    if (!mark.IsNull() && FTable.BookmarkValid(mark) && !(FTable.GetBookmark() == mark))
      FTable.GotoBookmark(mark);
  }

  TDataset& FTable;
  bool FWas;
};

}  // namespace

void DistinctFieldValues(TDataset& table, const QString& fieldName, bool filtered, QStringList& list) {
  const int field = table.FieldByName(fieldName).Index();
  TFilterFlagScope scope(table, filtered);
  QSet<QString> seen(list.cbegin(), list.cend());
  const int rows = table.RowCount();
  for (int row = 0; row < rows; ++row) {
    const QString value = table.TextAt(row, field);
    if (value.isEmpty() || seen.contains(value)) continue;
    seen.insert(value);
    list.append(value);
  }
}

void QueryLines(TDataset& query, const QString& keyField, const QString& textField, QStringList& list) {
  const int key = query.FieldByName(keyField).Index();
  const int text = textField.isEmpty() ? -1 : query.FieldByName(textField).Index();
  TFilterFlagScope scope(query, false);
  const int rows = query.RowCount();
  for (int row = 0; row < rows; ++row) {
    const QString k = query.TextAt(row, key);
    const QString t = text >= 0 ? query.TextAt(row, text) : QString();
    list.append(t.isEmpty() ? k : k + u' ' + t);
  }
}

QString ReplaceFieldPlaceholders(const TDataset& table, const QString& text) {
  QString result = text;
  for (const TField* f : table.FieldList())
    result.replace(u'#' + f->FieldName().toUpper() + u'#', f->AsString());
  return result;
}

QList<TBookmark> ShownRowBookmarks(const TDataset& table) {
  QList<TBookmark> marks;
  for (TShownRow& row : ShownRows(table)) marks.append(std::move(row.Bookmark));
  return marks;
}

QList<TShownRow> ShownRows(const TDataset& table) {
  QList<TShownRow> rows;
  const int count = table.RowCount();
  rows.reserve(count);
  for (int row = 0; row < count; ++row) {
    TBookmark mark = table.BookmarkAt(row);
    if (!mark.IsNull()) rows.append({row, std::move(mark)});
  }
  return rows;
}

QList<TShownRow> ShownRows(const TDataset& table, const QList<TBookmark>& selection) {
  QList<TShownRow> rows;
  rows.reserve(selection.size());
  for (const TBookmark& mark : selection) {
    // The shown row's own bookmark: a selection taken before a re-select finds its row by key.
    const int row = table.RowOfBookmark(mark);
    TBookmark shown = table.BookmarkAt(row);
    if (!shown.IsNull()) rows.append({row, std::move(shown)});
  }
  std::sort(rows.begin(), rows.end(), [](const TShownRow& a, const TShownRow& b) { return a.Row < b.Row; });
  rows.erase(std::unique(rows.begin(), rows.end(), [](const TShownRow& a, const TShownRow& b) { return a.Row == b.Row; }),
             rows.end());
  return rows;
}

int FindShownRowContaining(const TDataset& table, const QString& fieldName, const QString& text, int from) {
  const int field = table.FieldByName(fieldName).Index();
  const int rows = table.RowCount();
  for (int row = qMax(0, from); row < rows; ++row)
    if (table.TextAt(row, field).contains(text, Qt::CaseInsensitive)) return row;
  return -1;
}

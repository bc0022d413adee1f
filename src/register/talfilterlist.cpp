/*
 * Holds the entries of a filtering drop-down: a sorted, deduplicated full list and a visible list
 * that is rebuilt on each edit. Change strips stars, hands the rest to Refill, and completes the
 * text when exactly one visible entry remains. Refill matches by case-insensitive substring and
 * then narrows by first word against the restriction set.
 */
#include "talfilterlist.h"

#include "taltext.h"

#include <algorithm>

void TTalFilterList::SetAllItems(const QStringList& items) {
  FAllItems = items;
  std::sort(FAllItems.begin(), FAllItems.end());
  // std::unique drops only adjacent duplicates, so the sort before it is what makes every
  // duplicate go.
  FAllItems.erase(std::unique(FAllItems.begin(), FAllItems.end()), FAllItems.end());
  FVisible.clear();
}

int TTalFilterList::DropDownRows() const {
  return std::min(MaxDropDownRows, static_cast<int>(FVisible.size()));
}

QStringList TTalFilterList::Matching(const QString& filter) const {
  if (filter.isEmpty()) return FAllItems;
  QStringList result;
  for (const QString& entry : FAllItems)
    if (entry.contains(filter, Qt::CaseInsensitive)) result.append(entry);
  return result;
}

void TTalFilterList::Refill(const QString& typed, bool clearAll) {
  // A nested call made while a refill is running returns without touching the visible list.
  if (FInRefill) return;
  FInRefill = true;
  const QString filter = clearAll ? QString() : typed;
  const QString restriction =
      (clearAll ? FItemFilterSet + u',' + FirstWord(typed) : FItemFilterSet).toUpper();
  FVisible = Matching(filter);
  if (FVisible.isEmpty()) FVisible = FAllItems;
  // The restriction is a substring test on the upper-cased set, so first word "AB" passes for the
  // set "ABC,DE". A result of one entry or none falls back to the unrestricted match.
  if (FVisible.size() > 1 && !restriction.isEmpty()) {
    QStringList restricted;
    for (const QString& entry : std::as_const(FVisible))
      if (restriction.contains(FirstWord(entry).toUpper())) restricted.append(entry);
    if (restricted.size() <= 1) {
      FVisible = Matching(filter);
      if (FVisible.isEmpty()) FVisible = FAllItems;
    } else {
      FVisible = std::move(restricted);
    }
  }
  FInRefill = false;
}

TTalChange TTalFilterList::Change(const QString& typed) {
  TTalChange result;
  result.Text = typed;
  if (result.Text.contains(u'*')) {
    FItemFilterSet.clear();
    result.Text.remove(u'*');
  }
  Refill(result.Text, false);
  if (FVisible.size() == 1) {
    const QString& entry = FVisible.constFirst();
    // Example: typed "ab" with only "Kabel" left gives SelStart 3 and SelLength 2, which selects
    // "el".
    const int at = result.Text.isEmpty() ? 0 : entry.indexOf(result.Text, 0, Qt::CaseInsensitive);
    result.SelStart = at < 0 ? 0 : at + static_cast<int>(result.Text.size());
    result.SelLength = static_cast<int>(entry.size()) - result.SelStart;
    result.Text = entry;
    result.Completed = true;
  }
  return result;
}

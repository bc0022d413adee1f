#pragma once
// The list behind a filtering drop-down text box: the full sorted list of entries, the
// entries that match what was typed (the visible list), and what an edit of the text leads to
// (the text without stars, and the one entry left when typing has narrowed the list to one).
// No widgets: the drop-down shows Visible() and applies a TTalChange.
#include <QString>
#include <QStringList>

// What an edit of the box's text leads to.
struct TTalChange {
  QString Text;            // the box's text after the edit (stars removed, or the one entry)
  bool Completed = false;  // exactly one entry is left: Text is that entry
  int SelStart = 0;        // Completed: the part of Text after what was typed is selected
  int SelLength = 0;
};

class TTalFilterList {
public:
  static constexpr int MaxDropDownRows = 30;

  // The full list: sorted, duplicates ignored. The visible list is emptied.
  void SetAllItems(const QStringList& items);
  const QStringList& AllItems() const { return FAllItems; }
  // Comma-separated first words that further restrict the list; empty by default.
  const QString& ItemFilterSet() const { return FItemFilterSet; }
  void SetItemFilterSet(const QString& set) { FItemFilterSet = set; }

  // The entries shown in the drop-down.
  const QStringList& Visible() const { return FVisible; }
  void ClearVisible() { FVisible.clear(); }
  // 30, or the number of visible entries when fewer.
  int DropDownRows() const;

  // Rebuilds the visible list in one pass for `typed` (every entry containing it, ignoring
  // case; all entries when none does); with `clearAll` the filter is empty and the
  // restriction also takes the first word of `typed`. Entries whose first word is not in the
  // restriction are dropped unless that leaves at most one.
  void Refill(const QString& typed, bool clearAll);
  // The text was edited to `typed`: a "*" empties the restriction and is removed; the list is
  // refilled for the rest, and when one entry is left the result carries it.
  TTalChange Change(const QString& typed);

private:
  QStringList Matching(const QString& filter) const;

  QStringList FAllItems;
  QStringList FVisible;
  QString FItemFilterSet;
  bool FInRefill = false;
};

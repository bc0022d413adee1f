#pragma once
// A drop-down text box with a filtered list: typing narrows the list to the entries that
// contain the text (TTalFilterList); the list drops down below the edit line as a completer
// popup, so the keyboard stays in the text. When typing leaves exactly one entry, that entry
// fills the text (the part after what was typed selected) and OnComplete is raised. Picking an
// entry from the list counts as typing it. Texts set by the program never raise OnComplete.
#include "talfilterlist.h"

#include <QComboBox>
#include <functional>

class QCompleter;
class QStringListModel;

class TTalComboboxList : public QComboBox {
public:
  explicit TTalComboboxList(QWidget* parent = nullptr);

  // The full list (sorted, duplicates ignored); the visible list is emptied.
  void SetAllItems(const QStringList& items);
  const QStringList& AllItems() const { return FList.AllItems(); }
  const QStringList& VisibleItems() const { return FList.Visible(); }
  QString ItemFilterSet() const { return FList.ItemFilterSet(); }
  void SetItemFilterSet(const QString& set) { FList.SetItemFilterSet(set); }

  // Rebuilds the visible list for the current text (empty filter with `clearAll`).
  void Refill(bool clearAll);
  // Empties the visible list and the selection index, keeping the text.
  void ClearVisible();
  // The text was edited (typed or picked): filter, complete or drop the list down.
  void Change();
  // Sets the text without filtering and without raising OnComplete.
  void SetTextQuietly(const QString& text);

  std::function<void()> OnComplete;
  // Raised on every edit of the text before filtering (the ordinary change event).
  std::function<void()> OnChange;

  // Raised when the box receives the focus.
  std::function<void()> OnEnter;

  void showPopup() override;

protected:
  void focusInEvent(QFocusEvent* event) override;

private:
  void ShowVisible();
  void DropListDown();
  int FitWidth() const;

  TTalFilterList FList;
  QStringListModel* FModel = nullptr;
  QCompleter* FCompleter = nullptr;
  bool FInChange = false;
};

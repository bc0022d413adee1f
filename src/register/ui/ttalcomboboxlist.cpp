#include "ttalcomboboxlist.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <cmath>

TTalComboboxList::TTalComboboxList(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(TTalFilterList::MaxDropDownRows);
  // The combo box and its completer show one model: the visible list, replaced whole on
  // every edit (one reset, no per-entry inserts).
  FModel = new QStringListModel(this);
  setModel(FModel);
  FCompleter = new QCompleter(FModel, this);
  FCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  FCompleter->setCaseSensitivity(Qt::CaseInsensitive);
  FCompleter->setMaxVisibleItems(TTalFilterList::MaxDropDownRows);
  setCompleter(FCompleter);
  // Only edits by the user filter; the program's own text changes do not come this way. An
  // entry picked from either list (the combo box hands the completer's choice on as its own)
  // counts as typing it.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { Change(); });
  connect(this, &QComboBox::textActivated, this, [this](const QString& text) {
    if (FInChange) return;
    SetTextQuietly(text);
    Change();
  });
}

void TTalComboboxList::SetAllItems(const QStringList& items) {
  FList.SetAllItems(items);
  ShowVisible();
}

void TTalComboboxList::ClearVisible() {
  FList.ClearVisible();
  ShowVisible();
}

void TTalComboboxList::SetTextQuietly(const QString& text) {
  if (text == lineEdit()->text()) return;  // keeps the selection
  const QSignalBlocker block(this);
  lineEdit()->setText(text);
}

void TTalComboboxList::ShowVisible() {
  const QString text = currentText();
  const int cursor = lineEdit()->cursorPosition();
  {
    const QSignalBlocker block(this);
    setCurrentIndex(-1);
    FModel->setStringList(FList.Visible());
    setCurrentIndex(-1);
  }
  SetTextQuietly(text);
  lineEdit()->setCursorPosition(cursor);
  setMaxVisibleItems(std::max(1, FList.DropDownRows()));
  FCompleter->setMaxVisibleItems(std::max(1, FList.DropDownRows()));
}

void TTalComboboxList::Refill(bool clearAll) {
  FList.Refill(currentText(), clearAll);
  ShowVisible();
}

void TTalComboboxList::Change() {
  if (FInChange) return;
  FInChange = true;
  const QString typed = currentText();
  if (OnChange) OnChange();
  const TTalChange change = FList.Change(typed);
  ShowVisible();
  if (change.Completed) {
    // The edit line shows its completer again after this edit: the list closes once that is
    // done as well.
    FCompleter->popup()->hide();
    QTimer::singleShot(0, this, [this] { FCompleter->popup()->hide(); });
    hidePopup();
    {
      const QSignalBlocker block(this);
      setCurrentIndex(0);
    }
    SetTextQuietly(change.Text);
    lineEdit()->setSelection(change.SelStart, change.SelLength);
    FInChange = false;
    if (OnComplete) OnComplete();
    // The completion stays selected when the text is still the entry.
    if (lineEdit()->text() == change.Text && !lineEdit()->hasSelectedText())
      lineEdit()->setSelection(change.SelStart, change.SelLength);
    return;
  }
  if (change.Text != typed) SetTextQuietly(change.Text);
  lineEdit()->setCursorPosition(static_cast<int>(change.Text.size()));
  DropListDown();
  FInChange = false;
}

int TTalComboboxList::FitWidth() const {
  const QFontMetrics metrics(font());
  int widest = 0;
  for (const QString& entry : FList.Visible()) widest = std::max(widest, metrics.horizontalAdvance(entry));
  int width = static_cast<int>(std::lround((widest + 8) * 1.1));
  if (FList.Visible().size() > FList.DropDownRows())
    width += style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 20;
  return width;
}

void TTalComboboxList::DropListDown() {
  if (!isVisible() || FList.Visible().isEmpty()) return;
  const int width = FitWidth();
  FCompleter->popup()->setMinimumWidth(width > this->width() ? width : 0);
  FCompleter->setCompletionPrefix(QString());
  FCompleter->complete(QRect(0, 0, std::max(width, this->width()), height()));
}

void TTalComboboxList::showPopup() {
  if (FList.Visible().size() <= 1) Refill(true);
  const int width = FitWidth();
  if (width > this->width()) view()->setMinimumWidth(width);
  QComboBox::showPopup();
}

void TTalComboboxList::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (OnEnter) OnEnter();
}

/*
 * A reusable check-list dialog. Prepare fills the list with checkable items, keeping each full
 * text in FullTextRole and as its tooltip, rebuilds the pop-up actions and sizes the dialog;
 * Execute then runs it modally and returns CheckedStates on OK. ElideItems cuts the shown texts in
 * the middle after Prepare and on every viewport resize, caught by the event filter. It always
 * starts from the stored full text, so repeated resizes never shorten a text that is already cut.
 */
#include "tformdlglistbox.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

TFormDlgListbox::TFormDlgListbox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDlgListbox"));
  resize(MinimumWidth, 360);
  auto* layout = new QVBoxLayout(this);
  FCheckAll = new QCheckBox(this);
  FCheckAll->setObjectName(QStringLiteral("CheckBoxAll"));
  FCheckAll->setVisible(false);
  layout->addWidget(FCheckAll);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("CheckListBox1"));
  // File paths differ at their ends: a name too long for the list keeps both, cut in the
  // middle (ElideItems), and shows whole as its tooltip.
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The viewport is watched rather than the list because the viewport's width is the room the item
  // texts have.
  FList->viewport()->installEventFilter(this);
  layout->addWidget(FList, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("Buttons"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Clicking the check-all box checks or unchecks every item.
  connect(FCheckAll, &QCheckBox::clicked, this, [this](bool on) {
    // This runs only on a user click (clicked, not toggled), so the setChecked call in Prepare
    // leaves the items alone.
    for (int i = 0; i < FList->count(); ++i)
      FList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  });
}

void TFormDlgListbox::Prepare(const QString& caption, const QString& checkAllCaption,
                              const QStringList& items, const QVector<bool>& checked,
                              const TCheckListExtras& extras) {
  setWindowTitle(caption);
  FCheckAll->setText(checkAllCaption);
  FCheckAll->setVisible(!checkAllCaption.isEmpty());
  FCheckAll->setChecked(false);
  FList->clear();
  for (int i = 0; i < items.size(); ++i) {
    auto* item = new QListWidgetItem(items.at(i), FList);
    item->setToolTip(items.at(i));
    item->setData(FullTextRole, items.at(i));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A `checked` vector shorter than `items` leaves the remaining items unchecked; extra states
    // are ignored.
    item->setCheckState(checked.value(i, false) ? Qt::Checked : Qt::Unchecked);
  }
  // The pop-up commands of this showing replace those of the previous one.
  for (QAction* action : FList->actions()) {
    // removeAction alone would leave each QAction alive as a child of the list; deleteLater frees
    // it once control returns to the event loop.
    FList->removeAction(action);
    action->deleteLater();
  }
  FList->setContextMenuPolicy(extras.Commands.isEmpty() ? Qt::DefaultContextMenu : Qt::ActionsContextMenu);
  for (const TCheckListCommand& command : extras.Commands) {
    auto* action = new QAction(command.Caption, FList);
    // The handler is copied into the lambda, so `extras` need not outlive this call. Each run
    // receives the check states as they are at the moment of the click.
    const auto run = command.Run;
    connect(action, &QAction::triggered, this, [this, run] {
      if (run) run(CheckedStates());
    });
    FList->addAction(action);
  }
  int h = height();
  // With MaxVisibleRows set, the height is the item count capped at that number, times the row
  // height, plus ExtraHeight. Example: 12 items, at most 8 rows of 20 px and 60 extra give 8*20+60
  // = 220. With no items it is just ExtraHeight. Without MaxVisibleRows the current height is
  // kept.
  if (extras.MaxVisibleRows > 0) {
    const int rowHeight = FList->count() > 0 ? FList->sizeHintForRow(0) : FList->fontMetrics().height();
    h = static_cast<int>(std::min<qsizetype>(items.size(), extras.MaxVisibleRows)) * rowHeight + extras.ExtraHeight;
  }
  resize(FittingWidth(), h);
  ElideItems();
}

bool TFormDlgListbox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FList->viewport() && event->type() == QEvent::Resize) ElideItems();
  return QDialog::eventFilter(watched, event);
}

void TFormDlgListbox::ElideItems() {
  if (FList->count() == 0) return;
  // The room for the text: the viewport less what an item takes beside its text (the check
  // box and the margins).
  const QFontMetrics fm(FList->font());
  QListWidgetItem* first = FList->item(0);
  const QString firstText = first->data(FullTextRole).toString();
  // The first item is reset to its full text so that its size hint covers the whole text. What the
  // hint adds beyond the text's advance is the check box and the margins.
  first->setText(firstText);
  const int beside = FList->sizeHintForIndex(FList->model()->index(0, 0)).width() - fm.horizontalAdvance(firstText);
  const int room = FList->viewport()->width() - std::max(0, beside);
  for (int i = 0; i < FList->count(); ++i) {
    QListWidgetItem* item = FList->item(i);
    const QString full = item->data(FullTextRole).toString();
    // The room never drops below eight average characters, so a very narrow viewport still shows
    // something. setText is called only on a change, which avoids needless item updates.
    const QString shown = fm.elidedText(full, Qt::ElideMiddle, std::max(room, fm.averageCharWidth() * 8));
    if (item->text() != shown) item->setText(shown);
  }
}

// Wide enough for the longest entry whole (the user judges each by its full name), at least
// the usual 500, at most the width of the screen the dialog shows on.
int TFormDlgListbox::FittingWidth() const {
  // Prepare calls this before ElideItems, so the column hint measures the full texts. It adds the
  // frames, a scroll bar's width and the layout margins, caps the result at the screen's available
  // width and then raises it to at least MinimumWidth. Examples: want 700 on a 1920-wide screen
  // gives 700, want 2400 gives 1920, want 300 gives 500.
  const QMargins outer = layout()->contentsMargins();
  const int want = FList->sizeHintForColumn(0) + 2 * FList->frameWidth() +
                   FList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FList) + outer.left() +
                   outer.right();
  const QWidget* anchor = parentWidget() ? parentWidget() : this;
  const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
  const int most = screen ? screen->availableGeometry().width() : want;
  return std::max(MinimumWidth, std::min(want, most));
}

QVector<bool> TFormDlgListbox::CheckedStates() const {
  QVector<bool> out;
  for (int i = 0; i < FList->count(); ++i) out.append(FList->item(i)->checkState() == Qt::Checked);
  return out;
}

std::optional<QVector<bool>> TFormDlgListbox::Execute(const QString& caption,
                                                      const QString& checkAllCaption,
                                                      const QStringList& items,
                                                      const QVector<bool>& checked,
                                                      const TCheckListExtras& extras) {
  Prepare(caption, checkAllCaption, items, checked, extras);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return CheckedStates();
}

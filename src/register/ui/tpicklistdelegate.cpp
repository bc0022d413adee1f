/*
 * Item delegate of a TDBGrid that edits columns with a pick list through an editable combo box and
 * leaves every other column to QStyledItemDelegate. The combo shows list entries while the model
 * holds codes. setEditorData maps the cell's code to its entry with PickListEntry, and
 * setModelData maps the chosen or typed text back with PickListCode. Painting also passes each
 * cell through the grid's PrepareCell.
 */
#include "tpicklistdelegate.h"

#include "registerpicklists.h"
#include "tdbgrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QLineEdit>

TPickListDelegate::TPickListDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

QWidget* TPickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  const TGridColumn* col = FGrid->GridColumn(index.column());
  // A column the grid does not know, or one without a pick list, gets the default editor.
  // setEditorData and setModelData tell the two kinds apart by the editor's type.
  if (!col || col->PickList.isEmpty())
    return QStyledItemDelegate::createEditor(parent, option, index);
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("PickList"));
  combo->setEditable(true);
  // Typed text is never added to the list; it is only stored through PickListCode.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(col->PickList);
  // Shows at least one row, even when DropDownRows is zero or negative.
  combo->setMaxVisibleItems(qMax(1, col->DropDownRows));
  // The drop-down list is at least as wide as its longest entry, also under a narrow column.
  QAbstractItemView* list = combo->view();
  int listWidth = list->sizeHintForColumn(0) + 2 * list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  // The scroll bar appears only when the entries outnumber the visible rows. For example, 12
  // entries with 8 visible rows add its width.
  if (combo->count() > combo->maxVisibleItems())
    listWidth += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  list->setMinimumWidth(listWidth);
  return combo;
}

void TPickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  const QString code = index.data(Qt::EditRole).toString();
  const TGridColumn* col = FGrid->GridColumn(index.column());
  const QString entry = col ? PickListEntry(col->PickList, code) : code;
  // A code with no matching entry is shown as the raw code in the edit text instead of selecting
  // an item.
  const int i = combo->findText(entry, Qt::MatchExactly);
  if (i >= 0) combo->setCurrentIndex(i);
  else combo->setEditText(code);
}

void TPickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
  auto* combo = qobject_cast<QComboBox*>(editor);
  if (!combo) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  model->setData(index, PickListCode(combo->currentText()), Qt::EditRole);
}

void TPickListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Runs after the base fill, so that the grid's PrepareCell can change what the default set for
  // each painted cell.
  FGrid->PrepareCell(*option, index);
}

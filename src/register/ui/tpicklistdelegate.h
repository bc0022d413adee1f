#pragma once
// Cell editor of the register grids. A column with a pick list gets an editable drop-down
// of its entries; the value written into the field is the chosen entry's code (its first
// word), so the register holds "04", not "04 Voorontwerp (VO) ". Other columns get the
// ordinary line editor. Painting of the cells is left to the grid.
#include <QStyledItemDelegate>

class TDBGrid;

class TPickListDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit TPickListDelegate(TDBGrid* grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

protected:
  // The grid's colours go in after the model's: painting starts from this option.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
  TDBGrid* FGrid;
};

#pragma once
// The check-list dialog behind TUserInteraction::CheckList: every item with a check box, an
// optional box that checks or unchecks all items, the buttons OK and Cancel, and optionally
// pop-up commands on the list and a height that follows the number of items.
#include "userinteraction.h"

#include <QDialog>
#include <QStringList>
#include <QVector>
#include <optional>

class QListWidget;
class QCheckBox;

class TFormDlgListbox : public QDialog {
  Q_OBJECT
public:
  explicit TFormDlgListbox(QWidget* parent = nullptr);

  // Fills the dialog; the check-all box is shown only when `checkAllCaption` is not empty.
  void Prepare(const QString& caption, const QString& checkAllCaption, const QStringList& items,
               const QVector<bool>& checked, const TCheckListExtras& extras = {});
  QVector<bool> CheckedStates() const;

  // Shows the dialog modally; the checked states on OK, empty on Cancel.
  std::optional<QVector<bool>> Execute(const QString& caption, const QString& checkAllCaption,
                                       const QStringList& items, const QVector<bool>& checked,
                                       const TCheckListExtras& extras = {});

  QListWidget* CheckListBox() const { return FList; }
  QCheckBox* CheckAll() const { return FCheckAll; }

  static constexpr int MinimumWidth = 500;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Each item's whole text; the shown text may be cut in the middle to fit.
  static constexpr int FullTextRole = Qt::UserRole + 1;
  int FittingWidth() const;
  void ElideItems();
  QListWidget* FList = nullptr;
  QCheckBox* FCheckAll = nullptr;
};

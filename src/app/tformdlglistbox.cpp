#include "tformdlglistbox.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

TFormDlgListbox::TFormDlgListbox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormDlgListbox"));
  resize(500, 360);
  auto* layout = new QVBoxLayout(this);
  FCheckAll = new QCheckBox(this);
  FCheckAll->setObjectName(QStringLiteral("CheckBoxAll"));
  FCheckAll->setVisible(false);
  layout->addWidget(FCheckAll);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("CheckListBox1"));
  layout->addWidget(FList, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("Buttons"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Clicking the check-all box checks or unchecks every item.
  connect(FCheckAll, &QCheckBox::clicked, this, [this](bool on) {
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
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked.value(i, false) ? Qt::Checked : Qt::Unchecked);
  }
  // The pop-up commands of this showing replace those of the previous one.
  for (QAction* action : FList->actions()) {
    FList->removeAction(action);
    action->deleteLater();
  }
  FList->setContextMenuPolicy(extras.Commands.isEmpty() ? Qt::DefaultContextMenu : Qt::ActionsContextMenu);
  for (const TCheckListCommand& command : extras.Commands) {
    auto* action = new QAction(command.Caption, FList);
    const auto run = command.Run;
    connect(action, &QAction::triggered, this, [this, run] {
      if (run) run(CheckedStates());
    });
    FList->addAction(action);
  }
  int h = height();
  if (extras.MaxVisibleRows > 0) {
    const int rowHeight = FList->count() > 0 ? FList->sizeHintForRow(0) : FList->fontMetrics().height();
    h = static_cast<int>(std::min<qsizetype>(items.size(), extras.MaxVisibleRows)) * rowHeight + extras.ExtraHeight;
  }
  resize(500, h);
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

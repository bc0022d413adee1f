/*
 * Builds a single-choice list dialog once and refills it for each showing: Prepare sets the
 * caption, prompt and entries and makes the first entry current, and Execute runs the dialog
 * modally and reads back the current row. OK is enabled only while a row is current. A double
 * click makes its item current and accepts at once.
 */
#include "tchooseonedialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TChooseOneDialog::TChooseOneDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ChooseOneDialog"));
  auto* box = new QVBoxLayout(this);
  FPrompt = new QLabel(this);
  FPrompt->setObjectName(QStringLiteral("LabelPrompt"));
  // Entries and prompts may hold register values: never read as markup.
  FPrompt->setTextFormat(Qt::PlainText);
  FPrompt->setWordWrap(true);
  box->addWidget(FPrompt);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("ListChoices"));
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  box->addWidget(FList);
  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->addWidget(FButtons);
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    FList->setCurrentItem(item);
    accept();
  });
  // OK needs an entry.
  connect(FList, &QListWidget::currentRowChanged, this,
          [this](int row) { FButtons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); });
  setMinimumWidth(320);
}

void TChooseOneDialog::Prepare(const QString& caption, const QString& prompt, const QStringList& items) {
  setWindowTitle(caption);
  FPrompt->setText(prompt);
  // An empty prompt hides the label, so the list takes its room.
  FPrompt->setVisible(!prompt.isEmpty());
  FList->clear();
  FList->addItems(items);
  // With no entries there is no current row. After clear() the row is already -1, so
  // currentRowChanged does not fire here, and the next line has to disable OK itself.
  FList->setCurrentRow(items.isEmpty() ? -1 : 0);
  FButtons->button(QDialogButtonBox::Ok)->setEnabled(!items.isEmpty());
  FList->setFocus();
}

std::optional<int> TChooseOneDialog::Execute(const QString& caption, const QString& prompt, const QStringList& items) {
  Prepare(caption, prompt, items);
  // Cancel, closing the window, and an accept with no current row all give nullopt.
  if (exec() != QDialog::Accepted || FList->currentRow() < 0) return std::nullopt;
  return FList->currentRow();
}

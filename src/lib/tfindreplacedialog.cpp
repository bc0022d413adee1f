/*
 * Modal find-and-replace dialog made of two line edits in a form layout and an OK/Cancel button
 * box. Execute sets the title when one is given, fills the fields through SetTexts, runs exec and
 * reads the two texts back through Texts only when the dialog was accepted.
 */
#include "tfindreplacedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TFindReplaceDialog::TFindReplaceDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindReplaceDialog"));
  setWindowTitle(QStringLiteral("Vervang"));
  auto* box = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  FFind = new QLineEdit(this);
  FFind->setObjectName(QStringLiteral("EditFind"));
  FReplace = new QLineEdit(this);
  FReplace->setObjectName(QStringLiteral("EditReplace"));
  form->addRow(QStringLiteral("Zoeken naar:"), FFind);
  form->addRow(QStringLiteral("Vervangen door:"), FReplace);
  box->addLayout(form);
  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->addWidget(FButtons);
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setMinimumWidth(360);
}

void TFindReplaceDialog::SetTexts(const TFindReplaceTexts& start) {
  FFind->setText(start.Find);
  FReplace->setText(start.Replace);
  // The whole find text is selected and focused, so typing replaces the previous search at once.
  FFind->selectAll();
  FFind->setFocus();
}

TFindReplaceTexts TFindReplaceDialog::Texts() const { return {FFind->text(), FReplace->text()}; }

std::optional<TFindReplaceTexts> TFindReplaceDialog::Execute(const QString& caption, const TFindReplaceTexts& start) {
  // An empty caption keeps the current title: the one from an earlier call or "Vervang".
  if (!caption.isEmpty()) setWindowTitle(caption);
  SetTexts(start);
  // Every result other than Accepted, closing the window included, gives nullopt.
  if (exec() != QDialog::Accepted) return std::nullopt;
  return Texts();
}

/*
 * Builds the revision dialog, with its two line edits and an OK/Cancel box, and runs it modally.
 * Execute prepares the date field, waits for exec and returns the trimmed texts only when the
 * result is Accepted. OK goes through the overridden accept, which keeps the dialog open until
 * FormWijzDateAccepted takes the date text, so exec never returns Accepted with a refused date.
 */
#include "tformwijz.h"

#include "userinteraction.h"
#include "wijzdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormWijz::TFormWijz(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormWijz"));
  setWindowTitle(QStringLiteral("Wijziging "));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  FEditDatum = new QLineEdit(this);
  FEditDatum->setObjectName(QStringLiteral("EditDatum"));
  FEditInit = new QLineEdit(this);
  FEditInit->setObjectName(QStringLiteral("EditInit"));
  form->addRow(new QLabel(QStringLiteral("Wijzigingsdatum"), this), FEditDatum);
  form->addRow(new QLabel(QStringLiteral("Initialen"), this), FEditInit);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  FOk = buttons->addButton(QDialogButtonBox::Ok);
  FOk->setObjectName(QStringLiteral("BitBtnOK"));
  FCancel = buttons->addButton(QDialogButtonBox::Cancel);
  FCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  layout->addWidget(buttons);
  // The box's accepted signal goes to the date check in accept, while rejected closes the dialog
  // at once.
  connect(buttons, &QDialogButtonBox::accepted, this, &TFormWijz::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setMinimumWidth(260);
}

std::optional<TWijzInput> TFormWijz::Execute(const QString& caption) {
  setWindowTitle(caption);
  // The field's previous text is passed through FormWijzDateText before the dialog opens. The
  // field is then focused and selected so that typing replaces it.
  FEditDatum->setText(FormWijzDateText(FEditDatum->text()));
  FEditDatum->setFocus();
  FEditDatum->selectAll();
  if (exec() != QDialog::Accepted) return std::nullopt;
  // Both values are trimmed of surrounding blanks, and Cancel or closing the window gives nullopt
  // instead.
  return TWijzInput{FEditDatum->text().trimmed(), FEditInit->text().trimmed()};
}

void TFormWijz::accept() {
  if (!FormWijzDateAccepted(FEditDatum->text())) {
    // The message the register grid gives for a date it cannot store.
    ShowMessage(TMsgKind::Error, QStringLiteral("'%1' is geen geldige datum").arg(FEditDatum->text()));
    // Returning without calling QDialog::accept leaves exec running, so the user can correct the
    // date in place.
    FEditDatum->setFocus();
    FEditDatum->selectAll();
    return;
  }
  QDialog::accept();
}

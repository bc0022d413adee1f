/*
 * Builds the modal window "Nieuwe Auteur" around one filtering author box with OK and Cancel.
 * Execute loads the given authors into the box, empties its text and gives back the trimmed text
 * on OK, or nothing on Cancel.
 */
#include "tformkadrauteur.h"

#include "tcommandtable.h"
#include "ttalcomboboxlist.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

TFormKadrAuteur::TFormKadrAuteur(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormKadrAuteur"));
  setWindowTitle(QStringLiteral("Nieuwe Auteur"));
  auto* box = new QVBoxLayout(this);
  FBox = new TTalComboboxList(this);
  FBox->setObjectName(QStringLiteral("ComboBoxListAut"));
  FBox->setMinimumWidth(360);
  SetHint(FBox, QStringLiteral("Niets invullen voor lijstselectie"));
  FBox->lineEdit()->setPlaceholderText(QStringLiteral("<Auteur> (leeg laten + OK voor lijstselectie)"));
  box->addWidget(FBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("ButtonsKadrAuteur"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  box->addWidget(buttons);
  // Emptying the text drops the whole list down.
  FBox->OnChange = [this] {
    if (FBox->currentText().isEmpty()) FBox->Refill(true);
  };
}

std::optional<QString> TFormKadrAuteur::Execute(const QStringList& authors) {
  FBox->SetAllItems(authors);
  // The text is emptied on every showing, so an earlier entry never carries over.
  FBox->SetTextQuietly(QString());
  FBox->setFocus();
  // Closing the window counts as Cancel as well.
  if (exec() != QDialog::Accepted) {
    FBox->SetTextQuietly(QString());
    return std::nullopt;
  }
  // A text of only spaces trims to empty, which the caller takes as the list selection.
  return FBox->currentText().trimmed();
}

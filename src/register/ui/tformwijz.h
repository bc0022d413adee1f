#pragma once
// The revision dialog of the bulk revision: the date and the initials that every selected
// drawing's new revision gets. Made once at start and kept, so it opens with the previous
// input; an empty date field opens with today's date. OK closes only with a valid date.
#include "trulesview.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

class TFormWijz : public QDialog {
  Q_OBJECT
public:
  explicit TFormWijz(QWidget* parent = nullptr);

  // Shows the dialog modally with `caption` ("Wijziging " + letter); the input on OK, empty
  // on Cancel.
  std::optional<TWijzInput> Execute(const QString& caption);

  QLineEdit* EditDatum() const { return FEditDatum; }
  QLineEdit* EditInit() const { return FEditInit; }
  QPushButton* ButtonOk() const { return FOk; }
  QPushButton* ButtonCancel() const { return FCancel; }

public Q_SLOTS:
  // Closes with OK only when the date field holds a valid date; otherwise says so
  // ("'31-02-2024' is geen geldige datum") and the date field takes the focus with its
  // text selected.
  void accept() override;

private:
  QLineEdit* FEditDatum = nullptr;
  QLineEdit* FEditInit = nullptr;
  QPushButton* FOk = nullptr;
  QPushButton* FCancel = nullptr;
};

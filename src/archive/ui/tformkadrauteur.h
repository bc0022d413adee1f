#pragma once
// The new-author window "Nieuwe Auteur": a filtering box with the authors of the office
// (ComboBoxListAut) in which a new author line is typed or chosen; OK with an empty box
// means "choose from the list".
#include <QDialog>
#include <optional>

class TTalComboboxList;

class TFormKadrAuteur : public QDialog {
public:
  explicit TFormKadrAuteur(QWidget* parent = nullptr);

  TTalComboboxList* Box() const { return FBox; }
  // Shows the window modally with `authors` in the box: the typed or chosen text on OK
  // (empty for the list selection), nothing on Cancel.
  std::optional<QString> Execute(const QStringList& authors);

private:
  TTalComboboxList* FBox = nullptr;
};

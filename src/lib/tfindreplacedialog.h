#pragma once
// The find-and-replace dialog: a text to find, its replacement, OK and Cancel. One dialog for
// every place that replaces text (captions of the import list, the text list import, the
// text export); they reach it through TUserInteraction::FindReplace.
#include "userinteraction.h"

#include <QDialog>
#include <optional>

class QDialogButtonBox;
class QLineEdit;

class TFindReplaceDialog : public QDialog {
  Q_OBJECT
public:
  explicit TFindReplaceDialog(QWidget* parent = nullptr);

  // Shows `start` in the two fields and the find field focused with its text selected.
  void SetTexts(const TFindReplaceTexts& start);
  TFindReplaceTexts Texts() const;

  QLineEdit* FindEdit() const { return FFind; }
  QLineEdit* ReplaceEdit() const { return FReplace; }
  QDialogButtonBox* Buttons() const { return FButtons; }

  // Runs the dialog modally; the two texts on OK, empty on Cancel.
  std::optional<TFindReplaceTexts> Execute(const QString& caption, const TFindReplaceTexts& start);

private:
  QLineEdit* FFind = nullptr;
  QLineEdit* FReplace = nullptr;
  QDialogButtonBox* FButtons = nullptr;
};

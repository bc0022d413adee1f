#pragma once
// The dialog behind TUserInteraction::ChooseOne: a prompt, the entries as a list with the
// first one highlighted, OK and Cancel; a double click chooses an entry at once.
#include <QDialog>
#include <QStringList>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QListWidget;

class TChooseOneDialog : public QDialog {
  Q_OBJECT
public:
  explicit TChooseOneDialog(QWidget* parent = nullptr);

  // Fills the dialog; the first entry is the current one.
  void Prepare(const QString& caption, const QString& prompt, const QStringList& items);
  // Shows the dialog modally; the index of the entry chosen on OK, empty on Cancel.
  std::optional<int> Execute(const QString& caption, const QString& prompt, const QStringList& items);

  QListWidget* List() const { return FList; }
  QDialogButtonBox* Buttons() const { return FButtons; }

private:
  QLabel* FPrompt = nullptr;
  QListWidget* FList = nullptr;
  QDialogButtonBox* FButtons = nullptr;
};

#pragma once
// Widget helpers of the library.
#include <QString>

class QComboBox;
class QListWidget;

// When the Escape key is held down, asks "Cancel ?" (Yes/No) and on Yes sets `cancel`.
// Qt cannot query the key state directly: an application-wide event filter, installed on the
// first call, follows Escape presses and releases; pending events are processed first.
void AskCancelOnEscape(bool& cancel);
// Widens the drop-down list of `combo` to fit its widest item.
void FitDropDownWidth(QComboBox* combo);
// Fills `list` with the files FindFiles finds (recursively) in `folder` for `mask`.
void FillListWithFiles(const QString& folder, const QString& mask, QListWidget* list);

#pragma once
// What the version operations (TVersionActions) ask of the main window. The window implements
// it with its controls: the previews, the revision grid, the record editor, the found-files
// list (ListBoxOpen) and the mouse cursor; tests implement it with a recording fake. Messages,
// questions and the status line go through TUserInteraction; the found-files list is filled
// by the register rules through TRulesView.
#include <QString>
#include <QStringList>

class TVersionView {
public:
  virtual ~TVersionView() = default;

  // Switches the embedded PDF preview and the browser preview off when they are on: a file
  // held open by a preview cannot be overwritten or deleted.
  virtual void ClosePreviews() = 0;
  // The hourglass cursor on or off; it covers file copies only, never a question.
  virtual void SetWaitCursor(bool on) = 0;
  // Runs the record editor modally on the revision table's new row with `caption` and the
  // editable fields of a new revision. OK writes the fields back and posts; Cancel cancels
  // the insertion. Returns true for OK with the post done.
  virtual bool RunNewRevisionEditor(const QString& caption) = 0;
  // Gives the revision grid the focus (a failure is ignored).
  virtual void FocusRevisionGrid() = 0;
  // The number of rows selected in the revision grid.
  virtual int SelectedRevisionCount() const = 0;
  // The entries selected in the found-files list, in list order.
  virtual QStringList SelectedFoundFiles() const = 0;
  // Selects `path` in the found-files list (only it) and puts it in the preview's file-name
  // field, which shows it; an empty path deselects all, empties the field and switches the
  // embedded PDF viewer off.
  virtual void ShowFoundPdf(const QString& path) = 0;
  // Puts `path` in the preview's file-name field without showing it.
  virtual void SetPreviewFileName(const QString& path) = 0;
  // Shows `path` in whichever preview is switched on.
  virtual void ShowInPreview(const QString& path) = 0;
};

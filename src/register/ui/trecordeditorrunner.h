#pragma once
// Runs the record editor TFormDBEdit on the grids of the main window (F2, a double click on
// the record panel, the rules' editor runs) and the rules' revision dialog TFormWijz. The
// runner makes each window on its first use, as a child of the host window, and keeps it.
#include "trulesview.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <optional>

class TDBGrid;
class TFormDBEdit;
class TFormWijz;
class TMainWindowHost;

class TRecordEditorRunner {
public:
  explicit TRecordEditorRunner(TMainWindowHost& host);

  // The record editor and the revision dialog, made on first use.
  TFormDBEdit* DBEditForm();
  TFormWijz* FormWijz();
  void SetSessionStartDate(const QDate& date);

  // Runs the editor modally on the current row of `grid`'s data set; the dialog's result.
  int RunDBEdit(TDBGrid* grid, const QString& options, const QString& caption = QStringLiteral("Edit Record"));
  // F2: the editor on the focused grid, with that grid's options.
  void ActionDBEditTekExecute();
  // A double click on row `row` of the record panel: the editor on the drawing at that row.
  void EditDrawingAt(int row);
  // Fills the editor with the current row of `grid`'s table without showing it.
  void ShowInRecordEditor(TRulesGrid grid, const QString& caption, const QString& options, int hiddenFields);
  std::optional<TWijzInput> ExecuteFormWijz(const QString& caption);
  // The record panel shows the current drawing.
  void Showrecord();
  // The same once the pending events ran (see TRecordPanel::ShowrecordLater).
  void ShowrecordLater();

private:
  TMainWindowHost& FHost;
  QPointer<TFormDBEdit> FFormDBEdit;
  QPointer<TFormWijz> FFormWijz;
  QDate FSessionStart;
};

#pragma once
// What the register rules ask of the main window. The rules are plain logic over the data
// module; every effect on a window goes through this interface, which the main window
// implements (and tests implement with a recording fake). Focus failures are the window's
// to ignore: none of these methods throws for them.
#include "tdataset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The grids the record editor runs on.
enum class TRulesGrid { Projects, Drawings, Revisions };

// Which search filled the found-files list; an empty list is sized by it (one entry high
// after an empty publication search, 10 pixels after an empty history search).
enum class TFoundFilesSource { Publication, History };

// What the revision dialog TFormWijz returns on OK.
struct TWijzInput {
  QString Date;      // "Wijzigingsdatum" (EditDatum), a valid short date
  QString Initials;  // "Initialen" (EditInit)
};

class TRulesView {
public:
  virtual ~TRulesView() = default;

  // Drawings grid: clear the multi-selection and give the grid the focus.
  virtual void ClearTekSelectionAndFocus() = 0;
  // Drawings grid: put the cursor on the column of `fieldName` ("tnr").
  virtual void SetTekGridColumn(const QString& fieldName) = 0;
  // Revisions grid: give it the focus and put the cursor on the column of `fieldName`
  // ("wijzdat").
  virtual void FocusWijzGrid(const QString& fieldName) = 0;
  // Whether the revisions grid has the focus.
  virtual bool WijzGridFocused() const = 0;
  // The drawing rows selected in the drawings grid, in selection order.
  virtual QList<TBookmark> SelectedTekRows() const = 0;

  // Fills the record editor TFormDBEdit with the current row of the grid's data set (its
  // Showrecord, with `caption` as window caption) without showing the window.
  virtual void ShowInRecordEditor(TRulesGrid grid, const QString& caption, const QString& options,
                                  int hiddenFields) = 0;
  // Runs the record editor modally on the current row of the grid's data set (the main
  // window's runner): OK writes the editable rows back and posts, a refused post cancels the
  // edit; Cancel cancels the edit or insertion. Returns true for OK with the post done.
  virtual bool RunRecordEditor(TRulesGrid grid, const QString& caption, const QString& options) = 0;
  // Refreshes the record panel from the current drawing.
  virtual void Showrecord() = 0;
  // Fits the drawing grid's columns (after the drawings opened with rows).
  virtual void FitTekGrid() = 0;

  // Shows `files` (full paths) in the found-files list ("De gevonden wijzigingen"), sorted,
  // and sizes the list.
  virtual void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) = 0;
  // Selects a PDF of the found-files list and shows it in the preview: `preferred` when the
  // list shows it, else the list's last PDF; switches the preview off when there is none.
  virtual void ShowFoundPdf(const QString& preferred) = 0;
  // Runs `show` (which lists the current drawing's files) once the events ran: every move of
  // the drawings asks for it, so a walk over them lists the drawing it ends on, once. A later
  // request replaces one still waiting. A view without a found-files list ignores it.
  virtual void ShowDrawingFilesLater(std::function<void()> show) { Q_UNUSED(show); }

  // The revision dialog TFormWijz, modal, with caption `caption`. The date field opens with
  // the previous input, or today's date when it is empty (FormWijzDateText); OK closes only
  // with a valid date (FormWijzDateAccepted). Empty on Cancel.
  virtual std::optional<TWijzInput> ExecuteFormWijz(const QString& caption) = 0;
};

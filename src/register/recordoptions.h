#pragma once
// The editable-options text of the record editor and the choices the main window makes
// when it runs the editor on one of its three grids. Plain logic, no widgets, so every rule
// of "which row may change" is testable on its own.
//
// Options text: one letter per field of the data set, in field order. A letter that is not a
// lower-case "a".."z" marks its field editable; a lower-case letter, or a field beyond the
// end of the text, marks it read-only. The key fields at the top are fixed rows that are
// never written, whatever their letter.
#include <QString>
#include <QStringList>
#include <functional>

// The option texts of the program.
inline const QString DrawingOptions = QStringLiteral("abCdEFGHIJklmno");
inline const QString DrawingFreeOptions = QStringLiteral("aBCDEFGHIJ");  // no revisions / inserting
inline const QString RevisionOptions = QStringLiteral("abcDEFGHIjklmno");
inline const QString ProjectOptions = QStringLiteral("aB");             // project with drawings
inline const QString ProjectFreeOptions = QStringLiteral("AB");         // project without drawings

// The grids of the main window the editor runs on.
enum class TRecordGrid { Projects, Drawings, Revisions };

// True when field `index` (0-based) is editable under `options`.
bool OptionEditable(const QString& options, int index);
// The option letter of field `index`, empty beyond the end of the text.
QString OptionLetter(const QString& options, int index);
// True when row `row` of the editor may be changed: not a fixed row, and editable.
bool RowEditable(const QString& options, int fixedRows, int row);
// `options` with the letter of field `index` made upper case (a new drawing row makes its
// tnr editable this way). A text too short is padded with read-only letters first.
QString WithEditableField(const QString& options, int index);

// Settings of one editor run for a grid.
struct TRecordEditorSetup {
  int WindowHeight = 0;
  int FixedRows = 0;
  QString Options;
  int HiddenFields = 0;
  int CurrentRow = 0;  // the row to select before it is checked against the fixed rows
};
// The runner's per-grid settings: an empty `givenOptions` takes the grid's default.
// `rememberedRow` is the editor grid's current row before the run.
TRecordEditorSetup RecordEditorSetup(TRecordGrid grid, const QString& givenOptions,
                                     int rememberedRow);

// The row to select: `row` itself, or the first row after the fixed rows when `row` lies
// among the fixed rows or past the last row.
int FirstSelectableRow(int row, int fixedRows, int rowCount);

// The options "Edit Record" (F2) uses on a grid. `inserting`: the row is being inserted;
// `hasChildren`: the project has drawings, or the drawing has revisions.
QString EditRecordOptions(TRecordGrid grid, bool inserting, bool hasChildren);

// Writes the editable rows back: for every row i that RowEditable allows, `setField(i,
// values[i])`. Fixed and read-only rows are not written. Rows beyond `values` are skipped.
void PostRecordValues(const QString& options, int fixedRows, const QStringList& values,
                      const std::function<void(int, const QString&)>& setField);

// The editor's status text when a cell of row `row` is selected.
QString SelectCellStatus(const QString& options, int row);
